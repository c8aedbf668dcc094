// Header and footer definition files against the exact bytes of the file
// layout, older versions and damaged files; print codes and the standard
// header and footer sections.
#include "kursvang/print/header_footer.h"
#include "kursvang/print/print_codes.h"
#include "kursvang/test_support/files.h"

#include <gtest/gtest.h>

namespace kursvang::print {
namespace {

using test_support::ReadWholeFile;
using test_support::TempDir;
using test_support::WriteWholeFile;

std::string Fixture(const std::string& name) {
    return std::string(KURSVANG_FIXTURES_DIR) + "/print/" + name;
}

/// The cells the fixture generator edits.
void EditLikeTheFixtures(TPrintDlg& d) {
    // Both grids get the same edits except for the first text, and the line flags further down are
    // opposites, so a reader or writer that mixes up the two grids is caught.
    for (int page = 0; page < 2; ++page) {
        TPrtCellList& cells = page == 0 ? d.PrtCellsPageOne : d.PrtCellsRemainPages;
        cells[0].Font = PrintFont{"Arial", 10, fsBold | fsUnderline};
        cells[0].Text = page == 0 ? "%Navn% æøå" : "Næste";
        cells[0].FrameArr[fsLeft] = {true, 2};
        cells[0].FrameArr[fsTop] = {true, 3};
        cells[2].Adjustment = 1;
        cells[2].Text = "%Dato%";
        cells[2].SetShadesPct(25);
        cells[2].Width = 4.25;
        cells[4].Adjustment = 2;
        cells[4].Wrap = false;
        cells[4].Clip = true;
        cells[4].AutoWidth = false;
        cells[4].Text = "Side %Side% / %Sider ialt%";
    }
    d.IncludeLinePageOne = {true, false, true};
    d.IncludeLineRemainPages = {false, true, false};
    d.Margin = true;
}

TEST(HeaderFooterFile, NewComponentWritesTheDefaultFileExactly) {
    TempDir dir;
    TPrintHeaderDlg d;
    d.FileName = dir.File("PrnHead.dat");
    d.Save();
    const std::string bytes = ReadWholeFile(d.FileName);
    // The size adds up as 8 bytes of version, two grids of a 4-byte count and 9 cells of 813
    // bytes, and 7 bytes at the end for 2 x 3 line flags and the margin: 8 + 2 x (4 + 7317) + 7 =
    // 14657. Cells have a fixed size, so no text changes the length of the file.
    EXPECT_EQ(bytes.size(), 14657u);
    EXPECT_EQ(bytes, ReadWholeFile(Fixture("PrnHead-default.dat")));
    // Spot checks of the layout: version 1.02, counts, the second grid's offset.
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x52\xB8\x1E\x85\xEB\x51\xF0\x3F", 8));
    EXPECT_EQ(bytes.substr(8, 4), std::string("\x09\0\0\0", 4));
    // The second grid follows the first directly: 12 + 9 x 813 = 7329.
    EXPECT_EQ(bytes.substr(7329, 4), std::string("\x09\0\0\0", 4));
    // The font name has its length in one leading byte, 13, and no terminating zero.
    EXPECT_EQ(bytes.substr(12, 14), std::string("\x0DMS Sans Serif"));
}

TEST(HeaderFooterFile, EditedCellsMatchTheFileAndRoundTrip) {
    TempDir dir;
    TPrintHeaderDlg d;
    d.FileName = dir.File("PrnHead.dat");
    EditLikeTheFixtures(d);
    d.Save();
    // Writing is checked against the stored bytes and reading against the edited component. A
    // mistake made the same way in both directions would pass a round trip alone.
    EXPECT_EQ(ReadWholeFile(d.FileName), ReadWholeFile(Fixture("PrnHead-v102.dat")));

    TPrintHeaderDlg back;
    back.FileName = d.FileName;
    back.Load();
    EXPECT_EQ(back.PrtCellsPageOne, d.PrtCellsPageOne);
    EXPECT_EQ(back.PrtCellsRemainPages, d.PrtCellsRemainPages);
    EXPECT_EQ(back.IncludeLinePageOne, d.IncludeLinePageOne);
    EXPECT_EQ(back.IncludeLineRemainPages, d.IncludeLineRemainPages);
    EXPECT_TRUE(back.Margin);
}

TEST(HeaderFooterFile, OlderVersionsAreRead) {
    TPrintHeaderDlg expected;
    EditLikeTheFixtures(expected);
    for (const char* name : {"PrnHead-v101.dat", "PrnHead-v100.dat"}) {
        TPrintHeaderDlg d;
        // Load is not called here: asking for the cells is enough to have the file read.
        d.FileName = Fixture(name);
        // Descriptions are not in these versions: every cell keeps its own.
        EXPECT_EQ(d.CellList(0), expected.PrtCellsPageOne) << name;
        // The default description counts cells from 1, so index 4 is number 5.
        EXPECT_EQ(d.CellList(1)[4].Desc, "Cellno. 5");
        EXPECT_EQ(d.LineFlags(0), expected.IncludeLinePageOne) << name;
        EXPECT_TRUE(d.Margin);
    }
}

TEST(HeaderFooterFile, ShortAndImpossibleFilesKeepTheDefaults) {
    TempDir dir;
    const std::string full = ReadWholeFile(Fixture("PrnHead-v102.dat"));
    const std::string v100 = ReadWholeFile(Fixture("PrnHead-v100.dat"));
    TPrintHeaderDlg fresh;
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string hugeName = v100;
    // Version 1.00 has a 4-byte length, lowest byte first, in front of the font name. These bytes
    // read as 268435455, far beyond the end of the file, and the four FF bytes below read as -1.
    // Neither may lead to an allocation or a read of that size.
    hugeName.replace(12, 4, std::string("\xFF\xFF\xFF\x0F", 4));
    std::string negativeName = v100;
    negativeName.replace(12, 4, std::string("\xFF\xFF\xFF\xFF", 4));
    const Case cases[] = {{"empty", ""},
                          {"half version", full.substr(0, 5)},
                          {"no cells", full.substr(0, 12)},
                          {"name length beyond the end", hugeName},
                          {"negative name length", negativeName}};
    for (const auto& c : cases) {
        WriteWholeFile(dir.File("h.dat"), c.bytes);
        // A new component for each case, so that nothing read from an earlier file can hide a
        // failure.
        TPrintHeaderDlg d;
        d.FileName = dir.File("h.dat");
        EXPECT_EQ(d.CellList(0), fresh.PrtCellsPageOne) << c.what;
        EXPECT_EQ(d.CellList(1), fresh.PrtCellsRemainPages) << c.what;
        EXPECT_EQ(d.LineFlags(0), (LineFlagArray{false, false, false})) << c.what;
    }
    // Cut in the middle of cell 3: cells 1 and 2 and the read part of 3 are kept.
    WriteWholeFile(dir.File("h.dat"), full.substr(0, 12 + 2 * 813 + 290));
    TPrintHeaderDlg d;
    d.FileName = dir.File("h.dat");
    const TPrtCellList& cells = d.CellList(0);
    ASSERT_EQ(cells.size(), 9u);
    EXPECT_EQ(cells[0].Text, "%Navn% æøå");
    EXPECT_EQ(cells[2].ShadesPct, 25);
    EXPECT_EQ(cells[2].Text, "");
    EXPECT_EQ(cells[3], fresh.PrtCellsPageOne[3]);
}

TEST(HeaderFooterFile, ShadingIsClampedAndLongTextsAreCut) {
    TempDir dir;
    std::string bytes = ReadWholeFile(Fixture("PrnHead-default.dat"));
    // 12 bytes of version and count stand before the first cell, whose shading is at offset 276.
    // The value 150 is outside 0 to 100 and is read as 100.
    bytes[12 + 276] = static_cast<char>(150);
    WriteWholeFile(dir.File("h.dat"), bytes);
    TPrintHeaderDlg d;
    d.FileName = dir.File("h.dat");
    EXPECT_EQ(d.CellList(0)[0].ShadesPct, 100);

    // One length byte allows at most 255 bytes of text, so the rest is dropped on saving. The
    // component has to load the file again to see the cut text.
    d.PrtCellsPageOne[0].Text = std::string(300, 'x') + "æ";
    d.Save();
    d.Load();
    EXPECT_EQ(d.PrtCellsPageOne[0].Text, std::string(255, 'x'));
    EXPECT_EQ(ReadWholeFile(d.FileName).size(), 14657u);
}

TEST(HeaderFooterFile, DefaultsWithoutAFileAndTheNameCheck) {
    TempDir dir;
    TPrintFooterDlg d;
    d.FileName = dir.File("PrnFood.dat");
    const TPrtCellList& cells = d.CellList(0);
    ASSERT_EQ(cells.size(), 9u);
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(cells[k].Width, 5.0);
        // The cells form three lines of three, and the middle one of each line takes up the spare
        // width.
        EXPECT_EQ(cells[k].AutoWidth, k % 3 == 1);
        EXPECT_EQ(cells[k].Desc, "Cellno. " + std::to_string(k + 1));
    }
    EXPECT_EQ(d.LineFlags(1), (LineFlagArray{false, false, false}));
    // Reading the defaults must not create the file.
    EXPECT_TRUE(dir.Entries().empty());

