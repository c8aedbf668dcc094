// The valuation and subgroup dialogs.

#include "kursvang/ui/dialogs/vaerdiansaettelse_dlg.h"

#include "kursvang/foundation/app_utils.h"
#include "kursvang/foundation_qt/control_helpers.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/help_context.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "kursvang/ui/tables/ovc_table_ex.h"
#include "kursvang/ui/tables/standard_cells.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kursvang {

namespace {

// Both buttons get the group box as parent, which makes them exclude each other and ties their
// lifetime to it. The pointers come back through first and second.
QGroupBox* pair(QWidget* parent, const QString& title, QRadioButton*& first, const QString& firstText,
                QRadioButton*& second, const QString& secondText) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    first = new QRadioButton(firstText, box);
    second = new QRadioButton(secondText, box);
    layout->addWidget(first);
    layout->addWidget(second);
    return box;
}

void enableButton(QRadioButton* button, bool on) {
    if (on)
        EnableEditControl(button);
    else
        DisableEditControl(button, false);
}

} // namespace

TfVrdiAns::TfVrdiAns(QWidget* parent)
    : TfFrrDlg(parent) {
    setObjectName(QStringLiteral("fVrdiAns"));
    setWindowTitle(QString());
    pnNy->hide();
    HelpContext = 1480;
    const int w = ScaleSizeByDpi(310, 310), h = ScaleSizeByDpi(327, 327);
    setMinimumSize(w, h);
    resize(w, h);
    auto* layout = new QVBoxLayout(pnlClient);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(pair(pnlClient, QStringLiteral(" Vurderingsprincip "), rbVurderingLavest,
                           QStringLiteral("Laveste værdi af anskaffelse og ultimoværdi"), rbVurderingFast,
                           QStringLiteral("Fast princip")));
    gbKundelisten =
        pair(pnlClient, QStringLiteral(" Værdiansættelse "), rbVrdiansAnskaf,
             QStringLiteral("Anskaffelsessum"), rbVrdiansSlutkurs, QStringLiteral("Slutkurs ultimo året"));
    gbKundelisten->setObjectName(QStringLiteral("gbKundelisten"));
    SetHelpContext(gbKundelisten, 51300);
    layout->addWidget(gbKundelisten);
    layout->addWidget(pair(pnlClient, QStringLiteral(" Princip for anskaffelsessum"), rbPrincipFifo,
                           QStringLiteral("FIFO"), rbPrincipGns, QStringLiteral("GNS")));
    layout->addStretch(1);
    SetHelpContext(rbVrdiansAnskaf, 1480);
    SetHelpContext(rbVrdiansSlutkurs, 1480);
    // The FIFO and GNS buttons are left out because Klik does not depend on them. The handler
    // reads before it shows; the other way round, showButtons would put the old choice back over
    // the click.
    for (QRadioButton* b : {rbVurderingLavest, rbVurderingFast, rbVrdiansAnskaf, rbVrdiansSlutkurs})
        connect(b, &QRadioButton::clicked, this, [this] {
            readButtons();
            Model.Klik();
            showButtons();
        });
}

// Reading the second button of each pair is enough, as the first is its opposite.
void TfVrdiAns::readButtons() {
    Model.VurderingFast = rbVurderingFast->isChecked();
    Model.VrdiansSlutkurs = rbVrdiansSlutkurs->isChecked();
    Model.PrincipGns = rbPrincipGns->isChecked();
}

// The checks are set without events, so showing the model does not set off the click handler
// again.
void TfVrdiAns::showButtons() {
    SetRBCheckedWithoutEvent(Model.VurderingFast ? rbVurderingFast : rbVurderingLavest, true);
    SetRBCheckedWithoutEvent(Model.VrdiansSlutkurs ? rbVrdiansSlutkurs : rbVrdiansAnskaf, true);
    SetRBCheckedWithoutEvent(Model.PrincipGns ? rbPrincipGns : rbPrincipFifo, true);
    enableButton(rbVrdiansAnskaf, Model.VrdiansEnabled);
    enableButton(rbVrdiansSlutkurs, Model.VrdiansEnabled);
    enableButton(rbPrincipFifo, Model.PrincipEnabled);
    enableButton(rbPrincipGns, Model.PrincipEnabled);
}

// The model works out its enabled flags while loading, so they are ready when showButtons uses
// them. An object that is no TKunde leaves the form untouched.
void TfVrdiAns::ObjToForm(TBusinessObj* obj) {
    if (auto* kunde = dynamic_cast<TKunde*>(obj)) {
        Model.ObjToForm(*kunde);
        showButtons();
    }
}

