// The printer object, its job states, the printer list and the text-file driver.
#include "kursvang/print/printer_text_file.h"
#include "print_test_support.h"

#include <gtest/gtest.h>

namespace kursvang::print::testing {
namespace {

using PrinterTest = PrintEngineTest;

// Walks one job through its states. PageNumber is 1 right after BeginDoc, 2 after NewPage and back
// to 0 after EndDoc, so 0 means that no job is open. A NewPage outside a job and a second BeginDoc
// inside one must both throw, and the failed BeginDoc must leave the running job as it was, still
// able to take its next page.
TEST_F(PrinterTest, JobStatesRaiseTheirMessages) {
    EXPECT_FALSE(printer.Printing());
    try {
        printer.NewPage();
        FAIL();
    } catch (const EPrinter& e) {
        EXPECT_STREQ(e.what(), "Printer udskriver ikke for øjeblikket");
    }
    printer.BeginDoc();
    EXPECT_EQ(printer.PageNumber(), 1);
    try {
        printer.BeginDoc();
        FAIL();
    } catch (const EPrinter& e) {
        EXPECT_STREQ(e.what(), "Udskrivning i gang");
    }
    printer.NewPage();
    EXPECT_EQ(printer.PageNumber(), 2);
    printer.EndDoc();
    EXPECT_EQ(printer.PageNumber(), 0);
    EXPECT_EQ(Device().jobsEnded, 1);
}

TEST_F(PrinterTest, AbortDiscardsTheJobAndAllowsTheNext) {
    printer.BeginDoc();
    // Abort closes the job on its own. No EndDoc follows it, so jobsEnded stays 0 until the second
    // job is ended in the normal way.
    printer.Abort();
    EXPECT_FALSE(printer.Printing());
    EXPECT_EQ(Device().jobsAborted, 1);
    EXPECT_EQ(Device().jobsEnded, 0);
    printer.BeginDoc();
    printer.EndDoc();
    EXPECT_EQ(Device().jobsEnded, 1);
}

TEST_F(PrinterTest, LayoutWithoutJobNeverStartsOne) {
    // The NoSpool pair sets Printing and accepts NewPage like a real job, so a layout can be
    // measured without the device hearing of it.
    printer.BeginDocNoSpool();
    EXPECT_TRUE(printer.Printing());
    printer.NewPage();
    printer.EndDocNoSpool();
    for (const auto& c : Calls()) {
        // With 0 as its start, rfind matches only at the beginning of the string, so npos means
        // that the recorded call does not begin with "job".
        EXPECT_EQ(c.rfind("job", 0), std::string::npos) << c;
    }
}

TEST_F(PrinterTest, IndexResolvesToDefaultAndRangeIsChecked) {
    // "B" is the default and second in the list, so the index starts at 1. Setting -1 returns to
    // that default, and 3 is the first index past the end of the three names.
    TQwPrinter p(std::make_unique<RecordingPrinterBackend>(std::vector<std::string>{"A", "B", "C"}, "B"));
    EXPECT_EQ(p.PrinterIndex(), 1);
    p.SetPrinterIndex(2);
    EXPECT_EQ(p.GetPrinter().PrinterName, "C");
    p.SetPrinterIndex(-1);
    EXPECT_EQ(p.PrinterIndex(), 1);
    try {
        p.SetPrinterIndex(3);
        FAIL();
    } catch (const EPrinter& e) {
        EXPECT_STREQ(e.what(), "Printer-indeks overskrider værdimængde");
    }
}

TEST_F(PrinterTest, SettingAnUnknownPrinterAppendsIt) {
    PrinterSettings s;
    s.PrinterName = "Kontor";
    s.Orientation = TPrinterOrientation::poLandscape;
    s.Copies = 3;
    // The fixture's list holds one printer, so the unknown name becomes entry 1 and is selected at
    // once. The text is put together from name and port, and GetPrinter must hand back the same
    // settings, orientation included.
    printer.SetPrinter(s, "", "lpt1");
    ASSERT_EQ(printer.Printers().size(), 2u);
    EXPECT_EQ(printer.Printers().back().Text, "Kontor på lpt1");
    EXPECT_EQ(printer.PrinterIndex(), 1);
    PrinterSettings back = printer.GetPrinter();
    EXPECT_EQ(back, s);
    EXPECT_EQ(printer.Orientation(), TPrinterOrientation::poLandscape);
}

TEST_F(PrinterTest, WithoutInstalledPrinterTheVirtualOneMeasuresButAJobIsRefused) {
    TQwPrinter p(std::make_unique<RecordingPrinterBackend>(std::vector<std::string>{}, ""));
    EXPECT_FALSE(p.HasInstalledPrinter());
    EXPECT_EQ(p.Caps().HorzSize, 210);
    EXPECT_EQ(p.Caps().VertSize, 297);
    // Measuring needs only the A4 caps of the virtual printer, so the NoSpool pair goes through
    // without throwing. BeginDoc needs a real device: it throws and must leave Printing false.
    p.BeginDocNoSpool();
    p.EndDocNoSpool();
    try {
        p.BeginDoc();
        FAIL();
    } catch (const EPrinter& e) {
        EXPECT_STREQ(e.what(), "Der er ikke valgt en default printer");
    }
    EXPECT_FALSE(p.Printing());
}

TEST_F(PrinterTest, OrientationTurnsThePage) {
    printer.SetOrientation(TPrinterOrientation::poLandscape);
    // A4 at 600 dpi: 297 / 25.4 * 600 = 7015.7, taken as 7016, and 210 / 25.4 * 600 = 4960.6,
    // taken as 4960. Landscape swaps the two.
    EXPECT_EQ(printer.PageWidth(), 7016);
    EXPECT_EQ(printer.PageHeight(), 4960);
    printer.SetOrientation(TPrinterOrientation::poPortrait);
    EXPECT_EQ(printer.Orientation(), TPrinterOrientation::poPortrait);
    printer.BeginDoc();
    // The page size is fixed once a job has begun, so turning the page is refused until the job is
    // closed.
    EXPECT_THROW(printer.SetOrientation(TPrinterOrientation::poLandscape), EPrinter);
    printer.Abort();
}

TEST(PrtGlo, NumberTextAndZero) {
    struct Case {
        const char* text;
        bool number;
    };
    // An empty text counts as a number, as do signs, separators and a trailing percent sign.
    // Letters do not, not even the exponent in "1e5".
    for (Case c : {Case{"", true}, Case{"12,5%", true}, Case{"-1.000", true}, Case{"+3", true},
                   Case{"12 kr", false}, Case{"1e5", false}}) {
        EXPECT_EQ(IsNumberText(c.text), c.number) << c.text;
    }
    // The limit is exclusive and applies to the absolute value: 0.00099 and -0.0005 are zero,
    // 0.001 itself is not.
    EXPECT_TRUE(IsZero(0.00099));
    EXPECT_FALSE(IsZero(0.001));
    EXPECT_TRUE(IsZero(-0.0005));
}

// Text-file driver: the recording canvas gives characters of 50 pixels at
// 12 points (600 dpi), so 8 average characters are a tab of 400 pixels.
class TextFileTest : public PrintEngineTest {
protected:
    void SetUp() override { printer.GetCanvas().SetFont(FontSpec{"Courier New", -100, 0, clBlack}); }
    std::vector<std::string> TextCalls() {
        std::vector<std::string> out;
        for (const auto& c : Calls()) {
            // Keeps the drawn texts and the page changes in their order and drops the other
            // recorded calls, so the expected lists show position and page only.
            if (c.rfind("text", 0) == 0 || c == "job NewPage") {
                out.push_back(c);
            }
        }
        return out;
    }
};

TEST_F(TextFileTest, TabsLineFeedsCarriageReturnsAndFormFeeds) {
    PrinterTextFile f(printer);
    f.Rewrite();
    // The carriage return does not move x back: "c" starts at 400 and is 50 wide, so "X" follows
    // at 450 on the same line. Only the line feed returns x to 0, and it moves the base line from
    // 80 to 80 + 102 = 182.
    f.Write("ab\tc\r");
    f.Write("X\nnext\fpage2");
    f.Close();
    // tab from x = 100: 100 + 400 - ((100 + 400 + 1) mod 400) + 1 = 400
    std::vector<std::string> expected = {"text 0 80 \"ab\"",    "text 400 80 \"c\"", "text 450 80 \"X\"",
                                         "text 0 182 \"next\"", "job NewPage",       "text 0 80 \"page2\""};
    EXPECT_EQ(TextCalls(), expected);
    EXPECT_EQ(Device().jobsEnded, 1);
}

TEST_F(TextFileTest, TabStopsFollowTheFormula) {
    struct Case {
        int from;
        int to;
    };
    // With an average width of 10 pixels a stop is 80 pixels.
    printer.GetCanvas().SetFont(FontSpec{"Courier New", -20, 0, clBlack});
    // From 78: 158 - (159 mod 80) + 1 = 158 - 79 + 1 = 80. From 79: 159 - (160 mod 80) + 1 = 160,
    // so a tab one pixel before a stop goes on to the next one.
    for (Case c : {Case{0, 80}, Case{78, 80}, Case{79, 160}}) {
        int t = 80;
        int x = c.from + t - ((c.from + t + 1) % t) + 1;
        EXPECT_EQ(x, c.to) << c.from;
    }
    PrinterTextFile f(printer);
    f.Rewrite();
    f.Write("\t|");
    f.Close();
    EXPECT_EQ(TextCalls().front(), "text 80 16 \"|\"");
}

TEST_F(TextFileTest, LongLinesContinueAndAWideCharacterStillPrints) {
    PrinterTextFile f(printer);
    f.Rewrite();
    f.WriteLn(std::string(100, 'x')); // 99 characters fit in 4960 pixels
    f.Close();
    auto calls = TextCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "text 0 80 \"" + std::string(99, 'x') + "\"");
    EXPECT_EQ(calls[1], "text 0 182 \"x\"");

