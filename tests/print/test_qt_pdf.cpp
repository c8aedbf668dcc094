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
#include <QImage>
#include <QPainter>
#include <QPrinterInfo>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kursvang::print::testing {
namespace {

// Runs pdfinfo and reads the number behind its "Pages:" label. The 6 skips the label, and stoi
// skips the blanks before the digits. Without the label, as when the file is missing or is no PDF,
// the result is -1, which fails the page checks of the callers.
int PdfPages(const std::string& file) {
    std::string info = kursvang::test_support::CommandOutput("pdfinfo '" + file + "' 2>/dev/null");
    auto p = info.find("Pages:");
    return p == std::string::npos ? -1 : std::stoi(info.substr(p + 6));
}

// Gives each test a work folder and a PDF path in it, and one Qt application for them all.
// GoogleTest makes a new fixture object per test, so the folder is created and removed around
// every single one.
class QtPdfTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // QGuiApplication keeps references to argc and argv for as long as it lives, so they are
        // static and not locals of this function. Only one application may exist in a process,
        // hence the check for an instance.
        static int argc = 1;
        static char name[] = "test_print_qt_pdf";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance()) {
            app_ = new QGuiApplication(argc, argv);
        }
    }
    QtPdfTest() {
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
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
    // The -layout option keeps the columns side by side as on the page, and the last dash sends
    // the text to standard output.
    std::string text = kursvang::test_support::CommandOutput("pdftotext -layout '" + pdf_ + "' -");
    // The heading repeats on every page, and the page codes count the pages.
    std::size_t headings = 0;
    // Counts each place where the word occurs. The count can equal the number of pages only if the
    // word stands in the repeated heading and nowhere else in the report.
    for (std::size_t p = text.find("Kursværdi"); p != std::string::npos; p = text.find("Kursværdi", p + 1)) {
        ++headings;
    }
    EXPECT_EQ(headings, static_cast<std::size_t>(pages));
    // The total printed in the page code has to be known before the last page is written. It is
    // compared here with the count that pdfinfo gives from outside the engine.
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
    // 150 lines of 6 points need at least 900 points of height, more than the 842 of an A4 page,
    // so the driver must change page by itself. The last line read back shows that Close wrote out
    // the end of the text.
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
    // The error comes after a line has already been laid out. Print must let it through to the
    // caller, but first drop the job, so that neither a half document nor an open job remains.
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
    // The PDF printer is added to the system's own names, so the list has one entry even on a
    // machine without printers, and the PDF printer is the last one.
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
    // The cases run in order in one folder, and entries is what the folder holds after each. The
    // report from the first case therefore stays in the later sets. With error null and fails
    // false the print must succeed; with fails true the exception thrown while printing must come
    // out.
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
        // The callback refers to asked and c, which live only for this round of the loop. It is
        // taken away again after the print, before they are gone.
        SetPdfFileQuestion([&] {
            ++asked;
            return c.answer;
        });
        TQwPrinter printer(std::make_unique<QtPrinterBackend>());
        const auto& list = printer.Printers();
        // The PDF printer stands last in the list, so its index is the size less one whatever
        // printers the system has.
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
        // The handlers are tried from the top. The cancel and the printer's own error therefore
        // stand before std::runtime_error, which is left for the "fejl" thrown while printing.
        try {
            print.Print();
            // Reached only when Print returns normally, which is right just for the case with
            // neither an error text nor a failing job.
            EXPECT_TRUE(c.error == nullptr && !c.fails) << what;
        } catch (const EPrintCancelled&) {
            EXPECT_TRUE(c.error != nullptr && *c.error == '\0') << what;
        } catch (const EPrinter& e) {
            ASSERT_NE(c.error, nullptr) << what;
            // The message is the Danish text followed by the path that was answered, so the user
            // can see which file could not be made.
            EXPECT_EQ(std::string(e.what()), c.error + what) << what;
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(c.fails) << what << ": " << e.what();
        }
        SetPdfFileQuestion(nullptr);
        EXPECT_EQ(asked, 1) << what;
        EXPECT_FALSE(printer.Printing()) << what;
        // Comparing the complete set of names also finds a work file left behind, since its name
        // would be in no expected set.
        EXPECT_EQ(dir.Entries(), c.entries) << what;
    }
    // The third case answered with this file and then failed. Its old content shows that the job
    // wrote elsewhere and had not yet replaced it.
    EXPECT_EQ(kursvang::test_support::ReadWholeFile(existing), "gammel");
    const std::string text =
        kursvang::test_support::CommandOutput("pdftotext '" + dir.File("rapport.pdf") + "' -");
    EXPECT_NE(text.find("Kunde: Hansen & Søn ApS"), std::string::npos) << text;
}

