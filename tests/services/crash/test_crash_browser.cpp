/*
 * Runs the crash browser on small crash files and linker maps written into a temporary folder.
 * From Prog.RIP and Prog.MAP the form makes Prog.DOC, where each known address is followed by its
 * function and offset, and shows it for reading and printing. Closing the form asks whether to
 * delete that document, and a crash file that has grown too large is cut down afterwards. The user
 * interface and the printer are global registrations, so cleanup() withdraws both after every
 * test.
 */
#include "../../foundation_qt/qt_test_env.h"
#include "crash_test_support.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/services/crash/crash_browser.h"
#include "kursvang/services/crash/crash_report_printer.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace kursvang;
using namespace kursvang::crash;
using test::ReadAll;
using test::TempFolder;
using test::WriteAll;

namespace {

// One function starts at 0x1170 and is 0x50 bytes long, so it covers both addresses of the crash
// file below: 0x1175 is offset 5 and 0x1180 is offset 0x10. The unit name "kurs" in the expected
// text comes from the object file kurs.cpp.o.
const char* const kMap = ".text           0x0000000000001100      0x100\n"
                         " .text._ZN4Kurs5startEi\n"
                         "                0x0000000000001170       0x50 /build/libcore.a(kurs.cpp.o)\n"
                         "                0x0000000000001170                Kurs::start(int)\n"
                         ".fini           0x0000000000001400        0xd\n";

// Lines end in "\r\n" and the text begins with a blank line; the tests check that both survive
// into the document.
const char* const kRip = "\r\nKursvang 2016\r\n\r\nFault : Fejl.\r\nDate/time:07-03-2016 09:05:03\r\n"
                         "Stack dump\r\n----------\r\n00001175\r\n00001180\r\n\r\n";

// Stands in for the printer and the print dialog, and keeps the lines and the font of the latest
// printout.
class FakePrinter : public CrashReportPrinter {
public:
    bool JobRunning() const override { return running; }
    void EndJob() override {
        running = false;
        ++endedJobs;
    }
    // False plays the user cancelling the print dialog.
    bool ChoosePrinter(QWidget*) override { return choose; }
    void PrintLines(const QStringList& printedLines, const QFont& printedFont) override {
        lines = printedLines;
        font = printedFont;
    }
    bool running = false;
    bool choose = true;
    int endedJobs = 0;
    QStringList lines;
    QFont font;
};

} // namespace

class CrashBrowserTest : public QObject {
    Q_OBJECT

private:
    test::QtSettingsEnv env;
    ScriptedUserInterface* ui = nullptr;

    // A program file beside which the crash file and the map lie.
    std::string program(const TempFolder& folder) const { return folder.Path("Prog"); }

    // Takes the form through its two steps directly, without showing it or waiting for its timer.
    // PrepareFiles has to come first, as it finds the files that ProcessReport works on. LookLocal
    // makes the form look for the crash file beside the program.
    void prepare(TfMA& form, const TempFolder& folder) {
        form.LookLocal = true;
        form.ExecutablePath = program(folder);
        QVERIFY(form.PrepareFiles());
        form.ProcessReport();
    }

private slots:
    void init() {
        // A new object for each test, so messages shown and answers left over from one test cannot
        // reach the next.
        ui = new ScriptedUserInterface;
        SetUserInterface(ui);
        MarkMainThread();
    }
    void cleanup() {
        // Withdrawn before the object is deleted, so the global pointer never refers to freed
        // memory.
        SetUserInterface(nullptr);
        delete ui;
        ui = nullptr;
        // The printer a test registers is a local variable of that test, so the registration must
        // not last into the next one.
        SetCrashReportPrinter(nullptr);
    }

    // Covers the two files in the order they are missed. With neither present the message concerns
    // the crash file; once that exists, the message names the missing map instead.
    void nothingToShowGivesItsMessageAndFalse() {
        TempFolder folder;
        TRipRap ripRap;
        ripRap.LookLocal = true;
        ripRap.ExecutablePath = program(folder);
        QVERIFY(!ripRap.Execute());
        QCOMPARE(ui->shown.size(), std::size_t(1));
        QCOMPARE(ui->shown[0].text, std::string("Der eksisterer ikke en fejlrapport til programmet"));
        QCOMPARE(ui->shown[0].type, MsgDlgType::Information);

        WriteAll(folder.Path("Prog.RIP"), kRip);
        QVERIFY(!ripRap.Execute());
        QCOMPARE(ui->shown.size(), std::size_t(2));
        QCOMPARE(ui->shown[1].text, "Filen " + folder.Path("Prog.MAP") + " er ikke fundet.");
    }