void TfVrdiAns::FormToObj(TBusinessObj* obj) {
    if (auto* kunde = dynamic_cast<TKunde*>(obj)) {
        // Needed even though clicks also read the buttons: a click on FIFO or GNS has no handler,
        // so without this the last choice there could be missed.
        readButtons();
        Model.FormToObj(*kunde);
    }
}

TfTabUGrp::TfTabUGrp(QWidget* parent)
    : TfFrrDlg(parent) {
    setObjectName(QStringLiteral("fTabUGrp"));
    setWindowTitle(QStringLiteral("Redigering af undergrupper"));
    resize(340, 306);
    pnNy->hide();
    btnOK->setDefault(false);
    btnOK->setAutoDefault(false);
    CheckOnClose = false;
    HelpContext = 1481;

    auto* client = new QVBoxLayout(pnlClient);
    client->setContentsMargins(0, 0, 0, 0);
    Table = new TOvcTableEx(pnlClient);
    Table->setObjectName(QStringLiteral("Table"));
    client->addWidget(Table);
    InitOvcTable(Table, false);
    // Byg sets built_ once the lines exist; a resize before that has no table to lay out.
    connect(Table, &TOvcTableEx::resized, this, [this] {
        if (built_)
            TabMan.AdjustLayout();
    });

    auto* menu = new QMenu(this);
    miIndsaet = menu->addAction(QStringLiteral("&Indsæt"));
    miSlet = menu->addAction(QStringLiteral("&Slet"));
    Table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Table, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& p) { menu->popup(Table->viewport()->mapToGlobal(p)); });

    // The table keeps a plain pointer to TabMan, a member of this dialog. Members are destroyed
    // before the child widgets, so the destructor has to take the pointer out again.
    Table->SetTabMan(&TabMan);
    TabMan.AutoIndentContent = true;
    TabMan.SetColCount(2);
    TabMan.SetColWidths({ScaleByDpi(75) - 40, ScaleByDpi(100)});
    TabMan.SetColFixed(0);
    AddStandardCellDefs(TabMan);
    AddCommonCellDefs(TabMan);
    SetTahomaFont(TabMan);
    TabMan.AddLineDef("LINE_A", -1, {"STD_CELL_A", "STD_CELL_A"});
    TabMan.AddLineDef("LINE_B", -1, {"STD_CELL_D", "CELL_I"});
    TabMan.AddLineDef("LINE_C", -1, {"CELL_G", "CELL_G"});
    // "Slet" deletes the chosen line: the active line shows as chosen.
    TabMan.BrowseRow = true;

    // The second bottom row with the table's own buttons.
    pnBottom = new QWidget(this);
    pnBottom->setObjectName(QStringLiteral("pnBottom"));
    auto* row = new QHBoxLayout(pnBottom);
    row->setContentsMargins(8, 4, 8, 0);
    bnOpretNy = new QPushButton(QStringLiteral("Opret &ny"), pnBottom);
    bnDelete = new QPushButton(QStringLiteral("Sle&t"), pnBottom);
    bnOpretNy->setAutoDefault(false);
    bnDelete->setAutoDefault(false);
    row->addWidget(bnOpretNy);
    row->addWidget(bnDelete);
    row->addStretch(1);
    // Puts the table's buttons just above the OK and Cancel row. If that row is not found, indexOf
    // gives -1 and Qt appends the widget at the end.
    if (auto* main = qobject_cast<QVBoxLayout*>(layout()))
        main->insertWidget(main->indexOf(pnlBottom), pnBottom);

    // Takes any callable and copies it into the slot, so that an exception from it ends in
    // HandleException and does not reach Qt's event loop.
    auto guarded = [this](auto action) {
        return [this, action] {
            try {
                action();
            } catch (...) {
                HandleException();
            }
        };
    };
    connect(bnOpretNy, &QPushButton::clicked, this, guarded([this] { OpretNy(); }));
    // Tilfoej returns null at the row limit, after its own message, and the table is then left as
    // it is.
    connect(miIndsaet, &QAction::triggered, this, guarded([this] {
                if (Model.Tilfoej())
                    Byg();
            }));
    connect(bnDelete, &QPushButton::clicked, this, guarded([this] {
                SletAktiv();
                TabMan.AdjustLayout();
            }));
    connect(miSlet, &QAction::triggered, this, guarded([this] { SletAktiv(); }));

    // OK ends a running edit, saving it into its row; the caller writes the
    // rows back.
    disconnect(btnOK, &QAbstractButton::clicked, this, nullptr);
    connect(btnOK, &QAbstractButton::clicked, this, guarded([this] {
                endEdit();
                Accepted = true;
                done(mrOk);
            }));
    disconnect(btnCancel, &QAbstractButton::clicked, this, nullptr);
    connect(btnCancel, &QAbstractButton::clicked, this, guarded([this] {
                // Moving the active cell closes the editor. Its text may still land in a row, but
                // after a cancel RunUndergrupper drops the rows without saving them.
                if (TabMan.LineCount() > 0)
                    Table->SetActiveCell(0, 1);
                done(mrCancel);
            }));
}

