/*
 * Runs the common part of a panel that lists a customer's securities with their movements:
 * buttons, pop-up menu, keys, folding, editing, deleting and validation. ActivatePanel fetches
 * customer and person from the host, and build then asks the descendant for lines and refills the
 * table only if they changed. Commands change the model, set Edited and activate the panel again;
 * CommitPanel validates on leaving if Edited is set. User actions run through Guard, which reports
 * exceptions and rebuilds. A descendant must call CreateTable before the panel is first activated.
 */
#include "kursvang/ui/panels/tab_papir_ks.h"

#include "kursvang/foundation/business_obj.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/message_dlg.h"
#include "kursvang/foundation_qt/ui_trace.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/vaerdi_papir.h"
#include "kursvang/services/crash/crash_hook.h"
#include "kursvang/ui/forms/redigerings_kopi.h"
#include "kursvang/ui/panels/panel_host.h"
#include "kursvang/ui/tables/ovc_table_ex.h"
#include "kursvang/ui/tables/standard_cells.h"
#include "kursvang/ui/tables/table_manager.h"
#include "kursvang/ui/tables/table_model.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>

namespace kursvang {

// The button joins its parent's layout if there is one, so the order of the calls is the order
// from left to right, and the layout must be made before the first button.
QPushButton* TfTabPapirKS::button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumWidth(75); // the captions may need more room than the design's 75
    b->setFixedHeight(25);
    if (parent->layout())
        parent->layout()->addWidget(b);
    return b;
}

