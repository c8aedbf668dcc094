// The engine on Qt: a document rendered offscreen to a PDF file and read
// back with poppler's tools; fonts and colours as the engine maps them.
#include "kursvang/print/printer_text_file.h"
#include "kursvang/print/qt_printers.h"
#include "kursvang/print/sample_documents.h"
#include "kursvang/test_support/files.h"
#include "kursvang/test_support/processes.h"
#include "print_test_support.h"

#include <QColor>
#include <QGuiApplication>
#include <QPrinterInfo>
#include <array>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace kursvang::print::testing {
namespace {

int PdfPages(const std::string& file) {
    std::string info = kursvang::test_support::CommandOutput("pdfinfo '" + file + "' 2>/dev/null");
    auto p = info.find("Pages:");
    return p == std::string::npos ? -1 : std::stoi(info.substr(p + 6));
}

class QtPdfTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test_print_qt_pdf";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance()) {
            app_ = new QGuiApplication(argc, argv);
        }
    }
    QtPdfTest() {
        dir_ = std::filesystem::temp_directory_path() / ("kursvang-pdf-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        pdf_ = (dir_ / "out.pdf").string();
    }
    ~QtPdfTest() override { std::filesystem::remove_all(dir_); }

    static QGuiApplication* app_;
    ScopedEngineContext context_;
    std::filesystem::path dir_;
    std::string pdf_;
};
QGuiApplication* QtPdfTest::app_ = nullptr;

TEST_F(QtPdfTest, SampleReportReadsBackWithPagesHeadingsAndAlignedNumbers) {
    TQwPrinter printer(std::make_unique<PdfFilePrinterBackend>(pdf_));
    TProgPrint print(&printer);
    TTablePrint table;
    print.SetTable(&table);
    SetUpSampleTableReport(print, table, 120);
    print.Print();
    int pages = PdfPages(pdf_);
    EXPECT_GE(pages, 3);
    std::string text = kursvang::test_support::CommandOutput("pdftotext -layout '" + pdf_ + "' -");
    // The heading repeats on every page, and the page codes count the pages.
    std::size_t headings = 0;
    for (std::size_t p = text.find("Kursværdi"); p != std::string::npos; p = text.find("Kursværdi", p + 1)) {
        ++headings;
    }
    EXPECT_EQ(headings, static_cast<std::size_t>(pages));
    EXPECT_NE(text.find("Side 1 af " + std::to_string(pages)), std::string::npos);
    EXPECT_NE(text.find("Kunde: Hansen & Søn ApS"), std::string::npos);
    EXPECT_LT(text.find("Novo Nordisk B"), text.find("Udskrevet af Kursvang"));
    // The long name is wrapped over two lines of its cell.
    EXPECT_EQ(text.find("Vestas Wind Systems med et meget langt navn"), std::string::npos);
    EXPECT_NE(text.find("Vestas Wind Systems"), std::string::npos);
}

TEST_F(QtPdfTest, TextFilePrinterWritesItsLines) {
    TQwPrinter printer(std::make_unique<PdfFilePrinterBackend>(pdf_));
    printer.GetCanvas().SetFont(PrinterFont(printer, "Courier New", 6));
    PrinterTextFile f(printer);
    f.Rewrite();
    for (int i = 1; i <= 150; ++i) {
        f.WriteLn("Kunde " + std::to_string(i));
    }
    f.Close();
    EXPECT_GE(PdfPages(pdf_), 2);
    std::string text = kursvang::test_support::CommandOutput("pdftotext '" + pdf_ + "' -");
    EXPECT_NE(text.find("Kunde 150"), std::string::npos);
}

TEST_F(QtPdfTest, AnAbortedJobLeavesNoFile) {
    TQwPrinter printer(std::make_unique<PdfFilePrinterBackend>(pdf_));
    TProgPrint print(&printer);
    print.OnCreatePrint = [](TProgPrint& p) {
        p.Write("halv");
        p.NewLine();
        throw std::runtime_error("fejl");
    };
    EXPECT_THROW(print.Print(), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(pdf_));
    EXPECT_FALSE(printer.Printing());
}

