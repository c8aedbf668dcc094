/*
 * Shows a result table for shares, bonds or a simulation, as Kind says. ActivatePanel checks that
 * the business object fits the kind and has it turned into a ResultatTabel, a plain set of texts,
 * which build then copies line by line into the table manager. Nothing is bound to the model, so a
 * change there shows only after a new activation. The resize handler waits for built_, which build
 * sets when the table is complete.
 */
#include "kursvang/ui/views/tab_res.h"

#include "kursvang/foundation/app_utils.h"
#include "kursvang/foundation/exception.h"
#include "kursvang/foundation_qt/control_helpers.h"
#include "kursvang/foundation_qt/ui_trace.h"
#include "kursvang/model/avance.h"
#include "kursvang/model/kunde.h"
#include "kursvang/ui/tables/ovc_table_ex.h"
#include "kursvang/ui/tables/standard_cells.h"
#include "kursvang/ui/views/resultat_tabel.h"

#include <QApplication>
#include <QVBoxLayout>

namespace kursvang {

namespace {

constexpr const char* kUkendtFejl = "Der opstod en ukendt fejl";

// The hourglass for a scope, also when the build fails.
class Timeglas {
public:
    Timeglas() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Timeglas() { QApplication::restoreOverrideCursor(); }
    // Override cursors form a stack in Qt. A copy would restore once more than was set and remove
    // a cursor that belongs to someone else.
    Timeglas(const Timeglas&) = delete;
    Timeglas& operator=(const Timeglas&) = delete;
};

} // namespace

TfTabRes::TfTabRes(QWidget* parent)
    : TfTreePnl(parent) {
    setObjectName(QStringLiteral("fTabRes"));
    setWindowTitle(QStringLiteral("fTabRes"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    pTab = new QWidget(this);
    pTab->setObjectName(QStringLiteral("pTab"));
    outer->addWidget(pTab);
    auto* inner = new QVBoxLayout(pTab);
    inner->setContentsMargins(0, 0, 0, 0);
    table_ = new TOvcTableEx(pTab);
    inner->addWidget(table_);
    InitOvcTable(table_, false);

    manager_.AutoIndentContent = true;
    AddStandardCellDefs(manager_);
    AddCommonCellDefs(manager_);
    table_->SetTabMan(&manager_);
    manager_.OnClick = [this](TCell&, int row, int col) {
        if (col == 0)
            manager_.ToggleLine(row);
    };
    // Escape goes on to whatever hosts the table: a dialog that docked the
    // panel closes (see TfTreePnl).
    connect(table_, &TOvcTableEx::resized, this, [this] {
        if (built_)
            manager_.AdjustLayout();
    });
}

TfTabRes::~TfTabRes() {
    // The table widget outlives the manager, because child widgets are deleted by the base class
    // after the members are destroyed, so it has to let go of the manager here.
    manager_.SetOvcTable(nullptr);
}

// Takes the column count from the finished table, while the widths depend on Kind. For shares and
// bonds column 1 is the only one not fixed, and it may shrink to nothing in a narrow panel.
void TfTabRes::defineColumns(int count) {
    const auto s = [](int px) { return ScaleByDpi(px); };
    manager_.SetColCount(count);
    switch (Kind) {
    case VisAktier:
        manager_.SetColWidths({s(100), s(100), s(75) + 10});
        break;
    case VisObligationer:
        manager_.SetColWidths({s(100), s(100), s(125)});
        break;
    default:
        // The three columns share the width equally.
        manager_.SetColWidths({50});
        // Leaves before the loop below, since fixed columns could not share the width.
        return;
    }
    for (int c = 0; c < count; ++c)
        if (c != 1)
            manager_.SetColFixed(c);
    manager_.SetColMinWidth(1, 0);
}

void TfTabRes::defineLines() {
    manager_.AddLineDef("LINE_A", -1, {"STD_CELL_A"});
    manager_.AddLineDef("LINE_B", -1, {"STD_CELL_E", "STD_CELL_D"});
    manager_.AddLineDef("LINE_C", -1, {"STD_CELL_D", "STD_CELL_D", "STD_CELL_E"});
    manager_.AddLineDef("LINE_F", -1, {"STD_CELL_D", "STD_CELL_D", "STD_CELL_D", "STD_CELL_E"});
    manager_.AddLineDef("LINE_D", -1, {"STD_CELL_D", "STD_CELL_E"});
    manager_.AddLineDef("LINE_E", -1, {"STD_CELL_E"});
}

void TfTabRes::ActivatePanel() {
    TfTreePnl::ActivatePanel();
    // Must be a named object: it then lives until the method ends and covers the build as well,
    // and its destructor also runs when one of the checks throws.
    const Timeglas timeglas;
    ResultatTabel tabel;
    switch (Kind) {
    case VisAktier:
    case VisObligationer: {
        // The type is checked at run time, and the list must also belong to a customer, because
        // the figures are made for the customer's selected person.
        auto* liste = dynamic_cast<TBusinessObjList*>(BusinessObj);
        const TKunde* kunde = FindKunde(BusinessObj);
        if (!liste || !kunde)
            throw Exception(kUkendtFejl);
        tabel = Kind == VisAktier ? AktieAvanceTabel(*liste, kunde->PersonValgt)
                                  : ObligationAvanceTabel(*liste, kunde->PersonValgt);
        break;
    }
    case VisSimulation: {
        auto* sim = dynamic_cast<TSimAvance*>(BusinessObj);
        if (!sim)
            throw Exception(kUkendtFejl);
        tabel = SimulationTabel(*sim);
        break;
    }
    default:
        throw Exception(kUkendtFejl);
    }
    build(tabel);
}

// Replaces the whole content. Column and line definitions come before the lines that use them, and
// redrawing is off meanwhile so that no half-built table is painted.
void TfTabRes::build(const ResultatTabel& tabel) {
    built_ = false;
    manager_.SetAllowRedraw(false);
    manager_.ClearLines();
    manager_.ClearLineDefs();
    defineColumns(tabel.Kolonner);
    defineLines();
    auto values = [](const std::vector<std::string>& texts) {
        std::vector<TLineValue> v;
        v.reserve(texts.size());
        for (const std::string& t : texts)
            v.push_back(Text(t));
        return v;
    };
    manager_.AddLine("LINE_A", values(tabel.Overskrift), 0);
    // The vector is built from a count, not from a text: three columns give three empty strings,
    // one for each cell of the blank line.
    if (tabel.TomLinje)
        manager_.AddLine("LINE_B", values(std::vector<std::string>(tabel.Kolonner)), 0);
    // Simulation lines use one cell style throughout, whereas share and bond lines start with two
    // cells of another style.
    const char* linje = Kind == VisSimulation ? "LINE_E" : "LINE_C";
    for (const auto& l : tabel.Linjer)
        manager_.AddLine(linje, values(l), 0);
    manager_.CollapseAll();
    manager_.AdjustLayout();
    manager_.SetAllowRedraw(true);
    // Reached only when nothing above has thrown, so a failed build leaves resizing without
    // effect.
    built_ = true;
    if (UiTraceOn())
        for (int row = 0; row < manager_.LineCount(); ++row)
            UiTrace(QStringLiteral("result %1 %2")
                        .arg(row)
                        .arg(QString::fromStdString(manager_.ShownTexts(row, " ; "))));
}

// Ends a running cell edit before the fields are validated, and returns false if validation fails.
// The table gets the focus then only if focusOnError is set.
bool TfTabRes::CommitPanel(bool silent, bool focusOnError) {
    RequireObject();
    table_->EndEdit();
    std::int32_t field = 0;
    const bool ok = ValidateFields(BusinessObj, {1}, EditMode, EditKey, silent, field);
    if (!ok && focusOnError)
        table_->setFocus();
    return ok;
}

} // namespace kursvang
