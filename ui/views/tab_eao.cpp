/*
 * Fills one table with the view that Layout selects: yearly share or bond figures, prices per
 * limit date, the movements, division or yearly items of a single share. ActivatePanel rebuilds it
 * from scratch: columns, line definitions, customer, then the lines, whose cells are bound to row
 * objects held by kerne_, indgang_ or deling_. User actions come back through the manager's
 * events, change those row objects, and RefreshPanel writes them on to the business objects before
 * it repaints. Lines keep raw pointers to their row objects, and the type behind the pointer tells
 * the handlers what was hit. The flag built_ is true only while a finished table is shown, and the
 * event handlers and the commit depend on it.
 */
#include "kursvang/ui/views/tab_eao.h"

#include "kursvang/foundation/app_utils.h"
#include "kursvang/foundation/exception.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/control_helpers.h"
#include "kursvang/foundation_qt/message_dlg.h"
#include "kursvang/foundation_qt/ui_trace.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/granser.h"
#include "kursvang/model/kunde.h"
#include "kursvang/ui/tables/cell_delegate.h"
#include "kursvang/ui/tables/ovc_table_ex.h"
#include "kursvang/ui/tables/standard_cells.h"
#include "kursvang/ui/tables/table_model.h"
#include "kursvang/ui/views/aktie_tekst_linjer.h"
#include "kursvang/ui/views/udbytte_dlg.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

namespace kursvang {

namespace {

constexpr const char* kUkendtFejl = "Der opstod en ukendt fejl";

// Names the cell definition of the twelve share columns in order. Columns 3 and 5 hold the
// automatic price and automatic currency tick boxes, or a plain cell where the year has none:
// AktieAarCeller(true, false) gives CELL_AA in column 3 and STD_CELL_E in column 5. addAktieLines
// reads these names back to decide what to bind, so the order must follow its values.
std::vector<std::string> AktieAarCeller(bool autoKurs, bool autoValuta) {
    return {"CELL_E",  "STD_CELL_E",
            "CELL_F",  autoKurs ? "CELL_AA" : "STD_CELL_E",
            "CELL_R",  autoValuta ? "CELL_AA" : "STD_CELL_E",
            "CELL_U",  "CELL_S",
            "CELL_AA", "CELL_S",
            "CELL_S",  "CELL_S"};
}

// The bond counterpart has thirteen columns. The price tick box sits in column 2 rather than 3,
// while the currency tick box stays in column 5 because the index takes column 4. In both tables
// the box stands directly left of its value, which autoKlik relies on.
std::vector<std::string> OblAarCeller(bool autoKurs, bool autoValuta) {
    return {"CELL_E", "CELL_F", autoKurs ? "CELL_AA" : "STD_CELL_E",
            "CELL_R", "CELL_O", autoValuta ? "CELL_AA" : "STD_CELL_E",
            "CELL_U", "CELL_N", "CELL_AA",
            "CELL_N", "CELL_S", "CELL_S",
            "CELL_S"};
}

// A cell that cannot be edited, drawn with the button-text colour.
void Laas(TCell& cell) {
    // Sets both flags, since the cell must neither take the focus of an edit nor accept a value,
    // and then picks a text colour that stays readable in the disabled state.
    cell.Enabled = false;
    cell.ReadOnly = true;
    cell.DisabledFontColor = clBtnText;
}

// The tooltip colours of the highlighted movements.
constexpr TColor kInfoBk = TColor::FromBgr(0xE1FFFF);
constexpr TColor kInfoText = TColor::FromBgr(0x000000);

std::vector<TLineValue> Tekster(const std::vector<std::string>& tekster) {
    std::vector<TLineValue> v;
    for (const std::string& t : tekster)
        v.push_back(Text(t));
    return v;
}

} // namespace

TfTabEAO::TfTabEAO(QWidget* parent, const KursOpslag* opslag)
    : TfTreePnl(parent) {
    // Without a price lookup the core is made by its default constructor; kerne_ is never null
    // after this, so the other methods use it unchecked.
    kerne_ =
        opslag != nullptr ? std::make_unique<AarligOplKerne>(*opslag) : std::make_unique<AarligOplKerne>();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    pPanel = new QWidget(this);
    outer->addWidget(pPanel);
    auto* inner = new QVBoxLayout(pPanel);
    inner->setContentsMargins(0, 0, 0, 0);
    table_ = new TOvcTableEx(pPanel);
    inner->addWidget(table_);
    InitOvcTable(table_, false);

    pmOvcTable = new QMenu(this);
    // Ctrl+U and Ctrl+S belong to the main window's unfold and fold commands;
    // the popup menu names the keys without taking them a second time.
    miUdfold = pmOvcTable->addAction(QStringLiteral("&Udfold alle\tCtrl+U"));
    miSammenfold = pmOvcTable->addAction(QStringLiteral("&Sammenfold alle\tCtrl+S"));
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmOvcTable->popup(table_->viewport()->mapToGlobal(p)); });
    // The menu actions are run by Qt's signal dispatch, which exceptions must not pass through.
    // The wrapper therefore shows the message of a std::exception in a dialog instead of letting
    // it escape.
    auto guarded = [this](auto fn) {
        return [this, fn] {
            try {
                fn();
            } catch (const std::exception& e) {
                ShowMessage(e.what(), MsgDlgType::Error, mbOK);
            }
        };
    };
    connect(miUdfold, &QAction::triggered, this, guarded([this] { UdfoldAlle(); }));
    connect(miSammenfold, &QAction::triggered, this, guarded([this] { SammenfoldAlle(); }));

    manager_.AutoIndentContent = true;
    AddStandardCellDefs(manager_);
    AddCommonCellDefs(manager_);
    // Registered here because the line definitions refer to CELL_AA by name. Its click goes to
    // autoKlik, which also receives clicks on tick boxes other than the two automatic ones and has
    // to sort them out.
    auto check = std::make_unique<TCellDef>("CELL_AA");
    check->SetCellType(csCheckBox);
    check->DataType = dtBoolean;
    check->Alignment = caCenter;
    check->Color = clWindow;
    check->Font.Color = clBtnText;
    check->OnClick = [this](TCell& cell, int row, int col) { autoKlik(cell, row, col); };
    // The manager takes over the definition, so check is empty from here on.
    manager_.AddCellDef(std::move(check));
    SetTahomaFont(manager_);
    table_->SetTabMan(&manager_);

    // The manager's events come from the table's event handlers, which show what
    // escapes them; the panel's rules therefore only raise for real faults.
    manager_.OnDoneEdit = [this](TTableManager&, TCell&, int row, int) { doneEdit(row); };
    manager_.OnClick = [this](TCell&, int row, int col) { click(row, col); };
    // Makes the keyboard act like a click in columns 0 and 1, folding in the first and opening the
    // year in the second. Keys that KeyNeverFolds names are left untouched, and in other columns
    // every key passes through.
    manager_.OnKeyDown = [this](TTableManager&, TCell*, int row, int col, int& key, unsigned) {
        if (col != 0 && col != 1)
            return;
        if (KeyNeverFolds(key))
            return;
        if (row < 0 || row >= manager_.LineCount())
            return;
        click(row, col);
        // The key is passed by reference; zeroing it marks it as used, so that it is not acted on
        // again after the click.
        key = 0;
    };
    connect(table_, &TOvcTableEx::resized, this, [this] {
        // During a rebuild the columns may be half defined, so a resize is ignored until the table
        // is complete; ActivatePanel adjusts the layout itself at the end.
        if (built_)
            manager_.AdjustLayout();
    });
    connect(table_, &TOvcTableEx::activeCellMoved, this,
            [this](int row, int col) { activeCellMoved(row, col); });
    // F1 on the table opens the topic of the table, whatever the row.
    connect(table_, &TOvcTableEx::helpRequested, this, [this](int) {
        if (const int emne = hjaelpEmne())
            ShowHelpContext(emne);
    });
    // split25 reaches the dialog through this function object and skips the dialog when the object
    // is empty.
    VisUdbytte25 = [](QWidget* owner, Udbytte25Beloeb& beloeb, bool invBevis) {
        return RunUdbytte25(owner, beloeb, invBevis);
    };
}