    // Characters are now far wider than the 4960 pixels of the page. Each W must still be drawn,
    // alone on its line, or the driver would go on looking for a line where it fits.
    printer.GetCanvas().SetFont(FontSpec{"Courier New", -20000, 0, clBlack});
    PrinterTextFile wide(printer);
    wide.Rewrite();
    wide.Write("WW");
    wide.Close();
    int drawn = 0;
    for (const auto& c : TextCalls()) {
        drawn += c.find("\"W\"") != std::string::npos;
    }
    EXPECT_EQ(drawn, 2);
}

TEST_F(TextFileTest, PageOverflowsAtTheBottom) {
    PrinterTextFile f(printer);
    f.Rewrite();
    // 7016 / 102 = 68.8, so 68 lines fill the first sheet and the other 12 go to the second.
    for (int i = 0; i < 80; ++i) {
        f.WriteLn("line");
    }
    f.Close();
    EXPECT_EQ(Sheets(), 2); // 7016 pixels hold 68 lines of 102
}

TEST_F(TextFileTest, EachLineIsPrintedInTheFontSetBeforeIt) {
    PrinterTextFile f(printer);
    f.Rewrite();
    // The font is changed after Rewrite, between the lines, so the driver has to read the canvas
    // font and its line height for each line and not once per file.
    printer.GetCanvas().SetFont(PrinterFont(printer, "Courier New", 14, fsBold));
    f.WriteLn("Kundeliste");
    printer.GetCanvas().SetFont(PrinterFont(printer, "Courier New", 12));
    f.WriteLn("1001");
    f.Close();
    auto calls = TextCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "text 0 92 \"Kundeliste\" B"); // 14 points: 116 px, 92 above the base line
    EXPECT_EQ(calls[1], "text 0 197 \"1001\"");        // below a line of 92 + 23 + 2
}

TEST_F(TextFileTest, AnUnclosedFileAbortsItsJob) {
    {
        PrinterTextFile f(printer);
        f.Rewrite();
        // The file goes out of scope without Close. Its destructor must then abort the job, so
        // that the half page is not sent and the printer is free again.
        f.Write("half");
    }
    EXPECT_FALSE(printer.Printing());
    EXPECT_EQ(Device().jobsAborted, 1);
}

} // namespace
} // namespace kursvang::print::testing