    void browsingShowsTheDocAndEnablesPrinting() {
        TempFolder folder;
        WriteAll(folder.Path("Prog.RIP"), kRip);
        WriteAll(folder.Path("Prog.MAP"), kMap);
        TfMA form;
        // Printing stays disabled until a document has been made; the later tests rely on this as
        // the sign that the work is finished.
        QVERIFY(!form.btnPrint->isEnabled());
        prepare(form, folder);
        QCOMPARE(form.DocPath(), folder.Path("Prog.DOC"));
        QVERIFY(ui->shown.empty());
        QVERIFY(form.btnPrint->isEnabled());
        QVERIFY(form.btnLuk->isEnabled());
        QVERIFY(form.Viewer->isReadOnly());
        QCOMPARE(form.windowTitle(), QString::fromStdString("Browsing DOC file " + folder.Path("Prog.DOC")));
        const std::string doc = ReadAll(folder.Path("Prog.DOC"));
        QVERIFY(doc.find("00001175 (kurs.Kurs::start(int) + $00000005)\r\n00001180 (kurs.Kurs::start(int) + "
                         "$00000010)\r\n") != std::string::npos);
        QVERIFY(form.Viewer->toPlainText().contains(
            QStringLiteral("00001175 (kurs.Kurs::start(int) + $00000005)")));
        // The viewer's text has plain "\n" line ends, while the file keeps "\r\n".
        QVERIFY(form.Viewer->toPlainText().startsWith(QStringLiteral("\nKursvang 2016\n")));
    }

    // A map in which no function can be found is not an error: no message is shown, and the
    // document is the crash file byte for byte.
    void aMapOfAnotherLayoutNamesNothing() {
        TempFolder folder;
        WriteAll(folder.Path("Prog.RIP"), kRip);
        WriteAll(folder.Path("Prog.MAP"), "Detailed map of segments\n");
        TfMA form;
        prepare(form, folder);
        QVERIFY(ui->shown.empty());
        QCOMPARE(ReadAll(folder.Path("Prog.DOC")), std::string(kRip));
    }

    void printingGoesThroughThePrinter() {
        TempFolder folder;
        WriteAll(folder.Path("Prog.RIP"), kRip);
        WriteAll(folder.Path("Prog.MAP"), kMap);
        FakePrinter printer;
        // A print job is already running, so the form must end that one before it starts its own.
        printer.running = true;
        SetCrashReportPrinter(&printer);
        TfMA form;
        prepare(form, folder);
        form.btnPrint->click();
        QCOMPARE(printer.endedJobs, 1);
        QCOMPARE(printer.font.family(), QStringLiteral("Courier"));
        QCOMPARE(printer.font.pointSize(), 12);
        // Every line of the viewer is printed, blank ones included, in the same order.
        QCOMPARE(printer.lines, form.Viewer->toPlainText().split(QLatin1Char('\n')));
        QVERIFY(printer.lines.contains(QStringLiteral("00001180 (kurs.Kurs::start(int) + $00000010)")));
        QVERIFY(form.btnPrint->isEnabled());

        // Emptied first, so that an empty list after the click proves that the cancelled dialog
        // printed nothing.
        printer.lines.clear();
        printer.choose = false; // the print dialog cancelled
        form.btnPrint->click();
        QVERIFY(printer.lines.isEmpty());
    }

    // Yes deletes the document and No keeps it; the form closes with Rejected in both cases.
    void closingAsksWhetherToDeleteTheDoc() {
        for (int answer : {int(mrYes), int(mrNo)}) {
            TempFolder folder;
            WriteAll(folder.Path("Prog.RIP"), kRip);
            WriteAll(folder.Path("Prog.MAP"), kMap);
            TfMA form;
            prepare(form, folder);
            // Scripted before the click, because the question is asked and answered while the
            // click is being handled.
            ui->Answer(answer);
            form.btnLuk->click();
            QCOMPARE(ui->shown.back().text, "Slet " + folder.Path("Prog.DOC") + "?");
            QCOMPARE(ui->shown.back().type, MsgDlgType::Confirmation);
            QCOMPARE(ui->shown.back().buttons, MsgDlgButtons(mbYes | mbNo));
            QCOMPARE(std::filesystem::exists(folder.Path("Prog.DOC")), answer == mrNo);
            QCOMPARE(form.result(), int(QDialog::Rejected));
            // After Yes the file is already gone; remove then returns false without throwing.
            std::filesystem::remove(folder.Path("Prog.DOC"));
        }
    }

