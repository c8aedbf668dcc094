/*
 * Small dialogs that support the customer list window: text search, the choice of what to delete,
 * picking running numbers, and showing the columns set in a bit mask. The search dialog works
 * straight on its parent window, reading that window's list and moving the current cell of its
 * grid. The delete and running-number dialogs hold their answer in their widgets, so a caller
 * fills them first, runs them, and then asks for the choice. Their texts and enabled states must
 * therefore be set before they are shown.
 */
#include "kursvang/datafiles_qt/kunde_valg_dialogs.h"

#include "kursvang/datafiles/kundeliste_texts.h"
#include "kursvang/datafiles_qt/kunde_valg.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation_qt/help_context.h"
#include "kursvang/foundation_qt/message_dlg.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kursvang {

// ---- Search -------------------------------------------------------------------------------------

TfSeek::TfSeek(TfKundeValg* window)
    : QDialog(window)
    , window_(window) {
    setObjectName("fSeek");
    setWindowTitle("Søgning");
    auto* layout = new QVBoxLayout(this);
    eSearchStr = new QLineEdit(this);
    eSearchStr->setObjectName("eSearchStr");
    eSearchStr->setMaxLength(20);
    layout->addWidget(eSearchStr);
    auto* group = new QGroupBox(this);
    group->setObjectName("rgSearchField");
    auto* radios = new QHBoxLayout(group);
    rbKundenr = new QRadioButton("Kundenr", group);
    rbNavn = new QRadioButton("Navn", group);
    rbNavn->setChecked(true);
    radios->addWidget(rbKundenr);
    radios->addWidget(rbNavn);
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    bnSearch = new QPushButton("&Søg", this);
    bnSearch->setDefault(true);
    bnFindNext = new QPushButton("&Find næste", this);
    bnClose = new QPushButton("&Luk", this);
    auto* help = new QPushButton("&Hjælp", this);
    for (QPushButton* b : {bnSearch, bnFindNext, bnClose, help}) {
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(bnSearch, &QPushButton::clicked, this, [this] { Search(true); });
    // The flag is read at the moment of the click, not when the connection is made. While no
    // search has run, this button starts at the top like the search button; afterwards it
    // continues below the current row.
    connect(bnFindNext, &QPushButton::clicked, this, [this] { Search(!searched_); });
    connect(bnClose, &QPushButton::clicked, this, &QDialog::reject);
    SetHelpContext(this, 56400);
    connect(help, &QPushButton::clicked, this, [this] { ShowHelpFor(this); });
}

// Looks for the trimmed text in the chosen field and moves the grid to the first hit, returning
// true. Without a hit the current row stays where it is and a message says whether there was no
// match at all or just no further one. The flag is set even when nothing is found, so the next
// press of the find-next button continues instead of starting over.
bool TfSeek::Search(bool fromStart) {
    searched_ = true;
    const int kind = rbKundenr->isChecked() ? 0 : 2;
    const std::string text = TrimBoth(eSearchStr->text().toStdString());
    // Continuing skips the current row, or the same customer would be found again: with row 4
    // current the search starts at 5. With no current row Qt reports -1, which gives 0, the top of
    // the list.
    const int start = fromStart ? 0 : window_->sgKundeListe->currentRow() + 1;
    const int row = FindContaining(window_->Service().List(), kind, text, start);
    if (row >= 0) {
        // The index found in the service's list is used directly as a grid row, so the grid must
        // show the list in the same order and without extra rows.
        window_->sgKundeListe->setCurrentCell(row, 1);
        return true;
    }
    const QString what = kind == 0 ? "kundenummer" : "navn";
    CenteredMessageDlg((fromStart ? QString("Der findes ingen kunde med det ")
                                  : QString("Der er ikke flere kunder med det ")) +
                           what,
                       MsgDlgType::Information, mbOK, this, 0);
    return false;
}

// ---- Delete choice ------------------------------------------------------------------------------

TfDeleteDlg::TfDeleteDlg(QWidget* parent)
    : QDialog(parent) {
    setObjectName("fDeleteDlg");
    setWindowTitle("Slet kunde");
    resize(453, 168);
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(" Hvad skal slettes? ", this);
    auto* radios = new QVBoxLayout(group);
    radAll =
        new QRadioButton("Dette vil slette kundefilen for alle år i Velkar:Skat og Velkar:Dazeviruri", group);
    radAll->setObjectName("radAll");
    radAllAar =
        new QRadioButton("Dette vil slette kundefilen i Velkar:Skat xx og Velkar:Dazeviruri xx", group);
    radAllAar->setObjectName("radAllAar");
    radLbNr =
        new QRadioButton("Dette vil slette løbenummeret i Velkar:Skat xx og Velkar:Dazeviruri xx", group);
    radLbNr->setObjectName("radLbNr");
    // One button must be checked from the start, because GetChoice reads "neither of the first
    // two" as the third choice.
    radAllAar->setChecked(true);
    for (QRadioButton* r : {radAll, radAllAar, radLbNr}) {
        radios->addWidget(r);
    }
    layout->addWidget(group);
    auto* box =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    box->button(QDialogButtonBox::Cancel)->setText("Annuller");
    box->button(QDialogButtonBox::Help)->setText("&Hjælp");
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    SetHelpContext(this, 56200);
    connect(box, &QDialogButtonBox::helpRequested, this, [this] { ShowHelpFor(this); });
    layout->addWidget(box);
}

// Fills in the year and the customer name and switches off the choices that do not apply. The year
// replaces the "xx" in the button texts, so "Velkar:Skat xx" becomes "Velkar:Skat 2016" for
// "2016". A second call would find no "xx" left and keep the first year, so use a new dialog for
// each deletion.
void TfDeleteDlg::Setup(const QString& aarTekst, const QString& navn, bool enableThisYear,
                        bool enableLoebeNr) {
    setWindowTitle("Sletning af: " + navn);
    radLbNr->setEnabled(enableLoebeNr);
    radAllAar->setEnabled(enableThisYear);
    for (QRadioButton* r : {radAllAar, radLbNr}) {
        r->setText(r->text().replace("xx", aarTekst));
    }
    // The choice for one year is checked by default. When it is disabled the check has to move, or
    // the dialog could be accepted with a choice that is not allowed.
    if (!enableThisYear) {
        radAll->setChecked(true);
    }
}

// Returns 0 for the customer file in all years, 1 for the customer file in the given year and 2
// for a single running number. Callers depend on these values, and they mean something only after
// the dialog was accepted.
int TfDeleteDlg::GetChoice() const {
    if (radAll->isChecked()) {
        return 0;
    }
    return radAllAar->isChecked() ? 1 : 2;
}

// ---- Running numbers ----------------------------------------------------------------------------

TfLoebLstDlg::TfLoebLstDlg(QWidget* parent)
    : QDialog(parent) {
    setObjectName("fLoebLstDlg");
    resize(319, 157);
    // The caption names the customer.
    KeepCaptionWhole(*this);
    auto* layout = new QVBoxLayout(this);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    layout->addWidget(ListBox1, 1);
    auto* box = new QDialogButtonBox(this);
    OKBtn = box->addButton("OK", QDialogButtonBox::AcceptRole);
    OKBtn->setDefault(true);
    CancelBtn = box->addButton("Annuller", QDialogButtonBox::RejectRole);
    QPushButton* help = box->addButton("&Hjælp", QDialogButtonBox::HelpRole);
    layout->addWidget(box);
    SetMultiSelect(true);
    // OK is wired through CheckOk, and the button box's own accepted signal is left unconnected.
    // Connecting that signal to accept as well would close the dialog past the check. A double
    // click below takes the same route.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        if (CheckOk()) {
            accept();
        }
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    SetHelpContext(this, 56301);
    connect(help, &QPushButton::clicked, this, [this] { ShowHelpFor(this); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] {
        if (CheckOk()) {
            accept();
        }
    });
}

