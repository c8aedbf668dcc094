// A report built like the program's: standard header and footer from the
// definition files, codes answered through a text parser, page codes last.
// On the recording printer and offscreen into a PDF read back with poppler.
#include "kursvang/print/harness_report.h"
#include "kursvang/print/qt_printers.h"
#include "kursvang/test_support/files.h"
#include "kursvang/test_support/processes.h"
#include "print_test_support.h"

#include <QGuiApplication>
#include <array>
#include <cstdio>
#include <gtest/gtest.h>

namespace kursvang::print::testing {
namespace {

using test_support::TempDir;

class HarnessReportTest : public PrintEngineTest {
protected:
    // The definition files must exist before a report is built on the directory. Being a member,
    // dir is ready when this body runs.
    HarnessReportTest() { WriteHarnessHeaderFooterFiles(dir.Path().string()); }
    TempDir dir;
};

TEST_F(HarnessReportTest, EveryPageShowsItsNumberAndTheCount) {
    // The first page already shows the total of 3, so the page codes can be filled in only after
    // the whole report has been laid out and its pages counted.
    HarnessReport report(print, dir.Path().string(), "Jens Hansen", 3);
    print.Print();
    std::vector<std::string> texts = Texts();
    std::vector<std::string> pages;
    for (const auto& t : texts) {
        // Searching backwards from position 0 can match only there, which makes this a test for
        // the prefix.
        if (t.rfind("Side ", 0) == 0) {
            pages.push_back(t);
        }
    }
    EXPECT_EQ(pages, (std::vector<std::string>{"Side 1 / 3", "Side 2 / 3", "Side 3 / 3"}));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Jens Hansen"), 3);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "13-12-2026"), 3);
    EXPECT_EQ(Sheets(), 3);
}

TEST_F(HarnessReportTest, EveryPageStartsItsTableWithTheColumnHeading) {
    HarnessReport report(print, dir.Path().string(), "Jens Hansen", 3);
    print.Print();
    // The heading stands before the first row of every page, the first page's included.
    std::vector<std::string> texts = Texts();
    std::vector<std::string> order;
    // Eight rows fit on a page, so rows 1, 9 and 17 are the first on theirs. Keeping just these
    // and the heading reduces the texts to their order.
    for (const auto& t : texts)
        if (t == "Kursværdi" || t == "Papir nr. 1" || t == "Papir nr. 9" || t == "Papir nr. 17")
            order.push_back(t);
    EXPECT_EQ(order, (std::vector<std::string>{"Kursværdi", "Papir nr. 1", "Kursværdi", "Papir nr. 9",
                                               "Kursværdi", "Papir nr. 17"}));
}

TEST_F(HarnessReportTest, ANameHoldingItsOwnCodePrintsOnce) {
    // The value is the very code it replaces. If replaced text were searched again, the
    // replacement would never end.
    HarnessReport report(print, dir.Path().string(), "%Navn%", 1);
    print.Print();
    std::vector<std::string> texts = Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "%Navn%"), 1);
}

TEST(HarnessReportPdf, ThreePagesInAPdf) {
    // Qt keeps references to argc and argv for as long as the application lives, so they are
    // static. The application is created only if the process has none, since Qt allows one, and it
    // is never deleted.
    static int argc = 1;
    static char name[] = "test_print_harness";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = QGuiApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
    ScopedEngineContext context;
    TempDir dir;
    WriteHarnessHeaderFooterFiles(dir.Path().string());
    const std::string pdf = dir.File("out.pdf");
    {
        // The inner block destroys the printer before the file is read, so that the PDF is
        // complete when pdftotext opens it.
        TQwPrinter printer(std::make_unique<PdfFilePrinterBackend>(pdf));
        TProgPrint print(&printer);
        TTablePrint table;
        print.SetTable(&table);
        HarnessReport report(print, dir.Path().string(), "Søren Ærø", 3);
        print.Print();
    }
    const std::string text =
        kursvang::test_support::CommandOutput("pdftotext -layout '" + pdf + "' - 2>/dev/null");
    std::size_t p1 = text.find("Side 1 / 3");
    std::size_t p2 = text.find("Side 2 / 3");
    std::size_t p3 = text.find("Side 3 / 3");
    // These checks must stop the test: npos is the largest value, so a missing last page would
    // pass the order checks below.
    ASSERT_NE(p1, std::string::npos) << text;
    ASSERT_NE(p2, std::string::npos) << text;
    ASSERT_NE(p3, std::string::npos) << text;
    EXPECT_LT(p1, p2);
    EXPECT_LT(p2, p3);
    EXPECT_NE(text.find("Søren Ærø"), std::string::npos);
    EXPECT_NE(text.find("Papir nr. 24"), std::string::npos);
}

} // namespace
} // namespace kursvang::print::testing