// Gives the help topic that belongs to the current layout. Movements and division share one topic,
// and 0 means there is none, in which case F1 on the table does nothing; the yearly items end
// there.
int TfTabEAO::hjaelpEmne() const {
    switch (Layout) {
    case LayoutAktier:
        return 1413;
    case LayoutObligationer:
        return 1416;
    case LayoutIndgangsvaerdier:
        return 1459;
    case LayoutBevaegelser:
    case LayoutDeling:
        return 1466;
    default:
        return 0;
    }
}

TfTabEAO::~TfTabEAO() {
    // The table is a child widget, deleted by the QWidget base after the members of this class are
    // gone. Detaching it first keeps it from reaching a manager that no longer exists.
    manager_.SetOvcTable(nullptr);
}

// Sets the number of columns and their widths for the layout. In the layouts for shares, bonds,
// limit dates and division, one column is left unfixed and given a minimum width, so the text
// column can follow the width of the panel while the figures keep theirs.
void TfTabEAO::defineColumns() {
    const auto s = [](int px) { return ScaleByDpi(px); };
    if (Layout == LayoutAktier) {
        manager_.SetColCount(kAktieKolonner);
        manager_.SetColWidths({s(100), 20, s(100), 30, s(75) - 10, 30, s(75) - 10});
        for (int c = 0; c < kAktieKolonner; ++c)
            if (c != 2)
                manager_.SetColFixed(c);
        manager_.SetColMinWidth(2, s(80));
    } else if (Layout == LayoutIndgangsvaerdier) {
        // Three leading columns for code, name and actual price, then one per limit date: four
        // dates give n = 7, and column c shows value c - 3. Without a business object only the
        // leading three are counted.
        const int n =
            3 + (BusinessObj ? static_cast<TAktieGranserAll&>(*BusinessObj).CountGranseDatoer() : 0);
        manager_.SetColCount(n);
        // The fourth width is meant for the date columns, so it is left out when there are none.
        if (n == 3)
            manager_.SetColWidths({s(85), s(100), s(85)});
        else
            manager_.SetColWidths({s(85), s(100), s(85), s(65)});
        for (int c = 0; c < n; ++c)
            if (c != 1)
                manager_.SetColFixed(c);
        manager_.SetColMinWidth(1, s(150));
    } else if (Layout == LayoutBevaegelser) {
        manager_.SetColCount(6);
        manager_.SetColWidths({s(100) + 50, s(75)});
        // Stops before column 5, which stays unfixed and can take up the remaining width.
        for (int c = 0; c < 5; ++c)
            manager_.SetColFixed(c);
    } else if (Layout == LayoutDeling) {
        manager_.SetColCount(4);
        manager_.SetColWidths({s(100), s(75)});
        for (int c = 1; c < 4; ++c)
            manager_.SetColFixed(c);
        manager_.SetColMinWidth(0, s(100));
    } else if (Layout == LayoutAarsposter) {
        manager_.SetColCount(8);
        manager_.SetColWidths({s(75) - 5});
    } else {
        manager_.SetColCount(kObligationKolonner);
        manager_.SetColWidths({s(100), s(100), 30, s(75) - 10, s(75) - 10, 30, s(75) - 10});
        for (int c = 0; c < kObligationKolonner; ++c)
            if (c != 1)
                manager_.SetColFixed(c);
        manager_.SetColMinWidth(1, s(120));
    }
    // applyPlan only ever hides columns. Showing them all here lets a column reappear when the
    // next plan no longer lists it.
    for (int c = 0; c < manager_.ColCount(); ++c)
        manager_.SetColHidden(c, false);
}

