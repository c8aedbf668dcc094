// The document: inline codes, settings codes, layout and page output on the
// recording printer.
#include "kursvang/print/document.h"
#include "print_test_support.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace kursvang::print::testing {
namespace {

// Works on a TDocuObj directly, without the print component, so that the codes on the current line
// can be read right after each call.
class DocumentTest : public PrintEngineTest {
protected:
    DocumentTest()
        : trans(printer) {
        doc.BeginDocument(&trans);
    }
    // Joins the descriptions without a separator. Texts stand in quotes and settings in angle
    // brackets, so an empty text still shows as a pair of quotes.
    std::string Codes() const {
        std::string s;
        for (const auto& c : doc.CurLine->Codes) {
            s += c->GetDescription();
        }
        return s;
    }
    // Declared before doc, which is given its address: members are destroyed in reverse order, so
    // trans outlives the document.
    TTransObj trans;
    TDocuObj doc;
};

TEST_F(DocumentTest, InlineCodes) {
    struct Case {
        const char* text;
        const char* codes;
    };
    // A code splits the text, and the pieces on both sides are kept even when empty, so "#B" gives
    // three codes. A capital switches on, a small letter off. "##" stands for one "#", and "#("
    // and "#[" vanish together with their bracket. An unknown code such as "#x" stays as a text of
    // its own, while a "#" at the very end stays part of the text before it.
    for (Case c : {Case{"Sum #Bnow#b.", "\"Sum \"<BOLD:true>\"now\"<BOLD:false>\".\""},
                   Case{"#B", "\"\"<BOLD:true>\"\""}, Case{"##", "\"\"\"#\"\"\""}, Case{"#(a)", "\"\"\"a)\""},
                   Case{"#[a]", "\"\"\"a]\""}, Case{"#x", "\"\"\"#x\"\"\""}, Case{"abc#", "\"abc#\""},
                   Case{"Hansen #B", "\"Hansen \"<BOLD:true>\"\""},
                   Case{"#I#U#O#T", "\"\"<ITALIC:true>\"\"<UNDERLINE:true>\"\"<STRIKEOUT:true>\"\"<TAB>\"\""},
                   Case{"#æ", "\"\"\"#æ\"\"\""}, Case{"A_B http://x", "\"A_B http://x\""}}) {
        doc.CurLine->ClearCodes();
        doc.Write(c.text);
        EXPECT_EQ(Codes(), c.codes) << c.text;
    }
}

TEST_F(DocumentTest, CodesBeyondTheScanLimitStayText) {
    doc.CurLine->ClearCodes();
    // The "#" stands at index 300, beyond what is scanned, so the string remains one text. Had the
    // code been recognised there would be three codes, as for "Hansen #B" above: text, bold, empty
    // text.
    doc.Write(std::string(300, 'a') + "#B");
    ASSERT_EQ(doc.CurLine->CodeCount(), 1);
}

TEST_F(DocumentTest, SettersRecordCodes) {
    doc.CurLine->ClearCodes();
    // A margin set to the value it already has records nothing; only ForceCodes makes the same
    // call leave a code.
    doc.SetLeftMargin(doc.Settings.LeftMargin);
    EXPECT_EQ(Codes(), "");
    doc.ForceCodes = true;
    doc.SetLeftMargin(doc.Settings.LeftMargin);
    doc.ForceCodes = false;
    // Unlike the margin, the font setter records its code even when the value is unchanged and
    // ForceCodes is off.
    doc.SetFontBold(doc.Settings.FontBold);
    doc.SetFontColor(0x0000FF);
    doc.EndCell();
    // Measures are written with a decimal comma and three decimals, padded to ten characters, and
    // the colour 0x0000FF as decimal 255.
    EXPECT_EQ(Codes(), "<LMARGIN:     0,000><BOLD:false><FONTCOLOR:255><ENDCELL:-1>");
}

TEST_F(DocumentTest, AFontFaceAtOnceIsTheSixSettersInTurn) {
    struct Font {
        const char* name;
        int size;
        int style;
    };
    // Each font serves both as start and as goal, which also covers changes to the same font and
    // changes that only take a style away.
    const Font fonts[] = {{"Arial", 8, 0},
                          {"Arial", 14, fsBold},
                          {"Times New Roman", 10, fsItalic | fsUnderline},
                          {"Arial", 8, fsBold | fsStrikeOut}};
    // The line's metrics start empty, so they show every font the settings pass through (a line that
    // replaces its metrics keeps the last one's, a line that merges them the largest).
    auto run = [&](const Font& from, std::uint8_t lineState, const std::function<void()>& apply) {
        // The starting font has to come first: setting it leaves codes and metrics of its own,
        // which the next three lines clear so that only the work of apply() is seen.
        doc.SetFontFace(from.name, from.size, from.style);
        doc.CurLine->ClearCodes();
        doc.LineState = lineState;
        doc.LineMetrics = {};
        apply();
        const FontSpec& canvas = trans.GetCanvas().Font();
        // Codes, settings, line metrics and canvas font go into one string, so a single comparison
        // catches a difference in any of them.
        return Codes() + " " + doc.Settings.FontName + std::to_string(doc.Settings.FontSize) +
               std::to_string(doc.Settings.FontBold) + std::to_string(doc.Settings.FontItalic) +
               std::to_string(doc.Settings.FontUnderline) + std::to_string(doc.Settings.FontStrikeOut) + " " +
               std::to_string(doc.LineMetrics.Ascent) + "/" + std::to_string(doc.LineMetrics.Descent) + " " +
               canvas.Name + std::to_string(canvas.Height) + "/" + std::to_string(canvas.Style);
    };
    for (const Font& from : fonts) {
        for (const Font& to : fonts) {
            // Four starting fonts, four goals and two line states make 32 comparisons.
            for (std::uint8_t lineState : {1, 2}) {
                const std::string oneByOne = run(from, lineState, [&] {
                    // The order matters, because the recorded codes are compared as well:
                    // SetFontFace has to leave them as name, size, bold, italic, underline,
                    // strikeout.
                    doc.SetFontName(to.name);
                    doc.SetFontSize(to.size);
                    doc.SetFontBold(to.style & fsBold);
                    doc.SetFontItalic(to.style & fsItalic);
                    doc.SetFontUnderline(to.style & fsUnderline);
                    doc.SetFontStrikeOut(to.style & fsStrikeOut);
                });
                const std::string atOnce =
                    run(from, lineState, [&] { doc.SetFontFace(to.name, to.size, to.style); });
                // The braces turn the line state into an int; a std::uint8_t would be streamed as
                // a character.
                EXPECT_EQ(atOnce, oneByOne) << from.name << from.size << " to " << to.name << to.size
                                            << " line state " << int{lineState};
            }
        }
    }
}

TEST_F(DocumentTest, LineSpaceAsFirstCodeRescalesTheBaseLine) {
    doc.CurLine->ClearCodes();
    double before = doc.CurLine->PosFromTop;
    // With no code on the line yet, the new spacing still moves the line itself: going to 2.0
    // doubles its distance from the top. A code already on the line would make this another case.
    doc.SetLineSpace(2.0);
    EXPECT_DOUBLE_EQ(doc.CurLine->PosFromTop, before * 2);
    EXPECT_TRUE(doc.CurLine->HasLineSpaceCode);
}

TEST_F(DocumentTest, NestedHeadingDefinitionWarns) {
    doc.BeginTableHeadDef();
    doc.BeginTableHeadDef();
    doc.EndTableHeadDef();
    doc.EndTableHeadDef();
    // An assertion rather than an expectation, since the next lines index the messages. Wrong
    // nesting is reported to the user interface and does not throw: the inner Begin with count 1,
    // an End with count 0.
    ASSERT_GE(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[0].text, "BeginTableHeadDef: OTblHeadCount=1");
    EXPECT_EQ(ui.shown[1].text, "EndTableHeadDef: OTblHeadCount=0");
}

// Runs through the print component.
class LayoutTest : public PrintEngineTest {
protected:
    // Builds the pages without drawing them on the printer, so these tests read the result through
    // Doc() instead of from the recorded calls.
    void Layout() { print.LayoutForPreview(); }
    TDocuObj& Doc() { return print.Document(); }
    // Compares whole drawn texts, not parts of them: "Navn" does not count a text that merely
    // contains it.
    int CountText(const std::string& text) {
        auto t = Texts();
        return static_cast<int>(std::count(t.begin(), t.end(), text));
    }
    // Numbers from 1 while the document's lines count from 0, so "Linje 37" is Line(36) of the
    // first page.
    void Lines(int n, const std::string& prefix = "Linje ") {
        for (int i = 1; i <= n; ++i) {
            print.Write(prefix + std::to_string(i));
            print.NewLine();
        }
    }
    // Also creates the two cells if the table does not have them yet.
    void TwoColumns(double w0, double w1) {
        table.Cells(0).SetWidth(w0);
        table.Cells(1).SetWidth(w1);
    }
    // Expects table mode to be on and both widths to be set. Each text has to stand between
    // BeginCell and EndCell, and NewLine closes the row.
    void Row(const std::string& a, const std::string& b) {
        table.BeginCell(0);
        print.Write(a);
        table.EndCell();
        table.BeginCell(1);
        print.Write(b);
        table.EndCell();
        print.NewLine();
    }
};

TEST_F(LayoutTest, LinesBreakIntoPages) {
    // A line is (80 + 20 px) x 1.8 = 0.762 cm; the empty footer counts one line.
    print.OnCreatePrint = [&](TProgPrint&) { Lines(100); };
    Layout();
    // 37 lines fit on a page, so 100 lines fill it twice and leave 26 for the third.
    ASSERT_EQ(Doc().PageCount(), 3);
    EXPECT_EQ(Doc().Page(0)->Page->Line(36)->GetDescription().find("Linje 37") != std::string::npos, true);
    EXPECT_EQ(Doc().Page(1)->Page->Line(0)->HasText("Linje 38", true), true);
    print.Document().DestroyProc();
}

TEST_F(LayoutTest, NoPageBreakRunsPastTheBottom) {
    print.OnCreatePrint = [&](TProgPrint& p) {
        p.SetNoPageBreak(true);
        // 60 lines are well over the 37 that fit on a page, so without the switch there would be a
        // second page.
        Lines(60);
    };
    Layout();
    EXPECT_EQ(Doc().PageCount(), 1);
}

// Two page breaks in a row leave an empty page in the middle. It is printed as a sheet by default,
// and dropped once the switch is on.
TEST_F(LayoutTest, EmptyPageBreaksAreSkippedOnceSwitchedOn) {
    auto run = [&] {
        print.OnCreatePrint = [&](TProgPrint& p) {
            Lines(2);
            p.NewPage();
            p.NewPage();
            Lines(1);
        };
        // Both runs record into the same list, so without this the second would count the sheets
        // of the first as well.
        Calls().clear();
        print.Print();
        return Sheets();
    };
    EXPECT_EQ(run(), 3);
    SwitchOnSkipEmptyPageBreak();
    EXPECT_EQ(run(), 2);
}

TEST_F(LayoutTest, OnlyPrintableTextKeepsAPageBreak) {
    // What the first page holds before a new page is asked for: plain and wrapped cell texts print, blanks,
    // empty cells and page codes do not.
    struct Case {
        const char* name;
        std::function<void(TProgPrint&)> write;
        int sheets;
    };
    // The returned function takes its text by value, because it is called from the print handler,
    // long after the parameter of this lambda is gone.
    auto cell = [&](const std::string& text) {
        return [this, text](TProgPrint& p) {
            p.SetTableMode(true);
            table.Cells(0).SetWidth(1);
            table.BeginCell(0);
            p.Write(text);
            table.EndCell();
            p.NewLine();
            // Table mode is switched off again so that the line written after the page break is a
            // plain one and not part of a table.
            p.SetTableMode(false);
        };
    };
    const Case cases[] = {
        {"plain text", [](TProgPrint& p) { p.Write("Tekst"), p.NewLine(); }, 2},
        {"blanks", [](TProgPrint& p) { p.Write("   "), p.NewLine(); }, 1},
        {"page code", [](TProgPrint& p) { p.WriteUserCode(false, "SIDE"), p.NewLine(); }, 1},
        {"wrapped cell", cell("Aktier i alt for året"), 2},
        {"empty cell", cell(""), 1},
    };
    // Has to be on before the first case: with the default, a blank first page would keep its
    // break and give two sheets.
    SwitchOnSkipEmptyPageBreak();
    for (const Case& c : cases) {
        print.OnCreatePrint = [&](TProgPrint& p) {
            c.write(p);
            p.NewPage();
            Lines(1);
        };
        Calls().clear();
        print.Print();
        // A skipped break puts "Linje 1" on the first page and gives one sheet; a kept one gives
        // two.
        EXPECT_EQ(Sheets(), c.sheets) << c.name;
    }
}

TEST_F(LayoutTest, TableHeadingRepeatsOnEveryPage) {
    print.OnCreatePrint = [&](TProgPrint& p) {
        p.SetTableMode(true);
        // Rows written between BeginTableHead and EndTableHead are recorded and not drawn on the
        // spot, which is why the heading is missing from the first page and the count below is one
        // less than the number of pages.
        table.BeginTableHead();
        TwoColumns(3, 5);
        Row("Nr", "Navn");
        table.EndTableHead();
        TwoColumns(3, 5);
        for (int i = 1; i <= 80; ++i) {
            Row(std::to_string(i), "Hansen");
        }
    };
    print.Print();
    int pages = Sheets();
    // With a single page the heading would not be drawn at all, and the checks below would show
    // nothing about repeating it.
    EXPECT_GE(pages, 2);
    // The recorded heading is repeated on every following page.
    EXPECT_EQ(CountText("Navn"), pages - 1);
    // Exactly 80, so no row is lost or drawn twice where the table crosses a page.
    EXPECT_EQ(CountText("Hansen"), 80);
    auto texts = Texts();
    // Every page starts with the heading.
    auto firstAfterBreak = std::find(texts.begin(), texts.end(), "Navn");
    EXPECT_EQ(*(firstAfterBreak - 1), "Nr");
}

TEST_F(LayoutTest, ProtectedBlockMovesToANewPage) {
    print.OnCreatePrint = [&](TProgPrint& p) {
        // 33 lines leave room for four more of the 37 a page holds. The block has six, so it
        // cannot stay on the first page.
        Lines(33);
        p.BeginBlock("HiPrintNTBlock1", bt_PageProtect);
        Lines(6, "Blok ");
        p.EndBlock(bac_PageProtect);
        Lines(1, "Efter ");
    };
    Layout();
    ASSERT_EQ(Doc().PageCount(), 2);
    // The block may be preceded by a line on its new page, so its first text is accepted on either
    // of the first two.
    EXPECT_TRUE(Doc().Page(1)->Page->Line(0)->HasText("Blok 1", true) ||
                Doc().Page(1)->Page->Line(1)->HasText("Blok 1", true));
    // The block moves as a whole: not even the lines that would have fitted stay behind.
    for (const auto& line : Doc().Page(0)->Page->Lines) {
        EXPECT_FALSE(line->HasText("Blok", true));
    }
}

TEST_F(LayoutTest, ProtectedBlockThatFitsStays) {
    print.OnCreatePrint = [&](TProgPrint& p) {
        // Three lines and a block of three make six, far below the 37 of a page, so the protection
        // has nothing to do.
        Lines(3);
        p.BeginBlock("HiPrintNTBlock1", bt_PageProtect);
        Lines(3, "Blok ");
        p.EndBlock(bac_PageProtect);
    };
    Layout();
    ASSERT_EQ(Doc().PageCount(), 1);
    bool found = false;
    for (const auto& line : Doc().Page(0)->Page->Lines) {
        found = found || line->HasText("Blok 3", true);
    }
    EXPECT_TRUE(found);
}

TEST_F(LayoutTest, DroppedBlockLeavesNoLine) {
    print.OnCreatePrint = [&](TProgPrint& p) {
        Lines(2);
        p.BeginBlock("B", bt_PageProtect);
        Lines(2, "Væk ");
        // The action given at the end decides: the block was opened as protected, yet its two
        // lines are thrown away, and the text after it prints as if they had not been written.
        p.EndBlock(bac_DropBlock);
        Lines(1, "Efter ");
    };
    print.Print();
    EXPECT_EQ(CountText("Væk 1"), 0);
    EXPECT_EQ(CountText("Efter 1"), 1);
}

// Cell texts a customer may type: each laid out as the engine defines it.
TEST_F(LayoutTest, CellTextsAreWrappedAsPinned) {
    struct Case {
        std::string text;
        std::vector<std::string> printed;
    };
    // A 2 cm cell with no margins holds 9 characters of 0.212 cm.
    std::vector<Case> cases = {
        {"A_B", {"A", "B"}},                                  // "_" always breaks a cell text
        {"Hansen #B", {"Hansen "}},                           // the code acts: bold from here on
        {"http://x", {"http://x"}},                           // fits: printed as written
        {"see http://example", {"see", "http:-", "example"}}, // wrapped: "//" is a division point
        {"abc//defghijklm", {"abc-", "defghijkl", "m"}},      // a division point
        {"Kursværdierne", {"Kursværdi", "erne"}},             // a word wider than its cell is cut
        {"Abc Defghijkl", {"Abc", "Defghijkl"}},
        {"  Abc Defghijkl ", {"Abc", "Defghijkl"}}, // outer blanks go when the text wraps
        {" Abc ", {" Abc "}},                       // a text that fits stands as written
    };
    for (const Case& c : cases) {
        Calls().clear();
        print.OnCreatePrint = [&](TProgPrint& p) {
            p.SetTableMode(true);
            table.Cells(0).SetWidth(2);
            table.BeginCell(0);
            p.Write(c.text);
            table.EndCell();
            p.NewLine();
        };
        print.Print();
        // Take "abc//defghijklm": it is too long for nine characters and splits at the "//", which
        // prints as the hyphen of "abc-". The ten letters left are still one too many, so they are
        // cut into "defghijkl" and "m".
        EXPECT_EQ(Texts(), c.printed) << c.text;
    }
}

// Wrapping changes a line's cells in place; the objects are numbered as the copy of the whole line that
// wrapping once made, so traces stay the same. For every line of a document with a repeated heading,
// wrapped cells and stars: the identities a copy would take, and how many.
TEST_F(LayoutTest, LinesTakeTheIdentitiesACopyWouldTake) {
    print.OnCreatePrint = [&](TProgPrint& p) {
        p.SetTableMode(true);
        table.BeginTableHead();
        TwoColumns(2, 1);
        Row("Nr_og navn", "Beløb");
        table.EndTableHead();
        TwoColumns(2, 1);
        table.Cells(1).SetCellType(RightCell);
        // Every third name has a "_" and so wraps. Every seventh number has 12 characters where a
        // 1 cm right cell holds four, and turns into stars, while "1,00" just fits. Together the
        // rows give plain, wrapped and starred cells.
        for (int i = 1; i <= 60; ++i) {
            Row(i % 3 == 0 ? "Ib_Hansen" : "Række " + std::to_string(i),
                i % 7 == 0 ? "123456789,00" : "1,00");
        }
    };
    Layout();
    // Puts the line's dump and the identities of its codes and special objects into one string, so
    // that two lines can be compared in one step.
    auto identities = [](const TLineObj& line) {
        std::ostringstream dump;
        line.WriteLineDump(dump, 0);
        std::string ids = dump.str();
        for (const auto& c : line.Codes) {
            ids += c->Identity();
        }
        for (const auto& c : line.SpecObjList) {
            ids += c->Identity();
        }
        return ids;
    };
    int lines = 0;
    int withTable = 0;
    int withHead = 0;
    auto check = [&](TLineObj& line) {
        constexpr std::uint32_t start = 5000;
        // Copying and renumbering both draw from this engine-wide counter, so it is set back to
        // the same start before each; otherwise the identities would differ merely because the
        // second pass came later.
        Engine().nextObjectId = start;
        const std::string copied = identities(*line.CloneLine());
        // What the counter has moved is the number of objects the copy made, and ObjectsInClone
        // has to predict it without copying.
        EXPECT_EQ(Engine().nextObjectId - start, line.ObjectsInClone()) << line.GetDescription();
        Engine().nextObjectId = start;
        line.TakeIdentitiesOfClone();
        EXPECT_EQ(identities(line), copied) << line.GetDescription();
        ++lines;
        for (const auto& c : line.Codes) {
            // The cast gives null for other types, so each comparison adds 1 or 0.
            withTable += dynamic_cast<const TTableObj*>(c.get()) != nullptr;
            withHead += dynamic_cast<const TTblHeadObj*>(c.get()) != nullptr;
        }
    };
    for (int p = 0; p < Doc().PageCount(); ++p) {
        TDocuPageObj& page = *Doc().Page(p);
        // A page may lack a header or a footer, hence the null check in the loop. The cast gives
        // the three pointers one common type.
        for (TSingDocuObj* area : {static_cast<TSingDocuObj*>(&page), page.Header.get(), page.Footer.get()}) {
            if (area) {
                for (auto& line : area->Page->Lines) {
                    check(*line);
                }
            }
        }
    }
    // Shows that the loops met what the test is about: without tables and headings among the
    // lines, the comparisons above could pass for nothing.
    EXPECT_GT(lines, 60);
    EXPECT_GT(withTable, 0);
    EXPECT_GT(withHead, 0);
}

TEST_F(LayoutTest, ACellBatchLaysTheRowOutOnceWhenItEnds) {
    print.OnCreatePrint = [&](TProgPrint& p) {
        p.SetTableMode(true);
        {
            // The braces matter: the row is laid out when the outer batch is destroyed, so the
            // positions may only be read after its closing brace.
            TTablePrint::CellBatch outer(table);
            {
                TTablePrint::CellBatch inner(table);
                table.Cells(0).SetWidth(2);
                table.Cells(1).SetWidth(3);
                table.Cells(2).SetWidth(4);
            }
            EXPECT_EQ(table.BoundTable()->Cell(2).Rec.XPos, 0.0f); // the outer batch still holds
        }
        const TTableObj& t = *table.BoundTable();
        // Each cell starts where the one before it ends: 2 cm for the second, 2 + 3 = 5 cm for the
        // third.
        EXPECT_EQ(t.CellAt(1)->Rec.XPos, 2.0f);
        EXPECT_EQ(t.CellAt(2)->Rec.XPos, 5.0f);
        EXPECT_GT(t.CellAt(2)->Rec.WidthPix, t.CellAt(1)->Rec.WidthPix);
        Row("a", "b");
    };
    Layout();
    EXPECT_EQ(Doc().PageCount(), 1);
}

TEST_F(LayoutTest, NarrowCellKeepsOneCharacterPerLine) {
    print.OnCreatePrint = [&](TProgPrint& p) {
        p.SetTableMode(true);
        // 0.1 cm is less than half of one 0.212 cm character. Each line still takes one character,
        // since a line that took none would leave the wrapping without an end.
        table.Cells(0).SetWidth(0.1);
        table.BeginCell(0);
        p.Write("abc");
        table.EndCell();
        p.NewLine();
    };
    print.Print();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(LayoutTest, EqualCellLinesPadsShorterCells) {
    SwitchOnEqualCellLines();
    print.OnCreatePrint = [&](TProgPrint& p) {
        p.SetTableMode(true);
        TwoColumns(2, 2);
        // 21 letters with blanks between them; nine characters hold five letters and four blanks,
        // so the cell needs five lines, the last with one letter.
        Row("a b c d e f g h i j k l m n o p q r s t u", "x");
    };
    Layout();
    const TLineObj* row = nullptr;
    for (const auto& l : Doc().Page(0)->Page->Lines) {
        if (l->HasText("x", true)) {
            row = l.get();
        }
    }
    ASSERT_NE(row, nullptr);
    int wraps = 0;
    for (const auto& c : row->Codes) {
        if (const auto* w = ExactCast<TCodeWrapObj>(c.get())) {
            ++wraps;
            // The "x" cell needs a single line but is wrapped into five parts too, to match its
            // neighbour.
            EXPECT_EQ(w->PartCount(), 5u);
        }
    }
    EXPECT_EQ(wraps, 2);
}

TEST_F(LayoutTest, NumbersTooWideForRightCellsBecomeStars) {
    print.OnCreatePrint = [&](TProgPrint& p) {
        p.SetTableMode(true);
        table.Cells(0).SetWidth(1);
        table.Cells(0).SetCellType(RightCell);
        table.Cells(1).SetWidth(1);
        table.Cells(1).SetCellType(LeftCell);
        table.BeginCell(0);
        p.Write("123456789");
        table.EndCell();
        table.BeginCell(1);
        p.Write("123456789");
        table.EndCell();
        p.NewLine();
    };
    print.Print();
    // A 1 cm cell holds four characters. In the right cell a cut number could be misread, so four
    // stars take its place; in the left cell the same digits wrap as 4 + 4 + 1.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"****", "1234", "5678", "9"}));
}

TEST_F(LayoutTest, DecimalCellsAlignOnTheComma) {
    print.OnCreatePrint = [&](TProgPrint& p) {
        p.SetTableMode(true);
        table.Cells(0).SetWidth(4);
        table.Cells(0).SetCellType(3);
        for (const char* v : {"1.234,50", "12,5", "7"}) {
            table.BeginCell(0);
            p.Write(v);
            table.EndCell();
            p.NewLine();
        }
    };
    print.Print();
    // 50 px a character; the comma stands 4 cm (945 px) from the cell's left.
    std::vector<int> xs;
    for (const auto& c : Calls()) {
        if (c.rfind("text ", 0) == 0) {
            // Skips "text " and reads the number that follows, the x position; stoi stops at the
            // first character that is not a digit.
            xs.push_back(std::stoi(c.substr(5)));
        }
    }
    ASSERT_EQ(xs.size(), 3u);
    // Five characters stand before the comma in "1.234,50" and two in "12,5"; adding their widths
    // to the start of each text gives the same comma position. The "7" has no comma and is placed
    // as if one followed its only digit.
    EXPECT_EQ(xs[0] + 5 * 50, xs[1] + 2 * 50);
    EXPECT_EQ(xs[2] + 1 * 50, xs[1] + 2 * 50);
}

TEST_F(LayoutTest, PageCodesAreParsedAgain) {
    print.OnGetFooter = [](TProgPrint& p, bool) {
        p.WriteUserCode(false, "SIDE");
        p.NewLine();
    };
    // The answer holds inline codes itself. On the first page "Side #B1#b/2" is parsed into "Side
    // ", a bold "1" and "/2".
    print.OnGetUserCode2 = [](TProgPrint&, std::uint8_t mode, int page, int total, std::string& code) {
        code = "Side #B" + std::to_string(page) + "#b/" + std::to_string(total) + " m" + std::to_string(mode);
    };
    print.OnCreatePrint = [&](TProgPrint& p) {
        Lines(2);
        p.NewPage();
        Lines(1);
    };
    print.Print();
    int bold = 0;
    for (const auto& c : Calls()) {
        // The recorder puts a B after a text drawn in bold, so this finds the page numbers only
        // where the codes in the answer took effect.
        if (c.find("\"1\" B") != std::string::npos || c.find("\"2\" B") != std::string::npos) {
            ++bold;
        }
    }
    EXPECT_EQ(bold, 2);
    // Both footers show the total 2, so the number of pages is known before the first footer is
    // drawn. The mode differs between them.
    EXPECT_EQ(CountText("/2 m2"), 1);
    EXPECT_EQ(CountText("/2 m3"), 1);
}

TEST_F(LayoutTest, PageCodesJoinTheTextsAroundThem) {
    // A replacement's first and last texts join the plain texts beside the code; its inline codes stay.
    print.OnGetFooter = [](TProgPrint& p, bool) {
        p.Write("A");
        p.WriteUserCode(false, "P");
        p.Write("B");
        p.WriteUserCode(false, "Q");
        p.NewLine();
    };
    print.OnGetUserCode2 = [](TProgPrint&, std::uint8_t, int, int, std::string& code) {
        code = code == "P" ? "p#Bq#b" : "r";
    };
    print.OnCreatePrint = [&](TProgPrint&) { Lines(1); };
    print.Print();
    // "A" joins the first text of the answer to "Ap"; "q" stays alone because it is bold; the
    // empty text after "#b" joins "B", and the answer to the second code joins on to give "Br".
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Linje 1", "Ap", "q", "Br"}));
}

TEST_F(LayoutTest, FormAndNormAreasFollowTheFooterRule) {
    print.OnGetHeader = [](TProgPrint& p, bool form) {
        p.Write(form ? "FH" : "NH");
        p.NewLine();
    };
    print.OnGetFooter = [](TProgPrint& p, bool form) {
        p.Write(form ? "FF" : "NF");
        p.NewLine();
    };
    print.OnCreatePrint = [&](TProgPrint&) { Lines(1); };
    print.Print();
    // With one page, first and last are the same, so both areas get form = true.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"FH", "Linje 1", "FF"}));
    Calls().clear();
    print.OnCreatePrint = [&](TProgPrint& p) {
        Lines(1);
        p.NewPage();
        Lines(1);
    };
    print.Print();
    // The form header goes to the first page, but the form footer to the last.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"FH", "Linje 1", "NF", "NH", "Linje 1", "FF"}));
    Calls().clear();
    // Swaps the footers only: the form footer moves to the first page and the headers stay as they
    // were.
    print.SetFormFooterFirst();
    print.Print();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"FH", "Linje 1", "FF", "NH", "Linje 1", "NF"}));
}

