// The support windows of the calculation library.

#include "kursvang/ui/diagnostics/dll_forms.h"

#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/call_dll.h"
#include "kursvang/model/kunde.h"
#include "kursvang/ui/diagnostics/dll_test.h"
#include "kursvang/ui/forms/dialog_runner.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextStream>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace kursvang {

namespace {

// The result texts are lined up with spaces, so they need one width for all characters. The
// TypeWriter hint lets Qt pick another typewriter font where Courier New is not installed.
QFont fixedFont() {
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setFamily(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    return f;
}

// A file that cannot be opened gives an empty list, the same as an empty file. Text mode turns CR
// LF into LF, and the line ends are left out, so callers join the lines again.
QStringList readLines(const QString& file) {
    QFile f(file);
    QStringList lines;
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return lines;
    QTextStream in(&f);
    while (!in.atEnd())
        lines << in.readLine();
    return lines;
}

} // namespace

// ---- text window -----------------------------------------------------------------------------

TfDllMemo::TfDllMemo(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("fDllMemo"));
    resize(600, 934);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    Memo->setFont(fixedFont());
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // In a scroll area the mouse events go to the viewport, so the filter that closes on a right
    // click has to sit there and not on Memo.
    Memo->viewport()->installEventFilter(this);
    layout->addWidget(Memo);
}

void TfDllMemo::ShowText(const std::string& text) {
    Memo->setPlainText(QString::fromStdString(text));
}

void TfDllMemo::LoadFile(const std::string& fileName) {
    Memo->clear();
    // A missing file is created empty: the temporary ofstream creates it and closes it at the end
    // of the statement, before it is read below.
    if (!std::filesystem::exists(fileName))
        std::ofstream(fileName, std::ios::binary);
    Memo->setPlainText(readLines(QString::fromStdString(fileName)).join(QLatin1Char('\n')));
}

// Either table can be handed in; without them the program's own sizes and those asked from the
// library are compared. The count of differences goes into the window title and back to the
// caller, so 0 means that the tables agree.
int TfDllMemo::ShowRecordSizes(std::optional<TDekCheckSizeof> library,
                               std::optional<TDekCheckSizeof> expected) {
    Memo->clear();
    TDekCheckSizeof own{};
    if (expected)
        own = *expected;
    else
        GetExpectedRecordSizes(own);
    const TDekCheckSizeof theirs = library ? *library : LibraryRecordSizes();
    int errors = 0;
    QStringList lines;
    for (const std::string& line : RecordSizeLines(own, theirs, errors))
        lines << QString::fromStdString(line);
    Memo->setPlainText(lines.join(QLatin1Char('\n')));
    setWindowTitle(QString::fromStdString(RecordSizeCaption(errors)));
    return errors;
}