// Registers the line types under the names that the build methods and the plans from kerne_ use.
// A, B and C are common to the layouts; the rest exist only in their own layout, so asking for one
// of them elsewhere finds nothing defined here.
void TfTabEAO::defineLines() {
    manager_.AddLineDef("LINE_A", -1, {"STD_CELL_A"});
    manager_.AddLineDef("LINE_B", -1, {"CELL_ZZ"});
    manager_.AddLineDef("LINE_C", -1, {"STD_CELL_E"});
    if (Layout == LayoutAktier) {
        manager_.AddLineDef("LINE_D", -1, {"CELL_Y", "CELL_A", "CELL_Z"});
        // The suffix tells which tick boxes the year line has. A first digit of 2 means an
        // automatic price box and 3 means none; one more 2 at the end means no automatic currency
        // box. LINE_E32 thus has neither, and the LINE_K names of the bonds follow the same
        // pattern.
        manager_.AddLineDef("LINE_E2", -1, AktieAarCeller(true, true));
        manager_.AddLineDef("LINE_E22", -1, AktieAarCeller(true, false));
        manager_.AddLineDef("LINE_E3", -1, AktieAarCeller(false, true));
        manager_.AddLineDef("LINE_E32", -1, AktieAarCeller(false, false));
        // A year line with plain cells in both automatic columns and CELL_T in column 1, the one
        // definition for which addAktieLines binds the owner's TomTekst there.
        manager_.AddLineDef("LINE_F2", -1,
                            {"CELL_E", "CELL_T", "CELL_F", "STD_CELL_E", "CELL_R", "STD_CELL_E", "CELL_U",
                             "CELL_S", "CELL_AA", "CELL_S", "CELL_S", "CELL_S"});
    } else if (Layout == LayoutIndgangsvaerdier) {
        manager_.AddLineDef("LINE_L", -1, {"CELL_G", "CELL_F", "CELL_AA", "CELL_Q"});
    } else if (Layout == LayoutBevaegelser) {
        manager_.AddLineDef(
            "LINE_H", -1,
            {"STD_CELL_D", "STD_CELL_E", "STD_CELL_E", "STD_CELL_E", "STD_CELL_E", "STD_CELL_D"});
    } else if (Layout == LayoutDeling) {
        manager_.AddLineDef("LINE_G", -1, {"STD_CELL_D", "CELL_Q"});
    } else if (Layout == LayoutAarsposter) {
        manager_.AddLineDef("LINE_I", -1,
                            {"STD_CELL_D", "STD_CELL_E", "STD_CELL_D", "STD_CELL_E", "STD_CELL_E",
                             "STD_CELL_E", "STD_CELL_E", "STD_CELL_D"});
    } else {
        manager_.AddLineDef("LINE_J", -1, {"CELL_Y", "CELL_Z"});
        manager_.AddLineDef("LINE_K2", -1, OblAarCeller(true, true));
        manager_.AddLineDef("LINE_K22", -1, OblAarCeller(true, false));
        manager_.AddLineDef("LINE_K3", -1, OblAarCeller(false, true));
        manager_.AddLineDef("LINE_K32", -1, OblAarCeller(false, false));
    }
}

// Rebuilds the whole table and can be called again at will; click and split25 do so after a
// change. It throws when the layout is unknown or the customer it needs cannot be found.
void TfTabEAO::ActivatePanel() {
    // The optional Forbered hook may decline. The table is then emptied and built_ stays false,
    // which CommitPanel and RefreshPanel take as nothing to commit or write.
    if (Forbered && !Forbered(*this)) {
        built_ = false;
        manager_.SetAllowRedraw(false);
        manager_.ClearLines();
        manager_.SetAllowRedraw(true);
        return;
    }
    TfTreePnl::ActivatePanel();
    // The comparison depends on LayoutAarsposter being the last value of the enumeration; a layout
    // added after it is refused here and in RefreshPanel.
    if (Layout > LayoutAarsposter)
        throw Exception(kUkendtFejl);
    // F1 in the panel, or on the tree node that shows it, opens the topic of the table.
    HelpContext = hjaelpEmne();
    // Off until the last line has been added, so that resizing and cell moves during the build are
    // ignored. If something below throws, it stays off.
    built_ = false;
    manager_.SetAllowRedraw(false);
    // Lines point to their definitions through LineDef, so the lines go before the definitions
    // they use.
    manager_.ClearLines();
    manager_.ClearLineDefs();
    defineColumns();
    defineLines();
    kunde_ = FindKunde(BusinessObj);
    // The movements of a share are listed even while the share is being
    // loaded, before it belongs to a customer.
    if (!kunde_ && Layout != LayoutBevaegelser)
        throw Exception(kUkendtFejl);
    // indlejret() has to hold for every layout except the share and bond lists. One that slipped
    // past would reach the cast below and be built as bonds.
    if (indlejret()) {
        if (Layout == LayoutIndgangsvaerdier)
            buildIndgangsvaerdier();
        else if (Layout == LayoutBevaegelser)
            buildBevaegelser();
        else if (Layout == LayoutDeling)
            buildDeling();
        else
            buildAarsposter();
        manager_.AdjustLayout();
        manager_.SetAllowRedraw(true);
        built_ = true;
        return;
    }
    // The cast is unchecked: whoever sets Layout must supply a BusinessObj of the matching type,
    // here a list and in the embedded layouts a share or a set of limits.
    auto& liste = static_cast<TBusinessObjList&>(*BusinessObj);
    if (Layout == LayoutAktier) {
        // Loading comes before planning, because the plan is made from the rows kerne_ has read
        // and its lines point to them.
        kerne_->IndlaesAktier(*kunde_, liste);
        buildAktier();
    } else {
        kerne_->IndlaesObligationer(*kunde_, liste);
        buildObligationer();
    }
    manager_.AdjustLayout();
    manager_.SetAllowRedraw(true);
    built_ = true;
}