void TfLoebLstDlg::SetCaption(const QString& text) {
    setWindowTitle(text);
}

void TfLoebLstDlg::SetMultiSelect(bool on) {
    ListBox1->setSelectionMode(on ? QAbstractItemView::ExtendedSelection
                                  : QAbstractItemView::SingleSelection);
}

// Takes one line with the number and the comment parted by "#": "2#Butik" is shown as an indented
// 2, a gap and then "Butik". GetSelected reads the number back from this text, so the number must
// stay the first thing in the row.
void TfLoebLstDlg::AddLoebeNr(const std::string& line) {
    const std::string text = Spaces(6) + TextBefore(line, "#") + Spaces(10) + TextAfter(line, "#");
    ListBox1->addItem(QString::fromStdString(text));
}

// Returns the chosen numbers as a string of digits in list order, such as "13" for the rows 1 and
// 3, or an empty string when nothing is chosen. It takes one character from each row, which works
// just for numbers of a single digit.
std::string TfLoebLstDlg::GetSelected() const {
    auto digit = [](const QListWidgetItem* item) {
        const QString t = item->text().trimmed();
        return t.isEmpty() ? std::string() : t.left(1).toStdString();
    };
    std::string out;
    // In single selection the current row is the answer; in multiple selection the current row may
    // be unselected, so there the selected state of each row is tested.
    if (ListBox1->selectionMode() == QAbstractItemView::SingleSelection) {
        if (const QListWidgetItem* item = ListBox1->currentItem()) {
            out = digit(item);
        }
        return out;
    }
    for (int i = 0; i < ListBox1->count(); ++i) {
        if (ListBox1->item(i)->isSelected()) {
            out += digit(ListBox1->item(i));
        }
    }
    return out;
}

