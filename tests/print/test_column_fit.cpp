// Fitting a report's columns to its texts: a table of a heading, body and
// totals layout (code, text column, three amounts) and a short totals layout
// aligned from the right, measured in a font whose every character is
// 0.02 cm per point wide (0.22 cm bold).
#include "kursvang/print/column_fit.h"
#include "kursvang/print/table.h"

#include <gtest/gtest.h>
#include <numeric>
#include <tuple>

namespace kursvang::print {
namespace {

constexpr double kSlack = 0.02;

double Measure(const PrintFont& font, const std::string& text) {
    std::size_t chars = 0;
    for (unsigned char c : text)
        chars += (c & 0xC0) != 0x80;
    return static_cast<double>(chars) * 0.02 * font.Size * ((font.Style & fsBold) ? 1.1 : 1.0);
}

/// A column of the given width with margins 0.1; `amount` right-justified, else left.
struct Col {
    double width;
    bool autoWidth = false;
    bool amount = false;
};

std::unique_ptr<TSectionDef> Layout(const std::string& name, const std::vector<Col>& cols, int size = 10,
                                    int style = 0) {
    auto def = std::make_unique<TSectionDef>(name);
    def->SetCellCount(static_cast<int>(cols.size()));
    for (std::size_t i = 0; i < cols.size(); ++i) {
        def->Widths[i] = cols[i].width;
        def->AutoWidth[i] = cols[i].autoWidth;
        def->CellJusts[i] = cols[i].amount ? RightCell : LeftCell;
        def->Fonts[i] = PrintFont{"Fast", size, style};
    }
    return def;
}

class ColumnFit : public ::testing::Test {
protected:
    ColumnFit() {
        const std::vector<Col> table{
            {2.5}, {5.0, true}, {2.0, false, true}, {2.0, false, true}, {2.0, false, true}};
        head = Layout("Head", table, 10, fsBold);
        std::fill(head->CellJusts.begin(), head->CellJusts.end(), CenterCell);
        body = Layout("Body", table);
        total = Layout("Total", {{10.0, true}, {2.0, false, true}});
        title = Layout("Title", {{10.0, true}});
    }

    void Row(const TSectionDef& def, std::vector<std::string> texts) {
        texts_.push_back(std::make_unique<std::vector<std::string>>(std::move(texts)));
        rows.push_back({&def, texts_.back().get()});
    }
    /// The standard rows: headings, one security and the totals.
    void Standard(const std::string& amount = "1.000", const std::string& name = "Aktie A/S") {
        Row(*head, {"Kode", "Navn", "Primo", "Tilgang", "Ultimo"});
        Row(*body, {"DK00102445", name, amount, "2,00", "3,00"});
        Row(*total, {"#BI alt#b", "#B" + amount + "#b"});
    }
    std::map<const TSectionDef*, FittedLayout> Fit(double available = 18.0) {
        return FitColumns(rows, available, &Measure);
    }

