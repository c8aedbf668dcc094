// The totals rows of the share reports whose totals are the sums of the amounts as they are (the movement
// overviews 3 and 4, the gains 10 and the notes 13), printed into a PDF and written into a workbook at 0 and
// 2 decimals and read back: each totals cell of the workbook is its column's unrounded sum, and the printed
// "I alt" is that sum at the print's decimals, while the rows print rounded as ever.
//
// The customer holds three listed shares of unit size 1, each bought on 01-03-2015 (2,5 shares at 1 kr),
// valued at 1,50 kr at the end of 2015 and 2,50 kr at the end of 2016, and one share of each sold on
// 01-06-2016 at 3,50 kr: a sales sum of 3,50, an acquisition sum of 1 and a gain of 2,50 a sale. At 0
// decimals each sale prints as 4 and each gain as 2 (halves to the even neighbour), and the totals as 11 and
// 8 (10,50 and 7,50, halves away from zero), where running sums of the printed rows would give 12 and 6; the
// nominal amounts likewise (2,50 bought a share: 2 each, 8 in all).

#include "kursvang/print/engine.h"
#include "kursvang/reports/report_file.h"
#include "kursvang/reports/report_registry.h"
#include "kursvang/test_support/c_numbers.h"
#include "kursvang/test_support/processes.h"
#include "papir_rapport_world.h"
#include "xlsx_reader.h"

#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace kursvang::reports {
namespace {

using testing::D;
using testing::EnsureGuiApplication;
using testing::RapportVerden;
using testing::ReadSheet;

/// The words after "I alt" on the printed totals line.
std::vector<std::string> PrintedTotals(const std::string& text) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string w; in >> w;)
            words.push_back(w);
        if (words.size() >= 2 && words[0] == "I" && words[1] == "alt")
            return {words.begin() + 2, words.end()};
    }
    return {};
}

double Number(const testing::ReadCell& cell) {
    return test_support::CNumber(cell.value);
}

class ReportTotals : public ::testing::TestWithParam<int> {};

TEST_P(ReportTotals, AreTheUnroundedSumsOfTheirColumnsInPrintAndWorkbook) {
    const int nr = GetParam();
    EnsureGuiApplication();
    print::ScopedEngineContext context;
    RapportVerden w;
    for (const char* isin : {"DK0010000115", "DK0010000123", "DK0010000131"}) {
        TAktie* a = w.Aktie(isin, "Halve Aktier");
        w.AktieBev(*a, D(2015, 3, 1), 2.5, pPerson1, 1, 1);
        w.AktieBev(*a, D(2016, 6, 1), -1, pPerson1, 3.5, 1);
        tools::bygning::AktieOpl(*a, pPerson1, 2015, 1.5);
        tools::bygning::AktieOpl(*a, pPerson1, 2016, 2.5);
    }
    RegisterReportBuilders();
    const TPrValgListObj liste = testing::FixtureValg(nr);
    test_support::TempDir dir("kv-report-totals");

    for (const int decimals : {0, 2}) {
        SCOPED_TRACE(std::to_string(decimals) + " decimaler");
        ReportOptions options;
        options.decimals = decimals;
        const AmountStyle style{decimals, true};
        const std::string pdf = dir.File("rapport.pdf"), xlsx = dir.File("rapport.xlsx");
        WriteReportFile(nr, *w.kunde, 0, liste, dir.Path().string(), "/data/2016/1001.6D1", pdf,
                        SettingsOf(options));
        WriteReportFile(nr, *w.kunde, 0, liste, dir.Path().string(), "/data/2016/1001.6D1", xlsx,
                        SettingsOf(options));
        const ReadSheet sheet = testing::ReadXlsx(xlsx);

        // The security rows (a code in the first column) and the totals row of the workbook.
        std::map<int, std::vector<double>> columns;
        std::map<int, double> totals;
        for (const auto& [at, cell] : sheet) {
            const auto first = sheet.find({at.first, 1});
            if (at.second < 3 || cell.kind != 'n' || first == sheet.end())
                continue;
            if (first->second.value == "I alt")
                totals[at.second] = Number(cell);
            else if (first->second.value.size() == 12)
                columns[at.second].push_back(Number(cell));
        }
        ASSERT_FALSE(totals.empty());
        std::vector<std::string> printed;
        bool drift = false;
        for (const auto& [col, total] : totals) {
            SCOPED_TRACE("kolonne " + std::to_string(col));
            ASSERT_EQ(columns[col].size(), 3u);
            double sum = 0, printedRows = 0;
            for (const double amount : columns[col]) {
                sum += amount;
                printedRows += RoundRowAmount(decimals, amount);
            }
            EXPECT_NEAR(total, sum, 1e-9);
            if (const std::string text = FormatAmountSuppressZero(style, total); !text.empty())
                printed.push_back(text);
            drift =
                drift || FormatAmountSuppressZero(style, printedRows) != FormatAmountSuppressZero(style, sum);
        }
        EXPECT_EQ(PrintedTotals(test_support::PdfText(pdf)), printed);
        // A running sum of the printed rows would give other totals. (The market values come from the
        // calculation at the report's decimals, so they print as they are.)
        if (decimals == 0 && (nr == 3 || nr == 10)) {
            EXPECT_TRUE(drift);
        }
        if (nr == 10) {
            // Sales sums, acquisition sums, gains.
            EXPECT_EQ(printed, decimals == 0 ? (std::vector<std::string>{"11", "3", "8"})
                                             : (std::vector<std::string>{"10,50", "3,00", "7,50"}));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SharesMovementsGainsAndNotes, ReportTotals, ::testing::Values(3, 4, 10, 13),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "rapport" + std::to_string(info.param);
                         });

} // namespace
} // namespace kursvang::reports