    TPrintHeaderDlg h;
    h.FileName = "   ";
    try {
        // A name of blanks counts as empty. ADD_FAILURE is reached only if Execute does not throw.
        h.Execute();
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "TPrintHeaderDlg.FileName skal være udfyldt");
    }
}

TEST(HeaderFooterFile, ExecuteSavesOnlyOnOk) {
    TempDir dir;
    TPrintHeaderDlg d;
    d.FileName = dir.File("PrnHead.dat");
    bool answer = false;
    // The runner stands in for the dialog and always changes a cell, whatever the answer, so the
    // first run shows that an edit followed by a cancel leaves no file. It captures answer by
    // reference, so the second run sees the new value.
    TPrintDlg::SetDialogRunner([&](TPrintDlg& dlg) {
        dlg.PrtCellsPageOne[0].Text = "Ændret";
        return answer;
    });
    EXPECT_FALSE(d.Execute());
    EXPECT_TRUE(dir.Entries().empty());
    answer = true;
    EXPECT_TRUE(d.Execute());
    EXPECT_EQ(d.CellList(0)[0].Text, "Ændret");
    // The runner is shared by the whole class and refers to locals of this test; left in place, it
    // would be called with dangling references by a later test.
    TPrintDlg::SetDialogRunner(nullptr);
}