    std::unique_ptr<TSectionDef> head, body, total, title;
    std::vector<FitRow> rows;

private:
    std::vector<std::unique_ptr<std::vector<std::string>>> texts_;
};

double Sum(const std::vector<double>& widths) {
    return std::accumulate(widths.begin(), widths.end(), 0.0);
}

// Texts that fit keep every column at its defined width; the text column takes the rest of the page.
TEST_F(ColumnFit, TextsThatFitKeepTheDefinedWidths) {
    Standard();
    const auto fitted = Fit();
    ASSERT_EQ(fitted.size(), 3u);
    const FittedLayout& b = fitted.at(body.get());
    EXPECT_EQ(b.Widths, (std::vector<double>{2.5, 18.0 - 8.5, 2.0, 2.0, 2.0}));
    EXPECT_EQ(b.Wraps, std::vector<bool>(5, false));
    EXPECT_EQ(fitted.at(head.get()).Widths, b.Widths);
    EXPECT_EQ(fitted.at(total.get()).Widths, (std::vector<double>{16.0, 2.0}));
    EXPECT_EQ(b.Fonts, body->Fonts);
}

// A heading line, an amount or a code wider than its column widens that column in every layout of the
// table; the text column gives the width up, and the other columns keep theirs.
TEST_F(ColumnFit, AWideTextWidensItsColumnInEveryLayout) {
    struct Case {
        const char* what;
        std::string heading;
        std::string amount;
        std::string code;
        std::size_t column;
        double width;
    } cases[] = {
        // "Årets udlodning," in bold: 16 x 0.22 + margins.
        {"heading line", "Årets udlodning,_ej skat", "1", "DK00102445", 2, 16 * 0.22 + 0.2 + kSlack},
        // "-24.000.000,00000": 17 x 0.2 + margins.
        {"amount", "Primo", "-24.000.000,00000", "DK00102445", 2, 17 * 0.2 + 0.2 + kSlack},
        // A code of 14 characters: 14 x 0.2 + margins.
        {"code", "Primo", "1", "XS123456789012", 0, 14 * 0.2 + 0.2 + kSlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rows.clear();
        Row(*head, {"Kode", "Navn", c.heading, "Tilgang", "Ultimo"});
        Row(*body, {c.code, "Aktie A/S", c.amount, "2,00", "3,00"});
        Row(*total, {"#BI alt#b", "#B3,00#b"});
        const auto fitted = Fit();
        const FittedLayout& b = fitted.at(body.get());
        std::vector<double> expected{2.5, 0, 2.0, 2.0, 2.0};
        expected[c.column] = c.width;
        expected[1] = 18.0 - Sum(expected);
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(b.Widths[i], expected[i], 1e-9) << "column " << i;
        EXPECT_EQ(fitted.at(head.get()).Widths, b.Widths);
        EXPECT_EQ(b.Wraps, std::vector<bool>(5, false));
        EXPECT_EQ(fitted.at(head.get()).Wraps, std::vector<bool>(5, false));
    }
}

// The totals layout's amount stands under the last column: an amount there widens the body's last column.
TEST_F(ColumnFit, AShortLayoutLinesUpFromTheRight) {
    Row(*head, {"Kode", "Navn", "Primo", "Tilgang", "Ultimo"});
    Row(*body, {"DK0010244508", "Aktie A/S", "1", "2", "3"});
    Row(*total, {"#BI alt#b", "#B-24.000.000,00000#b"});
    const auto fitted = Fit();
    const double wide = 17 * 0.22 + 0.2 + kSlack;
    EXPECT_NEAR(fitted.at(body.get()).Widths[4], wide, 1e-9);
    EXPECT_NEAR(fitted.at(body.get()).Widths[2], 2.0, 1e-9);
    EXPECT_NEAR(fitted.at(total.get()).Widths[1], wide, 1e-9);
    EXPECT_NEAR(fitted.at(total.get()).Widths[0], 18.0 - wide, 1e-9);
}

// A name wider than what the page leaves the text column wraps there; nothing else moves.
TEST_F(ColumnFit, ALongNameWrapsInTheTextColumn) {
    Standard("1", "Fjordbyg Entreprise og Anlægsgartneri A/S");
    const auto fitted = Fit(12.0);
    const FittedLayout& b = fitted.at(body.get());
    EXPECT_EQ(b.Widths, (std::vector<double>{2.5, 12.0 - 8.5, 2.0, 2.0, 2.0}));
    EXPECT_EQ(b.Wraps, (std::vector<bool>{false, true, false, false, false}));
    EXPECT_EQ(fitted.at(head.get()).Wraps, std::vector<bool>(5, false));
}

// When the page cannot hold the widened columns beside the name's longest word, the headings wrap at
// their blanks, both as far as the page needs (never narrower than their longest word or the defined
// width), and the amounts keep the width they need.
TEST_F(ColumnFit, HeadingsWrapWhenThePageIsShort) {
    Row(*head, {"Kode", "Navn", "Årets udbytte ej skat", "Anskaffelses- sum primo", "Ultimo"});
    Row(*body, {"DK0010244508", "Fjordbyg", "1", "2", "12.345.678,00000"});
    Row(*total, {"#BI alt#b", "#B12.345.678,00000#b"});
    const double margins = 0.2 + kSlack;
    const double code = 12 * 0.2 + margins, name = 8 * 0.2 + margins, amount = 16 * 0.22 + margins;
    // Bold headings: the third column needs 21 x 0.22 and may go down to its defined 2.0 (its longest
    // word is narrower); the fourth needs 23 x 0.22 and may go down to "Anskaffelses-", 13 x 0.22.
    const double third[] = {2.0, 21 * 0.22 + margins}, fourth[] = {13 * 0.22 + margins, 23 * 0.22 + margins};
    // A page that holds both halfway between.
    const double half3 = (third[0] + third[1]) / 2, half4 = (fourth[0] + fourth[1]) / 2;
    const auto fitted = Fit(code + name + half3 + half4 + amount);
    const FittedLayout& h = fitted.at(head.get());
    EXPECT_NEAR(h.Widths[0], code, 1e-9);
    EXPECT_NEAR(h.Widths[1], name, 1e-6);
    EXPECT_NEAR(h.Widths[2], half3, 1e-6);
    EXPECT_NEAR(h.Widths[3], half4, 1e-6);
    EXPECT_NEAR(h.Widths[4], amount, 1e-9);
    EXPECT_EQ(h.Wraps, (std::vector<bool>{false, false, true, true, false}));
    EXPECT_EQ(fitted.at(body.get()).Wraps, std::vector<bool>(5, false));
    EXPECT_EQ(h.Fonts, head->Fonts);
}

// When not even wrapping makes room, the table's font steps down until the columns fit, down to 4 points;
// a title line of its own keeps its font and wraps.
TEST_F(ColumnFit, TheTablesFontStepsDownAsALastResort) {
    Standard("12.345.678,00000");
    Row(*title, {"Statusoversigt for obligationer pr. 31.12.2016 for Jens og Inger Lund"});
    // At 10 points the amount column needs 3.42 cm (bold 3.74): three of them and the code do not fit 12 cm.
    const auto fitted = Fit(12.0);
    const FittedLayout& b = fitted.at(body.get());
    EXPECT_LT(b.Fonts[2].Size, 10);
    EXPECT_EQ(fitted.at(head.get()).Fonts[0].Size, b.Fonts[2].Size);
    EXPECT_LE(Sum(b.Widths), 12.0 + 1e-9);
    const FittedLayout& t = fitted.at(title.get());
    EXPECT_EQ(t.Fonts[0].Size, 10);
    EXPECT_EQ(t.Widths, std::vector<double>{12.0});
    EXPECT_EQ(t.Wraps, std::vector<bool>{true});
}

// A report repeats its texts in row after row and steps its font down a point at a time: each text is
// measured once per font, and the fit is the one of its distinct rows.
TEST_F(ColumnFit, EachTextIsMeasuredOncePerFont) {
    Standard("12.345.678,00000");
    const auto distinct = Fit(12.0);
    for (int i = 0; i < 200; ++i)
        Row(*body, {"DK00102445", "Aktie A/S", "12.345.678,00000", "2,00", "3,00"});
    std::map<std::tuple<int, int, std::string>, int> asked;
    const auto fitted = FitColumns(rows, 12.0, [&](const PrintFont& font, const std::string& text) {
        ++asked[{font.Size, font.Style, text}];
        return Measure(font, text);
    });
    EXPECT_LT(distinct.at(body.get()).Fonts[2].Size, 10);
    for (const auto& [layout, fit] : distinct) {
        EXPECT_EQ(fitted.at(layout).Widths, fit.Widths);
        EXPECT_EQ(fitted.at(layout).Wraps, fit.Wraps);
        EXPECT_EQ(fitted.at(layout).Fonts, fit.Fonts);
    }
    for (const auto& [question, times] : asked)
        EXPECT_EQ(times, 1) << std::get<2>(question) << " at " << std::get<0>(question) << " points";
}

// Layouts with no text column, or several, print as defined.
TEST_F(ColumnFit, LayoutsWithoutOneTextColumnAreLeftAlone) {
    auto fixed = Layout("Fast", {{2.0}, {2.0}});
    auto two = Layout("To", {{1.0, true}, {29.0, true}});
    Row(*fixed, {"en meget lang tekst", "x"});
    Row(*two, {"-", "en bemærkning"});
    EXPECT_TRUE(Fit().empty());
}

TEST(PlainCellText, InlineCodesAreLeftOutAndBoldIsNoted) {
    struct Case {
        const char* text;
        const char* plain;
        bool bold;
    } cases[] = {
        {"#BI alt#b", "I alt", true},    {"Nr. ## 1", "Nr. # 1", false},
        {"#Ikursiv#i", "kursiv", false}, {"Side #CPAGE#c af 3", "Side  af 3", false},
        {"a#Tb", "a b", false},          {"50 #", "50 #", false},
    };
    for (const Case& c : cases) {
        const PlainCellText plain = PlainTextOfCell(c.text);
        EXPECT_EQ(plain.Text, c.plain) << c.text;
        EXPECT_EQ(plain.Bold, c.bold) << c.text;
    }
}

} // namespace
} // namespace kursvang::print