void TfTabEAO::buildIndgangsvaerdier() {
    auto& granser = static_cast<TAktieGranserAll&>(*BusinessObj);
    indgang_.Indlaes(*kunde_, granser);
    const int n = manager_.ColCount();
    std::vector<TLineValue> v = Tekster(indgang_.Overskrifter());
    // Makes the headings exactly as many as the columns, adding blanks or cutting off the surplus.
    v.resize(static_cast<std::size_t>(n), Text(""));
    manager_.AddLine("LINE_A", v, 0);
    // With no shares the table still gets one blank line under the headings, and nothing is bound.
    if (granser.CountAktieGranser() == 0) {
        manager_.AddLine("LINE_C", std::vector<TLineValue>(static_cast<std::size_t>(n), Text("")), 0);
        return;
    }
    // Taken by reference, since cells and line data keep addresses inside these rows. Copying
    // them, or changing the container while the table is shown, would leave the lines pointing at
    // the wrong memory.
    auto& raekker = indgang_.Raekker();
    for (std::size_t i = 0; i < raekker.size(); ++i) {
        TTabDatKurser& r = raekker[i];
        std::vector<TLineValue> linje{Bind(r.Fondskode), Bind(r.Navn), Bind(r.Faktisk)};
        for (int c = 3; c < n; ++c) {
            const auto k = static_cast<std::size_t>(c - 3);
            // A share may have fewer values than there are date columns. With n = 7 and two
            // values, columns 3 and 4 are bound and columns 5 and 6 get an empty value.
            linje.push_back(k < r.Vaerdier.size() ? Bind(r.Vaerdier[k]) : TLineValue{});
        }
        TLine& line = manager_.AddLine("LINE_L", linje, 0);
        line.SetData(&r);
        // The second condition covers the opposite case, where a share has more values than the
        // table has columns.
        for (std::size_t k = 0; k < r.Vaerdier.size() && static_cast<int>(k) + 3 < n; ++k) {
            TCell& cell = line.Cell(static_cast<int>(k) + 3);
            switch (indgang_.Celle(*kunde_, i, k)) {
            case IndgangsCelle::LaastSkjult:
                cell.Enabled = false;
                cell.ReadOnly = true;
                // Text in the same colour as the disabled background cannot be seen, so the value
                // is still bound to the cell but does not show.
                cell.DisabledFontColor = cell.DisabledColor;
                break;
            case IndgangsCelle::LaastSynlig:
                cell.Enabled = false;
                cell.ReadOnly = true;
                break;
            case IndgangsCelle::Redigerbar:
                break;
            }
        }
    }
    traceIndgang();
}

QStringList TfTabEAO::cellTexts(const TLine& line, int count) const {
    QStringList texts;
    for (int c = 0; c < count && c < static_cast<int>(line.Cells.size()); ++c)
        texts << QString::fromStdString(manager_.GetCellText(line.Cells[static_cast<std::size_t>(c)]));
    return texts;
}

void TfTabEAO::traceIndgang() {
    if (!UiTraceOn())
        return;
    // One line per share, as its cells show it: code, name, actual price, the value of each limit date.
    for (int r = 0; r < manager_.LineCount(); ++r) {
        const TLine& line = manager_.Line(r);
        // The heading and the blank line of an empty list are left out.
        if (line.LineDef->Name == "LINE_L")
            UiTrace(QStringLiteral("indgang ") +
                    cellTexts(line, manager_.ColCount()).join(QStringLiteral(" ; ")));
    }
    // Where each value that can be typed is in the window once it is laid out (relative to the window, which
    // a window manager may still move): the share's code, the column and the point.
    QTimer::singleShot(0, this, [this] {
        // The timer fires after control has returned to the event loop, when the panel may have
        // been rebuilt with another layout or declined by Forbered, so the state is checked again.
        if (!built_ || Layout != LayoutIndgangsvaerdier || !table_->model())
            return;
        for (int r = 0; r < manager_.LineCount(); ++r) {
            const TLine& line = manager_.Line(r);
            const auto* raekke = line.DataAs<TTabDatKurser>();
            if (!raekke || line.LineDef->Name != "LINE_L")
                continue;
            for (int c = 3; c < manager_.ColCount(); ++c) {
                // Line numbers of the manager and rows of the Qt model are not the same; ModelRow
                // translates between them.
                const QModelIndex i = table_->model()->index(TTableModel::ModelRow(r), c);
                // Only cells that can be typed in are traced, so those locked during the build
                // give no output.
                if (!(i.flags() & Qt::ItemIsEditable))
                    continue;
                const QPoint p = table_->viewport()->mapTo(table_->window(), table_->visualRect(i).center());
                UiTrace(QStringLiteral("indgangcelle %1 %2 %3 %4")
                            .arg(QString::fromStdString(raekke->Fondskode))
                            .arg(c)
                            .arg(p.x())
                            .arg(p.y()));
            }
        }
    });
}

// kunde_ may be null in this layout, so the person and the highlighted movement come from the
// panel's own Person and MarkeretIndex. Lines that are marked get their colours cell by cell.
void TfTabEAO::buildBevaegelser() {
    const auto& aktie = static_cast<const TAktie&>(*BusinessObj);
    manager_.AddLine("LINE_A", Tekster(BevaegelsesOverskrifter()), 0);
    for (const TekstLinje& l : BevaegelsesLinjer(aktie, Person, MarkeretIndex)) {
        TLine& line = manager_.AddLine("LINE_H", Tekster(l.Celler), 0);
        if (l.Fremhaevet)
            for (TCell& c : line.Cells) {
                c.Color = kInfoBk;
                c.FontColor = kInfoText;
            }
    }
    manager_.CollapseAll();
}

