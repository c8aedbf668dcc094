// The share and bond reports of master data, status, movements, detail and
// notes written to a worksheet, saved as .xlsx and read back by another
// reader: the kinds and values of the heading row (whole), a security row and
// the totals (amounts as numbers); which reports round their numbers.

#include "kursvang/reports/report_choices.h"
#include "kursvang/tools/report_fixture.h"
#include "papir_rapport_world.h"
#include "xlsx_reader.h"

#include <gtest/gtest.h>

namespace kursvang::reports {
namespace {

using testing::D;
using testing::Raekke;
using testing::RapportVerden;
using testing::ReadSheet;

/// The cells of a read-back row as "s:<text>" or "n:<number>", an absent cell as "".
Raekke Row(const ReadSheet& sheet, int row) {
    int last = 0;
    for (const auto& [at, cell] : sheet)
        if (at.first == row)
            last = std::max(last, at.second);
    Raekke cells;
    for (int col = 1; col <= last; ++col) {
        auto it = sheet.find({row, col});
        cells.push_back(it == sheet.end() ? "" : std::string(1, it->second.kind) + ":" + it->second.value);
    }
    return cells;
}

/// The first row whose first cell is the text.
int RowOf(const ReadSheet& sheet, const std::string& first) {
    for (const auto& [at, cell] : sheet)
        if (at.second == 1 && cell.value == first)
            return at.first;
    return 0;
}

/// Report `nr` for person 1 of `kunde` into a worksheet, saved and read back.
ReadSheet WriteAndRead(RapportVerden& w, int nr, double fra, double til) {
    RegisterPapirRapporter();
    TPrValgListObj liste;
    TPrValgObj& valg = liste.Add();
    valg.Nr = static_cast<std::uint8_t>(nr);
    valg.FraDato = fra;
    valg.TilDato = til;
    auto excel = OpenSpreadsheet();
    BuildReport(nr, excel.get(), w.builder, "", 0, liste, *w.kunde, "/data/2016/20002.6D1", w.indstillinger);
    test_support::TempDir dir("kv-papir-xlsx");
    const std::string file = dir.File("rapport.xlsx");
    excel->SaveWorkbookAs(file);
    EXPECT_EQ(excel->LastResult(), erOk) << excel->LastError();
    return testing::ReadXlsx(file);
}

struct XlsxCase {
    int nr;
    Raekke overskrifter; ///< the heading row, all text
    Raekke raekke;       ///< the row after the headings
    Raekke totaler;      ///< the "I alt" row; empty for the reports without totals
};

class PapirRapportXlsx : public ::testing::TestWithParam<XlsxCase> {};

TEST_P(PapirRapportXlsx, HeadingsRowAndTotals) {
    const XlsxCase& c = GetParam();
    RapportVerden w;
    w.kunde = tools::MakeReportFixtureCouple();
    for (std::int32_t i = 0; i < w.kunde->CountUndergrupper(); ++i)
        w.kunde->GetUndergruppe(i)->Udskriv = false;
    w.Bind(*w.kunde);
    const double fra = c.nr == 2 || c.nr == 18   ? D(2016, 12, 31)
                       : c.nr == 7 || c.nr == 19 ? D(2016, 1, 1)
                                                 : D(2015, 1, 1);
    const ReadSheet sheet = WriteAndRead(w, c.nr, fra, D(2016, 12, 31));
    // The title is the first row, without bold codes.
    ASSERT_TRUE(sheet.count({1, 1}));
    EXPECT_EQ(sheet.at({1, 1}).kind, 's');
    EXPECT_EQ(sheet.at({1, 1}).value.find("#B"), std::string::npos);
    const int overskrift = RowOf(sheet, "ISIN-kode");
    ASSERT_GT(overskrift, 1);
    Raekke forventet;
    for (const std::string& o : c.overskrifter)
        forventet.push_back("s:" + o);
    EXPECT_EQ(Row(sheet, overskrift), forventet);
    EXPECT_EQ(Row(sheet, overskrift + 1), c.raekke);
    if (c.totaler.empty()) {
        EXPECT_EQ(RowOf(sheet, "I alt"), 0);
    } else {
        // The totals follow the security rows without a gap.
        EXPECT_EQ(RowOf(sheet, "I alt"), overskrift + 3);
        EXPECT_EQ(Row(sheet, RowOf(sheet, "I alt")), c.totaler);
    }
}

const Raekke kNom{"ISIN-kode", "Navn", "Primo", "Tilgang", "Afgang", "Ultimo"};
const Raekke kKurs{"ISIN-kode", "Navn", "Primo", "Tilgang", "Afgang", "Regulering", "Ultimo"};

// Person 1 of the fixture's couple with two decimals; the figures as in the printed reports.
INSTANTIATE_TEST_SUITE_P(
    Rapporter, PapirRapportXlsx,
    ::testing::Values(
        XlsxCase{1,
                 {"ISIN-kode", "Navn", "Noteret", "Hovedaktionær"},
                 {"s:DK0010000016", "s:Fjordbank A/S", "s:Ja", "s:Nej"},
                 {}},
        XlsxCase{2,
                 {"ISIN-kode", "Navn", "Antal styk", "Beholdning kursværdi", "Anskaffelsessum",
                  "Årets udbytte, AI", "Årets udbytte, KI", "Årets udbytte, ej skat", "Årets udbytteskat"},
                 {"s:DK0010000016", "s:Fjordbank A/S", "n:60.0", "n:14400.0", "n:12060.0", "n:800.0", "n:0.0",
                  "n:0.0", "n:216.0"},
                 {"s:I alt", "", "n:70.9", "n:16144.0", "n:13695.0", "n:800.0", "n:0.0", "n:0.0", "n:216.0"}},
        XlsxCase{3,
                 kNom,
                 {"s:DK0010000016", "s:Fjordbank A/S", "n:0.0", "n:10000.0", "n:-4000.0", "n:6000.0"},
                 {"s:I alt", "", "n:0.0", "n:11090.0", "n:-4000.0", "n:7090.0"}},
        XlsxCase{
            4,
            kKurs,
            {"s:DK0010000016", "s:Fjordbank A/S", "n:0.0", "n:20100.0", "n:-9950.0", "n:4250.0", "n:14400.0"},
            {"s:I alt", "", "n:0.0", "n:21735.0", "n:-9950.0", "n:4359.0", "n:16144.0"}},
        XlsxCase{7,
                 {"ISIN-kode", "Bilagsnr.", "Navn", "Dato", "Antal styk", "Stykstr.", "Valuta kode",
                  "Valuta kurs", "Kurs", "Omkostning"},
                 {"s:DK0010000016", "s:102", "s:Fjordbank A/S", "s:15.06.2016", "n:-40.0", "n:100.0", "s:DKK",
                  "n:100.0", "n:250.0", "n:50.0"},
                 {}},
        XlsxCase{
            13,
            kKurs,
            {"s:DK0010000016", "s:Fjordbank A/S", "n:22000.0", "n:0.0", "n:-9950.0", "n:2350.0", "n:14400.0"},
            {"s:I alt", "", "n:22000.0", "n:1635.0", "n:-9950.0", "n:2459.0", "n:16144.0"}},
        XlsxCase{17,
                 {"ISIN-kode", "Navn", "Rentesats", "Tilskrivning"},
                 {"s:DK0009000011", "s:4,5% Realkredit 2030", "n:4.5", "s:Årlig"},
                 {}},
        XlsxCase{18,
                 {"ISIN-kode", "Navn", "Nominelt salg/værdi", "Beholdning kursværdi", "Anskaffelsessum",
                  "Årets renter", "Årets udbytte, KI", "Årets udlodning, AI", "Årets udlodning, ej skat",
                  "Årets udbytteskat"},
                 {"s:DK0009000011", "s:4,5% Realkredit 2030", "n:60000.0", "n:60300.0", "n:58800.0",
                  "n:4500.0", "n:0.0", "n:0.0", "n:0.0", "n:0.0"},
                 {"s:I alt", "", "n:80000.0", "n:79500.0", "n:77800.0", "n:4500.0", "n:0.0", "n:0.0", "n:0.0",
                  "n:0.0"}},
        XlsxCase{19,
                 {"ISIN-kode", "Bilagsnr.", "Navn", "Dato", "Nominelt salg/værdi", "Valuta kode",
                  "Valuta kurs", "Kurs", "Omkostning"},
                 {"s:DK0009000011", "", "s:4,5% Realkredit 2030", "s:03.10.2016", "n:-40000.0", "s:DKK",
                  "n:100.0", "n:101.0", "n:0.0"},
                 {}},
        XlsxCase{
            20,
            kNom,
            {"s:DK0009000011", "s:4,5% Realkredit 2030", "n:0.0", "n:100000.0", "n:-40000.0", "n:60000.0"},
            {"s:I alt", "", "n:0.0", "n:120000.0", "n:-40000.0", "n:80000.0"}},
        XlsxCase{21,
                 kKurs,
                 {"s:DK0009000011", "s:4,5% Realkredit 2030", "n:0.0", "n:98000.0", "n:-40400.0", "n:2700.0",
                  "n:60300.0"},
                 {"s:I alt", "", "n:0.0", "n:117000.0", "n:-40400.0", "n:2900.0", "n:79500.0"}},
        XlsxCase{28,
                 kKurs,
                 {"s:DK0009000011", "s:4,5% Realkredit 2030", "n:99000.0", "n:0.0", "n:-40400.0", "n:1700.0",
                  "n:60300.0"},
                 {"s:I alt", "", "n:99000.0", "n:19000.0", "n:-40400.0", "n:1900.0", "n:79500.0"}}),
    [](const ::testing::TestParamInfo<XlsxCase>& info) { return "Rapport" + std::to_string(info.param.nr); });

// 2,5 shares of size 1 bought in 2016, shown at 0 decimals: the status report writes its numbers as it
// prints them (half to even), the nominal movement overview its amounts unrounded, printed as 2 and written
// as 2,5 in the print's format; each column adds up to its "I alt" in the workbook. (The market values come
// from the calculation rounded to the report's decimals already.)
TEST(PapirRapportXlsxTal, StatusRoundsAsItPrintsAndTheOverviewKeepsItsAmounts) {
    RapportVerden w;
    w.indstillinger.AntalDecimaler = 0;
    TAktie* a = w.Aktie("DK0010000115", "Halve Aktier");
    w.AktieBev(*a, D(2016, 3, 1), 2.5, pPerson1, 100, 1);
    const ReadSheet status = WriteAndRead(w, 2, D(2016, 12, 31), D(2016, 12, 31));
    const int s = RowOf(status, "DK0010000115");
    ASSERT_GT(s, 0);
    EXPECT_EQ(status.at({s, 3}).value, "2.0");
    EXPECT_EQ(status.at({RowOf(status, "I alt"), 3}).value, "2.0");

    RapportVerden v;
    v.indstillinger.AntalDecimaler = 0;
    // Two holdings of 2,5: printed as 2 each, written as 2,5 each, and 5 in all on both.
    for (const char* isin : {"DK0010000115", "DK0010000123"}) {
        TAktie* b = v.Aktie(isin, "Halve Aktier");
        v.AktieBev(*b, D(2016, 3, 1), 2.5, pPerson1, 100, 1);
    }
    const ReadSheet oversigt = WriteAndRead(v, 3, D(2016, 1, 1), D(2016, 12, 31));
    for (const char* isin : {"DK0010000115", "DK0010000123"}) {
        const int o = RowOf(oversigt, isin);
        ASSERT_GT(o, 0);
        EXPECT_EQ(oversigt.at({o, 4}).kind, 'n');
        EXPECT_EQ(oversigt.at({o, 4}).value, "2.5");
    }
    EXPECT_EQ(oversigt.at({RowOf(oversigt, "I alt"), 4}).value, "5.0");
    // The print rounds each row to even, and its total is the sum of the amounts as they are.
    PrepareReport(v.builder);
    BuildBevaegelsesoversigtAktier(v.Maal(), 3, 0, D(2016, 1, 1), D(2016, 12, 31));
    EXPECT_EQ(v.Rows("Body").at(0).at(3), "2");
    EXPECT_EQ(v.Rows("BodySum").at(0).at(3), "#B5#b");
}

// A fractional holding is not lost in the export: 10,9 shares are written as 10,9 (the print shows 11).
// The rate, price and costs are rounded to the report's decimals.
TEST(PapirRapportXlsxTal, DetailWritesTheNumberOfSharesUnrounded) {
    RapportVerden w;
    w.kunde = tools::MakeReportFixtureCouple();
    for (std::int32_t i = 0; i < w.kunde->CountUndergrupper(); ++i)
        w.kunde->GetUndergruppe(i)->Udskriv = false;
    w.Bind(*w.kunde);
    w.indstillinger.AntalDecimaler = 0;
    w.kunde->FindAktie(tools::report_fixture::kNordlys)->GetBevaegelse(0)->Kurs = 150.5;
    const ReadSheet sheet = WriteAndRead(w, 7, D(2016, 1, 1), D(2016, 12, 31));
    const int r = RowOf(sheet, tools::report_fixture::kNordlys);
    ASSERT_GT(r, 0);
    EXPECT_EQ(Row(sheet, r), (Raekke{"s:DK0010000024", "", "s:Nordlys Invest", "s:01.02.2016", "n:10.9",
                                     "n:100.0", "s:DKK", "n:100.0", "n:150.0", "n:0.0"}));
}

} // namespace
} // namespace kursvang::reports