// The program's printers: the system's, then the PDF printer, which is the
// default when the system names none.
TEST_F(QtPdfTest, ThePdfPrinterIsAlwaysOfferedAndTheDefaultWithoutAnother) {
    TQwPrinter printer(std::make_unique<QtPrinterBackend>());
    ASSERT_FALSE(printer.Printers().empty());
    EXPECT_EQ(printer.Printers().back().Text, kPdfFilePrinterName);
    EXPECT_EQ(printer.Printers().size(),
              static_cast<std::size_t>(QPrinterInfo::availablePrinterNames().size() + 1));
    if (QPrinterInfo::defaultPrinterName().isEmpty()) {
        EXPECT_EQ(printer.GetPrinter().PrinterName, kPdfFilePrinterName);
        EXPECT_TRUE(printer.HasInstalledPrinter());
    }
}

// A print on the PDF printer asks for its file when the job starts: the
// answer gets the document, a cancel prints nothing and is no error, an
// abandoned job leaves the file it was to replace as it was, and a folder
// that cannot be written is told in Danish. No work file stays behind.
TEST_F(QtPdfTest, APrintOnThePdfPrinterAsksForItsFile) {
    kursvang::test_support::TempDir dir("kv-pdf-printer");
    const std::string existing = dir.File("gammel.pdf");
    kursvang::test_support::WriteWholeFile(existing, "gammel");
    struct Case {
        std::optional<std::string> answer;
        bool fails;
        const char* error; // empty: cancelled quietly
        std::set<std::string> entries;
    } cases[] = {
        {dir.File("rapport.pdf"), false, nullptr, {"gammel.pdf", "rapport.pdf"}},
        {std::nullopt, false, "", {"gammel.pdf", "rapport.pdf"}},
        {existing, true, nullptr, {"gammel.pdf", "rapport.pdf"}},
        {dir.File("mangler/rapport.pdf"),
         false,
         "PDF-filen kan ikke oprettes: ",
         {"gammel.pdf", "rapport.pdf"}},
    };
    for (const Case& c : cases) {
        int asked = 0;
        SetPdfFileQuestion([&] {
            ++asked;
            return c.answer;
        });
        TQwPrinter printer(std::make_unique<QtPrinterBackend>());
        const auto& list = printer.Printers();
        printer.SetPrinterIndex(static_cast<int>(list.size()) - 1);
        TProgPrint print(&printer);
        TTablePrint table;
        print.SetTable(&table);
        SetUpSampleTableReport(print, table, 10);
        if (c.fails) {
            print.OnCreatePrint = [](TProgPrint& p) {
                p.Write("halv");
                throw std::runtime_error("fejl");
            };
        }
        const std::string what = c.answer ? *c.answer : std::string("(annulleret)");
        try {
            print.Print();
            EXPECT_TRUE(c.error == nullptr && !c.fails) << what;
        } catch (const EPrintCancelled&) {
            EXPECT_TRUE(c.error != nullptr && *c.error == '\0') << what;
        } catch (const EPrinter& e) {
            ASSERT_NE(c.error, nullptr) << what;
            EXPECT_EQ(std::string(e.what()), c.error + what) << what;
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(c.fails) << what << ": " << e.what();
        }
        SetPdfFileQuestion(nullptr);
        EXPECT_EQ(asked, 1) << what;
        EXPECT_FALSE(printer.Printing()) << what;
        EXPECT_EQ(dir.Entries(), c.entries) << what;
    }
    EXPECT_EQ(kursvang::test_support::ReadWholeFile(existing), "gammel");
    const std::string text =
        kursvang::test_support::CommandOutput("pdftotext '" + dir.File("rapport.pdf") + "' -");
    EXPECT_NE(text.find("Kunde: Hansen & Søn ApS"), std::string::npos) << text;
}