// Shows how each movement is divided: a parent line with text and date, and below it three value
// lines with the figures before, for the new part and after.
void TfTabEAO::buildDeling() {
    auto& aktie = static_cast<TAktie&>(*BusinessObj);
    // When Genindlaes is false, the posts deling_ already holds are shown again instead of being
    // computed anew from DelingsPct.
    if (Genindlaes)
        deling_.Indlaes(aktie, kunde_->PersonValgtNavn(), DelingsPct);
    manager_.AddLine(
        "LINE_A",
        Tekster({"Tekst", "Styk og kurs før deling", "Styk og kurs ny del", "Styk og kurs efter deling"}), 0);
    for (const auto& p : deling_.Poster()) {
        manager_.AddLine("LINE_B", Tekster({p->Tekst, p->DatoTekst, "", ""}), 0).SetData(p.get());
        // Pointers into the post, so that the cells below bind directly to its values rather than
        // to copies.
        const std::pair<const char*, DeltVaerdi*> grupper[] = {
            {"Styk", &p->Antal}, {"Styk, korrigeret", &p->AntalKorr}, {"Handelsomkostninger", &p->TransOmk}};
        for (const auto& [tekst, vaerdi] : grupper) {
            TLine& line = manager_.AddLine(
                "LINE_G", {Text(tekst), Bind(vaerdi->Foer), Bind(vaerdi->Ny), Bind(vaerdi->Efter)}, 1);
            line.SetData(p.get());
            // Columns 1 to 3 are bound so that they follow the post, but they cannot be typed in.
            for (int c = 1; c < 4; ++c)
                Laas(line.Cell(c));
        }
    }
    if (deling_.Poster().empty())
        manager_.AddLine("LINE_C", Tekster({"", "", "", ""}), 0);
    manager_.CollapseAll();
    traceDeling();
}

void TfTabEAO::traceDeling() const {
    if (!UiTraceOn())
        return;
    // One line per value of a movement, as the cells show it: before, the new part, after.
    for (int r = 0; r < manager_.LineCount(); ++r) {
        const TLine& line = manager_.Line(r);
        const auto* p = line.DataAs<TAktieDelSalgPost>();
        // Parent and value lines carry the same post as data, so the definition name is what tells
        // them apart.
        if (!p || line.LineDef->Name != "LINE_G")
            continue;
        UiTrace(QStringLiteral("deling %1 %2 ; %3")
                    .arg(QString::fromStdString(p->Tekst), QString::fromStdString(p->DatoTekst),
                         cellTexts(line, 4).join(QStringLiteral(" ; "))));
    }
}

void TfTabEAO::buildAarsposter() {
    const auto& aktie = static_cast<const TAktie&>(*BusinessObj);
    manager_.AddLine("LINE_A", Tekster(AarsOverskrifter()), 1);
    for (const TekstLinje& l : AarsLinjer(aktie, kunde_->PersonValgtNavn()))
        manager_.AddLine("LINE_I", Tekster(l.Celler), 0);
    // The heading alone counts as one line, so a count of 1 means the share has no yearly items
    // and a blank line of eight cells is added.
    if (manager_.LineCount() <= 1)
        manager_.AddLine("LINE_C", std::vector<TLineValue>(8, Text("")), 0);
    manager_.CollapseAll();
}

void TfTabEAO::buildAktier() {
    applyPlan(kerne_->PlanAktier(*kunde_, Beskatning));
}

void TfTabEAO::buildObligationer() {
    applyPlan(kerne_->PlanObligationer(*kunde_));
}

// Turns a plan into table lines, then restores what the user had before the rebuild: first the
// unfolded shares or bonds, then the active cell.
void TfTabEAO::applyPlan(const AarligOplPlan& plan) {
    manager_.SetAllowRedraw(false);
    manager_.ClearLines();
    for (const AarligOplLinje& l : plan.Linjer) {
        if (Layout == LayoutAktier)
            addAktieLines(l);
        else
            addObligationLines(l);
    }
    for (int c : plan.SkjulteKolonner)
        manager_.SetColHidden(c, true);
    // Everything is folded first so that ToggleLine below can only unfold. Without this, toggling
    // a line that was already open would close it.
    manager_.CollapseAll();
    manager_.SetAllowRedraw(true);
    for (int r = 0; r < manager_.LineCount(); ++r) {
        const TLine& line = manager_.Line(r);
        const auto* a = line.DataAs<TTabDatAktieAarOpl>();
        const auto* o = line.DataAs<TTabDatOblAarOpl>();
        // The year heading at level 1 carries the same row object as its parent, so the level is
        // tested too; otherwise the heading would be toggled as well.
        if (line.Level == 0 && ((a && a->Udfoldet) || (o && o->Udfoldet)))
            manager_.ToggleLine(r);
    }
    // Comes after the unfolding, when the lines stand as they did before. On the way from
    // ActivatePanel built_ is still false, so activeCellMoved does not overwrite the saved
    // position while it is being restored.
    restorePosition();
}