// Makes everything except the table, whose columns the descendant knows. CreateTable later puts
// the table above the button row.
TfTabPapirKS::TfTabPapirKS(QWidget* parent)
    : TfTreePnl(parent) {
    setObjectName(QStringLiteral("fTabPapirKS"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pnBottom = new QWidget(this);
    pnBottom->setObjectName(QStringLiteral("pnBottom"));
    // The button height of 25 plus the row's margins of 4 above and 4 below.
    pnBottom->setFixedHeight(33);
    auto* row = new QHBoxLayout(pnBottom);
    row->setContentsMargins(8, 4, 0, 4);
    row->setSpacing(5);
    bnNytPapir = button(pnBottom, "bnNytPapir", QStringLiteral("&Nyt papir"));
    // The B of the main window's "&Beregning" is not free beside it.
    bnInsert = button(pnBottom, "bnInsert", QStringLiteral("Ny b&evægelse"));
    bnDelete = button(pnBottom, "bnDelete", QStringLiteral("Sle&t"));
    bnEdit = button(pnBottom, "bnEdit", QStringLiteral("Redi&ger"));
    row->addStretch();
    // The right-hand buttons of a descendant (the shares' exchange and split).
    Panel1 = new QWidget(pnBottom);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setMinimumWidth(166);
    auto* right = new QHBoxLayout(Panel1);
    right->setContentsMargins(0, 0, 8, 0);
    right->setSpacing(8);
    row->addWidget(Panel1);

    pmOvcTable = new QMenu(this);
    pmOvcTable->setObjectName(QStringLiteral("pmOvcTable"));
    miIndsaet = pmOvcTable->addAction(QStringLiteral("&Indsæt"));
    miRediger = pmOvcTable->addAction(QStringLiteral("&Rediger"));
    miSlet = pmOvcTable->addAction(QStringLiteral("&Slet"));
    Sletalleandre1 = pmOvcTable->addAction(QStringLiteral("Sle&t alle andre"));
    pmOvcTable->addSeparator();
    // The keys belong to the main window's unfold and fold commands; the
    // pop-up only shows them.
    miUdfold = pmOvcTable->addAction(QStringLiteral("&Udfold alle\tCtrl+U"));
    miSammenfold = pmOvcTable->addAction(QStringLiteral("Sammen&fold alle\tCtrl+S"));

    // The function is captured by value because the handler outlives this constructor. The menu
    // entries further down have no such customer test, as the commands they call check for what
    // they need.
    auto withKunde = [this](std::function<void()> f) {
        return [this, f] {
            if (GetKunde())
                Guard(f);
        };
    };
    connect(bnNytPapir, &QPushButton::clicked, this, withKunde([this] { NewPaper(); }));
    connect(bnInsert, &QPushButton::clicked, this, withKunde([this] {
                InsertMovement();
                EnableButtons(true);
            }));
    connect(bnDelete, &QPushButton::clicked, this, withKunde([this] {
                DeleteSelected();
                EnableButtons(true);
            }));
    connect(bnEdit, &QPushButton::clicked, this, withKunde([this] { EditSelected(); }));
    connect(miIndsaet, &QAction::triggered, this, [this] { Guard([this] { InsertMovement(); }); });
    connect(miRediger, &QAction::triggered, this, [this] { Guard([this] { EditSelected(); }); });
    connect(miSlet, &QAction::triggered, this, [this] { Guard([this] { DeleteSelected(); }); });
    connect(Sletalleandre1, &QAction::triggered, this, [this] { Guard([this] { DeleteAllOthers(); }); });
    connect(miUdfold, &QAction::triggered, this, [this] { Guard([this] { UnfoldAll(); }); });
    connect(miSammenfold, &QAction::triggered, this, [this] { Guard([this] { FoldAll(); }); });

    // The host is told first so that the main window follows, but Person is set even without a
    // host.
    SwitchPerson = [this](TPersonNavn person) {
        if (PanelHost* host = Host())
            host->SelectPerson(person == pPerson2);
        Person = person;
    };
    RefreshTreeCounts = [this] {
        if (PanelHost* host = Host())
            host->RefreshTreeCaptions();
    };
    SetMovementItems = [this](bool enable) {
        PanelHost* host = Host();
        // A panel rebuilt while another node is shown leaves the menu to that node.
        if (!host || !host->IsShownPanel(this))
            return;
        for (const char* name : {"mmiNyBevaegelse", "mmiBevRediger", "mmiBevSlet"})
            host->EnableCommand(name, enable);
    };
    layout->addWidget(pnBottom);
}

TfTabPapirKS::~TfTabPapirKS() {
    // The manager goes first and tells the table; the table goes with the panel.
    Manager.reset();
}

// The customer is found from the list on show, so there is none until ActivatePanel has set
// BusinessObj.
TKunde* TfTabPapirKS::GetKunde() const {
    return BusinessObj ? FindKunde(BusinessObj) : nullptr;
}

// Called once from the descendant's constructor. The manager is tied to the table before columns
// and definitions are set. The column stretchCol is left unfixed and gets minWidth; the others are
// fixed. The cast of the layout relies on the base constructor having made a QVBoxLayout.
void TfTabPapirKS::CreateTable(int colCount, const std::vector<int>& widths, int minWidth, int stretchCol) {
    Table = new TOvcTableEx(this);
    Table->setObjectName(QStringLiteral("OvcTable"));
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, Table, 1);
    Table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Table, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmOvcTable->popup(Table->viewport()->mapToGlobal(p)); });
    // A resize before the first build is ignored, as there are no lines to lay out yet.
    connect(Table, &TOvcTableEx::resized, this, [this] {
        if (Built && Manager)
            Manager->AdjustLayout();
    });
    connect(Table, &TOvcTableEx::keyDown, this, [this](QKeyEvent* e) {
        bool handled = false;
        keyDown(e->key(), handled);
        if (handled)
            e->accept();
    });
    connect(Table, &TOvcTableEx::activeCellMoved, this, [this](int row, int col) {
        if (CellMovingOn)
            Guard([&] { ActiveCellMoving(row, col); });
    });
    // Makes the first build fill the table even when MakeLines reports no change, as it may for an
    // empty list.
    Built = false;
    Manager = std::make_unique<TTableManager>();
    Manager->SetOvcTable(Table);
    Table->SetTabMan(Manager.get());
    Manager->AutoIndentContent = true;
    Manager->SetColCount(colCount);
    Manager->SetColWidths(widths);
    for (int c = 0; c < colCount; ++c)
        if (c != stretchCol)
            Manager->SetColFixed(c);
    Manager->SetColMinWidth(stretchCol, minWidth);
    Manager->OnKeyDown = [this](TTableManager&, TCell*, int row, int col, int& key, unsigned) {
        firstColumn(row, col, key);
    };
    Manager->OnClick = [this](TCell&, int row, int col) { firstColumn(row, col, 0); };
    // A value changed directly in a cell counts as an edit too; without this CommitPanel would
    // skip the validation.
    Manager->OnDoneEdit = [this](TTableManager&, TCell&, int, int) { Edited = true; };
    AddStandardCellDefs(*Manager);
    AddCommonCellDefs(*Manager);
    SetTahomaFont(*Manager);
    Manager->ClearLineDefs();
    Manager->AddLineDef("LINE_A", -1, {"STD_CELL_A"});
    Manager->AddLineDef("LINE_B", -1, {"CELL_ZZ"});
}

