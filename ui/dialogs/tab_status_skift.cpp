/*
 * Lets the user edit a share's changes of type as table rows and writes them back to the share on
 * OK. RunTabStatusSkift hands over the share and its current type, InitDialog copies the share's
 * changes into rows_, and showRows sorts the rows, works out their types and rebuilds the table
 * with cells bound to them. Adding and deleting change rows_ and then go through showRows again.
 * The share's list stays as it was until OkAllowed replaces it with the dated rows.
 */
#include "kursvang/ui/dialogs/tab_status_skift.h"

#include "kursvang/foundation/business_obj.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/undergruppe.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "kursvang/ui/forms/form_binding.h"
#include "kursvang/ui/tables/ovc_table_ex.h"
#include "kursvang/ui/tables/standard_cells.h"
#include "kursvang/ui/tables/table_manager.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

namespace kursvang {

namespace {

// A row shows each field of its status change as it is, by the field's name in the change's table.
constexpr auto kRaekkeFelter = [] {
    using S = TStatusSkifte;
    using R = TStatusSkiftRaekke;
    // The same bindings serve both ways, ToForm in InitDialog and FromForm in OkAllowed. The
    // share's changes are created anew on OK, so a field left out here would be lost.
    return std::tuple{
        form::Bind(&R::Dato, felt::Member<S, double>(S::Felter(), "Dato")),
        form::Bind(&R::Kurs, felt::Member<S, double>(S::Felter(), "Kurs")),
        form::Bind(&R::ValKurs, felt::Member<S, double>(S::Felter(), "ValKurs")),
        form::Bind(&R::Type, felt::Member<S, std::int32_t>(S::Felter(), "SkiftType")),
    };
}();

} // namespace

// Sorts the rows by date and lets the types alternate from the first row on. Sorted types 1, 1, 0
// become 1, 0, 1; if the third row has no date, its type becomes -1 instead.
void NormaliserStatusSkiftRaekker(std::vector<TStatusSkiftRaekke>& rows, int currentType) {
    if (rows.empty())
        return;
    if (rows.size() > 1)
        std::stable_sort(rows.begin(), rows.end(),
                         [](const TStatusSkiftRaekke& a, const TStatusSkiftRaekke& b) {
                             // Being undated is compared before the dates, as a date of 0 would
                             // otherwise come ahead of real ones: 0, 45000, 44000 becomes 44000,
                             // 45000, 0. Rows with equal dates keep their order.
                             const bool ua = a.Dato <= 0, ub = b.Dato <= 0;
                             if (ua != ub)
                                 return ub; // undated rows last
                             return a.Dato < b.Dato;
                         });
    const TStatusSkiftRaekke& first = rows.front();
    // A lone row with no date, no price and ValKurs at 100 counts as empty and takes its type from
    // currentType. Any other first row keeps its own type, which then decides the types after it.
    const bool onlyEmpty = rows.size() == 1 && first.Dato <= 0 && first.Kurs == 0 && first.ValKurs == 100;
    int type = onlyEmpty ? (currentType == 1 ? 1 : 0) : first.Type;
    // A type outside 0 and 1, such as a -1 set below on an earlier run, would break the
    // alternation: 1 - (-1) gives 2, and then -1 again.
    if (type != 0 && type != 1)
        type = currentType == 1 ? 1 : 0;
    for (auto& r : rows) {
        r.Type = type;
        type = 1 - type;
    }
    // The type of an undated last row is left open, and StatusSkiftTypeTekst shows a notice for
    // it. A single row keeps its type even without a date.
    if (rows.size() >= 2 && rows.back().Dato <= 0)
        rows.back().Type = -1;
}

bool StatusSkiftRaekkerUdfyldte(const std::vector<TStatusSkiftRaekke>& rows) {
    return std::all_of(rows.begin(), rows.end(),
                       [](const TStatusSkiftRaekke& r) { return r.Dato > 0 && r.Kurs > 0 && r.ValKurs > 0; });
}

// The cast to the enum is made for 0 and 1 alone; -1 and other values give the notice.
std::string StatusSkiftTypeTekst(int type) {
    if (type == 0 || type == 1)
        return StatusSkifteTypeToStr(static_cast<TStatusSkifteType>(type));
    return "Udfyldes automatisk når skift af aktietype accepteres";
}

TfTabStatusSkift::TfTabStatusSkift(QWidget* parent)
    : TfFrrDlg(parent) {
    setObjectName(QStringLiteral("fTabStatusSkift"));
    setWindowTitle(QStringLiteral("Skift af aktietype"));
    HelpContext = 2100;
    setMinimumSize(500, 300);
    pnNy->hide();
    CheckOnClose = false;
    btnOK->setDefault(false);
    btnOK->setAutoDefault(false);
    auto* layout = new QVBoxLayout(pnlClient);
    layout->setContentsMargins(0, 0, 0, 0);
    Table = new TOvcTableEx(pnlClient);
    Table->setObjectName(QStringLiteral("OvcTable"));
    layout->addWidget(Table, 1);
    auto* bottom = new QWidget(pnlClient);
    bottom->setObjectName(QStringLiteral("pnBottom"));
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(0, 4, 0, 0);
    bnOpretNy = new QPushButton(QStringLiteral("Opret &ny"), bottom);
    bnOpretNy->setObjectName(QStringLiteral("bnOpretNy"));
    bnDelete = new QPushButton(QStringLiteral("Sle&t"), bottom);
    bnDelete->setObjectName(QStringLiteral("bnDelete"));
    row->addWidget(bnOpretNy);
    row->addWidget(bnDelete);
    row->addStretch();
    layout->addWidget(bottom);
    pmOvcTable = new QMenu(this);
    QAction* insert = pmOvcTable->addAction(QStringLiteral("&Indsæt"));
    QAction* remove = pmOvcTable->addAction(QStringLiteral("&Slet"));
    Table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Table, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmOvcTable->popup(Table->viewport()->mapToGlobal(p)); });
    // Exceptions must not escape from a slot into Qt's event loop, so the row handlers are wrapped
    // and end in HandleException. The member pointer is captured by value because the returned
    // lambda outlives this call.
    auto guarded = [this](void (TfTabStatusSkift::*f)()) {
        return [this, f] {
            try {
                (this->*f)();
            } catch (...) {
                HandleException();
            }
        };
    };
    connect(bnOpretNy, &QPushButton::clicked, this, guarded(&TfTabStatusSkift::AddRow));
    connect(insert, &QAction::triggered, this, guarded(&TfTabStatusSkift::AddRow));
    connect(bnDelete, &QPushButton::clicked, this, guarded(&TfTabStatusSkift::DeleteRow));
    connect(remove, &QAction::triggered, this, guarded(&TfTabStatusSkift::DeleteRow));

    Manager = std::make_unique<TTableManager>();
    Manager->SetOvcTable(Table);
    Table->SetTabMan(Manager.get());
    Manager->SetColCount(4);
    // Widths are given for 96 dpi. At 144 dpi the scale is 1.5, and 65 becomes 97 after
    // truncation.
    const double scale = logicalDpiX() / 96.0;
    const auto s = [scale](int px) { return static_cast<int>(px * scale); };
    Manager->SetColWidths({s(65), s(75), s(75), s(100)});
    for (int c = 0; c < 3; ++c)
        Manager->SetColFixed(c);
    AddStandardCellDefs(*Manager);
    AddCommonCellDefs(*Manager);
    SetTahomaFont(*Manager);
    Manager->AddLineDef("LINE_A", -1, {"STD_CELL_A"});
    Manager->AddLineDef("LINE_B", -1, {"CELL_L", "CELL_S", "CELL_S", "CELL_X"});
    Manager->AddLineDef("LINE_C", -1, {"CELL_G"});
    Manager->AddLineDef("LINE_D", -1, {"STD_CELL_D", "STD_CELL_E"});
    // "Slet" deletes the chosen change: the active line shows as chosen.
    Manager->BrowseRow = true;
    // A resize can arrive before InitDialog has put any lines in the manager, hence the loaded_
    // test.
    connect(Table, &TOvcTableEx::resized, this, [this] {
        if (loaded_)
            Manager->AdjustLayout();
    });
}