// Adds one line of the share plan. Share lines and year headings carry the share
// (TTabDatAktieAarOpl) as data, year lines carry the year (TAktieListOpl), and headings and blank
// lines carry nothing. The handlers use DataAs on these types to tell the lines apart.
void TfTabEAO::addAktieLines(const AarligOplLinje& l) {
    const int n = kAktieKolonner;
    std::vector<TLineValue> v(static_cast<std::size_t>(n), Text(""));
    if (l.LinjeDef == "LINE_A") {
        v[0] = Text("ISIN-kode");
        v[2] = Text("Navn");
        manager_.AddLine("LINE_A", v, 0);
    } else if (l.LinjeDef == "LINE_C") {
        manager_.AddLine("LINE_C", v, 0);
    } else if (l.LinjeDef == "LINE_D") {
        v[0] = Bind(l.Aktie->Fondskode);
        v[2] = Bind(l.Aktie->Navn);
        for (int c = 3; c < n; ++c)
            v[static_cast<std::size_t>(c)] = TLineValue{};
        manager_.AddLine("LINE_D", v, 0).SetData(l.Aktie);
    } else if (l.LinjeDef == "LINE_B") {
        v = {Text("Årstal"),
             Text(""),
             Text("Navn"),
             Text("Auto kurs"),
             Text("Kurs"),
             Text("Auto val."),
             Text("Valuta kurs (" + l.Aktie->ValutaKode + ")"),
             Text("Årets udbytte, KI"),
             Text("Indberettet til SKAT"),
             Text("Årets udbytte, AI"),
             Text("Udbytte, ej skat"),
             Text("Udbytte- skat")};
        manager_.AddLine("LINE_B", v, 1).SetData(l.Aktie);
    } else {
        // Every other line name is taken as a year line, so the plan must set AktieAar and its
        // Ejer for it.
        TAktieListOpl& y = *l.AktieAar;
        TTabDatAktieAarOpl& ejer = *y.Ejer;
        const TLineDef& def = manager_.FindLineDef(l.LinjeDef);
        // Binds by what the definition says, not by the line name. For LINE_E32 columns 3 and 5
        // are plain cells and get an empty text, while a CELL_AA there is bound to the flag that
        // the tick box shows. The definition must therefore list at least six cells.
        auto cellOf = [&](int c) { return def.CellDefs[static_cast<std::size_t>(c)]->Name; };
        v[0] = Bind(y.Aar);
        v[1] = cellOf(1) == "CELL_T" ? Bind(ejer.TomTekst) : Text("");
        v[2] = Bind(ejer.Navn);
        v[3] = cellOf(3) == "CELL_AA" ? Bind(y.UsedAutoKurs) : Text("");
        v[4] = Bind(y.Kurs);
        v[5] = cellOf(5) == "CELL_AA" ? Bind(y.UsedAutoValutaKurs) : Text("");
        v[6] = Bind(y.ValutaKurs);
        v[7] = Bind(y.UdbytteUdlodningKI);
        v[8] = Bind(y.Indberettet.Vist);
        v[9] = Bind(y.UdbytteUdlodningAI);
        v[10] = Bind(y.UdbytteUdlodningEjSkat);
        v[11] = Bind(y.UdbytteUdlodningSkat);
        TLine& line = manager_.AddLine(l.LinjeDef, v, 1);
        line.SetData(&y);
        lockCells(line, l, 4);
        // In these columns the number is replaced by the owner's StregTekst. autoKlik recognises
        // the cell by CELL_F2 and can bind the number again.
        for (int c : l.Streg) {
            TCell& cell = line.Cell(c);
            cell.SetDef(manager_.FindCellDef("CELL_F2"));
            cell.Data = TCellBinding::Of(ejer.StregTekst);
        }
    }
}

// Adds one line of the bond plan, with the same split of line data as for shares: the bond on its
// own line and on the year heading, TOblListOpl on the year lines. The name is in column 1 here,
// and index and interest have columns of their own.
void TfTabEAO::addObligationLines(const AarligOplLinje& l) {
    const int n = kObligationKolonner;
    std::vector<TLineValue> v(static_cast<std::size_t>(n), Text(""));
    if (l.LinjeDef == "LINE_A") {
        v[0] = Text("ISIN-kode");
        v[1] = Text("Navn");
        manager_.AddLine("LINE_A", v, 0);
    } else if (l.LinjeDef == "LINE_C") {
        manager_.AddLine("LINE_C", v, 0);
    } else if (l.LinjeDef == "LINE_J") {
        for (auto& x : v)
            x = TLineValue{};
        v[0] = Bind(l.Obligation->Fondskode);
        v[1] = Bind(l.Obligation->Navn);
        manager_.AddLine("LINE_J", v, 0).SetData(l.Obligation);
    } else if (l.LinjeDef == "LINE_B") {
        v = {Text("Årstal"),
             Text("Navn"),
             Text("Auto kurs"),
             Text("Kurs"),
             Text("Indeks"),
             Text("Auto val."),
             Text("Valuta kurs (" + l.Obligation->ValutaKode + ")"),
             Text("Årets udlodning, KI"),
             Text("Indberettet til SKAT"),
             Text("Årets udlodning, AI"),
             Text("Udlodning, ej skat"),
             Text("Udbytte- skat"),
             Text("Rente")};
        manager_.AddLine("LINE_B", v, 1).SetData(l.Obligation);
    } else {
        TOblListOpl& y = *l.OblAar;
        TTabDatOblAarOpl& ejer = *y.Ejer;
        const TLineDef& def = manager_.FindLineDef(l.LinjeDef);
        auto cellOf = [&](int c) { return def.CellDefs[static_cast<std::size_t>(c)]->Name; };
        // The order must match OblAarCeller and the headings above: price box and price in 2 and
        // 3, currency box and rate in 5 and 6.
        v[0] = Bind(y.Aar);
        v[1] = Bind(ejer.Navn);
        v[2] = cellOf(2) == "CELL_AA" ? Bind(y.UsedAutoKurs) : Text("");
        v[3] = Bind(y.Kurs);
        v[4] = Bind(y.Indeks);
        v[5] = cellOf(5) == "CELL_AA" ? Bind(y.UsedAutoValutaKurs) : Text("");
        v[6] = Bind(y.ValutaKurs);
        v[7] = Bind(y.UdbytteUdlodningKI);
        v[8] = Bind(y.Indberettet.Vist);
        v[9] = Bind(y.UdbytteUdlodningAI);
        v[10] = Bind(y.UdbytteUdlodningEjSkat);
        v[11] = Bind(y.UdbytteUdlodningSkat);
        v[12] = Bind(y.Rente);
        TLine& line = manager_.AddLine(l.LinjeDef, v, 1);
        line.SetData(&y);
        lockCells(line, l, 3);
        // As for shares, the text takes the place of the number until autoKlik puts the number
        // back.
        for (int c : l.Streg) {
            TCell& cell = line.Cell(c);
            cell.SetDef(manager_.FindCellDef("CELL_F2"));
            cell.Data = TCellBinding::Of(ejer.StregTekst);
        }
    }
}

