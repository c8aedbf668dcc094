// The frame every report builder shares: amounts, titles, graphics values,
// the subgroup line, and the rows a builder run leaves in the section
// builder or in the worksheet.

#include "kursvang/foundation/business_obj.h"
#include "kursvang/foundation/system_info.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/undergruppe.h"
#include "kursvang/reports/rapport_koersel.h"
#include "kursvang/reports/report_frame.h"
#include "kursvang/test_support/files.h"

#include <cmath>
#include <gtest/gtest.h>

namespace kursvang::reports {
namespace {

// The fixture holds no state. A test makes whatever customer, builder, worksheet or sum it needs,
// so nothing carries over from one test to the next.
class FrameTest : public ::testing::Test {};

// The customer both creates the subgroup and takes it back by move, so `u` must be filled in
// before the last call and not touched after it.
void AddUndergruppe(TKunde& kunde, const std::string& tekst, bool valgt) {
    auto u = kunde.CreateUndergruppe();
    u->Tekst = tekst;
    u->Udskriv = valgt;
    kunde.AddUndergruppe(std::move(u));
}

TEST_F(FrameTest, RowAmountsAtZeroDecimalsRoundHalfToEvenBeforeSumming) {
    double sum = 0;
    EXPECT_EQ(AddAndFormatAmount(0, sum, 0.5), "0");
    EXPECT_EQ(AddAndFormatAmount(0, sum, 1.5), "2");
    EXPECT_EQ(AddAndFormatAmount(0, sum, 2.5), "2");
    // Summing the raw amounts would give 4.5. The rows add 0, 2 and 2, so the printed column adds
    // up to its total.
    EXPECT_EQ(sum, 4.0);
    // No sum is passed here. The same 0.5 that a row shows as 0 becomes 1, so the two rounding
    // rules must not be merged.
    EXPECT_EQ(FormatAmountSuppressZero({0, true}, 0.5), "1") << "a total rounds half away from zero";
    EXPECT_EQ(FormatAmountSuppressZero({0, true}, -0.5), "-1");

    double sum2 = 0;
    // Rounding each 0.005 first would make the sum 0 or 0.02, depending on the direction of the
    // half. Only unrounded adding reaches 0.01.
    AddAndFormatAmount(2, sum2, 0.005);
    AddAndFormatAmount(2, sum2, 0.005);
    EXPECT_DOUBLE_EQ(sum2, 0.01) << "nothing is rounded before summing at 2 decimals";
}

TEST_F(FrameTest, AmountTexts) {
    // The cases use a point between thousands and a comma before decimals. Rounding comes before
    // grouping: 999.5 becomes 1000 and so gains a thousands point.
    struct Case {
        int decimals;
        double value;
        const char* text;
    } cases[] = {
        {2, 1234567.891, "1.234.567,89"},
        {2, -1234.5, "-1.234,50"},
        {0, 999.5, "1.000"},
        {3, 0.001, "0,001"},
        {5, 1.000005, "1,00001"},
        {2, 0, "0,00"},
        // What rounds to zero is 0, whatever its sign was.
        {0, -0.3, "0"},
        {2, -0.004, "0,00"},
        {0, -0.0, "0"},
        {0, -0.6, "-1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatReportAmount(c.decimals, c.value), c.text) << c.value;
    EXPECT_EQ(ZeroTextToEmpty("0"), "");
    // Only the bare "0" was emptied above. A zero written with decimals stays as it is.
    EXPECT_EQ(ZeroTextToEmpty("0,00"), "0,00");
    EXPECT_EQ(BoldIf("I alt", true), "#BI alt#b");
    EXPECT_EQ(BoldIf("I alt", false), "I alt");
    // 0.125 is exact in binary, so this is a true tie and goes to the even digit: 0.12, not 0.13.
    EXPECT_EQ(RoundHalfEven(2, 0.125), 0.12);
    EXPECT_EQ(RoundHalfEven(0, -2.5), -2.0);
}

TEST_F(FrameTest, ZeroSuppressionLeavesTinyAmountsEmptyAndUnsummed) {
    // Starting at 10 rather than 0 shows both a tiny amount that slips into the sum and a sum that
    // gets overwritten.
    double sum = 10;
    EXPECT_EQ(AddAndFormatAmountSuppressZero({2, true}, sum, 0.0004), "");
    EXPECT_EQ(AddAndFormatAmountSuppressZero({2, true}, sum, -0.0004), "");
    EXPECT_EQ(sum, 10.0);
    // At 3 decimals 0.001 is a visible amount, so it is printed and added, which moves the sum
    // from 10 to 10.001.
    EXPECT_EQ(AddAndFormatAmountSuppressZero({3, true}, sum, 0.001), "0,001");
    EXPECT_DOUBLE_EQ(sum, 10.001);
    EXPECT_EQ(FormatAmountSuppressZero({2, true}, 0.0004), "");

    // With suppression off, the amount that gave an empty text above prints as a zero with its
    // decimals.
    EXPECT_EQ(AddAndFormatAmountSuppressZero({2, false}, sum, 0.0004), "0,00");
}

// A run gives the settings it is made with their graphics values, whatever values they came with.
TEST_F(FrameTest, GraphicsValues) {
    auto kunde = MakeBusinessObj<TKunde>(nullptr);
    for (bool uden : {true, false}) {
        TReportSettings given;
        given.UdenGrafik = uden;
        // The incoming values are the opposite of what the flag calls for: lines of 2 and shades
        // of 220 when graphics are off, 0 and 255 when they are on. A run that kept them would
        // fail in both passes.
        given.LinieTop = given.LinieBund = given.LinieVenstre = given.LinieHoejre = uden ? 2 : 0;
        given.Skygge1 = given.Skygge2 = uden ? 220 : 255;
        const TReportSettings s = RapportKoersel(*kunde, given).Indstillinger();
        EXPECT_EQ(std::vector<int>({s.LinieTop, s.LinieBund, s.LinieVenstre, s.LinieHoejre}),
                  std::vector<int>(4, uden ? 0 : 2));
        EXPECT_EQ(s.Skygge1, uden ? 255 : 220);
        // With graphics on, the second shade is 240 while the first is 220, though both came in as
        // 255. The two are set separately.
        EXPECT_EQ(s.Skygge2, uden ? 255 : 240);
    }
    // The grey level is repeated in all three colour bytes: 220 is 0xDC, which gives 0xDCDCDC.
    EXPECT_EQ(GreyColor(220), 0xDCDCDCu);
}

TEST_F(FrameTest, ReportTitles) {
    EXPECT_EQ(GetReportTitle(1), "Aktier: Stamoplysninger");
    EXPECT_EQ(GetReportTitle(5), "Aktier: Bevægelsesoversigt Ansk. sum");
    EXPECT_EQ(GetReportTitle(12),
              "Aktier: Opgørelse af værdi af porteføljeaktier ved begyndelsen af indkomståret 2010");
    EXPECT_EQ(GetReportTitle(14), "Aktier og obligationer: Totaloversigt");
    EXPECT_EQ(GetReportTitle(16), "Aktier og obligationer: Anlægsnote");
    EXPECT_EQ(GetReportTitle(17), "Obligationer: Stamoplysninger");
    EXPECT_EQ(GetReportTitle(28), "Obligationer: Noter");
    // Numbers just outside the range, 0 below and 29 above, give an empty title rather than an
    // error.
    EXPECT_EQ(GetReportTitle(0), "");
    EXPECT_EQ(GetReportTitle(29), "");
}

TEST_F(FrameTest, SubgroupLine) {
    auto kunde = MakeBusinessObj<TKunde>(nullptr);
    EXPECT_EQ(GetUndergruppeTekst(*kunde), "");
    AddUndergruppe(*kunde, "Pension", false);
    // An unselected subgroup counts as none, so the text stays empty just as it does for a
    // customer without subgroups.
    EXPECT_EQ(GetUndergruppeTekst(*kunde), "");
    AddUndergruppe(*kunde, "Frie midler", true);
    EXPECT_EQ(GetUndergruppeTekst(*kunde), "(For undergruppe: Frie midler)");
    AddUndergruppe(*kunde, "Børneopsparing", true);
    // A second selected subgroup switches the wording to the plural. The one added last is named
    // first, so the list does not follow the order of adding, and the unselected "Pension" is
    // still left out.
    EXPECT_EQ(GetUndergruppeTekst(*kunde), "(For følgende undergrupper: Børneopsparing, Frie midler)");
}

// Two text columns followed by two amount columns, which differ in their third and fifth values.
// The layout and totals checks below depend on this order.
std::vector<ReportColumn> TestColumns() {
    return {{"Fondskode", 2.5, 0, false, false},
            {"Navn", 5.0, 0, true, false},
            {"Kursværdi", 2.5, 2, false, true},
            {"Antal", 2.0, 2, false, true}};
}

// Both the print test and the worksheet test run this, so a change here alters the expected rows
// of both. The layouts come first because the rows refer to them by name, and the totals row must
// follow the security rows whose amounts it sums.
void BuildTestReport(ReportFrame& frame) {
    frame.DefineStandardLayouts(TestColumns());
    frame.AddTitleRows("Aktier: Statusoversigt", {"Status pr. 31-12-2016"});
    frame.AddColumnHeadings();
    // At 0 decimals 1.5 shows as 2 and 0.5 as "0". The half is not a suppressed amount, although
    // it rounds to zero.
    frame.AddSecurityRow({ReportCell::Text("DK01"), ReportCell::Text("Alfa"), ReportCell::Amount(1.5),
                          ReportCell::Amount(0.5)});
    // 2.5 also shows as 2, while 0.0004 is suppressed and leaves its cell empty.
    frame.AddSecurityRow({ReportCell::Text("DK02"), ReportCell::Text("Beta"), ReportCell::Amount(2.5),
                          ReportCell::Amount(0.0004)});
    // The totals are 2 + 2 = 4 for the first amount column and 0 for the second, and a zero total
    // prints as an empty cell.
    frame.AddTotalsRow();
    frame.AddReportFooter();
}

TEST_F(FrameTest, PrintedReportHasBoldTitleHeadingsTotalsAndFooter) {
    test_support::TempDir program("kv-reports");
    auto kunde = MakeBusinessObj<TKunde>(nullptr);
    AddUndergruppe(*kunde, "Frie midler", true);
    print::THiPrintNT builder;
    PrepareReport(builder, program.Path());
    // Counted after PrepareReport, so that whatever it puts in the body is skipped and only the
    // frame's own rows are compared.
    const std::size_t bodyBefore = builder.Body().size();
    const std::size_t footerBefore = builder.FormFooter().size();
    // A null worksheet sends the rows to the section builder.
    ReportFrame frame(builder, nullptr, *kunde, "/data/2016/10002.6D1", TReportSettings{});
    BuildTestReport(frame);

    std::vector<std::string> rows;
    for (std::size_t i = bodyBefore; i < builder.Body().size(); ++i) {
        const auto& section = builder.Body()[i];
        // Anything in the body that is not a TSection is recorded as "blank" below. The column
        // headings are expected twice, once marked as table head and once as an ordinary row.
        if (auto* s = dynamic_cast<const print::TSection*>(section.get())) {
            std::string row = s->DefName + (s->TableHead ? "(head)" : "") + ":";
            for (const std::string& t : s->Texts)
                row += "|" + t;
            rows.push_back(row);
        } else {
            rows.push_back("blank");
        }
    }
    const std::vector<std::string> expected{
        "blank", // the engine's lead before the first body row
        "EnkeltLinie:|#BAktier: Statusoversigt#b",
        "EnkeltLinie:|(For undergruppe: Frie midler)",
        "EnkeltLinie:|Status pr. 31-12-2016",
        "blank",
        "BodyHeader(head):|Fondskode|Navn|Kursværdi|Antal",
        "BodyHeader:|Fondskode|Navn|Kursværdi|Antal",
        "Body:|DK01|Alfa|2|0",
        "Body:|DK02|Beta|2|",
        "blank",
        "BodySum:|#BI alt#b||#B4#b|",
        "blank",
    };
    EXPECT_EQ(rows, expected);
    ASSERT_EQ(builder.FormFooter().size(), footerBefore + 1);
    auto* foot = dynamic_cast<const print::TSection*>(builder.FormFooter().back().get());
    ASSERT_TRUE(foot);
    EXPECT_EQ(foot->DefName, "Fod");
    ASSERT_EQ(foot->Texts.size(), 1u);
    // A result of 0 from rfind with start position 0 means that the text begins with this prefix,
    // whatever version number follows.
    EXPECT_EQ(foot->Texts[0].rfind("Kursvang 2016 version ", 0), 0u);
    // Only the file name goes into the brackets, without the folders of the path given to the
    // frame.
    EXPECT_NE(foot->Texts[0].find(" (10002.6D1)"), std::string::npos);
    EXPECT_EQ(builder.FindSectionDef("Fod")->Fonts[0].Size, 6);
}

// The footer's program line names the open file; a customer not saved yet has none, and its line ends with
// the version, not with empty brackets.
TEST_F(FrameTest, FooterNamesTheFileOnlyWhenThereIsOne) {
    const struct {
        std::string path;
        std::string ending;
    } cases[] = {{"/data/2016/10002.6D1", " (10002.6D1)"}, {"/data/2016/ab2c.6D2", " (ab2c.6D2)"}, {"", ""}};
    for (const auto& c : cases) {
        auto kunde = MakeBusinessObj<TKunde>(nullptr);
        print::THiPrintNT builder;
        PrepareReport(builder);
        ReportFrame frame(builder, nullptr, *kunde, c.path, TReportSettings{});
        // The footer is added with no standard layouts defined and no rows before it, so it
        // depends on neither.
        frame.AddReportFooter();
        auto* foot = dynamic_cast<const print::TSection*>(builder.FormFooter().back().get());
        ASSERT_TRUE(foot) << c.path;
        // The whole line is compared, so stray brackets or a trailing blank would fail the case
        // with an empty path. The version is fetched rather than written out, so a new version
        // does not break the test.
        const std::string expected = "Kursvang 2016 version " + GetVersionText() + c.ending;
        EXPECT_EQ(foot->Texts.at(0), expected) << c.path;
    }
}

TEST_F(FrameTest, LayoutsFollowTheGraphicsSetting) {
    auto kunde = MakeBusinessObj<TKunde>(nullptr);
    test_support::TempDir program("kv-reports");
    for (bool uden : {false, true}) {
        TReportSettings settings;
        settings.UdenGrafik = uden;
        print::THiPrintNT builder;
        PrepareReport(builder, program.Path());
        ReportFrame frame(builder, nullptr, *kunde, "k.6D1",
                          RapportKoersel(*kunde, settings).Indstillinger());
        frame.DefineStandardLayouts(TestColumns());
        const print::TSectionDef* head = builder.FindSectionDef("BodyHeader");
        const print::TSectionDef* sum = builder.FindSectionDef("BodySum");
        // Stops the test here if a layout is missing, since both pointers are dereferenced below.
        ASSERT_TRUE(head && sum);
        EXPECT_EQ(head->Fonts[0].Style, print::fsBold);
        EXPECT_EQ(head->CellJusts, std::vector<std::uint8_t>(4, 1));
        EXPECT_EQ(head->ShadeColors[3], uden ? print::clWhite : GreyColor(220));
        EXPECT_EQ(head->Wraps, std::vector<bool>(4, false));
        EXPECT_EQ(builder.FindSectionDef("Body")->CellJusts, (std::vector<std::uint8_t>{0, 0, 2, 2}));
        if (uden) {
            EXPECT_EQ(head->TopLines, std::vector<int>(4, 0));
            // Without graphics the grid is gone, but a line of 1 remains above the two amount
            // columns to set the total off from the rows.
            EXPECT_EQ(sum->TopLines, (std::vector<int>{0, 0, 1, 1}));
            EXPECT_EQ(sum->LeftLines, std::vector<int>(4, 0));
        } else {
            EXPECT_EQ(head->TopLines, std::vector<int>(4, 2));
            // The first two cells have no line between them: cell one has no right line and cell
            // two no left line, so together they form one box.
            EXPECT_EQ(sum->LeftLines, (std::vector<int>{2, 0, 2, 2}));
            EXPECT_EQ(sum->RightLines, (std::vector<int>{0, 2, 2, 2}));
        }
    }
}

TEST_F(FrameTest, WorksheetRowsFollowWithoutGapsAndWithoutBoldCodes) {
    auto kunde = MakeBusinessObj<TKunde>(nullptr);
    AddUndergruppe(*kunde, "Frie midler", true);
    print::THiPrintNT builder;
    test_support::TempDir program("kv-reports");
    PrepareReport(builder, program.Path());
    auto excel = OpenSpreadsheet();
    ReportFrame frame(builder, excel.get(), *kunde, "k.6D1", TReportSettings{});
    BuildTestReport(frame);
    // The counter holds the next free row. Title, subgroup, status and headings take rows 1 to 4,
    // the securities 5 and 6, and the total 7. Blank lines, the repeated table head and the footer
    // take none.
    EXPECT_EQ(frame.RowCounter(), 8);
    const TWorksheet& sheet = *excel->Worksheet();
    auto text = [&](int r, int c) {
        const WorksheetCell* cell = sheet.Find(r, c);
        return cell ? cell->value.text : std::string("<none>");
    };
    // A missing cell is reported as a failure and read as -1, so the test goes on without
    // following a null pointer.
    auto number = [&](int r, int c) {
        const WorksheetCell* cell = sheet.Find(r, c);
        EXPECT_TRUE(cell && cell->value.kind == ExcelValue::Number) << r << "," << c;
        return cell ? cell->value.number : -1.0;
    };
    EXPECT_EQ(text(1, 1), "Aktier: Statusoversigt");
    EXPECT_EQ(text(2, 1), "(For undergruppe: Frie midler)");
    EXPECT_EQ(text(3, 1), "Status pr. 31-12-2016");
    EXPECT_EQ(text(4, 3), "Kursværdi");
    EXPECT_EQ(text(5, 2), "Alfa");
    // 1,5 and 2,5 as the print shows them (halves to even), so that the column adds up to "I alt".
    EXPECT_EQ(number(5, 3), 2.0);
    EXPECT_EQ(number(6, 3), 2.0);
    EXPECT_EQ(text(7, 1), "I alt");
    EXPECT_EQ(number(7, 3), 4.0) << "sums accumulate as the print shows them";
    EXPECT_EQ(sheet.LastRow(), 7);
    // Every amount is a number in the report's amount format.
    for (auto [r, c] : {std::pair{5, 3}, std::pair{6, 3}, std::pair{7, 3}})
        EXPECT_EQ(sheet.Find(r, c)->numberFormat, "#,##0") << r << "," << c;
}

// A worksheet heading is one line: the print's forced break is a blank, or nothing after a dividing
// hyphen or a slash.
TEST_F(FrameTest, WorksheetHeadingsHaveNoLineBreakMarker) {
    // An underscore marks the break. After a hyphen both vanish ("Bilags-_nr." gives "Bilagsnr."),
    // after a slash only the underscore goes, and elsewhere it turns into a blank. A hyphen with
    // no underscore after it, as in "ISIN-kode", stays.
    const std::pair<const char*, const char*> cases[] = {
        {"Reg._primo", "Reg. primo"},
        {"Urealiseret_året", "Urealiseret året"},
        {"Salgs-/_ultimosum", "Salgs-/ultimosum"},
        {"Anskaffelses-_sum", "Anskaffelsessum"},
        {"Bilags-_nr.", "Bilagsnr."},
        {"Årets udbytte,_ej skat", "Årets udbytte, ej skat"},
        {"Skattefrit_udbytte", "Skattefrit udbytte"},
        {"ISIN-kode", "ISIN-kode"},
        {"", ""},
    };
    for (const auto& [heading, oneLine] : cases)
        EXPECT_EQ(HeadingOnOneLine(heading), oneLine) << heading;
}

// The amounts of a worksheet are numbers in the report's decimals, as the print shows them (rounded
// there, nothing where zero is suppressed), whatever the row's cells print as.
TEST_F(FrameTest, AmountCellsAreNumbersAsShown) {
    for (int decimals : {0, 2}) {
        const AmountStyle style{decimals, true};
        double sum = 0;
        const RowCell summed = SummedAmount(style, sum, 2.5);
        // The cell's number is the rounded one at 0 decimals (2.5 becomes 2) and the amount itself
        // at 2 decimals. The sum started at zero, so it must equal that number exactly.
        EXPECT_EQ(*summed.amount, decimals == 0 ? 2.0 : 2.5);
        EXPECT_EQ(summed.text, decimals == 0 ? "2" : "2,50");
        EXPECT_EQ(sum, *summed.amount);
        EXPECT_EQ(*ShownAmount(style, 1234.567).amount, decimals == 0 ? 1235.0 : 1234.57);
        // A suppressed amount still carries a number, 0, beside its empty text, so the cell
        // remains an amount cell.
        const RowCell none = ShownAmount(style, 0.0004);
        EXPECT_EQ(none.text, "");
        EXPECT_EQ(*none.amount, 0.0);
        EXPECT_EQ(PrintedAmount(decimals, 0).text, decimals == 0 ? "0" : "0,00");
        EXPECT_EQ(BoldWhen(ShownAmount(style, 1), true).text, decimals == 0 ? "#B1#b" : "#B1,00#b");
        // An empty text gets no bold codes; otherwise a suppressed zero would print as an empty
        // pair of them.
        EXPECT_EQ(BoldWhen(ShownAmount(style, 0), true).text, "");
        EXPECT_EQ(AmountValue(decimals, 1).format, decimals == 0 ? "#,##0" : "#,##0.00");

        print::THiPrintNT builder;
        auto excel = OpenSpreadsheet();
        // The row number is passed by reference and moved on by each call: the body row fills row
        // 3, the heading row 4, which leaves 5.
        int row = 3;
        AddReportRow(builder, excel.get(), row, print::skBody, "Body",
                     {"Alfa", summed, BoldWhen(summed, false)});
        AddHeadingRows(builder, excel.get(), row, "BodyHeader", {"Reg._primo"});
        EXPECT_EQ(row, 5);
        const TWorksheet& sheet = *excel->Worksheet();
        EXPECT_EQ(sheet.Find(3, 1)->value.kind, ExcelValue::Text);
        EXPECT_EQ(sheet.Find(3, 2)->value.kind, ExcelValue::Number);
        EXPECT_EQ(sheet.Find(3, 2)->value.number, *summed.amount);
        EXPECT_EQ(sheet.Find(3, 3)->numberFormat, AmountFormat(decimals));
        EXPECT_EQ(sheet.Find(4, 1)->value.text, "Reg. primo");
    }
}

// A worksheet's summed amount (no text made) is the number and the sum the print's gives, and the print's
// text is the formatted amount, over halves, signs, small amounts and zero, at both numbers of decimals, zero
// suppression on and off.
TEST_F(FrameTest, AWorksheetsSummedAmountIsThePrintsNumberAndSum) {
    const double values[] = {0,       -0.0,      0.0004,    -0.0004, 0.5,       1.5,
                             2.5,     -2.5,      0.005,     1.005,   -1.005,    0.015,
                             1234.56, -1234.565, 1e9 + 0.5, 0.4999,  -0.000999, 3.14159};
    for (bool suppress : {true, false})
        for (int decimals : {0, 2}) {
            const AmountStyle style{decimals, suppress};
            // Each way of summing has its own running total, so a difference in one amount also
            // shows in every comparison of sums after it.
            double printSum = 0, sheetSum = 0, formattedSum = 0;
            for (double v : values) {
                // The last argument says whether the text is made. The number and the sum must
                // come out the same either way.
                const RowCell printed = SummedAmount(style, printSum, v, true);
                const RowCell sheet = SummedAmount(style, sheetSum, v, false);
                EXPECT_EQ(printed.text, AddAndFormatAmountSuppressZero(style, formattedSum, v)) << v;
                EXPECT_EQ(printSum, formattedSum) << v;
                // Both optionals must hold a value before they are dereferenced below.
                ASSERT_TRUE(printed.amount && sheet.amount);
                EXPECT_EQ(*printed.amount, *sheet.amount) << v << " " << decimals;
                // 0.0 and -0.0 compare equal, so the check above would miss a lost or added minus
                // sign. The sign bit is compared separately.
                EXPECT_EQ(std::signbit(*printed.amount), std::signbit(*sheet.amount)) << v;
                EXPECT_EQ(printSum, sheetSum) << v << " " << decimals;
            }
        }
}

} // namespace
} // namespace kursvang::reports
