// The plain-text print jobs of the crash-report browser and the customer list
// on the print engine, printed to a PDF file and read back.
#include "kursvang/print/printer.h"
#include "kursvang/print/qt_printers.h"
#include "kursvang/test_support/processes.h"
#include "kursvang/ui/main/engine_printers.h"

#include <QApplication>
#include <array>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace kursvang {
namespace {

// Each test gets its own output directory and points the shared printer at a PDF file in it, so a
// test reads back only what it printed itself. The destructor undoes both.
class EnginePrintersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test_ui_engine_printers";
        static char* argv[] = {name, nullptr};
        // QApplication keeps references to argc and argv, so these are static. An instance that
        // already exists is reused, since Qt allows one per process.
        if (!QApplication::instance())
            new QApplication(argc, argv);
    }
    EnginePrintersTest() {
        // The process id keeps test runs going on at the same time out of each other's files.
        dir_ =
            std::filesystem::temp_directory_path() / ("kursvang-engine-print-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        pdf_ = (dir_ / "out.pdf").string();
        print::QwPrinter().SetBackend(std::make_unique<print::PdfFilePrinterBackend>(pdf_));
    }
    ~EnginePrintersTest() override {
        // The printer outlives the test, so its backend is replaced, whichever one the test left
        // there, before the directory is removed.
        print::QwPrinter().SetBackend(std::make_unique<print::PdfFilePrinterBackend>(std::string()));
        std::filesystem::remove_all(dir_);
    }
    // The final "-" makes pdftotext write to standard output, which is what gets captured.
    std::string Text() const { return kursvang::test_support::CommandOutput("pdftotext '" + pdf_ + "' -"); }
    std::string Fonts() const {
        return kursvang::test_support::CommandOutput("pdffonts '" + pdf_ + "' 2>/dev/null");
    }

    std::filesystem::path dir_;
    std::string pdf_;
};

TEST_F(EnginePrintersTest, CustomerListPrintsTitleBoldAndLinesInOneJob) {
    EngineKundelistePrinter printer;
    printer.PrintLines({"Kundeliste", "10001 Jensen", "10002 Ærø Sørensen"});
    EXPECT_FALSE(print::QwPrinter().Printing());
    const std::string text = Text();
    EXPECT_NE(text.find("Kundeliste"), std::string::npos) << text;
    EXPECT_NE(text.find("10001 Jensen"), std::string::npos) << text;
    EXPECT_NE(text.find("10002 Ærø Sørensen"), std::string::npos) << text;
    // Extracted text carries no weight, so bold shows only in the font names that pdffonts lists.
    EXPECT_NE(Fonts().find("Bold"), std::string::npos) << Fonts();
}

TEST_F(EnginePrintersTest, CrashReportPrintsItsLinesAndEndsTheJob) {
    EngineCrashReportPrinter printer;
    EXPECT_FALSE(printer.JobRunning());
    printer.PrintLines({"Fault : Division med nul.", "Stack dump", "0040A1B2 Beregn"}, QFont("Courier", 12));
    EXPECT_FALSE(printer.JobRunning());
    const std::string text = Text();
    EXPECT_NE(text.find("Fault : Division med nul."), std::string::npos) << text;
    EXPECT_NE(text.find("0040A1B2 Beregn"), std::string::npos) << text;
    EXPECT_EQ(Fonts().find("Bold"), std::string::npos) << Fonts();
}

// The customer list on the PDF printer, which every machine has: the file it
// asks for gets the list; a cancelled question prints nothing and is no error.
TEST_F(EnginePrintersTest, OnThePdfPrinterTheCustomerListAsksForItsFileAndACancelIsQuiet) {
    print::TQwPrinter& qw = print::QwPrinter();
    qw.SetBackend(std::make_unique<print::QtPrinterBackend>());
    // The PDF printer is expected last in the list: of three printers it has index 2. The next
    // line stops the test if another one was selected.
    qw.SetPrinterIndex(static_cast<int>(qw.Printers().size()) - 1);
    ASSERT_EQ(qw.GetPrinter().PrinterName, print::kPdfFilePrinterName);
    std::optional<std::string> answer = pdf_;
    // The lambda holds answer by reference, so the reset further down turns the same question into
    // a cancelled one without registering it again.
    print::SetPdfFileQuestion([&answer] { return answer; });
    EngineKundelistePrinter printer;
    printer.PrintLines({"Kundeliste", "10001 Jensen"});
    EXPECT_NE(Text().find("10001 Jensen"), std::string::npos) << Text();
    // With the first job's file gone, a file found after the second call could only come from the
    // cancelled job.
    std::filesystem::remove(pdf_);
    answer.reset();
    EXPECT_NO_THROW(printer.PrintLines({"Kundeliste", "10001 Jensen"}));
    EXPECT_FALSE(std::filesystem::exists(pdf_));
    EXPECT_FALSE(qw.Printing());
    // The question refers to a local variable and must be replaced before that goes out of scope.
    print::SetPdfFileQuestion(nullptr);
}

TEST_F(EnginePrintersTest, InstalledAtStartUpForBothWindows) {
    InstallEngineTextPrinters();
    EXPECT_NE(dynamic_cast<EngineKundelistePrinter*>(CurrentKundelistePrinter()), nullptr);
    // Casting the address gives null on a wrong type, where casting the reference would throw.
    EXPECT_NE(dynamic_cast<EngineCrashReportPrinter*>(&crash::CurrentCrashReportPrinter()), nullptr);
    crash::SetCrashReportPrinter(nullptr);
    SetKundelistePrinter(nullptr);
}

} // namespace
} // namespace kursvang