void TfTabEAO::lockCells(TLine& line, const AarligOplLinje& l, int /*prisKolonne*/) {
    for (int c : l.Laaste)
        Laas(line.Cell(c));
}

void TfTabEAO::restorePosition() {
    if (!kunde_)
        return;
    // HuskTab gives the slot for the index from huskIndex(), the same one that activeCellMoved
    // saves to, so the two must keep using the same index.
    RestoreTablePos(manager_, kunde_->GenskabTabelPosition != 0, kunde_->HuskTab(huskIndex()));
}

// Remembers the active cell for the next activation. Moves during a rebuild, in the embedded
// layouts, while TraeSkift is set or when positions are not to be restored are ignored, since they
// would overwrite the position with one the user did not choose.
void TfTabEAO::activeCellMoved(int row, int col) {
    if (!built_ || indlejret() || !kunde_ || kunde_->TraeSkift != 0 || kunde_->GenskabTabelPosition == 0)
        return;
    SaveTablePos(manager_, row, col, kunde_->HuskTab(huskIndex()));
}

// Ends a running edit, then validates the object, and returns false if the panel must not be left.
// The focus goes back to the table only when focusOnError asks for it.
bool TfTabEAO::CommitPanel(bool silent, bool focusOnError) {
    // A panel that shows nothing has nothing to commit.
    if (!built_ && Forbered)
        return true;
    RequireObject();
    // A running cell edit is ended with its value saved; an editor that stays
    // open (its text was refused) keeps the panel from being left.
    auto openEditor = [this]() -> QWidget* {
        // An open cell editor is a child of the viewport that has the focus. Focus on the table
        // itself, or outside it, means that no edit is running.
        QWidget* w = QApplication::focusWidget();
        return w && w != table_ && table_->viewport()->isAncestorOf(w) ? w : nullptr;
    };
    if (QWidget* editor = openEditor()) {
        // The delegate's own signals make the view do the work. The value has to be stored before
        // the editor is closed, as closing alone would drop the typed text.
        emit table_->itemDelegate()->commitData(editor);
        emit table_->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
        if (openEditor()) {
            if (focusOnError)
                table_->setFocus();
            return false;
        }
    }
    std::int32_t field = 0;
    // Validation reads BusinessObj, which is why the edit had to be settled first.
    const bool ok = ValidateFields(BusinessObj, {1}, EditMode, EditKey, silent, field);
    if (!ok && focusOnError)
        table_->setFocus();
    return ok;
}

// Writes the working rows back to the business objects and repaints without rebuilding, so folding
// and position are kept. The layouts for limit dates and movements match none of the branches and
// are only repainted.
void TfTabEAO::RefreshPanel() {
    if (!built_ && Forbered)
        return;
    RequireObject();
    if (!kunde_ && Layout != LayoutBevaegelser)
        throw Exception(kUkendtFejl);
    if (Layout == LayoutDeling || Layout == LayoutAarsposter) {
        // The division goes into the share and the new share here only: the
        // host refreshes on OK, folding only repaints.
        if (NyAktie)
            deling_.Skriv(static_cast<TAktie&>(*BusinessObj), *NyAktie);
    } else if (Layout == LayoutAktier) {
        kerne_->SkrivAktier(*kunde_, static_cast<TBusinessObjList&>(*BusinessObj));
    } else if (Layout == LayoutObligationer) {
        kerne_->SkrivObligationer(*kunde_, static_cast<TBusinessObjList&>(*BusinessObj));
    } else if (Layout > LayoutAarsposter) {
        throw Exception(kUkendtFejl);
    }
    manager_.InvalidateTable();
}

// Lets the core follow up on an edited year line, then writes it back. Lines without a year
// object, such as those of the embedded layouts, end here without a refresh.
void TfTabEAO::doneEdit(int row) {
    if (row < 0 || row >= manager_.LineCount() || !kunde_)
        return;
    TLine& line = manager_.Line(row);
    if (auto* y = line.DataAs<TAktieListOpl>())
        kerne_->EfterRedigering(*y);
    else if (auto* o = line.DataAs<TOblListOpl>())
        kerne_->EfterRedigering(*kunde_, static_cast<TBusinessObjList&>(*BusinessObj), *o);
    else
        return;
    RefreshPanel();
}