TfTabStatusSkift::~TfTabStatusSkift() {
    Manager.reset();
}

void TfTabStatusSkift::InitDialog() {
    rows_.clear();
    if (auto* share = dynamic_cast<TAktie*>(BusinessObj))
        for (std::int32_t i = 0; i < share->CountStatusSkift(); ++i)
            if (const TStatusSkifte* s = share->GetStatusSkift(i)) {
                TStatusSkiftRaekke& r = rows_.emplace_back();
                form::ToForm(*s, kRaekkeFelter, r);
            }
    showRows();
    loaded_ = true;
    if (Manager->LineCount() > 1)
        Table->SetActiveCell(1, 0);
}

// Has to run after rows are added or removed: the cells are bound to fields inside the vector's
// elements, which push_back, erase and the sort move about.
void TfTabStatusSkift::showRows() {
    // The table keeps a row to type in, so deleting the last one leaves a blank one.
    if (rows_.empty())
        rows_.push_back({});
    NormaliserStatusSkiftRaekker(rows_, CurrentType);
    Manager->SetAllowRedraw(false);
    Manager->ClearLines();
    Manager->AddLine("LINE_A", {Text("Dato"), Text("Kurs"), Text("Valuta kurs"), Text("Aktietype skift")});
    for (TStatusSkiftRaekke& r : rows_)
        Manager->AddLine("LINE_B",
                         {Bind(r.Dato), Bind(r.Kurs), Bind(r.ValKurs), Text(StatusSkiftTypeTekst(r.Type))});
    if (Manager->LineCount() == 1)
        Manager->AddLine("LINE_C", {Text("")});
    Manager->AdjustLayout();
    Manager->SetAllowRedraw(true);
    bnDelete->setEnabled(!rows_.empty());
}

