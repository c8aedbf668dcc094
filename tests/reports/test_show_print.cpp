// "Vis udskrift" offscreen: titles of the chosen reports, preview that
// leaves the list open until the viewer prints, and one save dialog per export.
#include "../foundation_qt/qt_test_env.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/reports/qt/export_commands.h"
#include "kursvang/reports/qt/show_print.h"
#include "kursvang/test_support/files.h"

#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace kursvang;
using namespace kursvang::reports;

namespace {

// Writes each call into one list in the order it came, so a test compares the whole sequence of
// building, viewing and printing at once.
class Host final : public ReportListHost {
public:
    std::vector<int> choices{1, 17};
    // Used up from the front, one answer per preview.
    std::vector<int> viewerAnswers;
    std::vector<std::string> calls;
    std::vector<int> Choices() const override { return choices; }
    void BuildReport(int no, TMSExcel* excel) override {
        // The pointer alone chooses the word: report 1 with a spreadsheet is recorded as "export
        // 1", without one as "build 1".
        calls.push_back((excel ? "export " : "build ") + std::to_string(no));
        if (excel)
            WriteTextRow(1, *excel, {GetTitle(no)});
    }
    int PreviewReport(int no) override {
        calls.push_back("preview " + std::to_string(no));
        // With no answer left the viewer returns 0, which the list takes as viewed but not
        // printed.
        if (viewerAnswers.empty())
            return 0;
        const int a = viewerAnswers.front();
        viewerAnswers.erase(viewerAnswers.begin());
        return a;
    }
    void PrintReport(int no) override { calls.push_back("print " + std::to_string(no)); }
    static std::string GetTitle(int no) { return "rapport " + std::to_string(no); }
};

// Counts the save dialogs and cancels each one, so no test here writes a workbook.
class CountingUi final : public SpreadsheetUi {
public:
    int asked = 0;
    std::optional<std::string> AskSaveFileName(const std::string&) override {
        ++asked;
        return std::nullopt;
    }
};

} // namespace

class ShowPrintTest : public QObject {
    Q_OBJECT
    test::QtSettingsEnv env;
    ScriptedUserInterface ui;
    // Held by pointer so that the registration spans exactly one test function, from init() to
    // cleanup(), while ui itself serves them all.
    std::unique_ptr<ScopedUserInterface> scoped;

private slots:
    void init() { scoped = std::make_unique<ScopedUserInterface>(ui); }
    void cleanup() { scoped.reset(); }

    void listsTheChosenTitles() {
        Host host;
        TfShowPrint list(host);
        list.show();
        QCOMPARE(list.PrintListBox->count(), 2);
        QCOMPARE(list.PrintListBox->item(0)->text(), QString("Aktier: Stamoplysninger"));
        QCOMPARE(list.PrintListBox->item(1)->text(), QString("Obligationer: Stamoplysninger"));
        QCOMPARE(list.PrintListBox->currentRow(), 0);
        QCOMPARE(list.windowTitle(), QString("Vis udskrift"));
        QCOMPARE(list.HelpContext, 1063);
    }

    // The viewer answers 0 for report 1, so the list stays open and nothing is printed. It answers
    // 2 for report 17, which prints that report and closes the list with mrOk.
    void previewLeavesTheListOpenUntilPrinted() {
        Host host;
        host.viewerAnswers = {0, 2};
        TfShowPrint list(host);
        list.show();
        QTest::mouseClick(list.ShowBtn, Qt::LeftButton);
        QVERIFY(list.isVisible());
        // Rows are positions in the host's choices, not report numbers: row 1 is report 17.
        list.PrintListBox->setCurrentRow(1);
        QTest::mouseClick(list.ShowBtn, Qt::LeftButton);
        QVERIFY(!list.isVisible());
        QCOMPARE(list.result(), int(mrOk));
        QCOMPARE(host.calls,
                 (std::vector<std::string>{"build 1", "preview 1", "build 17", "preview 17", "print 17"}));
    }

    // Two clicks on the same row must give two dialogs. The first one being cancelled neither
    // closes the list nor stops the next export, and no preview is recorded.
    void eachExportAsksForItsOwnFile() {
        Host host;
        CountingUi counting;
        ScopedSpreadsheetUi scopedSheet(counting);
        TfShowPrint list(host);
        // Set before show(), since the title, the button text and the help context are all checked
        // for the export mode.
        list.TilRegneark = true;
        list.show();
        QCOMPARE(list.windowTitle(), QString("Excel eksport"));
        QCOMPARE(list.ShowBtn->text(), QString("&Eksporter"));
        QCOMPARE(list.HelpContext, 1064);
        QTest::mouseClick(list.ShowBtn, Qt::LeftButton);
        QTest::mouseClick(list.ShowBtn, Qt::LeftButton);
        QVERIFY(list.isVisible());
        QCOMPARE(counting.asked, 2);
        QCOMPARE(host.calls, (std::vector<std::string>{"export 1", "export 1"}));
        QTest::mouseClick(list.CloseBtn, Qt::LeftButton);
        QVERIFY(!list.isVisible());
        // Exports do not count as an accepted choice: closing the list after them still gives
        // mrCancel.
        QCOMPARE(list.result(), int(mrCancel));
    }
};

QTEST_MAIN(ShowPrintTest)
#include "test_show_print.moc"