// Outside delete mode any selection passes, an empty one too. In delete mode number 1 may go only
// together with all the others: with three rows "12" is refused, while "123" and "23" pass.
bool TfLoebLstDlg::CheckOk() {
    if (!DeleteMode) {
        return true;
    }
    const std::string chosen = GetSelected();
    // Each selected row adds one digit, so the length of the string is the number of selected rows
    // and can be compared with the row count.
    if (chosen.find('1') != std::string::npos && static_cast<int>(chosen.size()) < ListBox1->count()) {
        CenteredMessageDlg(QString("Løbenummer 1 kan kun slettes, hvis ALLE løbenumre slettes"),
                           MsgDlgType::Warning, mbOK, this, 0);
        return false;
    }
    return true;
}

void TfLoebLstDlg::showEvent(QShowEvent* e) {
    // The list shows its longest comment whole: the dialog grows to it.
    ListBox1->setMinimumWidth(ListBox1->sizeHintForColumn(0) + 2 * ListBox1->frameWidth() +
                              ListBox1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ListBox1));
    // Runs after the list got its new minimum width, so that the size hint includes it. The dialog
    // can grow here but does not shrink below its present size.
    resize(size().expandedTo(minimumSizeHint()));
    QDialog::showEvent(e);
    ListBox1->setFocus();
    if (ListBox1->count() > 0) {
        ListBox1->setCurrentRow(0);
        if (ListBox1->selectionMode() != QAbstractItemView::SingleSelection) {
            ListBox1->item(0)->setSelected(true);
        }
    }
}

// ---- Columns ------------------------------------------------------------------------------------

TfKLCust::TfKLCust(std::uint16_t mask, QWidget* parent)
    : QDialog(parent)
    , mask_(mask) {
    setObjectName("fKLCust");
    setWindowTitle("fKLCust");
    auto* layout = new QVBoxLayout(this);
    lbFields = new QListWidget(this);
    lbFields->setObjectName("lbFields");
    static const char* const names[] = {"Kundenr.",    nullptr,         "Navn",
                                        "Oprettet af", "Oprettet dato", "Rettet af",
                                        "Rettet dato", "Hentet af",     "Hentet dato"};
    for (int bit = 0; bit <= 8; ++bit) {
        if (names[bit] != nullptr && (mask & (1u << bit)) != 0) {
            lbFields->addItem(QString::fromUtf8(names[bit]));
        }
    }
    layout->addWidget(lbFields);
    auto* box = new QDialogButtonBox(this);
    box->addButton("&OK", QDialogButtonBox::AcceptRole);
    box->addButton("&Fortryd", QDialogButtonBox::RejectRole);
    box->addButton("&Hjælp", QDialogButtonBox::HelpRole);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    SetHelpContext(this, 56400);
    connect(box, &QDialogButtonBox::helpRequested, this, [this] { ShowHelpFor(this); });
    layout->addWidget(box);
}

} // namespace kursvang
