/*
 * Lets the user pick, create, comment and delete the running numbers of a customer file. TLbNrDlg
 * loads the data and opens TfLbNrValg on itself as the model; that list dialog in turn opens the
 * two small dialogs for a new number or a changed comment. Changes go to the model at once, and
 * the list is then rebuilt from it, so the model stays the one source of what is shown. The number
 * 0 stands for "none" throughout.
 */
#include "kursvang/datafiles_qt/loebe_nr_dlg.h"

#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation_qt/help_context.h"
#include "kursvang/foundation_qt/message_dlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace kursvang {
namespace {

// Adds the shared button row at the bottom of a dialog and returns the OK button, so that the
// caller can keep it. Call it after the other widgets are in the layout, since the row is appended
// last.
QPushButton* OkCancelHelp(QDialog* dlg, QVBoxLayout* layout, int helpContext) {
    auto* box = new QDialogButtonBox(dlg);
    QPushButton* ok = box->addButton("OK", QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    box->addButton("Annuller", QDialogButtonBox::RejectRole);
    QPushButton* help = box->addButton("&Hjælp", QDialogButtonBox::HelpRole);
    QObject::connect(box, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
    SetHelpContext(dlg, helpContext);
    QObject::connect(help, &QPushButton::clicked, dlg, [dlg] { ShowHelpFor(dlg); });
    layout->addWidget(box);
    return ok;
}

// The comment field of the two small dialogs: up to 255 characters, wide
// enough for a comment of the usual length (about 40 characters) to be read whole.
QLineEdit* CommentEdit(QDialog* dlg) {
    auto* edit = new QLineEdit(dlg);
    edit->setObjectName("edKommentar");
    edit->setMaxLength(255);
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 40 + 12);
    return edit;
}

} // namespace

TfLbNrNew::TfLbNrNew(QWidget* parent)
    : QDialog(parent) {
    setObjectName("fLbNrNew");
    setWindowTitle("Opret løbenummer");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    cbxLbNr = new QComboBox(this);
    cbxLbNr->setObjectName("cbxLbNr");
    edKommentar = CommentEdit(this);
    form->addRow("Løbenummer", cbxLbNr);
    form->addRow("Kommentar", edKommentar);
    layout->addLayout(form);
    btnOK = OkCancelHelp(this, layout, 54400);
}

// Offers the free numbers and preselects the proposed one. If the proposal is not among them the
// first entry is taken. With no free numbers the box stays empty and Chosen returns 0.
void TfLbNrNew::Setup(const std::vector<int>& free, int proposed) {
    cbxLbNr->clear();
    for (int n : free) {
        cbxLbNr->addItem(QString::number(n), n);
    }
    const int at = cbxLbNr->findData(proposed);
    cbxLbNr->setCurrentIndex(at >= 0 ? at : 0);
}

int TfLbNrNew::Chosen() const {
    return cbxLbNr->currentIndex() >= 0 ? cbxLbNr->currentData().toInt() : 0;
}

TfLbNrEdit::TfLbNrEdit(QWidget* parent)
    : QDialog(parent) {
    setObjectName("fLbNrEdit");
    setWindowTitle("Rediger kommentar til løbenummer");
    KeepCaptionWhole(*this);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edLbNr = new QLineEdit(this);
    edLbNr->setEnabled(false);
    edKommentar = CommentEdit(this);
    form->addRow("Løbenummer", edLbNr);
    form->addRow("Kommentar", edKommentar);
    layout->addLayout(form);
    btnOK = OkCancelHelp(this, layout, 54500);
}

// The dialog keeps a reference to the model, which must outlive it and must be loaded beforehand,
// because the caption and the list are read from it here.
TfLbNrValg::TfLbNrValg(LoebeNrModel& model, QWidget* parent)
    : QDialog(parent)
    , model_(model) {
    setObjectName("fLbNrValg");
    setWindowTitle(QString::fromStdString(model.Caption()));
    KeepCaptionWhole(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Løbe-nr. / Kommentar", this));
    auto* row = new QHBoxLayout;
    lbLbNr = new QListWidget(this);
    lbLbNr->setObjectName("lbLbNr");
    row->addWidget(lbLbNr, 1);
    auto* side = new QVBoxLayout;
    btnNew = new QPushButton("&Ny", this);
    btnEdit = new QPushButton("&Rediger", this);
    btnDelete = new QPushButton("&Slet", this);
    for (QPushButton* b : {btnNew, btnEdit, btnDelete}) {
        side->addWidget(b);
    }
    side->addStretch(1);
    row->addLayout(side);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton("OK", this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton("Annuller", this);
    QwHelp1 = new QPushButton("&Hjælp", this);
    buttons->addStretch(1);
    for (QPushButton* b : {btnOK, btnCancel, QwHelp1}) {
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    SetHelpContext(this, 54300);
    connect(QwHelp1, &QPushButton::clicked, this, [this] { ShowHelpFor(this); });
    // No exception may leave a click: it is shown and the dialog stays usable.
    auto guarded = [this](void (TfLbNrValg::*action)()) {
        return [this, action] {
            try {
                (this->*action)();
            } catch (const std::exception& e) {
                CenteredMessageDlg(QString::fromStdString(e.what()), MsgDlgType::Error, mbOK, this, 0);
                FillList(Selected());
            }
        };
    };
    connect(btnNew, &QPushButton::clicked, this, guarded(&TfLbNrValg::NewClick));
    connect(btnEdit, &QPushButton::clicked, this, guarded(&TfLbNrValg::EditClick));
    connect(btnDelete, &QPushButton::clicked, this, guarded(&TfLbNrValg::DeleteClick));
    connect(lbLbNr, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    connect(lbLbNr, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    FillList(model_.CurrentNumber());
}

// Rebuilds the list from the model and makes the row with the given number current. A number that
// is not there, such as 0, leads to the first row. Each item carries its number as data, so the
// row position and the text are not needed to find it.
void TfLbNrValg::FillList(int select) {
    lbLbNr->clear();
    int row = 0;
    for (const auto& [n, text] : model_.Items()) {
        auto* item = new QListWidgetItem(QString::fromStdString(text), lbLbNr);
        item->setData(Qt::UserRole, n);
        if (n == select) {
            row = lbLbNr->count() - 1;
        }
    }
    if (lbLbNr->count() > 0) {
        lbLbNr->setCurrentRow(row);
    }
    // At most nine running numbers can exist, so with nine rows no new one can be added.
    btnNew->setEnabled(lbLbNr->count() < 9);
    // Called directly as well, because an empty list that stays empty gives no row change to
    // trigger it.
    UpdateButtons();
}

int TfLbNrValg::Selected() const {
    const QListWidgetItem* item = lbLbNr->currentItem();
    return item != nullptr ? item->data(Qt::UserRole).toInt() : 0;
}

// Number 1 can have its comment edited but cannot be deleted here. With no current row both
// buttons are off.
void TfLbNrValg::UpdateButtons() {
    const int n = Selected();
    btnDelete->setEnabled(n != 0 && n != 1);
    btnEdit->setEnabled(n != 0);
}

// Passes the selected number to the model as the starting point for the new one, or 1 if none is
// selected. The new number becomes current on success; otherwise the selection returns to where it
// was.
bool TfLbNrValg::NewNumber(int number, const std::string& kommentar) {
    const int from = Selected() != 0 ? Selected() : 1;
    const bool ok = model_.Create(from, number, kommentar);
    FillList(ok ? number : from);
    return ok;
}

bool TfLbNrValg::EditComment(const std::string& kommentar) {
    const int n = Selected();
    const bool ok = model_.SaveComment(n, kommentar);
    FillList(n);
    return ok;
}

// Returns false and leaves the list alone when nothing is selected or the model refuses. Asking
// the user first is the job of DeleteClick.
bool TfLbNrValg::DeleteSelected() {
    const int n = Selected();
    if (n == 0 || !model_.Delete(n)) {
        return false;
    }
    FillList(0);
    if (lbLbNr->count() > 0) {
        lbLbNr->setCurrentRow(0);
    }
    // Turned off last, since the refill above sets the button by the row that is now current. It
    // comes back when the user moves to another row that may be deleted, so repeated clicks do not
    // remove one number after another.
    btnDelete->setEnabled(false);
    return true;
}

void TfLbNrValg::NewClick() {
    TfLbNrNew dlg(this);
    dlg.Setup(model_.FreeNumbers(), model_.ProposedNumber());
    if (dlg.exec() == QDialog::Accepted && dlg.Chosen() != 0) {
        NewNumber(dlg.Chosen(), dlg.edKommentar->text().toStdString());
    }
}

void TfLbNrValg::EditClick() {
    const int n = Selected();
    if (n == 0) {
        return;
    }
    TfLbNrEdit dlg(this);
    dlg.edLbNr->setText(QString::number(n));
    // The model's list starts at index 0 and the numbers at 1, so number 3 has its comment at
    // index 2. The check for 0 above keeps this index from wrapping round.
    dlg.edKommentar->setText(QString::fromStdString(model_.List[static_cast<std::size_t>(n - 1)].Kommentar));
    if (dlg.exec() == QDialog::Accepted) {
        EditComment(dlg.edKommentar->text().toStdString());
    }
}

void TfLbNrValg::DeleteClick() {
    const int n = Selected();
    if (n == 0) {
        return;
    }
    if (CenteredMessageDlg(QString("Skal løbenummer %1 slettes?").arg(n), MsgDlgType::Confirmation,
                           mbYes | mbNo, this, 0) == mrYes) {
        DeleteSelected();
    }
}

// The dialog's middle point starts at the centre of the usable screen area. Without a screen it
// keeps its initial value.
TLbNrDlg::TLbNrDlg() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        Position = screen->availableGeometry().center();
    }
}

void TLbNrDlg::SetSti(const std::string& folder) {
    folder_ = AddBackslash(folder);
}

// Loads the numbers for the current folder and file, shows the list and, on OK, changes the file
// name to the one for the chosen number. Returns false and keeps the file name on cancel or with
// no selection. Cancelling does not take back numbers created, edited or deleted while the dialog
// was open.
bool TLbNrDlg::Execute(QWidget* owner) {
    Setup(folder_, fileName_);
    LoadAll();
    TfLbNrValg dlg(*this, owner);
    // The size must be settled before the move, which uses half of it: a dialog of 400 by 300
    // centred on (960, 540) gets its corner at (760, 390).
    dlg.adjustSize();
    dlg.move(Position - QPoint(dlg.width() / 2, dlg.height() / 2));
    if (dlg.exec() != QDialog::Accepted || dlg.Selected() == 0) {
        return false;
    }
    fileName_ = NameWith(dlg.Selected());
    return true;
}

} // namespace kursvang