TEST_F(QtPdfTest, VirtualPrinterIsAFullA4Page) {
    auto dev = QtPrinterDevice::Pdf("");
    DeviceCaps c = dev->Caps();
    EXPECT_EQ(c.HorzSize, 210);
    EXPECT_EQ(c.VertSize, 297);
    EXPECT_EQ(c.LogPixelsY, 600);
    TQwPrinter printer(std::make_unique<QtPrinterBackend>());
    TTransObj preview(printer, &dev->GetCanvas());
    // Where the system has no default printer the PDF printer lays out alike.
    if (printer.GetPrinter().PrinterName == kPdfFilePrinterName) {
        EXPECT_EQ(preview.WindowExtX(), 3267);
        EXPECT_EQ(preview.PageRectAt(0).Left, 583);
        EXPECT_EQ(preview.PageRectAt(0).Top, 148);
    }
}

// The document keeps the widths it has measured per font: a kept width is the
// width measured afresh, in each font, also after the font changed back and forth.
TEST_F(QtPdfTest, KeptTextWidthsEqualFreshMeasuresInEveryFont) {
    TQwPrinter printer(std::make_unique<PdfFilePrinterBackend>(pdf_));
    TProgPrint print(&printer);
    struct Font {
        const char* name;
        int size;
        bool bold;
    };
    const Font fonts[] = {{"Tahoma", 10, false},
                          {"Tahoma", 10, true},
                          {"Tahoma", 14, false},
                          {"Times New Roman", 10, false},
                          {"Tahoma", 10, false}};
    const std::string texts[] = {"WWWW", "1.234.567,89", "Kursværdi", "I alt", "WWWW"};
    std::vector<double> widths;
    int checked = 0;
    print.OnCreatePrint = [&](TProgPrint& p) {
        TDocuObj& doc = p.Document();
        for (int round = 0; round < 2; ++round)
            for (const Font& f : fonts) {
                p.SetFontName(f.name);
                p.SetFontSize(f.size);
                p.SetFontBold(f.bold);
                for (const std::string& t : texts) {
                    const double kept = doc.TextWidth(t);
                    TTransObj& trans = *doc.Trans();
                    EXPECT_EQ(kept, trans.PrnDevToLenX(trans.ShadowDC().TextWidth(t)))
                        << f.name << f.size << t;
                    // The canvas keeps its answers too: each is the width in that font selected.
                    Canvas& canvas = trans.MetricsCanvas();
                    const FontSpec before = canvas.Font();
                    canvas.SetFont(trans.ShadowDC().Font());
                    EXPECT_EQ(kept, trans.PrnDevToLenX(canvas.TextWidth(t))) << f.name << f.size << t;
                    canvas.SetFont(before);
                    if (round == 0 && t == "Kursværdi")
                        widths.push_back(kept);
                    ++checked;
                }
            }
        p.Write("slut");
    };
    print.Print();
    EXPECT_EQ(checked, 50);
    // Bold, a larger size and another face measure differently; the first font again as at first.
    ASSERT_EQ(widths.size(), 5u);
    EXPECT_LT(widths[0], widths[1]);
    EXPECT_LT(widths[0], widths[2]);
    EXPECT_NE(widths[0], widths[3]);
    EXPECT_EQ(widths[0], widths[4]);
}

TEST_F(QtPdfTest, FontsAndColoursMapAsPinned) {
    EXPECT_EQ(QtFamilyFor("Times New Roman"), "Liberation Serif");
    EXPECT_EQ(QtFamilyFor("Courier New"), "Liberation Mono");
    EXPECT_EQ(QtFamilyFor("Courier"), "Liberation Mono");
    EXPECT_EQ(QtFamilyFor("Tahoma"), "Liberation Sans");
    EXPECT_EQ(QtFamilyFor("MS Sans Serif"), "Liberation Sans");
    EXPECT_EQ(QtColorFor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(QtColorFor(0xFF0000), QColor(0, 0, 255));
    auto dev = QtPrinterDevice::Pdf("");
    Canvas& c = dev->GetCanvas();
    c.SetFont(FontSpec{"Courier New", -100, 0, clBlack});
    // A monospaced face: every character is as wide as the next.
    EXPECT_EQ(c.TextWidth("iiii"), c.TextWidth("WWWW"));
    EXPECT_GT(c.GetTextMetrics().Ascent, c.GetTextMetrics().Descent);
}

} // namespace
} // namespace kursvang::print::testing
