// The section report builder: layouts, rows, block marks and rendering into
// a print component on the recording printer.
#include "kursvang/print/section_report.h"
#include "print_test_support.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

namespace kursvang::print::testing {
namespace {

class SectionReportTest : public PrintEngineTest {
protected:
    SectionReportTest() { hp.ProgPrint = &print; }

    void DefineThree(const std::string& name = "Linie") {
        hp.DefineSection(name, 3, 0.6, {2.0, 5.0}, {0}, {PrintFont{"Arial", 10, 0}}, {false}, {1}, {1}, {1},
                         {1});
    }
    int Count(const std::string& prefix) {
        return static_cast<int>(std::count_if(Calls().begin(), Calls().end(),
                                              [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }

    THiPrintNT hp;
};

TEST_F(SectionReportTest, ShortArraysRepeatTheirLastValue) {
    DefineThree();
    const TSectionDef* d = hp.FindSectionDef("LINIE");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->CellCount(), 3);
    EXPECT_EQ(d->Widths, (std::vector<double>{2.0, 5.0, 5.0}));
    EXPECT_EQ(d->CellJusts, (std::vector<std::uint8_t>{0, 0, 0}));
    EXPECT_EQ(d->AutoWidth, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(d->Fonts[2].Name, "Arial");
    // Attributes not given keep a new cell's values.
    EXPECT_EQ(d->Clips, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(d->LeftMargins[1], 0.1);
    EXPECT_EQ(d->FillChars[0], '.');

    hp.SetSectionCellAttributes("linie", {true, false}, {false}, {0x00C0C0C0}, {0.2}, {0.3});
    EXPECT_EQ(d->Wraps, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(d->ShadeColors[2], 0x00C0C0C0u);
    EXPECT_EQ(d->DoubleGaps, (std::vector<double>{0.0, 0.0, 0.0}));
    hp.SetSectionCellAttributesEx("Linie", {true}, {true}, {clWhite}, {0.1}, {0.1}, {0.0, 0.2});
    EXPECT_EQ(d->DoubleGaps, (std::vector<double>{0.0, 0.2, 0.2}));
}

TEST_F(SectionReportTest, DefinitionErrorsNameTheFirstOffendingArray) {
    struct Case {
        std::vector<double> widths;
        std::vector<std::uint8_t> justs;
        std::string message;
    };
    const Case cases[] = {
        {{1, 2, 3, 4}, {0, 0, 0, 0}, "Der er angivet for mange Widths i definitionen af sektion \"Række\""},
        {{1, 2, 3}, {0, 1, 2, 0}, "Der er angivet for mange CellJusts i definitionen af sektion \"Række\""},
    };
    for (const auto& c : cases) {
        try {
            hp.DefineSection("Række", 3, 0.5, c.widths, c.justs, {PrintFont{}}, {true}, {1}, {1}, {1}, {1});
            ADD_FAILURE() << c.message;
        } catch (const EHiPrintNT& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
    EXPECT_TRUE(hp.SectionDefs().empty());
    DefineThree("Linie");
    try {
        DefineThree("LINIE");
        ADD_FAILURE();
    } catch (const EHiPrintNT& e) {
        EXPECT_STREQ(e.what(), "Der findes allerede en sektions-definition med navnet \"LINIE\"");
    }
    try {
        hp.SetSectionCellAttributes("ukendt", {true}, {true}, {clWhite}, {0.1}, {0.1});
        ADD_FAILURE();
    } catch (const EHiPrintNT& e) {
        EXPECT_STREQ(e.what(), "Ugyldigt sektionsdefinitionsnavn: UKENDT");
    }
}

TEST_F(SectionReportTest, RowsFillMissingTextsAndTheFirstBodyRowGetsALeadingRow) {
    DefineThree();
    TSection& s = hp.AddSection(skBody, "linie", {"Navn"});
    EXPECT_EQ(s.Texts, (std::vector<std::string>{"Navn", std::string(15, ' '), std::string(15, ' ')}));
    EXPECT_EQ(s.DefName, "linie");
    ASSERT_EQ(hp.Body().size(), 2u);
    auto* lead = dynamic_cast<TBlankSection*>(hp.Body()[0].get());
    ASSERT_NE(lead, nullptr);
    EXPECT_DOUBLE_EQ(lead->Height, 0.01);
    hp.AddSection(skTableHead, "Linie", {"a"});
    EXPECT_EQ(hp.Body().size(), 3u);
    EXPECT_TRUE(hp.Body()[2]->TableHead);

    try {
        hp.AddSection(skBody, "Linie", {"a", "", "c", "d"});
        ADD_FAILURE();
    } catch (const EHiPrintNT& e) {
        EXPECT_STREQ(e.what(), "Der er angivet for mange celletekster (a  c d )");
    }
    EXPECT_THROW(hp.AddSection(skBody, "Ukendt", {}), EHiPrintNT);
    EXPECT_EQ(hp.Body().size(), 3u);
    // A kind beyond the six places is handed back but stored nowhere.
    hp.AddSection(9, "Linie", {"x"});
    EXPECT_EQ(hp.Body().size() + hp.PageHeader().size() + hp.FormFooter().size(), 3u);
}

TEST_F(SectionReportTest, MarksGoWithTheNextBodyRowAndUnbalancedStartsFail) {
    DefineThree();
    hp.StopBlockProtect(); // no open start: ignored and not counted
    hp.StartBlockProtect();
    hp.AddSection(skBody, "Linie", {"1"});
    hp.StopBlockProtect();
    hp.AddBlankSection(skBody, 0.5);
    EXPECT_EQ(hp.Body()[1]->BlockMarks, (std::vector<std::uint8_t>{1}));
    EXPECT_EQ(hp.Body()[2]->BlockMarks, (std::vector<std::uint8_t>{0}));
    EXPECT_TRUE(hp.PendingMarks().empty());

    hp.StartBlockProtect();
    hp.StartBlockProtect();
    hp.StopBlockProtect();
    print.OnCreatePrint = [&](TProgPrint&) { hp.PrintBody(); };
    try {
        print.Print();
        ADD_FAILURE();
    } catch (const EHiPrintNT& e) {
        EXPECT_STREQ(e.what(), "Der er registreret et ulige antal kald til Start- og StopBlockProtect");
    }
}

TEST_F(SectionReportTest, BlockNamesKeepCountingOverPrintsAndClears) {
    DefineThree();
    print.OnCreatePrint = [&](TProgPrint&) { hp.PrintBody(); };
    for (int run = 1; run <= 2; ++run) {
        hp.ClearBody();
        hp.StartBlockProtect();
        hp.AddSection(skBody, "Linie", {"a"});
        hp.AddSection(skBody, "Linie", {"b"});
        hp.StopBlockProtect();
        print.Print();
        EXPECT_EQ(hp.BlockCounter(), run);
    }
}

TEST_F(SectionReportTest, PrintingWithoutAComponentFails) {
    THiPrintNT lone;
    try {
        lone.PrintPageHeader();
        ADD_FAILURE();
    } catch (const EHiPrintNT& e) {
        EXPECT_STREQ(e.what(), "PropPrint er udefineret");
    }
    EXPECT_THROW(lone.PrintBody(), EHiPrintNT);
}

TEST_F(SectionReportTest, RendersHeadersBodyAndTableCodes) {
    DefineThree();
    hp.AddSection(skFormHeader, "Linie", {"Forside"});
    hp.AddSection(skPageHeader, "Linie", {"Hoved"});
    hp.AddSection(skBody, "Linie", {"før#CEN#cmellem#CTO#c", "#C uden slut", "slut#cfør#Cx#c"});
    hp.AddSectionEx(soRtf, skBody, "Linie", {"kun RTF"}).PageBreak = true;
    hp.AddSection(skBody, "Linie", {"Side to"});
    print.SetFormFooterFirst();
    print.OnGetHeader = [&](TProgPrint&, bool form) { form ? hp.PrintFormHeader() : hp.PrintPageHeader(); };
    print.OnCreatePrint = [&](TProgPrint&) { hp.PrintBody(); };
    print.OnGetUserCode2 = [](TProgPrint&, std::uint8_t, int, int, std::string& code) {
        code = "<" + code + ">";
    };
    print.Print();
    std::vector<std::string> texts = Texts();
    auto has = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
    EXPECT_TRUE(has("Forside"));
    EXPECT_TRUE(has("Hoved")); // page 2 takes the page header
    EXPECT_TRUE(has("Side to"));
    EXPECT_FALSE(has("kun RTF"));
    EXPECT_EQ(Sheets(), 2);
    // The text before, the codes, the text between and the rest, in that order.
    std::string joined;
    for (const auto& t : texts) {
        joined += t + "|";
    }
    EXPECT_NE(joined.find("|før<EN>mellem<TO>|"), std::string::npos) << joined;
    EXPECT_TRUE(has("#C uden slut"));
    // A "#c" before the first "#C" is written as it stands and inserts an empty code.
    EXPECT_NE(joined.find("|slut#c<>før<x>|"), std::string::npos) << joined;
}

TEST_F(SectionReportTest, AHeadingOfSeveralRowsRepeatsOnTheNextPage) {
    DefineThree();
    const char* heads[] = {"Hoved A", "Hoved B", "Hoved C"};
    for (std::uint8_t pos = 1; pos <= 3; ++pos) {
        hp.AddSection(skTableHead, "Linie", {heads[pos - 1]}).HeadPos = pos;
    }
    for (int i = 1; i <= 60; ++i) {
        hp.AddSection(skBody, "Linie", {"Række " + std::to_string(i)});
    }
    // A row whose layout has gone still ends its line and keeps its page break.
    hp.AddSection(skBody, "Linie", {"Sidst"}).DefName = "Forsvundet";
    hp.Body().back()->PageBreak = true;
    hp.AddSection(skBody, "Linie", {"Efter skiftet"});
    print.OnCreatePrint = [&](TProgPrint&) { hp.PrintBody(); };
    print.Print();
    std::vector<std::string> texts = Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Sidst"), 0);
    int pages = Sheets();
    EXPECT_GE(pages, 3);
    for (const char* h : heads) {
        // Every page but the one after the forced break of the last rows starts with the heading.
        EXPECT_GE(std::count(texts.begin(), texts.end(), h), pages - 1) << h;
    }
    auto a = std::find(texts.begin(), texts.end(), "Hoved A");
    ASSERT_NE(a, texts.end());
    EXPECT_EQ(*(a + 3), "Hoved B");
}

// Where a text stands below the top of its row: rows kept together on a page
// and rows outside such a block put their text in the same place; in a row with
// a wrapped cell the cell that did not wrap stands beside the wrapped text's
// last line, and the lines above it follow one another at one line's distance.
TEST_F(SectionReportTest, TextStandsInTheSamePlaceInEveryRow) {
    DefineThree();
    hp.DefineSection("Bemærkning", 2, 0.6, {1.0, 4.0}, {0}, {PrintFont{"Arial", 10, 0}}, {false}, {1}, {1},
                     {1}, {1});
    hp.SetSectionCellAttributes("Bemærkning", {false, true}, {false}, {clWhite}, {0.1}, {0.1});
    hp.AddSection(skBody, "Linie", {"før"});
    hp.StartBlockProtect();
    hp.AddSection(skBody, "Linie", {"blok1"});
    hp.AddSection(skBody, "Linie", {"blok2"});
    hp.StopBlockProtect();
    hp.AddSection(skBody, "Linie", {"efter"});
    hp.AddSection(skBody, "Bemærkning", {"-", "et langt bemærkningsord der ombrydes over flere linjer"});
    hp.AddBlankSection(skBody, 0.5);
    print.OnCreatePrint = [&](TProgPrint&) { hp.PrintBody(); };
    print.Print();

    // The y of every text and of every horizontal frame line, in device units.
    std::vector<std::pair<std::string, int>> texts;
    std::vector<int> rules;
    for (const std::string& c : Calls()) {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (c.rfind("text ", 0) == 0) {
            std::sscanf(c.c_str(), "text %d %d", &x1, &y1);
            const auto a = c.find('"');
            texts.emplace_back(c.substr(a + 1, c.find('"', a + 1) - a - 1), y1);
        } else if (std::sscanf(c.c_str(), "line %d %d %d %d", &x1, &y1, &x2, &y2) == 4 && y1 == y2) {
            rules.push_back(y1);
        }
    }
    // A text's place (the first text that begins so): its base line below the nearest frame line above it.
    auto below = [&](const std::string& text) {
        for (const auto& [t, y] : texts)
            if (t.rfind(text, 0) == 0) {
                int top = -1;
                for (int r : rules)
                    if (r <= y)
                        top = std::max(top, r);
                return top < 0 ? -1 : y - top;
            }
        return -1;
    };
    // Frame lines snap to whole device units (600 dpi), so places may differ by a few units (0,1 mm);
    // a text at the bottom of its row or beside a later line stands 30 units (1,3 mm) or more lower.
    const int place = below("før");
    ASSERT_GT(place, 0);
    EXPECT_NEAR(below("blok1"), place, 3);
    EXPECT_NEAR(below("blok2"), place, 3);
    EXPECT_NEAR(below("efter"), place, 3);
    // The wrapped row: "-", then the wrapped cell's lines.
    const auto dash = std::find_if(texts.begin(), texts.end(), [](const auto& t) { return t.first == "-"; });
    ASSERT_NE(dash, texts.end());
    const std::vector<std::pair<std::string, int>> lines(dash + 1, texts.end());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front().first.rfind("et ", 0), 0u);
    EXPECT_EQ(dash->second, lines.back().second) << "beside the last line of the wrapped cell";
    const int step = lines[1].second - lines[0].second;
    EXPECT_GT(step, 0);
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_NEAR(lines[i].second - lines[i - 1].second, step, 1) << lines[i].first;
}

TEST_F(SectionReportTest, AWrappedHeadingIsAsTallOnEveryPage) {
    DefineThree();
    // As in the reports: a title and a low blank row stand before the heading.
    hp.AddSection(skBody, "Linie", {"Titel"});
    hp.AddBlankSection(skBody, 0.25);
    hp.AddSection(skTableHead, "Linie", {"Nr.", "Nominelt_salg"});
    hp.AddSection(skBody, "Linie", {"Nr.", "Nominelt_salg"});
    // Rows kept together in blocks, then rows of another layout that run onto the next page.
    for (int b = 0; b < 4; ++b) {
        hp.StartBlockProtect();
        for (int i = 1; i <= 3; ++i)
            hp.AddSection(skBody, "Linie", {"B" + std::to_string(b) + std::to_string(i)});
        hp.StopBlockProtect();
    }
    hp.AddBlankSection(skBody, 0.5);
    for (int i = 1; i <= 80; ++i)
        hp.AddSection(skBody, "Linie", {"R" + std::to_string(i)});
    print.OnCreatePrint = [&](TProgPrint&) { hp.PrintBody(); };
    print.Print();
    ASSERT_GE(Sheets(), 2);
    // From the heading's first line to the first row under it, on each page.
    std::vector<int> gaps;
    int heading = -1;
    for (const std::string& c : Calls()) {
        int x = 0, y = 0;
        if (c.rfind("text ", 0) != 0 || std::sscanf(c.c_str(), "text %d %d", &x, &y) != 2)
            continue;
        if (c.find("\"Nominelt\"") != std::string::npos)
            heading = y;
        else if (heading >= 0 && (c.find("\"R") != std::string::npos || c.find("\"B") != std::string::npos)) {
            gaps.push_back(y - heading);
            heading = -1;
        }
    }
    ASSERT_GE(gaps.size(), 2u);
    // Positions round to whole device units (600 dpi) where each page puts the heading.
    for (int gap : gaps)
        EXPECT_NEAR(gap, gaps.front(), 1);
}

TEST_F(SectionReportTest, LinesAndShadesCanBeSwitchedOff) {
    DefineThree();
    hp.SetSectionCellAttributes("Linie", {false}, {true}, {0x00808080}, {0.1}, {0.1});
    hp.AddSection(skBody, "Linie", {"a", "b", "c"});
    print.OnCreatePrint = [&](TProgPrint&) { hp.PrintBody(); };
    print.Print();
    EXPECT_GT(Count("line "), 0);
    EXPECT_GT(Count("fill "), 0);
    Calls().clear();
    hp.EnableLines = false;
    hp.EnableShades = false;
    print.Print();
    EXPECT_EQ(Count("line "), 0);
    for (const auto& c : Calls()) {
        if (c.rfind("fill ", 0) == 0) {
            EXPECT_NE(c.find("color=16777215"), std::string::npos) << c;
        }
    }
}

// With the columns fitted to the texts, an amount wider than its column widens it and the text column
// gives way, so the amount ends inside its cell; printed as defined, it runs past the cell and is cut.
TEST_F(SectionReportTest, FittedColumnsHoldTheirAmounts) {
    hp.DefineSection("Række", 3, 0.6, {2.0, 5.0, 1.0}, {0, 0, RightCell}, {PrintFont{"Arial", 10, 0}},
                     {false, true, false}, {1}, {1}, {1}, {1});
    hp.AddSection(skBody, "Række", {"Kode", "Navn", "123.456,00"});
    print.OnCreatePrint = [&](TProgPrint&) { hp.PrintBody(); };
    for (bool fit : {false, true}) {
        SCOPED_TRACE(fit ? "fitted" : "as defined");
        hp.FitColumnsToTexts = fit;
        Calls().clear();
        print.Print();
        const auto amount = std::find_if(Calls().begin(), Calls().end(), [](const std::string& c) {
            return c.find("\"123.456,00\"") != std::string::npos;
        });
        ASSERT_NE(amount, Calls().end());
        int x = 0, y = 0, left = 0, right = 0;
        ASSERT_EQ(
            std::sscanf(amount->c_str(), "text %d %d \"123.456,00\" clip %d..%d", &x, &y, &left, &right), 4)
            << *amount;
        // Ten characters, each half the height of 10 points at 600 dpi (83 units) wide.
        const int end = x + 10 * (83 / 2);
        if (fit)
            EXPECT_LE(end, right) << *amount;
        else
            EXPECT_GT(end, right) << *amount;
    }
}

} // namespace
} // namespace kursvang::print::testing
