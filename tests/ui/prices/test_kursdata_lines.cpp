// The price viewer's lines and points on a generated price database.

#include "kursvang/ui/prices/kursdata_lines.h"
#include "price_fixture.h"

#include <gtest/gtest.h>

namespace kursvang {
namespace {

using Lines = std::vector<std::string>;

// Each kind of record is fetched in two steps, a name or code to an index and the index to a
// record, and then rendered from that record alone. The memo runs newest price first, the chart
// oldest first.
TEST(KursdataLines, ShareBondAndCurrency) {
    test::PriceFixture f;
    ASSERT_TRUE(f.prices->Active()) << f.prices->LastLoadError();
    TPapirRecord aktie;
    ASSERT_TRUE(f.prices->ReadPapirRecord(f.prices->FindAktieIndex("DK0000000015"), kAktieDataFile, aktie));
    EXPECT_EQ(PapirMemoLines(aktie, 200912, 201701),
              (Lines{"Valuta: DKK", "Noteret", "Rentesats: 0", "IFB ikke oplyst", "Paragraf 19 ikke oplyst",
                     "Kurser:", "2017.01   130", "2016.03   123,45"}));
    const auto points = PapirChartPoints(aktie, 200912, 201701);
    // Stops here on a wrong count, since the lines below index into the points.
    ASSERT_EQ(points.size(), 2u);
    // Dates are day numbers counted from 30-12-1899, so the two points lie 42736 - 42430 = 306
    // days apart.
    EXPECT_EQ(points[0].date, 42430.0); // 1-3-2016, oldest first
    EXPECT_EQ(points[0].kurs, 123.45);
    EXPECT_EQ(points[1].date, 42736.0); // 1-1-2017

    TPapirRecord obl;
    ASSERT_TRUE(
        f.prices->ReadPapirRecord(f.prices->FindObligationIndex("Stat 4,25 2020"), kOblDataFile, obl));
    // Compares only the master data down to the heading; the price lines after it are left out.
    const Lines oblLines = PapirMemoLines(obl, 200912, 201701);
    EXPECT_EQ(Lines(oblLines.begin(), oblLines.begin() + 7),
              (Lines{"Valuta: DKK", "Unoteret", "Termin: Halvårlig, dato: 01/07", "Rentesats: 4,25",
                     "Ikke IFB", "Paragraf 19", "Kurser:"}));

    TValutaRecord eur;
    ASSERT_TRUE(f.prices->ReadValutaRecord(f.prices->FindValutaIndex("EUR"), eur));
    EXPECT_EQ(ValutaMemoLines(eur), (Lines{"2017.01   743,6", "2012.11   745,5"}));
    const auto eurPoints = ValutaChartPoints(eur);
    ASSERT_EQ(eurPoints.size(), 2u);
    EXPECT_LT(eurPoints[0].date, eurPoints[1].date);
    // The base currency has no entry of its own, and -1 is the answer for not found.
    EXPECT_EQ(f.prices->FindValutaIndex("DKK"), -1);
}

// The price heading is written even when no price follows it, so it ends the memo while the chart
// gets no points.
TEST(KursdataLines, ARecordWithoutPricesHasOnlyItsMasterData) {
    test::PriceFixture f;
    TPapirRecord tom;
    ASSERT_TRUE(f.prices->ReadPapirRecord(f.prices->FindAktieIndex("Uden kurser"), kAktieDataFile, tom));
    const Lines lines = PapirMemoLines(tom, 200912, 201701);
    EXPECT_EQ(lines[1], "Noteret/Unoteret ikke oplyst");
    EXPECT_EQ(lines.back(), "Kurser:");
    EXPECT_TRUE(PapirChartPoints(tom, 200912, 201701).empty());
}

TEST(KursdataLines, ShortestDecimalsWithAComma) {
    EXPECT_EQ(ShortestDecimal(5), "5");
    EXPECT_EQ(ShortestDecimal(4.25), "4,25");
    EXPECT_EQ(ShortestDecimal(0.1), "0,1");
    // A negative zero must not show its sign.
    EXPECT_EQ(ShortestDecimal(-0.0), "0");
    EXPECT_EQ(KursLine(201603, 123.45), "2016.03   123,45");
}

} // namespace
} // namespace kursvang