TEST(HeaderFooterFile, TextDump) {
    TempDir dir;
    TPrintHeaderDlg d;
    d.FileName = dir.File("PrnHead.dat");
    EditLikeTheFixtures(d);
    // With this flag on, Save writes a readable text beside the data file.
    d.DebugOn = true;
    d.Save();
    // The dump is meant for Danish readers: a decimal comma, Danish words and single-byte letters,
    // F8 being ø in Windows-1252, with CR LF after each line.
    const std::string dump = ReadWholeFile(d.FileName + ".txt");
    EXPECT_EQ(dump.rfind("Version : 1.02\r\n\r\n\r\n*** Start PrtCellsPageOne ***\r\n", 0), 0u);
    EXPECT_NE(dump.find("        Font              : Arial, 10, Fed, Understreget\r\n"), std::string::npos);
    EXPECT_NE(dump.find("        Width             : 4,25\r\n"), std::string::npos);
    EXPECT_NE(dump.find("        Adjustment        : H\xF8jre justeret\r\n"), std::string::npos);
    EXPECT_NE(dump.find("        FrameArr (top)    : True, 3\r\n"), std::string::npos);
    EXPECT_NE(dump.find("    Line 2 : True\r\n"), std::string::npos);
    EXPECT_EQ(dump.substr(dump.size() - 19), "    Margin : True\r\n");
}

// ---- Print codes -------------------------------------------------------------

TEST(PrintCodes, ReplaceTestsExactCaseAndStopsAfterEachValue) {
    struct Case {
        std::string code, value, text, result;
        int count;
    };
    const Case cases[] = {
        {"%Dato%", "1-2-2026", "%Dato% og %Dato%", "1-2-2026 og 1-2-2026", 2},
        {"%Dato%", "1-2-2026", "kun %dato%", "kun %dato%", 0},
        // The exact occurrence lets the first one of any case be replaced.
        {"%Dato%", "X", "%DATO% %Dato%", "X X", 2},
        {"%Navn%", "%Navn%", "%Navn% / %Navn%", "%Navn% / %Navn%", 2},
        {"%Navn%", "a%Navn%b", "%Navn%", "a%Navn%b", 1},
        {"%Kundenavn 1%", "Søren Ærø", "Kunde: %Kundenavn 1%", "Kunde: Søren Ærø", 1},
        {"%Navn%", "", "%Navn%%Navn%", "", 2},
    };
    // Each round needs an exact occurrence in the rest of the text, then replaces the first one of
    // any case and goes on after the inserted value. In "%DATO% %Dato%" the second makes the first
    // become X, after which the second is found itself: two replacements. Going on after the value
    // is what ends the cases where it holds its own code.
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(TCustomKode("n", c.code, c.value).Replace(text), c.count) << c.text;
        EXPECT_EQ(text, c.result) << c.text;
    }
    TKodeParser parser;
    parser.Codes.Add(std::make_unique<TKode>("Dato", "%Dato%", "d"));
    parser.Codes.Add(std::make_unique<TKode>("Navn", "%Navn%", "n"));
    std::string text = "%Navn% %Dato% %Navn%";
    // The result is the sum over all codes: one date and two names.
    EXPECT_EQ(parser.Parse(text), 3);
    EXPECT_EQ(text, "n d n");
}