TEST_F(LayoutTest, TrailingEmptyPagesAreDropped) {
    print.OnCreatePrint = [&](TProgPrint& p) {
        Lines(1);
        p.NewPage();
        p.NewPage();
    };
    Layout();
    // Both breaks at the end leave pages without content, and these go without the switch for
    // empty page breaks; that one concerns empty pages in the middle.
    EXPECT_EQ(Doc().PageCount(), 1);
}

TEST_F(LayoutTest, RangeCopiesAndCollation) {
    auto run = [&](bool collate) {
        Calls().clear();
        print.SetPrintRange(prPageNums);
        // Pages are counted from 0 here: 1 to 2 selects the second and third of four pages, "P2"
        // and "P3".
        print.SetFromPage(1);
        print.SetToPage(2);
        print.SetCopies(2);
        print.SetCollate(collate);
        print.OnCreatePrint = [&](TProgPrint& p) {
            for (int i = 1; i <= 4; ++i) {
                p.Write("P" + std::to_string(i));
                p.NewLine();
                // No break after the last page, so the document has exactly four.
                if (i < 4) {
                    p.NewPage();
                }
            }
        };
        print.Print();
        std::vector<std::string> sheets;
        std::string current;
        for (const auto& c : Calls()) {
            // A sheet is finished by a new page or by the end of the job; without the second the
            // last sheet would be missing from the list.
            if (c == "job NewPage" || c == "job EndJob") {
                sheets.push_back(current);
                current.clear();
            } else if (c.find("\"P") != std::string::npos) {
                // Takes the two characters after the quote, the "P" and its digit.
                current += c.substr(c.find('"') + 1, 2);
            }
        }
        return sheets;
    };
    // With collate off the whole range is repeated, with collate on each page is repeated before
    // the next. Mind the order: it is easy to swap when changing the copy loop.
    EXPECT_EQ(run(false), (std::vector<std::string>{"P2", "P3", "P2", "P3"}));
    EXPECT_EQ(run(true), (std::vector<std::string>{"P2", "P2", "P3", "P3"}));
}