// Escape goes through close(), and other keys keep QDialog's handling.
void TfDllMemo::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TfDllMemo::eventFilter(QObject* watched, QEvent* event) {
    // The event type is tested before the cast, as the event is not known to be a QMouseEvent
    // until then. Returning true ends the handling, so the text view does not see the click.
    if (watched == Memo->viewport() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        close();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- calculation log window ------------------------------------------------------------------

TfXMLMemo::TfXMLMemo(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("fXMLMemo"));
    resize(782, 568);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFont(QFont(QStringLiteral("Tahoma")));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(Memo1);
}

// Unlike TfDllMemo::LoadFile it does not create a missing file.
void TfXMLMemo::LoadFile(const std::string& fileName) {
    // A run without a calculation log shows an empty view.
    Memo1->setPlainText(readLines(QString::fromStdString(fileName)).join(QLatin1Char('\n')));
}

void TfXMLMemo::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

// ---- test window -----------------------------------------------------------------------------

TfTest::TfTest(TKunde* kunde, TCallDll* bridge, QWidget* parent)
    : TfModalAnc(parent)
    , kunde_(kunde)
    , bridge_(bridge) {
    // The dialog keeps plain pointers to the customer and the bridge, so both must outlive it.
    setObjectName(QStringLiteral("fTest"));
    CheckOnClose = false;
    LoadOnShow = false;
    // The larger of each pair counts, so the window opens at 700 by 575.
    resize(std::max(700, 680), std::max(550, 575));
    btnOK->hide();
    btnCancel->hide();
    btnHelp->hide();
    auto* layout = new QVBoxLayout(pnlClient);
    Pages = new QTabWidget(pnlClient);
    layout->addWidget(Pages, 1);

    // The widgets below are made without a parent; adding them to a layout or a tab gives them
    // one, and with it an owner that deletes them.
    auto* choice = new QWidget;
    auto* grid = new QGridLayout(choice);
    auto* intro =
        new QLabel(QStringLiteral("Afkryds herunder hvilke tests der ønskes udført. Test senariet kan "
                                  "afprøves flere gentagne gange:"));
    intro->setWordWrap(true);
    grid->addWidget(intro, 0, 0, 1, 3);
    eAntal = new QLineEdit(QStringLiteral("25"));
    eAntal->setObjectName(QStringLiteral("eAntal"));
    grid->addWidget(eAntal, 1, 0);
    cbOverskriv = new QCheckBox(QStringLiteral("Overskriv"));
    cbOverskriv->setChecked(true);
    grid->addWidget(cbOverskriv, 1, 1);
    cbAlle = new QCheckBox(QStringLiteral("Test alle"));
    grid->addWidget(cbAlle, 2, 0);
    cbAktie = new QCheckBox(QStringLiteral("Aktie modulet"));
    grid->addWidget(cbAktie, 3, 0);
    // Rows are counted from 4 in both columns: the nine share tests take 4 to 12, the six bond
    // tests 4 to 9 and the transfer box 10, which leaves row 14 free for the note. More than ten
    // share tests would run into it.
    int row = 4;
    for (const char* t :
         {"BeregnNyeStykvaerdier *", "BeregnAarlAktie", "BeregnGranseKontrol", "BeregnAvanceAktie",
          "BeregnSimAvance (Kurs:450, Interval:1000) *", "BeregnStatusAktie *", "BeregnOvsOgNoteAktie *",
          "BeregnNoteRegnskabAktie *", "BeregnTotalOvsAktie *"}) {
        auto* box = new QCheckBox(QString::fromUtf8(t));
        // The place in the list is the test number: bTestAlleClick runs index 0 as test 1 and
        // index 8 as test 9, so a new text in the middle would shift the numbers after it.
        AktieTests.push_back(box);
        grid->addWidget(box, row++, 0);
    }
    cbObligation = new QCheckBox(QStringLiteral("Obligations modulet"));
    grid->addWidget(cbObligation, 3, 1);
    row = 4;
    for (const char* t :
         {"BeregnAarlObligation", "BeregnAvanceObligation", "BeregnStatusObligation *",
          "BeregnOvsOgNoteObligation *", "BeregnNoteRegnskabObligation *", "BeregnTotalOvsObligation *"}) {
        auto* box = new QCheckBox(QString::fromUtf8(t));
        // The same rule holds here with 10 added: index 0 is test 10 and index 5 is test 15.
        ObligationTests.push_back(box);
        grid->addWidget(box, row++, 1);
    }
    cbBeregnOverfoerPRSkat = new QCheckBox(QStringLiteral("BeregnOverfoerPRSkat"));
    cbBeregnOverfoerPRSkat->setChecked(true);
    grid->addWidget(cbBeregnOverfoerPRSkat, row++, 1);
    cbNotAlle =
        new QCheckBox(QStringLiteral("* Den givne beregning foretages kun for det første papir i listen!"));
    grid->addWidget(cbNotAlle, 14, 0, 1, 3);
    Pages->addTab(choice, QStringLiteral("Testudvalg"));

    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFont(fixedFont());
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Pages->addTab(Memo1, QStringLiteral("Resultat"));
    Pages->setCurrentIndex(0);

    auto* bottom = new QHBoxLayout;
    Labelx = new QLabel(QStringLiteral("x"));
    Button1 = new QPushButton(QStringLiteral("&Clear"));
    bTestAlle = new QPushButton(QStringLiteral("Test Alle"));
    bTestAlle->hide();
    Button2 = new QPushButton(QStringLiteral("&Test"));
    Button2->setObjectName(QStringLiteral("Button2"));
    bottom->addWidget(Labelx, 1);
    for (QPushButton* b : {Button1, bTestAlle, Button2})
        bottom->addWidget(b);
    layout->addLayout(bottom);

    // The clicked signal comes from the user's click and not from setChecked, so code that sets a
    // box has to call the handler itself, as cbAlleClick does.
    connect(cbAlle, &QCheckBox::clicked, this, [this] { cbAlleClick(); });
    connect(cbAktie, &QCheckBox::clicked, this, [this] { cbAktieClick(); });
    connect(cbObligation, &QCheckBox::clicked, this, [this] { cbObligationClick(); });
    // Wraps a member function so that a std::exception ends in a message, as Qt does not support
    // exceptions leaving a slot. The wait cursor is restored here because the throw skips the
    // restore at the end of bTestAlleClick; with no override set the call does nothing.
    auto guarded = [this](void (TfTest::*f)()) {
        return [this, f] {
            try {
                (this->*f)();
            } catch (const std::exception& e) {
                QApplication::restoreOverrideCursor();
                ShowMessage(e.what(), MsgDlgType::Error, mbOK);
            }
        };
    };
    connect(Button2, &QPushButton::clicked, this, guarded(&TfTest::Button2Click));
    connect(bTestAlle, &QPushButton::clicked, this, guarded(&TfTest::bTestAlleClick));
}

void TfTest::cbAlleClick() {
    for (QCheckBox* b : {cbAktie, cbObligation, cbBeregnOverfoerPRSkat})
        b->setChecked(cbAlle->isChecked());
    cbAktieClick();
    cbObligationClick();
}

void TfTest::cbAktieClick() {
    for (QCheckBox* b : AktieTests)
        b->setChecked(cbAktie->isChecked());
}

void TfTest::cbObligationClick() {
    for (QCheckBox* b : ObligationTests)
        b->setChecked(cbObligation->isChecked());
}

void TfTest::Button2Click() {
    Pages->setCurrentIndex(1);
    // An empty or non-numeric text gives 0, and then no test runs.
    const int count = eAntal->text().trimmed().toInt();
    // The repeats let the window paint; the button waits meanwhile.
    Button2->setEnabled(false);
    for (int i = 1; i <= count; ++i) {
        Labelx->setText(QStringLiteral("%1 af %2").arg(i).arg(eAntal->text()));
        QCoreApplication::processEvents();
        bTestAlleClick();
    }
    Button2->setEnabled(true);
}

void TfTest::bTestAlleClick() {
    // Cleared for each run, so with 25 repeats and this box checked the last run's lines are what
    // remains.
    if (cbOverskriv->isChecked())
        Memo1->clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A new driver for each run starts the timing afresh, so the total is for this run alone.
    TDllTest test;
    test.Memo = [this](const std::string& line) { Memo1->appendPlainText(QString::fromStdString(line)); };
    test.Kunde = kunde_;
    test.Bridge = bridge_;
    test.FirstOnly = cbNotAlle->isChecked();
    test.WriteHeader();
    if (kunde_ && kunde_->CountAktier(true) > 0) {
        test.Memo("---AKTIE kald----------------------------------------------------------------");
        for (std::size_t i = 0; i < AktieTests.size(); ++i)
            if (AktieTests[i]->isChecked())
                test.RunTest(static_cast<int>(i) + 1);
    }
    if (kunde_ && kunde_->CountObligationer(2, true) > 0) {
        test.Memo("---OBLIGATION kald-----------------------------------------------------------");
        for (std::size_t i = 0; i < ObligationTests.size(); ++i)
            if (ObligationTests[i]->isChecked())
                test.RunTest(static_cast<int>(i) + 10);
    }
    test.Memo("---GENERELLE kald------------------------------------------------------------");
    if (cbBeregnOverfoerPRSkat->isChecked())
        test.RunTest(16);
    test.WriteTotalTime();
    QApplication::restoreOverrideCursor();
}

// Runs test 16 alone and adds its line to what Memo1 already shows, without header, total or
// clearing.
void TfTest::TestOverfoerPRSkat() {
    TDllTest test;
    test.Memo = [this](const std::string& line) { Memo1->appendPlainText(QString::fromStdString(line)); };
    test.Kunde = kunde_;
    test.Bridge = bridge_;
    test.RunTest(16);
}

// ---- entries ---------------------------------------------------------------------------------

void ShowRecordSizeTest(QWidget* owner) {
    TfDllMemo memo(owner);
    memo.ShowRecordSizes();
    RunModal(memo);
}

void ShowDllLog(QWidget* owner, const std::string& programFolder) {
    TfXMLMemo memo(owner);
    memo.LoadFile(AddBackslash(programFolder) + "DLLDATALOG.XML");
    RunModal(memo);
}

// The caller holds kunde and bridge for the whole modal run, so the plain pointers in TfTest stay
// valid.
void RunDllTestWindow(QWidget* owner, TKunde& kunde, TCallDll& bridge) {
    TfTest dlg(&kunde, &bridge, owner);
    RunModal(dlg);
}

} // namespace kursvang