TfTabUGrp::~TfTabUGrp() {
    Table->SetTabMan(nullptr);
}

void TfTabUGrp::endEdit() {
    // Moving the active cell closes a running editor and saves its text.
    if (TabMan.LineCount() > 0)
        Table->SetActiveCell(0, 0);
}

// Keeps a pointer to the customer for the check in SletAktiv, so the customer must outlive the
// dialog.
void TfTabUGrp::Indlaes(const TKunde& kunde) {
    kunde_ = &kunde;
    Model.Indlaes(kunde);
    Byg();
}

// Rebuilds all lines from the model's rows. Each line holds a plain pointer to its row; the rows
// are allocated one by one, so the pointers survive growth of the list but not the removal of
// their row.
void TfTabUGrp::Byg() {
    TabMan.SetAllowRedraw(false);
    TabMan.ClearLines();
    TabMan.AddLine("LINE_A", {Text("Antal"), Text("Tekst")});
    int i = 0;
    for (auto& row : Model.Rows()) {
        // The number shown is the position, not Nummer: once number 2 is deleted from 1, 2, 3, the
        // lines for 1 and 3 show 1 and 2.
        TLine& line = TabMan.AddLine("LINE_B", {Text(std::to_string(++i)), Bind(row->Tekst)});
        line.SetData(row.get());
    }
    // The heading counts as a line, so a count of 1 means there are no rows and a filler line is
    // added.
    if (TabMan.LineCount() == 1)
        TabMan.AddLine("LINE_C", {});
    TabMan.AdjustLayout();
    TabMan.SetAllowRedraw(true);
    built_ = true;
    bnDelete->setEnabled(!Model.Rows().empty());
}

// Ends the running edit before the table is rebuilt. At the row limit it returns false, but still
// moves to the last line.
bool TfTabUGrp::OpretNy() {
    endEdit();
    TTabDatUGrpOpl* row = Model.Tilfoej();
    if (row)
        Byg();
    Table->SetActiveCell(TabMan.LineCount() - 1, 1);
    TabMan.AdjustLayout();
    Table->setFocus();
    return row != nullptr;
}

void TfTabUGrp::SletAktiv() {
    endEdit();
    TLine* line = TabMan.GetActiveLine();
    if (line && kunde_)
        if (const TTabDatUGrpOpl* row = line->DataAs<TTabDatUGrpOpl>())
            Model.Slet(*kunde_, row);
    // A deleted row would leave its line with a dangling pointer, so the lines are built again;
    // this also runs when nothing was deleted.
    Byg();
}

bool RunVurderingsprincip(QWidget* owner, TKunde& kunde) {
    // A refused or cancelled choice leaves the customer as it was.
    const TVurderingsprincipRedigering redigering(kunde);
    // The dialog edits the copy held by redigering, which therefore has to live longer than the
    // dialog; Anvend then carries the choice over to the customer.
    TfVrdiAns dlg(owner);
    dlg.EditKeptCopy(redigering.Kopi(), TVurderingsprincipRedigering::KopiTilstand, 1, 0);
    dlg.setWindowTitle(QStringLiteral("Værdiansættelse, værdipapirer"));
    if (RunModal(dlg) != mrOk)
        return false;
    redigering.Anvend(kunde);
    return true;
}

bool RunUndergrupper(QWidget* owner, TKunde& kunde) {
    // The table edits rows (and the frame a copy of the list); the customer's
    // subgroups are replaced by the rows only when they are accepted.
    TfTabUGrp dlg(owner);
    dlg.EditCopy(kunde.Undergrupper(), 0, 0, 0);
    dlg.Indlaes(kunde);
    if (RunModal(dlg) != mrOk)
        return false;
    // Gem reads the rows in the dialog's model, not the frame's copy of the list.
    dlg.Model.Gem(kunde);
    return true;
}

} // namespace kursvang