TEST_F(LayoutTest, TraceNumbersItsPages) {
    print.OnCreatePrint = [&](TProgPrint& p) {
        Lines(1);
        p.NewPage();
        Lines(1);
    };
    Layout();
    std::ostringstream out;
    // The trace can be written from a layout alone; no print job is needed.
    Doc().WriteTrace(out);
    std::string s = out.str();
    EXPECT_NE(s.find("PAGE 0 - section"), std::string::npos);
    EXPECT_NE(s.find("PAGE 1 - section"), std::string::npos);
    EXPECT_EQ(s.find("PAGE 2 - section"), std::string::npos);
    EXPECT_NE(s.find("****ANALYSE****"), std::string::npos);
    EXPECT_NE(s.find("BLOCKSTRUCT - section"), std::string::npos);
    // Identities are counters, never addresses.
    EXPECT_EQ(s.find("0x"), std::string::npos);
}

} // namespace
} // namespace kursvang::print::testing

namespace kursvang::print::testing {
namespace {

TEST_F(LayoutTest, FillLeaderFillsTheRestOfALeftCell) {
    print.OnCreatePrint = [&](TProgPrint& p) {
        p.SetTableMode(true);
        // 50 px characters: room for 20 dots after 4 characters of text.
        table.Cells(0).SetWidth(24.5 * 50 * 21.0 / 4960);
        table.Cells(0).SetFillOn(true);
        table.BeginCell(0);
        p.Write("Navn");
        table.EndCell();
        p.NewLine();
    };
    print.Print();
    auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    // The cell is 24.5 characters wide, and "Navn" takes four, leaving room for 20 whole dots. The
    // leader has 17, three fewer than would fit.
    EXPECT_EQ(texts[1], std::string(17, '.'));
}

class TwoPageViewer : public TViewPrint0 {
public:
    int Execute(TProgPrint& p) override {
        p.LayoutForPreview();
        // Set after the layout and before ShowPage, so it affects how the pages are shown and not
        // how they are built.
        p.Trans()->SetTwoPages(true);
        // Drops what was recorded so far, so that the test sees only the drawing done by ShowPage.
        screen.calls.clear();
        // Pages are numbered from 0, so of three pages this shows index 2, the left half of a pair
        // with no right page.
        p.ShowPage(p.PageCount() - 1);
        return 1;
    }
    Canvas* PreviewCanvas() override { return &screen; }
    DevRect PreviewRect() override { return {0, 0, 800, 800}; }
    RecordingCanvas screen;
};

TEST_F(LayoutTest, TwoPagePreviewOfTheLastOddPageLeavesTheRightHalfWhite) {
    TwoPageViewer viewer;
    print.SetViewer(&viewer);
    print.OnCreatePrint = [&](TProgPrint& p) {
        for (int i = 1; i <= 3; ++i) {
            p.Write("P" + std::to_string(i));
            p.NewLine();
            if (i < 3) {
                p.NewPage();
            }
        }
    };
    EXPECT_EQ(print.Preview(), 1);
    std::vector<std::string> fills;
    std::vector<std::string> texts;
    for (const auto& c : viewer.screen.calls) {
        if (c.rfind("fill", 0) == 0) {
            fills.push_back(c);
        } else if (c.rfind("text", 0) == 0) {
            texts.push_back(c);
        }
    }
    // Both page rectangles are cleared; only the left one gets the last page.
    EXPECT_EQ(fills, (std::vector<std::string>{"fill 2415 825 4514 3794 color=16777215",
                                               "fill 105 825 2204 3794 color=16777215"}));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("\"P3\""), std::string::npos);
    // 2415 is the left edge of the right-hand page, so a smaller x places the text on the left
    // one.
    EXPECT_LT(std::stoi(texts[0].substr(5)), 2415);
    // The preview draws on the viewer's own canvas, so the printer's record must hold no entry for
    // a job.
    for (const auto& c : Calls()) {
        EXPECT_EQ(c.rfind("job", 0), std::string::npos) << c;
    }
}

} // namespace
} // namespace kursvang::print::testing