void TfTabStatusSkift::AddRow() {
    // Ending the edit first puts the typed value into rows_ before the check below reads them.
    Table->EndEdit();
    if (!StatusSkiftRaekkerUdfyldte(rows_)) {
        CenteredMessage(
            this,
            "Du kan ikke indsætte nye skift af aktietype da et eller flere af de eksisterende ikke er "
            "udfyldt",
            MsgDlgType::Confirmation, mbOK);
        return;
    }
    rows_.push_back({});
    showRows();
    // An undated row has been sorted to the end, so the last line is the new one.
    Table->SetActiveCell(Manager->LineCount() - 1, 0);
    Table->setFocus();
}

void TfTabStatusSkift::DeleteRow() {
    Table->EndEdit();
    const int row = Manager->GetActiveRow();
    const int col = std::max(0, Manager->GetActiveCol());
    const int index = row - 1;
    if (index < 0 || index >= static_cast<int>(rows_.size()))
        return;
    const std::string question =
        rows_.size() == 1
            ? "Ønsker du at slette det valgte skifte af aktietype?"
            : "Ønsker du at slette det valgte skifte af aktietype? Obs. de andre skifte af aktietype "
              "vil ændre sig så de passer.";
    if (CenteredMessage(this, question, MsgDlgType::Confirmation, mbYes | mbNo) != mrYes)
        return;
    rows_.erase(rows_.begin() + index);
    showRows();
    Table->SetActiveCell(std::min(row, Manager->LineCount() - 1), col);
}

// Returning false refuses the OK, here when the table cannot end the running edit. An object that
// is no TAktie has nothing to store and passes.
bool TfTabStatusSkift::OkAllowed() {
    if (!Table->EndEdit())
        return false;
    auto* share = dynamic_cast<TAktie*>(BusinessObj);
    if (!share)
        return true;
    // The rows keep no link to the objects they were read from, so the old changes are all
    // removed, from the front, before the rows are added.
    while (share->CountStatusSkift() > 0) {
        TStatusSkifte* s = share->GetStatusSkift(0);
        share->DeleteStatusSkift(s);
    }
    for (const TStatusSkiftRaekke& r : rows_) {
        if (r.Dato <= 0)
            continue; // the change the share-type choice will make
        auto s = share->CreateStatusSkift();
        form::FromForm(r, kRaekkeFelter, *s);
        share->AddStatusSkift(std::move(s));
    }
    share->NormaliserStatusSkift();
    return true;
}

void TfTabStatusSkift::CancelClicked() {
    Table->EndEdit();
}

int RunTabStatusSkift(QWidget* owner, TAktie& share, int currentType) {
    TfTabStatusSkift dlg(owner);
    // Edit comes first because InitDialog reads the share from BusinessObj, and CurrentType must
    // be set before InitDialog because showRows uses it for a blank first row.
    dlg.Edit(&share, 0, 0);
    dlg.CurrentType = currentType;
    dlg.InitDialog();
    return RunModal(dlg);
}

} // namespace kursvang
