// Printing as the program sets it up, on a machine whose printer may be the
// PDF printer alone: a report ticked and printed from "Valg af udskrifter"
// asks for its file in the PDF printer's save dialog, which is answered with
// keys, and the file reads back with the report; Escape there prints nothing
// and says nothing.
#include "../../foundation_qt/qt_test_env.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/kunde.h"
#include "kursvang/print/printer.h"
#include "kursvang/print/qt_printers.h"
#include "kursvang/print/ui/pdf_file_dialog.h"
#include "kursvang/services/system/printer_setup_form.h"
#include "kursvang/test_support/files.h"
#include "kursvang/test_support/processes.h"
#include "kursvang/tools/report_fixture.h"
#include "kursvang/ui/commands/main_command_seams.h"
#include "kursvang/ui/main/engine_printers.h"
#include "kursvang/ui/report_choice/print_valg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace kursvang;

namespace {

// Runs `act` on the first shown modal window of class W (polled from the event
// loop the caller's modal window runs), with the longest wait a loaded machine
// may need; the polling ends with `owner`.
template <class W>
void OnModal(QObject* owner, std::function<void(W*)> act) {
    auto* timer = new QTimer(owner);
    timer->setInterval(10);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(timer, &QTimer::timeout, [timer, act, started] {
        auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
        if (!w && started->elapsed() < 60000)
            return;
        timer->stop();
        timer->deleteLater();
        if (w)
            act(w);
    });
    timer->start();
}

// The file dialog as a user answers it: the name field has the focus, the
// text is replaced and Enter (or Escape) pressed.
void answerPdfDialog(QFileDialog* d, const QString& path) {
    QCOMPARE(d->windowTitle(), QString::fromUtf8(print::kPdfFileDialogTitle));
    QApplication::setActiveWindow(d);
    QVERIFY(QTest::qWaitForWindowActive(d));
    auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    QCOMPARE(d->focusWidget(), static_cast<QWidget*>(name));
    if (path.isEmpty()) {
        QTest::keyClick(name, Qt::Key_Escape);
        return;
    }
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, path);
    QTest::keyClick(name, Qt::Key_Return);
}

} // namespace

class PdfPrintingTest : public QObject {
    Q_OBJECT
    test::QtSettingsEnv env;
    ScriptedUserInterface ui;

    struct Outcome {
        bool dialogSeen = false;
        bool choiceClosed = false;
    };
    // The main window's report command on the couple: in "Valg af
    // udskrifter" "Stamoplysninger" of the shares is ticked and "Udskriv"
    // clicked, and the file dialog is answered with `path`.
    Outcome printStamoplysninger(const QString& path) {
        auto kunde = tools::MakeReportFixture(tools::ReportFixtureKind::Couple);
        MainDialogs dialogs;
        RegisterPrintValgDialog(dialogs);
        Outcome o;
        QObject scope;
        OnModal<TfPrint>(&scope, [&](TfPrint* dlg) {
            [&] {
                QCheckBox* box = dlg->AktiePage.boxes[int(reports::ChoiceBox::StamOpl)];
                QVERIFY(box->isEnabled());
                // On the box's square: a wide box takes clicks on its square and text only.
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
                QVERIFY(box->isChecked());
                OnModal<QFileDialog>(dlg, [&](QFileDialog* d) {
                    o.dialogSeen = true;
                    answerPdfDialog(d, path);
                    if (d->isVisible())
                        d->reject();
                });
                QTest::mouseClick(dlg->PrintBtn, Qt::LeftButton);
            }();
            o.choiceClosed = !dlg->isVisible();
            if (!o.choiceClosed)
                dlg->reject();
        });
        DialogCall call;
        call.Dialog = dlg::Print;
        call.Kunde = kunde.get();
        dialogs.Run(nullptr, call);
        return o;
    }

    // The PDF print of the master-data reports of both pages for the person, answering each file dialog
    // with Return on the name it proposes.
    void proposeTheReportsPersonsName(std::uint8_t person) {
        ScopedUserInterface scoped(ui);
        ui.shown.clear();
        test_support::TempDir dir("kv-pdf-print");
        WriteStrToRegDB(0, GetRegDBPath("Print"), "PdfMappe", dir.Path().string());
        auto kunde = tools::MakeReportFixture(tools::ReportFixtureKind::Couple);
        const QString navn =
            QString::fromStdString(TrimBoth(person == 1 ? kunde->Person2().Navn : kunde->Person1().Navn));
        QVERIFY(!navn.isEmpty());
        QVERIFY(kunde->Person1().Navn != kunde->Person2().Navn);
        MainDialogs dialogs;
        RegisterPrintValgDialog(dialogs);
        QStringList proposed;
        QObject scope;
        // Every file dialog that comes is answered with Return on the name it proposes.
        auto* answering = new QTimer(&scope);
        answering->setInterval(10);
        QObject::connect(answering, &QTimer::timeout, [&proposed] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d || d->property("answered").toBool())
                return;
            d->setProperty("answered", true);
            auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name) {
                d->reject();
                return;
            }
            proposed << name->text();
            QTest::keyClick(name, Qt::Key_Return);
        });
        OnModal<TfPrint>(&scope, [&](TfPrint* dlg) {
            // The shares' and the bonds' master data, each ticked on its own page.
            for (auto* page : {&dlg->AktiePage, &dlg->ObligationPage}) {
                QCheckBox* box = page->boxes[int(reports::ChoiceBox::StamOpl)];
                QVERIFY(box->isEnabled());
                box->click();
                QVERIFY(box->isChecked());
            }
            answering->start();
            QTest::mouseClick(dlg->PrintBtn, Qt::LeftButton);
            answering->stop();
            if (dlg->isVisible())
                dlg->reject();
        });
        DialogCall call;
        call.Dialog = dlg::Print;
        call.Kunde = kunde.get();
        call.Person = person;
        dialogs.Run(nullptr, call);
        QVERIFY2(ui.shown.empty(), ui.shown.empty() ? "" : ui.shown.front().text.c_str());
        QCOMPARE(proposed.size(), 2);
        QCOMPARE(proposed[0], navn + QStringLiteral(" - Aktier - Stamoplysninger.pdf"));
        QCOMPARE(proposed[1], navn + QStringLiteral(" - Obligationer - Stamoplysninger.pdf"));
        std::set<std::string> written;
        for (const QString& name : proposed)
            written.insert(name.toStdString());
        QCOMPARE(dir.Entries(), written);
        QVERIFY(
            test_support::PdfText(dir.File(proposed[0].toStdString())).find("Stamoplysninger for aktier") !=
            std::string::npos);
    }