// Handles a click on an automatic price or currency box. The core decides what the click leads to,
// and the value cell to the right of the box is then given the matching content and lock.
void TfTabEAO::autoKlik(TCell& cell, int row, int col) {
    if (row < 0 || row >= manager_.LineCount() || !kunde_)
        return;
    if (indlejret())
        return;
    TLine& line = manager_.Line(row);
    const int prisKol = Layout == LayoutAktier ? 3 : 2;
    // CELL_AA is also used for the reported mark in column 8, whose clicks stop here.
    if (col != prisKol && col != 5)
        return;
    const bool pris = col == prisKol;
    const TCellValue value = cell.Data.Get();
    const bool* ny = std::get_if<bool>(&value);
    // Get returns the value as a variant, and a cell that holds no bool is not a tick box to act
    // on. The second test makes sure there is a cell to the right.
    if (!ny || col + 1 >= static_cast<int>(line.Cells.size()))
        return;
    TCell& c = line.Cell(col + 1);
    // The core is told whether the value cell shows the replacement text at the moment, since what
    // has to happen with the cell depends on it.
    const bool erStreg = c.Def->Name == "CELL_F2";
    AutoKlikSvar svar;
    double* felt = nullptr;
    std::string* streg = nullptr;
    if (auto* y = line.DataAs<TAktieListOpl>()) {
        svar = kerne_->AutoKlik(*kunde_, *y, pris, *ny, erStreg);
        // For a click in column 5 this is the currency rate, otherwise the price; the address lets
        // the cell be bound to the field again below.
        felt = pris ? &y->Kurs : &y->ValutaKurs;
        streg = &y->Ejer->StregTekst;
    } else if (auto* o = line.DataAs<TOblListOpl>()) {
        svar = kerne_->AutoKlik(*kunde_, *o, pris, *ny, erStreg);
        felt = pris ? &o->Kurs : &o->ValutaKurs;
        streg = &o->Ejer->StregTekst;
    } else {
        return;
    }
    // The number comes back: the same definition as in the year lines, CELL_R for a price and
    // CELL_U for a currency rate, bound to the field. With Mangler the text is shown instead, and
    // other results leave definition and binding as they are.
    if (svar.Resultat == AutoKlikResultat::CelleIgen) {
        c.SetDef(manager_.FindCellDef(pris ? "CELL_R" : "CELL_U"));
        c.Data = TCellBinding::Of(*felt);
    } else if (svar.Resultat == AutoKlikResultat::Mangler) {
        c.SetDef(manager_.FindCellDef("CELL_F2"));
        c.Data = TCellBinding::Of(*streg);
    }
    // Set after the definition may have changed, so that these properties apply to the new one.
    if (svar.LaastNu) {
        c.Enabled = false;
        c.ReadOnly = true;
        c.Color = clBtnFace;
        c.DisabledFontColor = clBtnText;
    } else {
        c.Enabled = true;
        // Unlocking does not simply allow typing: a cell whose definition is read-only stays that
        // way.
        c.ReadOnly = c.Def->ReadOnly();
        c.Color = clWindow;
        c.FontColor = clWindowText;
    }
    manager_.InvalidateTable();
}

// Column 0 folds or unfolds the line. Column 1 reacts only on year lines for 2000 and 2001: shares
// open the dividend split, bonds just rebuild the table.
void TfTabEAO::click(int row, int col) {
    if (row < 0 || row >= manager_.LineCount())
        return;
    if (col == 0) {
        toggle(row);
        return;
    }
    if (col == 1 && !indlejret()) {
        TLine& line = manager_.Line(row);
        if (auto* y = line.DataAs<TAktieListOpl>(); y && (y->Aar == 2000 || y->Aar == 2001))
            split25(*y);
        else if (auto* o = line.DataAs<TOblListOpl>(); o && (o->Aar == 2000 || o->Aar == 2001))
            ActivatePanel();
    }
}

// Folds in the table and mirrors the new state in the row object, from which applyPlan restores it
// after a rebuild. The embedded layouts have no such memory and are only repainted.
void TfTabEAO::toggle(int row) {
    manager_.ToggleLine(row);
    if (indlejret()) {
        manager_.InvalidateTable();
        return;
    }
    TLine& line = manager_.Line(row);
    // The level test matters because the year heading holds the same object; toggling it must not
    // change the state of the share.
    if (auto* a = line.DataAs<TTabDatAktieAarOpl>(); a && line.Level == 0)
        a->Udfoldet = !a->Udfoldet;
    else if (auto* o = line.DataAs<TTabDatOblAarOpl>(); o && line.Level == 0)
        o->Udfoldet = !o->Udfoldet;
    RefreshPanel();
}

void TfTabEAO::split25(TAktieListOpl& raekke) {
    if (VisUdbytte25) {
        // The dialog works on a copy of the amounts, so cancelling leaves the year untouched.
        Udbytte25Beloeb b = HentUdbytte25(raekke);
        if (VisUdbytte25(this, b, raekke.Ejer && raekke.Ejer->InvBevis)) {
            SaetUdbytte25(raekke, b);
            // The amounts must reach the business objects before ActivatePanel loads the rows from
            // them again, or they would be lost.
            RefreshPanel();
        }
    }
    // Runs after a cancelled dialog too. The rows are loaded anew here, so raekke must not be used
    // after this call.
    ActivatePanel();
}

// Marks the shares or bonds at level 0 as unfolded, so that the state survives a rebuild, and
// opens those that have lines below them. The line count is read again on each turn, as opening
// lines may change it.
void TfTabEAO::UdfoldAlle() {
    for (int r = 0; r < manager_.LineCount(); ++r) {
        TLine& line = manager_.Line(r);
        if (line.Level != 0)
            continue;
        if (auto* a = line.DataAs<TTabDatAktieAarOpl>())
            a->Udfoldet = true;
        else if (auto* o = line.DataAs<TTabDatOblAarOpl>())
            o->Udfoldet = true;
        else
            continue;
        if (manager_.IsParentLine(r))
            manager_.ExpandLineOf(line, false);
    }
    RefreshPanel();
}

void TfTabEAO::SammenfoldAlle() {
    manager_.SetAllowRedraw(false);
    manager_.CollapseAll();
    manager_.SetAllowRedraw(true);
    // The flags are cleared in the core's own rows, not by way of the lines, and for shares and
    // bonds alike whatever the layout. Otherwise applyPlan would open them again at the next
    // rebuild.
    for (auto& a : kerne_->Aktier())
        a->Udfoldet = false;
    for (auto& o : kerne_->Obligationer())
        o->Udfoldet = false;
    RefreshPanel();
}

} // namespace kursvang