// Folds or unfolds on a click or key in the first column. The person's flag on the security is
// flipped along with the line, because build restores the folding from that flag. Enter is left
// out since keyDown uses it to open the editor. A click comes in with key 0.
void TfTabPapirKS::firstColumn(int row, int col, int key) {
    if (col != 0 || !Manager)
        return;
    if (key == Qt::Key_Return || key == Qt::Key_Enter || KeyNeverFolds(key))
        return;
    if (row < 0 || row >= Manager->LineCount())
        return;
    Manager->ToggleLine(row);
    if (TVaerdiPapir* p = SecurityOfLine(Manager->GetActiveRow() >= 0 ? Manager->GetActiveRow() : row))
        p->SetPersonFlag(Person, 0, !p->GetPersonFlag(Person, 0));
    traceLines();
}

// Writes one trace line for each row whose second cell has its centre inside the viewport, with
// that centre in screen coordinates. Row 0 and hidden rows are left out. Costs next to nothing
// when tracing is off.
void TfTabPapirKS::traceLines() const {
    if (!UiTraceOn() || !Table || !Manager)
        return;
    const QRect shown = Table->viewport()->rect();
    const QString panel = QString::fromLatin1(metaObject()->className());
    for (int row = 1; row < Manager->LineCount(); ++row) {
        const TLine& line = Manager->Line(row);
        // A point in the second column: a click in the first folds the line.
        const QRect cell = Table->visualRect(Table->model()->index(TTableModel::ModelRow(row), 1));
        if (line.Hidden || !shown.contains(cell.center()))
            continue;
        const QPoint centre = Table->viewport()->mapToGlobal(cell.center());
        UiTrace(QStringLiteral("line %1 %2 %3 %4 %5")
                    .arg(panel)
                    .arg(row)
                    .arg(centre.x())
                    .arg(centre.y())
                    .arg(QString::fromStdString(Manager->ShownTexts(row, " ; "))));
    }
}

// Accepts any row number and answers null outside the table, so callers need no range check of
// their own.
TVaerdiPapir* TfTabPapirKS::SecurityOfLine(int row) const {
    if (!Manager || row < 0 || row >= Manager->LineCount())
        return nullptr;
    return SecurityOf(Manager->Line(row));
}

// A movement line counts as its owner's, so a new movement can be added while an older one of the
// same security is selected. Null for lines with neither.
TVaerdiPapir* TfTabPapirKS::SelectedSecurity() const {
    const TLine* line = Manager ? Manager->GetActiveLine() : nullptr;
    if (!line)
        return nullptr;
    if (TVaerdiPapir* security = SecurityOf(*line))
        return security;
    if (TBevagelse* movement = MovementOf(*line))
        return dynamic_cast<TVaerdiPapir*>(movement->Owner());
    return nullptr;
}

TBevagelse* TfTabPapirKS::ActiveMovement() const {
    const TLine* line = Manager ? Manager->GetActiveLine() : nullptr;
    return line ? MovementOf(*line) : nullptr;
}