// A print killed between its work file and the rename leaves the work file beside the PDF; the next print of
// that PDF removes it (no one holds it) and writes the PDF whole.
TEST_F(QtPdfTest, TheNextPrintOfAPdfRemovesTheWorkFileOfAKilledOne) {
    kursvang::test_support::TempDir dir("kv-pdf-killed");
    const std::string pdf = dir.File("rapport.pdf");
    // One complete print to the same path, used by the killed child and by the parent after it.
    // The function passed in runs while the job is open; an empty one leaves OnCreatePrint unset
    // and the report prints undisturbed.
    const auto print = [&pdf](const std::function<void(TProgPrint&)>& during) {
        SetPdfFileQuestion([&pdf] { return std::optional<std::string>(pdf); });
        TQwPrinter printer(std::make_unique<QtPrinterBackend>());
        printer.SetPrinterIndex(static_cast<int>(printer.Printers().size()) - 1);
        TProgPrint job(&printer);
        TTablePrint table;
        job.SetTable(&table);
        SetUpSampleTableReport(job, table, 10);
        if (during)
            job.OnCreatePrint = during;
        job.Print();
        SetPdfFileQuestion(nullptr);
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGKILL cannot be caught, so no destructor or handler gets to tidy up, which is just the
        // state wanted. Should the child get past the print, _exit ends it without running the
        // test program's own exit code, and the parent then sees a normal exit and fails.
        print([](TProgPrint&) { ::raise(SIGKILL); });
        ::_exit(0);
    }
    int status = 0;
    // A signal can interrupt the wait before the child has ended; only then is it tried again.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    const std::set<std::string> left = dir.Entries();
    // The size is asserted first because the next line reads the first entry. Only the beginning
    // of the work file's name is compared, since the rest is not fixed here.
    ASSERT_EQ(left.size(), 1U);
    EXPECT_EQ(left.begin()->rfind("rapport.pdf.~kvpdf", 0), 0U) << *left.begin();

    print(nullptr);
    // One name left means both that the old work file is gone and that the new one was renamed to
    // the PDF.
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"rapport.pdf"});
    EXPECT_NE(
        kursvang::test_support::CommandOutput("pdftotext '" + pdf + "' -").find("Kunde: Hansen & Søn ApS"),
        std::string::npos);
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
        // These layout numbers depend on the selected printer, so they hold only where the PDF
        // printer is the chosen one.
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
    // The first and the last font are the same, with bold, size and face changed in between. A
    // width kept under too small a key, such as the name without the size, would show up as a
    // wrong answer.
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
        // The second round asks for every width again when all the fonts have been used, so its
        // answers can come from the kept ones.
        for (int round = 0; round < 2; ++round)
            for (const Font& f : fonts) {
                p.SetFontName(f.name);
                p.SetFontSize(f.size);
                p.SetFontBold(f.bold);
                for (const std::string& t : texts) {
                    const double kept = doc.TextWidth(t);
                    TTransObj& trans = *doc.Trans();
                    // The shadow canvas measures in printer pixels and PrnDevToLenX turns them
                    // into the document's lengths. Both sides go through the same conversion, so
                    // exact equality of the doubles is expected.
                    EXPECT_EQ(kept, trans.PrnDevToLenX(trans.ShadowDC().TextWidth(t)))
                        << f.name << f.size << t;
                    // The canvas keeps its answers too: each is the width in that font selected.
                    Canvas& canvas = trans.MetricsCanvas();
                    const FontSpec before = canvas.Font();
                    // The metrics canvas is shared with the document. Its font is put back after
                    // the measure, or the following widths would be taken in the wrong one.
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
    // 2 rounds of 5 fonts and 5 texts make 50. The count also proves that the callback ran, as the
    // checks inside it would otherwise pass by not being made.
    EXPECT_EQ(checked, 50);
    // Bold, a larger size and another face measure differently; the first font again as at first.
    ASSERT_EQ(widths.size(), 5u);
    EXPECT_LT(widths[0], widths[1]);
    EXPECT_LT(widths[0], widths[2]);
    // Another face may be wider or narrower, so only a difference is asked for, while bold and the
    // larger size must be wider.
    EXPECT_NE(widths[0], widths[3]);
    EXPECT_EQ(widths[0], widths[4]);
}

TEST_F(QtPdfTest, FontsAndColoursMapAsPinned) {
    // The names are mapped to fixed families, several to the same one. Another substitute would
    // change the text widths and with them the layout.
    EXPECT_EQ(QtFamilyFor("Times New Roman"), "Liberation Serif");
    EXPECT_EQ(QtFamilyFor("Courier New"), "Liberation Mono");
    EXPECT_EQ(QtFamilyFor("Courier"), "Liberation Mono");
    EXPECT_EQ(QtFamilyFor("Tahoma"), "Liberation Sans");
    EXPECT_EQ(QtFamilyFor("MS Sans Serif"), "Liberation Sans");
    // Colours hold red in the lowest byte and blue in the highest, the reverse of the usual RGB
    // notation: 0x0000FF is red and 0xFF0000 is blue.
    EXPECT_EQ(QtColorFor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(QtColorFor(0xFF0000), QColor(0, 0, 255));
    auto dev = QtPrinterDevice::Pdf("");
    Canvas& c = dev->GetCanvas();
    c.SetFont(FontSpec{"Courier New", -100, 0, clBlack});
    // A monospaced face: every character is as wide as the next.
    EXPECT_EQ(c.TextWidth("iiii"), c.TextWidth("WWWW"));
    EXPECT_GT(c.GetTextMetrics().Ascent, c.GetTextMetrics().Descent);
}

// Each step drawn the way a painter draws it when it saves its state, sets the step's pen and brush and
// restores the state after it: the canvas keeps its pen and brush between steps and must draw the same
// pixels whatever the order of texts, lines and boxes.
TEST_F(QtPdfTest, TheCanvasDrawsAsAPainterSettingEachStepsPenAfresh) {
    const FontSpec red{"Tahoma", -18, 0, 0x0000FF};
    const FontSpec black{"Times New Roman", -16, fsBold, clBlack};
    // The fields mean different things for each kind. A font is set for the three text kinds only
    // and marks them as text; Angled takes x2 as its angle in tenths of a degree; Fill paints with
    // color, and fill is the inside of a Box.
    struct Step {
        enum Kind { Text, Clipped, Angled, Line, Box, Fill } kind;
        int x1, y1, x2, y2, pen = 0, style = 0;
        TColor color = clBlack, fill = clWhite;
        bool filled = false;
        const FontSpec* font = nullptr;
    };
    // The order is chosen to catch a pen or brush kept too long: equal lines follow each other,
    // the blue dashed line comes back after a text and a box, and an unfilled box follows a filled
    // one.
    const std::vector<Step> steps{
        {Step::Text, 10, 30, 0, 0, 0, 0, 0, 0, false, &red},
        {Step::Line, 10, 40, 300, 40, 1, 0, clBlack},
        {Step::Line, 10, 50, 300, 50, 1, 0, clBlack},
        {Step::Line, 10, 60, 300, 60, 3, 1, 0xFF0000},
        {Step::Text, 20, 80, 0, 0, 0, 0, 0, 0, false, &black},
        {Step::Box, 20, 90, 200, 140, 2, 0, 0x00FF00, 0xC0C0C0, true},
        {Step::Line, 10, 150, 300, 150, 3, 1, 0xFF0000},
        {Step::Box, 220, 90, 300, 140, 1, 0, clBlack, 0, false},
        {Step::Clipped, 30, 170, 120, 180, 0, 0, 0, 0, false, &red},
        {Step::Fill, 10, 190, 100, 200, 0, 0, 0x808080},
        {Step::Box, 120, 190, 200, 230, 1, 0, clBlack, 0x00FFFF, true},
        {Step::Angled, 250, 250, 900, 0, 0, 0, 0, 0, false, &black},
        {Step::Line, 10, 240, 300, 280, 1, 1, clBlack},
        {Step::Text, 20, 290, 0, 0, 0, 0, 0, 0, false, &red},
    };
    const char* text = "Kursværdi 1.234,56";
    auto page = [] {
        QImage image(320, 300, QImage::Format_RGB32);
        // A new QImage has undefined pixels, so both pages must be filled before they can be
        // compared.
        image.fill(Qt::white);
        return image;
    };
    QImage drawn = page();
    {
        QPainter painter(&drawn);
        QtCanvas canvas(&drawn);
        canvas.SetPainter(&painter);
        for (const Step& s : steps) {
            if (s.font)
                canvas.SetFont(*s.font);
            const DevRect rect{s.x1, s.y1, s.x2, s.y2};
            switch (s.kind) {
            case Step::Text:
                canvas.TextOut(s.x1, s.y1, text);
                break;
            case Step::Clipped:
                canvas.TextRect(rect, s.x1, s.y1 + 8, text);
                break;
            case Step::Angled:
                canvas.TextOutAngle(s.x1, s.y1, s.x2, text);
                break;
            case Step::Line:
                canvas.Line(s.x1, s.y1, s.x2, s.y2, s.pen, s.color, s.style);
                break;
            case Step::Box:
                canvas.Rectangle(rect, s.pen, s.color, s.filled, s.fill);
                break;
            case Step::Fill:
                canvas.FillRect(rect, s.color);
                break;
            }
        }
        // The canvas lets go of the painter while both still exist. The block then ends the
        // painting before the image is compared.
        canvas.SetPainter(nullptr);
    }
    QImage expected = page();
    {
        QPainter p(&expected);
        p.setBackgroundMode(Qt::TransparentMode);
        for (const Step& s : steps) {
            if (s.font)
                p.setFont(QtFontFor(*s.font));
            const QString q = QString::fromUtf8(text);
            p.save();
            QPen pen(QtColorFor(s.font ? s.font->Color : s.color));
            if (!s.font) {
                // Width 0 is Qt's cosmetic pen, one pixel wide under any transformation, and
                // stands for the widths 0 and 1.
                pen.setWidth(s.pen <= 1 ? 0 : s.pen);
                pen.setStyle(s.style == 0 ? Qt::SolidLine : Qt::DashLine);
            }
            p.setPen(pen);
            p.setBrush(s.filled ? QBrush(QtColorFor(s.fill)) : QBrush(Qt::NoBrush));
            switch (s.kind) {
            case Step::Text:
                p.drawText(QPointF(s.x1, s.y1), q);
                break;
            case Step::Clipped:
                // Clip and fill rectangles include their right and bottom edges, hence the + 1:
                // from 30 to 120 is 91 pixels. The box below goes without it, because drawRect
                // sets its right and bottom lines at x + width and y + height.
                p.setClipRect(QRect(s.x1, s.y1, s.x2 - s.x1 + 1, s.y2 - s.y1 + 1));
                p.drawText(QPointF(s.x1, s.y1 + 8), q);
                break;
            case Step::Angled:
                p.translate(s.x1, s.y1);
                // Qt turns clockwise for positive angles and the canvas the other way, so 900
                // becomes -90 degrees and the text runs upwards. The move comes first, so that the
                // text turns about its own starting point.
                p.rotate(-s.x2 / 10.0);
                p.drawText(QPointF(0, 0), q);
                break;
            case Step::Line:
                p.drawLine(s.x1, s.y1, s.x2, s.y2);
                break;
            case Step::Box:
                p.drawRect(QRect(s.x1, s.y1, s.x2 - s.x1, s.y2 - s.y1));
                break;
            case Step::Fill:
                p.fillRect(QRect(s.x1, s.y1, s.x2 - s.x1 + 1, s.y2 - s.y1 + 1), QtColorFor(s.color));
                break;
            }
            // Takes back the clip and the rotation as well, which would otherwise affect the steps
            // that follow.
            p.restore();
        }
    }
    EXPECT_TRUE(drawn == expected);
}

} // namespace
} // namespace kursvang::print::testing