    void executeBrowsesThenTrimsTheCrashFile() {
        TempFolder folder;
        std::string rip;
        // Each line is 74 bytes, so the loop stops at 473 lines or 35002 bytes, above the 30000
        // bytes of MaxSize that the trimming goes by.
        while (rip.size() <= 35000)
            rip += "00001175 padding the crash file with many address lines to make it large\r\n";
        WriteAll(folder.Path("Prog.RIP"), rip);
        WriteAll(folder.Path("Prog.MAP"), kMap);
        // Answers the question about deleting the document, asked when the timer below closes the
        // browser.
        ui->Answer(mrYes);
        bool sawDoc = false;
        // Close the browser once its work is done; it starts a second after showing.
        QTimer poll;
        // Execute() does not return while the browser is open, but its modal event loop still runs
        // timers, so the browser is closed from here. The document is looked for before the click,
        // since the click deletes it.
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* form = qobject_cast<TfMA*>(QApplication::activeModalWidget());
            if (form && form->btnPrint->isEnabled()) {
                sawDoc = std::filesystem::exists(form->DocPath());
                form->btnLuk->click();
            }
        });
        poll.start(50);
        TRipRap ripRap;
        ripRap.LookLocal = true;
        ripRap.ExecutablePath = program(folder);
        QCOMPARE(ripRap.MaxSize, 30000);
        // False although the browser was shown, the same value as when there was nothing to show.
        QVERIFY(!ripRap.Execute());
        poll.stop();
        QVERIFY(sawDoc);
        QVERIFY(!std::filesystem::exists(folder.Path("Prog.DOC")));
        std::vector<std::string> lines;
        const std::string trimmed = ReadAll(folder.Path("Prog.RIP"));
        // Trimming keeps the last 100 lines, here 7400 of the 35002 bytes.
        QCOMPARE(std::count(trimmed.begin(), trimmed.end(), '\n'), 100L);
        // What remains must be the exact end of the old file, so the newest reports are the ones
        // kept.
        QVERIFY(rip.size() > trimmed.size() && rip.substr(rip.size() - trimmed.size()) == trimmed);
    }

    // Without LookLocal the crash file is taken from the folder in KURSVANG_WINDIR, while the map
    // is still sought beside the program. The two are put in different folders here so that a
    // mix-up would show.
    void theCrashFileOfTheUserFolder() {
        TempFolder folder;
        ::setenv("KURSVANG_WINDIR", folder.Path().c_str(), 1);
        WriteAll(folder.Path("Prog.RIP"), kRip);
        std::filesystem::create_directory(folder.Path("bin"));
        WriteAll(folder.Path("bin/Prog.MAP"), kMap);
        TfMA form;
        form.ExecutablePath = folder.Path("bin/Prog");
        QVERIFY(form.PrepareFiles());
        QCOMPARE(form.RipPath(), folder.Path("Prog.RIP"));
        QCOMPARE(form.MapPath(), folder.Path("bin/Prog.MAP"));
        // Only the paths are tested, so the form's timer is stopped before the environment
        // variable is put back.
        form.Timer->stop();
        ::setenv("KURSVANG_WINDIR", env.path("windows").c_str(), 1);
    }

    void snapshotRendersTheBrowser() {
        TempFolder folder;
        WriteAll(folder.Path("Prog.RIP"), kRip);
        WriteAll(folder.Path("Prog.MAP"), kMap);
        const QString png = QString::fromStdString(folder.Path("browser.png"));
        QVERIFY(SnapshotCrashBrowser(program(folder), png));
        QImage image(png);
        // An image that could not be loaded has width and height 0, so this also fails when the
        // file is missing or not a picture.
        QVERIFY(image.width() >= 900 && image.height() >= 600);
    }
};

QTEST_MAIN(CrashBrowserTest)
#include "test_crash_browser.moc"