// Handled is set even when the action failed, as Guard has then already shown the message.
// Unhandled keys are not accepted and go on their usual way.
void TfTabPapirKS::keyDown(int key, bool& handled) {
    switch (key) {
    case Qt::Key_Insert:
        Guard([this] { InsertMovement(); });
        handled = true;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Guard([this] { EditSelected(); });
        handled = true;
        break;
    case Qt::Key_Delete:
        Guard([this] { DeleteSelected(); });
        handled = true;
        break;
    case Qt::Key_F1:
        ShowHelpContext(HelpContextOfTree);
        handled = true;
        break;
    default:
        break;
    }
}

// With securities listed, the argument decides about edit, delete and whole-row selection, while a
// new movement stays possible on any line, because insertMovement falls back to the first
// security. With an empty or missing list the three buttons and the menu items are off whatever
// the argument says.
void TfTabPapirKS::EnableButtons(bool enable) {
    const auto* list = dynamic_cast<const TBusinessObjList*>(BusinessObj);
    if (list && list->Count() > 0) {
        Manager->BrowseRow = enable;
        Table->setSelectionBehavior(enable ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
        bnDelete->setEnabled(enable);
        bnEdit->setEnabled(enable);
        if (SetMovementItems)
            SetMovementItems(enable);
        bnInsert->setEnabled(true);
    } else {
        if (Manager)
            Manager->BrowseRow = false;
        for (QPushButton* b : {bnInsert, bnDelete, bnEdit})
            b->setEnabled(false);
        if (SetMovementItems)
            SetMovementItems(false);
    }
}

// Sets the buttons for the new row, then remembers the place if the customer's settings ask for
// it. Rows on LINE_A or LINE_B switch edit and delete off.
void TfTabPapirKS::ActiveCellMoving(int row, int col) {
    if (!Manager || Manager->ColCount() == 0 || Manager->LineCount() == 0 || row < 0 ||
        row >= Manager->LineCount())
        return;
    if (UiTraceOn())
        UiTrace(QStringLiteral("active %1 %2").arg(QString::fromLatin1(metaObject()->className())).arg(row));
    const std::string& def = Manager->Line(row).LineDef->Name;
    EnableButtons(def != "LINE_A" && def != "LINE_B");
    // A move the tree's panel switch makes is not the user's place.
    if (TKunde* k = GetKunde(); k && k->GenskabTabelPosition != 0 && k->TraeSkift == 0)
        SaveTablePos(*Manager, row, col, k->HuskTab(HuskTabIndex));
}

// Run after every change as well as on showing the panel. The list and the person are fetched anew
// each time, as either may have changed in the main window. Without a host the panel keeps what it
// had.
void TfTabPapirKS::ActivatePanel() {
    // The main window shows the panel for its open customer and selected person.
    if (PanelHost* host = Host()) {
        TKunde* k = host->WorkingKunde();
        BusinessObj = k ? &SecuritiesOf(*k) : nullptr;
        if (k)
            Person = k->PersonValgtNavn();
    }
    build();
}

// CellMovingOn is off while lines are replaced and folded, so that cell moves caused by that are
// not saved as the user's place. It is on again before the position is restored.
void TfTabPapirKS::build() {
    TKunde* k = GetKunde();
    CellMovingOn = false;
    // Lines that show what the table shows keep its cells and layout: the
    // panel shown again after a command that changed nothing it lists is
    // folded and placed as after a rebuild, without one.
    const bool changed = MakeLines(list()) || !Built;
    if (changed) {
        Manager->SetAllowRedraw(false);
        Manager->ClearLines();
        PutLines();
        // Everything is folded first, so that one toggle in the loop below always means unfolding.
        Manager->CollapseAll();
        Manager->AdjustLayout();
        Manager->SetAllowRedraw(true);
        // The securities the person unfolded stay unfolded.
        for (int r = 0; r < Manager->LineCount(); ++r)
            if (TVaerdiPapir* security = SecurityOfLine(r); security && security->GetPersonFlag(Person, 0))
                Manager->ToggleLine(r);
    } else {
        // Folded as a rebuild folds: a security is unfolded exactly when the person's flag says so. Only a
        // line whose flag changed while the panel was away is folded or unfolded; the rest is left as shown.
        for (int r = 0; r + 1 < Manager->LineCount(); ++r) {
            const TLine& line = Manager->Line(r);
            if (line.Level != 0)
                continue;
            const TVaerdiPapir* security = SecurityOf(line);
            const TLine& next = Manager->Line(r + 1);
            const bool unfolded = !next.Hidden;
            if (security && next.Level > 0 && unfolded != security->GetPersonFlag(Person, 0))
                Manager->ToggleLine(r);
        }
    }
    Built = true;
    EnableButtons(true);
    CellMovingOn = true;
    // A kept table that stands where it is to stand has nothing to scroll or repaint.
    if (k && (changed || !TablePosShown(*Manager, k->GenskabTabelPosition != 0, k->HuskTab(HuskTabIndex))))
        RestoreTablePos(*Manager, k->GenskabTabelPosition != 0, k->HuskTab(HuskTabIndex));
    bnNytPapir->setEnabled(k && HasMasterDataDialog());
    traceLines();
}

void TfTabPapirKS::InsertMovement() {
    Guard([this] { insertMovement(); });
}

// Without any security there is nothing to attach a movement to, so a new security is started
// instead. With none selected, as on a heading, the first in the list is used.
void TfTabPapirKS::insertMovement() {
    TKunde* k = GetKunde();
    if (!list() || !k || SecuritiesOf(*k).Count() == 0) {
        NewSecurity();
        return;
    }
    TVaerdiPapir* security = SelectedSecurity();
    if (!security)
        security = SecuritiesOf(*k).ItemAs<TVaerdiPapir>(0);
    if (security)
        editMovement(nullptr, *security);
    EnableButtons(true);
}

void TfTabPapirKS::EditSelected() {
    Guard([this] { editSelected(); });
}

// The movement is tried before the security. An automatic movement ends the command silently
// instead of opening its security.
void TfTabPapirKS::editSelected() {
    const TLine* line = Manager ? Manager->GetActiveLine() : nullptr;
    if (!GetKunde() || !list() || !line)
        return;
    if (TBevagelse* movement = MovementOf(*line)) {
        if (!MovementEditable(*line))
            return;
        if (auto* security = dynamic_cast<TVaerdiPapir*>(movement->Owner()))
            editMovement(movement, *security);
        return;
    }
    if (TVaerdiPapir* security = SecurityOf(*line))
        EditSecurity(*security);
}

// A null movement asks for a new one. EditMovement takes the pointer by reference and may replace
// it, so AfterMovement gets the movement the dialog ended with.
void TfTabPapirKS::editMovement(TBevagelse* movement, TVaerdiPapir& security) {
    bool ok = false;
    {
        const CellMovingOff off(CellMovingOn);
        ok = EditMovement(movement, security);
    }
    if (ok)
        AfterMovement(movement);
}

// The automatic movements are renewed before ActivatePanel so that the table shows them at once.
void TfTabPapirKS::AfterMovement(TBevagelse* movement) {
    if (RefreshTreeCounts)
        RefreshTreeCounts();
    if (movement)
        if (auto* security = dynamic_cast<TVaerdiPapir*>(movement->Owner()))
            RefreshAutoMovements(*security);
    Edited = true;
    ActivatePanel();
}

// A refused dialog can hand back the code of another security, which is then opened in its place.
// An empty code means a plain cancel.
void TfTabPapirKS::EditSecurity(TVaerdiPapir& security) {
    if (!HasMasterDataDialog())
        return;
    std::string handBack;
    bool ok = false;
    {
        const CellMovingOff off(CellMovingOn);
        ok = EditMasterData(security, handBack);
    }
    if (ok)
        AfterMasterData(security);
    else if (!handBack.empty())
        OpenExistingSecurity(handBack);
}

void TfTabPapirKS::AfterMasterData(TVaerdiPapir& security) {
    Edited = true;
    // Only marks the security; the yearly records are calculated when CommitPanel succeeds.
    security.BeregnAarlige = true;
    RefreshAutoMovements(security);
    ActivatePanel();
}

// Each dialog may hand back yet another code, so this loops: opened with A, handed B, it looks up
// B and opens that. It ends on an accepted dialog, an empty code, a code the customer does not
// have, or a security whose movement count is zero. The code is taken by value because the loop
// overwrites it.
void TfTabPapirKS::OpenExistingSecurity(std::string code) {
    TKunde* k = GetKunde();
    while (k && HasMasterDataDialog() && !code.empty()) {
        TBusinessObjList& securities = SecuritiesOf(*k);
        const std::int32_t i = TKunde::IndexOfFondskode(securities, code);
        TVaerdiPapir* security = i < 0 ? nullptr : securities.ItemAs<TVaerdiPapir>(i);
        if (!security || security->CountBevaegelser(2) == 0)
            return;
        // The security is shown for the person of its first movement.
        if (const TBevagelse* first = security->GetBevaegelse(0); first && SwitchPerson)
            SwitchPerson(first->Person);
        std::string handBack;
        if (EditMasterData(*security, handBack)) {
            AfterMasterData(*security);
            return;
        }
        code = handBack;
    }
}

void TfTabPapirKS::NewPaper() {
    Guard([this] { NewSecurity(); });
}

// A new security is kept only together with a first movement. It is added to the customer before
// the movement dialog opens, and dropped again if that dialog is cancelled or throws. So with
// master data accepted and the movement cancelled, handled is false and the customer's list is as
// before.
void TfTabPapirKS::NewSecurity() {
    TKunde* k = GetKunde();
    if (!k || !HasMasterDataDialog())
        return;
    std::unique_ptr<TVaerdiPapir> fresh = CreateSecurity(*k);
    TVaerdiPapir* security = nullptr;
    bool handled = false;
    std::string handBack;
    if (EditMasterData(*fresh, handBack)) {
        Edited = true;
        security = AddSecurity(*k, std::move(fresh));
        TBevagelse* movement = nullptr;
        try {
            handled = EditMovement(movement, *security);
        } catch (...) {
            DropSecurity(*k, security); // the new security goes again without a movement
            // Thrown on so that Guard shows the message and rebuilds the table.
            throw;
        }
    } else if (!handBack.empty()) {
        OpenExistingSecurity(handBack);
    }
    if (security) {
        if (handled)
            RefreshAutoMovements(*security);
        else
            DropSecurity(*k, security);
    }
    if (RefreshTreeCounts)
        RefreshTreeCounts();
    ActivatePanel();
    // The new security is the one the user works on now: the next movement (Ctrl+E) is its.
    if (security && handled)
        selectSecurity(*security);
}

// Compares addresses, so it finds this very object and not another with the same code. Nothing
// moves if it has no line.
void TfTabPapirKS::selectSecurity(const TVaerdiPapir& security) {
    if (!Manager || !Table)
        return;
    for (int r = 0; r < Manager->LineCount(); ++r)
        if (SecurityOfLine(r) == &security) {
            Table->SetActiveCell(r, 0);
            return;
        }
}

// Deletes the active movement or, on a security's own line, the whole security. After a movement
// is gone, its yearly records without movements are removed, the automatic movements are renewed
// and the security is marked for recalculation. If no movements remain, the user is asked whether
// the security should go as well. DropSecurity comes last, as the security is not to be used after
// it.
void TfTabPapirKS::DeleteSelected() {
    TKunde* k = GetKunde();
    const TLine* line = Manager ? Manager->GetActiveLine() : nullptr;
    if (!k || !line) {
        EnableButtons(true);
        return;
    }
    const DeleteWords words = DeleteWordsOf();
    if (TBevagelse* movement = MovementOf(*line)) {
        auto* security = dynamic_cast<TVaerdiPapir*>(movement->Owner());
        // Automatic movements are not deleted by hand.
        if (!MovementEditable(*line) || !security ||
            ShowMessage("Ønsker du at slette den valgte bevægelse?", MsgDlgType::Confirmation,
                        mbYes | mbNo) != mrYes) {
            EnableButtons(true);
            return;
        }
        // Tried on a copy first: the selected movement, found by its place.
        std::string message;
        if (CanDeleteBevaegelse(*security, security->Bevaegelser().IndexOf(movement), message)) {
            Edited = true;
            security->DeleteBevaegelse(movement);
            security->SletAarligOplUdenBevaegelser();
            RefreshAutoMovements(*security);
            security->BeregnAarlige = true;
            if (security->CountBevaegelser(2) == 0 &&
                ShowMessage(words.Definite + " med ISIN-koden " + security->Fondskode +
                                " har nu ingen bevægelser. Ønskes " + words.Genitive +
                                " stamoplysninger også slettet?",
                            MsgDlgType::Warning, mbYes | mbNo) == mrYes)
                DropSecurity(*k, security);
            if (RefreshTreeCounts)
                RefreshTreeCounts();
        } else {
            ShowSletningFejl(message);
        }
        // Runs after a refused deletion too, so the table matches the model in either case.
        ActivatePanel();
    } else if (TVaerdiPapir* security = SecurityOf(*line)) {
        if (ConfirmDeletePapir(*security, words.Singular)) {
            Edited = true;
            DropSecurity(*k, security);
            if (RefreshTreeCounts)
                RefreshTreeCounts();
            ActivatePanel();
        }
    }
    EnableButtons(true);
}

// Needs a security's own line to be active; on a movement line nothing is deleted. The chosen
// security is passed on by its code.
void TfTabPapirKS::DeleteAllOthers() {
    TKunde* k = GetKunde();
    const TLine* line = Manager ? Manager->GetActiveLine() : nullptr;
    TVaerdiPapir* security = line ? SecurityOf(*line) : nullptr;
    if (k && security &&
        ShowMessage("Ønsker du at slette alle andre " + DeleteWordsOf().Others +
                        " end den valgte?\r\n(Obs. dette gælder også evt. anden person)",
                    MsgDlgType::Confirmation, mbYes | mbNo) == mrYes) {
        DropAllOthers(*k, security->Fondskode);
        Edited = true;
        if (RefreshTreeCounts)
            RefreshTreeCounts();
        ActivatePanel();
    }
    EnableButtons(true);
}

// The flags are set together with the lines. Otherwise the next build would fold again what was
// unfolded here. The flags belong to the person shown, so the other person's folding is untouched.
void TfTabPapirKS::UnfoldAll() {
    if (!Manager)
        return;
    for (int r = 0; r < Manager->LineCount(); ++r)
        if (Manager->Line(r).Expandable && Manager->IsParentLine(r))
            Manager->ExpandLine(r, false);
    if (auto* list = dynamic_cast<TBusinessObjList*>(BusinessObj))
        for (std::int32_t i = 0; i < list->Count(); ++i)
            if (auto* p = list->ItemAs<TVaerdiPapir>(i))
                p->SetPersonFlag(Person, 0, true);
    traceLines();
}

// Clears the flags as well as folding the lines, for the same reason as in UnfoldAll.
void TfTabPapirKS::FoldAll() {
    if (!Manager)
        return;
    Manager->SetAllowRedraw(false);
    Manager->CollapseAll();
    Manager->SetAllowRedraw(true);
    if (auto* list = dynamic_cast<TBusinessObjList*>(BusinessObj))
        for (std::int32_t i = 0; i < list->Count(); ++i)
            if (auto* p = list->ItemAs<TVaerdiPapir>(i))
                p->SetPersonFlag(Person, 0, false);
    traceLines();
}

// Returns false when the panel still holds something that is not accepted. Edited then stays set,
// so the next attempt validates again. The message is kept in Refusal even when silent stops it
// from being shown.
bool TfTabPapirKS::CommitPanel(bool silent, bool focusOnError) {
    Refusal.clear();
    // A running cell edit ends and keeps its value; a refused value keeps the editor.
    if (Table && !Table->EndEdit()) {
        if (focusOnError)
            Table->setFocus();
        return false;
    }
    // Only what changed through the panel is validated on leaving: checking
    // every movement of a large customer took seconds, and a panel left as it
    // was commits nothing.
    bool ok = true;
    if (BusinessObj && Edited) {
        std::string message;
        std::int32_t code = -1;
        ok = BusinessObj->Validate(nullptr, 1, 1, 0, message, code);
        if (!ok && !silent)
            ShowMessage(message, MsgDlgType::Error, mbOK);
        if (!ok)
            Refusal = message;
    }
    if (!ok && focusOnError && Table)
        Table->setFocus();
    else if (ok) {
        Edited = false;
        // The yearly records of securities marked for it (by an edit here or in
        // an earlier session); nothing to do when none is.
        if (TKunde* k = GetKunde())
            k->BeregnMarkeredeAarligOpl();
    }
    return ok;
}

PanelHost* TfTabPapirKS::Host() const {
    return PanelHost::Of(parentWidget());
}

TBusinessObjList* TfTabPapirKS::list() const {
    return dynamic_cast<TBusinessObjList*>(BusinessObj);
}

// Runs an action and lets no exception out. The rebuild has its own try, since it reads the model
// that may have caused the failure. Guards can be nested: the innermost reports the exception and
// the outer ones see a normal return, so code after an inner Guard still runs.
void TfTabPapirKS::Guard(const std::function<void()>& action) {
    try {
        action();
    } catch (...) {
        // The action ends with its message; the table shows the model again.
        ShowMessage(crash::ExceptionMessage(std::current_exception()), MsgDlgType::Error, mbOK);
        try {
            RebuildAfterFailure();
        } catch (...) {
            ShowMessage(crash::ExceptionMessage(std::current_exception()), MsgDlgType::Error, mbOK);
        }
    }
}

// Deletes the movement from a copy and validates the copy at level 0 and then 1, stopping at the
// first failure, whose message is passed back. The security itself is not touched. The index is a
// position in the original, so the copy must hold its movements in the same order.
bool TfTabPapirKS::CanDeleteBevaegelse(const TVaerdiPapir& security, std::int32_t index,
                                       std::string& message) {
    auto copy = RedigeringsKopi(security, 1);
    copy->DeleteBevaegelse(copy->GetBevaegelse(index));
    std::int32_t code = -1;
    for (std::int32_t level : {0, 1})
        if (!copy->Validate(nullptr, level, 1, 0, message, code))
            return false;
    return true;
}

void TfTabPapirKS::ShowSletningFejl(const std::string& message) {
    ShowMessage("Den ønskede sletning er ikke mulig idet nedenstående fejl så vil opstå.\r\n\r\n" + message,
                MsgDlgType::Error, mbOK);
}

// The deletion covers both persons, so the question names the other one if movements would be lost
// there. With person 1 shown and movements for person 2, it adds the sentence about Person 2.
bool TfTabPapirKS::ConfirmDeletePapir(const TVaerdiPapir& security, const std::string& what) const {
    const TPersonNavn other = Person == pPerson1 ? pPerson2 : pPerson1;
    std::string question =
        "Ønsker du at slette den valgte " + what + " og alle dens evt. bevægelser for alle personer?";
    if (security.CountBevaegelserPerson(other) > 0)
        question += " (Person " + std::to_string(other == pPerson1 ? 1 : 2) +
                    " har også bevægelser hertil, de vil også blive slettet!).";
    return ShowMessage(question, MsgDlgType::Confirmation, mbYes | mbNo) == mrYes;
}

// Setting Edited makes CommitPanel validate on leaving, although the action never came to its own
// marking.
void TfTabPapirKS::RebuildAfterFailure() {
    // A failed action may have changed something before it failed.
    Edited = true;
    ActivatePanel();
}

} // namespace kursvang