TEST(PrintCodes, CellDefinitions) {
    EXPECT_EQ(GetCellJust(0), 0);
    // The file and the report code number the adjustments differently: 1 and 2 change places, 0
    // stays, and an unknown value throws instead of falling back to a default.
    EXPECT_EQ(GetCellJust(1), 2);
    EXPECT_EQ(GetCellJust(2), 1);
    try {
        GetCellJust(7);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "GetCellJust: Unknown cellajustmenttype");
    }
    TPrtCell cell = NewPrtCell(1);
    cell.FrameArr[fsTop] = {true, 3};
    // A frame that is switched off but still has a width must give no line; the sum below shows
    // that all three other sides are 0.
    cell.FrameArr[fsBottom] = {false, 4};
    TCellDef d = CellDefOf(cell);
    EXPECT_EQ(d.TopLine, 3);
    EXPECT_EQ(d.BotLine + d.LeftLine + d.RightLine, 0);
    EXPECT_EQ(d.FillSpaces, 1);

    TLineDef line("L");
    line.AddCell(d);
    try {
        // Cells count from 0, so a line with one cell has no index 1.
        line.GetCell(1);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "TLineDef.GetCell: Index out of bounds : 1");
    }
}

std::vector<std::string> Describe(const SectionList& list) {
    std::vector<std::string> out;
    for (const auto& s : list) {
        if (auto* b = dynamic_cast<const TBlankSection*>(s.get())) {
            // to_string writes six decimals, so four characters of 0.100000 give "0.10". Sections
            // of other kinds are left out of the list.
            out.push_back("blank " + std::to_string(b->Height).substr(0, 4));
        } else if (auto* r = dynamic_cast<const TSection*>(s.get())) {
            std::string line = r->DefName;
            for (const auto& t : r->Texts) {
                line += " " + t;
            }
            out.push_back(line);
        }
    }
    return out;
}

TEST(StandardSections, IncludedLinesBecomeRows) {
    TempDir dir;
    TPrintHeaderDlg h;
    h.FileName = dir.File("PrnHead.dat");
    h.PrtCellsPageOne[3].Adjustment = 1;
    h.IncludeLinePageOne = {true, false, true};
    h.Save();
    THiPrintNT hp;
    BuildPrnHeadFootSections(hp, dir.Path().string());
    EXPECT_EQ(Describe(hp.FormHeader()),
              (std::vector<std::string>{"blank 0.10", "FPHeaderLine1 #CHEADER1#c #CHEADER2#c #CHEADER3#c",
                                        "FPHeaderLine3 #CHEADER7#c #CHEADER8#c #CHEADER9#c", "blank 0.35"}));
    // No line is included for the remaining pages, so only the blank rows at the top and bottom
    // are left.
    EXPECT_EQ(Describe(hp.PageHeader()), (std::vector<std::string>{"blank 0.10", "blank 0.35"}));
    // No footer file: only the opening blank rows, no closing one.
    EXPECT_EQ(Describe(hp.FormFooter()), std::vector<std::string>{"blank 0.10"});
    EXPECT_EQ(Describe(hp.PageFooter()), std::vector<std::string>{"blank 0.10"});
    ASSERT_EQ(hp.SectionDefs().size(), 2u);
    const TSectionDef* d = hp.FindSectionDef("FPHeaderLine1");
    ASSERT_NE(d, nullptr);
    EXPECT_DOUBLE_EQ(d->Height, 0.6);
    EXPECT_EQ(d->AutoWidth, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(d->DoubleGaps.empty());
    // Rows with texts go to both outputs, while the blank ones around them are for print only.
    EXPECT_EQ(hp.FormHeader()[1]->Output, soBoth);
    EXPECT_EQ(hp.FormHeader()[0]->Output, soPrint);

    // A justification the file cannot hold reaches the report code.
    std::string bytes = ReadWholeFile(h.FileName);
    // The adjustment of the first cell is at offset 280 of its record. Loading lets the 7 through,
    // and the conversion to a cell definition throws.
    bytes[12 + 280] = 7;
    WriteWholeFile(h.FileName, bytes);
    THiPrintNT again;
    EXPECT_THROW(BuildPrnHeadFootSections(again, dir.Path().string()), Exception);
}

TEST(StandardSections, HeadFootCodes) {
    EXPECT_EQ(ParseHeadFootCode("HEADER3").cellNo, 3);
    EXPECT_TRUE(ParseHeadFootCode("FOOTER9").footer);
    // Cell numbers start at 1 and the names must be in capitals; anything else is marked invalid
    // rather than throwing.
    EXPECT_FALSE(ParseHeadFootCode("HEADER0").valid);
    EXPECT_FALSE(ParseHeadFootCode("header1").valid);
    std::string t = "Side %Side% / %Sider ialt%";
    ReplacePageCodes(t, 2, 5);
    EXPECT_EQ(t, "Side 2 / 5");
}

} // namespace
} // namespace kursvang::print