private slots:
    void initTestCase() {
        InstallPrinting();
        // Whatever the machine has, the print goes to the PDF printer.
        print::TQwPrinter& printer = print::QwPrinter();
        printer.SetPrinterIndex(static_cast<int>(printer.Printers().size()) - 1);
        QCOMPARE(printer.GetPrinter().PrinterName, std::string(print::kPdfFilePrinterName));
    }

    void aPrintedReportIsWrittenToTheFileTheUserNames() {
        ScopedUserInterface scoped(ui);
        test_support::TempDir dir("kv-pdf-print");
        const std::string pdf = dir.File("stamoplysninger.pdf");
        const Outcome o = printStamoplysninger(QString::fromStdString(pdf));
        QVERIFY(o.dialogSeen);
        QVERIFY(o.choiceClosed);
        QVERIFY(ui.shown.empty());
        const std::string text = test_support::PdfText(pdf);
        QVERIFY2(text.find("Stamoplysninger for aktier") != std::string::npos, text.c_str());
        QCOMPARE(dir.Entries(), (std::set<std::string>{"stamoplysninger.pdf"}));
    }

    // Several reports printed at once ask for a file each, proposing the report's person and the report's
    // title in the folder of the last PDF print: Return in each dialog writes each report to a file of its
    // own, and the two spouses' reports to files of their own.
    void eachReportProposesAFileNamedByTheCustomerAndItsTitle() {
        for (const std::uint8_t person : {0, 1})
            proposeTheReportsPersonsName(person);
    }

    // "Printervalg" in "Valg af udskrifter" lists the printers a print chooses from, the PDF printer that
    // "Udskriv" uses among them; the orientation chosen there is the printer's after OK.
    void printervalgListsThePrintersAPrintUses() {
        ScopedUserInterface scoped(ui);
        auto kunde = tools::MakeReportFixture(tools::ReportFixtureKind::Couple);
        MainDialogs dialogs;
        RegisterPrintValgDialog(dialogs);
        print::TQwPrinter& printer = print::QwPrinter();
        QStringList expected;
        for (const auto& entry : printer.Printers())
            expected << QString::fromStdString(entry.Device.Device);
        QStringList listed;
        QString chosen;
        QObject scope;
        OnModal<TfPrint>(&scope, [&](TfPrint* dlg) {
            OnModal<services::TfPrinterValg>(dlg, [&](services::TfPrinterValg* valg) {
                QCOMPARE(valg->windowTitle(), QStringLiteral("Printervalg"));
                for (int i = 0; i < valg->cbPrinter->count(); ++i)
                    listed << valg->cbPrinter->itemText(i);
                chosen = valg->cbPrinter->currentText();
                QTest::mouseClick(valg->rbLiggende, Qt::LeftButton, {},
                                  QPoint(6, valg->rbLiggende->height() / 2));
                QTest::mouseClick(valg->OkBtn, Qt::LeftButton);
            });
            QTest::mouseClick(dlg->bSetup, Qt::LeftButton);
            dlg->reject();
        });
        DialogCall call;
        call.Dialog = dlg::Print;
        call.Kunde = kunde.get();
        dialogs.Run(nullptr, call);
        QCOMPARE(listed, expected);
        QVERIFY(listed.contains(QString::fromUtf8(print::kPdfFilePrinterName)));
        QCOMPARE(chosen, QString::fromUtf8(print::kPdfFilePrinterName));
        QCOMPARE(printer.GetPrinter().PrinterName, std::string(print::kPdfFilePrinterName));
        QVERIFY(printer.Orientation() == print::TPrinterOrientation::poLandscape);
        printer.SetOrientation(print::TPrinterOrientation::poPortrait);
        QVERIFY(ui.shown.empty());
    }

    void escapeInTheFileDialogPrintsNothingAndSaysNothing() {
        ScopedUserInterface scoped(ui);
        test_support::TempDir dir("kv-pdf-print");
        const Outcome o = printStamoplysninger(QString());
        QVERIFY(o.dialogSeen);
        QVERIFY(!o.choiceClosed); // the choice stays for another try
        QVERIFY(ui.shown.empty());
        QVERIFY(dir.Entries().empty());
        QVERIFY(!print::QwPrinter().Printing());
    }
};

QTEST_MAIN(PdfPrintingTest)
#include "test_pdf_printing.moc"
