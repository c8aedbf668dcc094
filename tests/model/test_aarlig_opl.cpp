// Yearly information: the newest layout byte for byte, one fixture per older
// version band, the take-over of the previous year, automatic prices, the
// library record, spreadsheet rows and XML.
#include "fake_papir.h"
#include "fixture_builder.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/aarlig_opl.h"
#include "kursvang/model/auto_kurser.h"
#include "kursvang/model/auto_kurser_opslag.h"
#include "kursvang/model/xml_transformer.h"
#include "kursvang/test_support/files.h"
#include "kursvang/tools/price_files.h"
#include "model_stream_helper.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace kursvang;
using kursvang::testing::FakePapir;
using kursvang::testing::FixtureBytes;
using kursvang::testing::LoadFixture;
using kursvang::testing::RecordingSink;
using kursvang::testing::SavedBytes;

namespace {

// Versions from 716 on end a currency record with one flag byte. Writing it for an older version
// would shift the later fields by a byte and fail the position check in LoadFixture.
FixtureBytes valutaRecord(int v) {
    FixtureBytes f;
    f.bo(16700, "TValuta").text("USD").f64(560);
    if (v >= 716) {
        f.u8(1);
    }
    return f;
}

// The base part with recognisable values: KI 3, AI 4, Skat 5, EjSkat 6,
// the two carried values 7 and 8.
void baseBytes(FixtureBytes& f, int v) {
    // Below 200 the shared part is the year alone. The person is not in the file, so the object
    // read back has to keep its starting value, pPerson1.
    f.i32(2015);
    if (v < 200) {
        return;
    }
    // The person is stored counting from zero, so 1 reads back as pPerson2. Up to version 689 the
    // shared part stops here, and the callers write date, price and currency themselves because
    // shares and bonds order them differently.
    f.u8(1);
    if (v <= 689) {
        return;
    }
    // From 690 on the currency, date and price belong to the shared part. The date is a day
    // number: 42735 is printed as 31-12-2016 in the XML test, so 42369, 366 days less, is
    // 31-12-2015.
    f.append(valutaRecord(v)).f64(42369).f64(250);
    if (v <= 709) {
        // In this band KI comes first and AI is missing; a share adds AI in its own part. The 7
        // and 8 have no field of their own in the shared part, and the share test expects them in
        // UdbytteKI25 and UdbytteSkat25.
        f.f64(3).f64(7).f64(5).f64(6).f64(8).u8(1).u8(1);
        return;
    }
    f.f64(4).f64(3).f64(5).f64(6).u8(1).u8(1);
    // The third flag is the reported-to-tax byte, which joined the shared part at 711. At 710 a
    // share still writes it after its own amounts, so aktieFixture adds it there for exactly that
    // version.
    if (v >= 711) {
        f.u8(1);
    }
}

// What a share reads as in one version. The amounts written are different numbers, so two fields
// read in the wrong order show up as wrong values and not only as a wrong length.
struct AktieExpect {
    int version;
    double ai, ki, skat, ejSkat;
    double ai25, ejSkat25, ki25, skat25;
    bool indb;
};

// Builds the share record as each version band laid it out. The conditions must follow the
// reader's own version limits: a field too many or too few moves everything after it, and
// LoadFixture also compares the end position with the fixture's size.
FixtureBytes aktieFixture(int v) {
    FixtureBytes f;
    f.bo(13900, "Årlige oplysninger ");
    baseBytes(f, v);
    if (v < 200) {
        f.f64(42369).f64(250).f64(3).f64(5);
    } else if (v <= 689) {
        // The order here is KI, AI, EjSkat, then the currency, and Skat only after it. The four
        // 25% amounts follow from 350 and the reported flag from 630, so version 500 has the
        // amounts but reads the flag as false.
        f.f64(42369).f64(250).f64(3).f64(4).f64(6).append(valutaRecord(v)).f64(5);
        if (v >= 350) {
            f.f64(11).f64(12).f64(13).f64(14); // KI25, AI25, Skat25, EjSkat25
        }
        if (v >= 630) {
            f.u8(1);
        }
    } else if (v <= 709) {
        f.f64(4).f64(12).f64(14).u8(1); // AI, AI25, EjSkat25, IndberettetTilSkat
    } else {
        f.f64(12).f64(14).f64(11).f64(13); // AI25, EjSkat25, KI25, Skat25
        if (v == 710) {
            f.u8(1);
        }
    }
    return f;
}

class AarligOplAktieBand : public ::testing::TestWithParam<AktieExpect> {};

// GoogleTest finds this by the argument's type, which is why it stands in the same namespace as
// AktieExpect. A failing case then shows its version instead of a dump of raw bytes.
void PrintTo(const AktieExpect& c, std::ostream* os) {
    *os << "version " << c.version;
}

} // namespace

TEST_P(AarligOplAktieBand, ReadsExactlyItsBytes) {
    const auto& e = GetParam();
    auto r = LoadFixture<TAarligOplAktie>(aktieFixture(e.version), e.version, 13900);
    EXPECT_EQ(r->Aar, 2015);
    // Below version 200 neither person nor currency is in the file, so this line and the last one
    // expect the values of a new object, pPerson1 and DKK.
    EXPECT_EQ(r->Person, e.version < 200 ? pPerson1 : pPerson2);
    EXPECT_EQ(r->Kurs, 250);
    EXPECT_EQ(r->UdbytteUdlodningAI, e.ai);
    EXPECT_EQ(r->UdbytteUdlodningKI, e.ki);
    EXPECT_EQ(r->UdbytteUdlodningSkat, e.skat);
    EXPECT_EQ(r->UdbytteUdlodningEjSkat, e.ejSkat);
    EXPECT_EQ(r->UdbytteAI25, e.ai25);
    EXPECT_EQ(r->UdbytteEjSkat25, e.ejSkat25);
    EXPECT_EQ(r->UdbytteKI25, e.ki25);
    EXPECT_EQ(r->UdbytteSkat25, e.skat25);
    EXPECT_EQ(r->IndberettetTilSkat, e.indb);
    EXPECT_EQ(r->Valuta().GetValutaKode(), e.version < 200 ? "DKK" : "USD");
}

// Versions 690 to 709 carry two values of the base layout into KI25 and
// Skat25; version 500 keeps what its own reader read.
INSTANTIATE_TEST_SUITE_P(Bands, AarligOplAktieBand,
                         ::testing::Values(AktieExpect{150, 0, 3, 5, 0, 0, 0, 0, 0, false},
                                           AktieExpect{300, 4, 3, 5, 6, 0, 0, 0, 0, false},
                                           AktieExpect{500, 4, 3, 5, 6, 12, 14, 11, 13, false},
                                           AktieExpect{650, 4, 3, 5, 6, 12, 14, 11, 13, true},
                                           AktieExpect{700, 4, 3, 5, 6, 12, 14, 7, 8, true},
                                           AktieExpect{710, 4, 3, 5, 6, 12, 14, 11, 13, true},
                                           AktieExpect{716, 4, 3, 5, 6, 12, 14, 11, 13, true}),
                         [](const auto& info) { return "v" + std::to_string(info.param.version); });

// The same check for bonds, with the cases in a loop and the version printed with each failure.
// Fields missing from a band must keep their defaults: version 150 has no index and so reads 100,
// while the later ones read the stored 104.
TEST(AarligOplObligationBands, ReadExactlyTheirBytes) {
    const struct {
        int version;
        double ki, ejSkat, skat, indeks;
    } cases[] = {{150, 0, 0, 0, 100}, {210, 3, 0, 0, 104}, {300, 3, 6, 0, 104},
                 {400, 3, 6, 5, 104}, {695, 3, 6, 5, 104}, {716, 3, 6, 5, 104}};
    for (const auto& c : cases) {
        const int v = c.version;
        FixtureBytes f;
        f.bo(14000, "Årlige oplysninger ");
        baseBytes(f, v);
        if (v < 200) {
            f.f64(42369).f64(250).f64(2.5);
        } else if (v <= 689) {
            // Rente, KI and index follow the price; EjSkat came at 220 and three more amounts at
            // 350, the last of them Skat. Version 210 therefore expects only KI, 300 also EjSkat,
            // and 400 all three. Unlike a share's, the currency record comes last, after the
            // optional amounts.
            f.f64(42369).f64(250).f64(2.5).f64(3).f64(104);
            if (v >= 220) {
                f.f64(6);
            }
            if (v >= 350) {
                f.f64(7).f64(8).f64(5);
            }
            f.append(valutaRecord(v));
        } else {
            f.f64(2.5).f64(104);
        }
        auto r = LoadFixture<TAarligOplObligation>(f, v, 14000);
        EXPECT_EQ(r->Rente, 2.5) << v;
        EXPECT_EQ(r->Kurs, 250) << v;
        EXPECT_EQ(r->Indeks, c.indeks) << v;
        EXPECT_EQ(r->UdbytteUdlodningKI, c.ki) << v;
        EXPECT_EQ(r->UdbytteUdlodningEjSkat, c.ejSkat) << v;
        EXPECT_EQ(r->UdbytteUdlodningSkat, c.skat) << v;
    }
}

TEST(AarligOpl, DefaultsAndGoldenBytes) {
    auto a = MakeBusinessObj<TAarligOplAktie>(nullptr);
    EXPECT_EQ(a->ClassText, "Årlige oplysninger ");
    EXPECT_EQ(a->Valuta().GetValutaKode(), "DKK");
    auto b = MakeBusinessObj<TAarligOplObligation>(nullptr);
    EXPECT_EQ(b->Indeks, 100);

    a->Aar = 2016;
    a->Person = pPerson2;
    a->KursDato = 42735;
    a->Kurs = 312.5;
    a->UdbytteUdlodningAI = 1;
    a->UdbytteUdlodningKI = 2;
    a->UdbytteUdlodningSkat = 3;
    a->UdbytteUdlodningEjSkat = 4;
    a->UsedAutoKurs = true;
    a->IndberettetTilSkat = true;
    a->UdbytteAI25 = 5;
    a->UdbytteEjSkat25 = 6;
    a->UdbytteKI25 = 7;
    a->UdbytteSkat25 = 8;
    // Written out by hand and not with the fixture functions above, so that it pins the newest
    // layout on its own. The amounts 1 to 8 show the order: AI, KI, Skat, EjSkat, three flags,
    // then AI25, EjSkat25, KI25, Skat25.
    FixtureBytes e;
    e.bo(13900, "Årlige oplysninger ").i32(2016).u8(1);
    e.bo(16700, "TValuta").text("DKK").f64(100).u8(0);
    e.f64(42735).f64(312.5).f64(1).f64(2).f64(3).f64(4).u8(1).u8(0).u8(1).f64(5).f64(6).f64(7).f64(8);
    EXPECT_EQ(SavedBytes(*a), e.bytes);
    auto back = kursvang::testing::RoundTrip(*a);
    EXPECT_TRUE(back->IsEqual(a.get(), 1, 0, 0));
}

// The reported-to-tax byte is stored as it is: a bond statement holding 2 (as
// the calculation library may give it back) writes 2 and reads 2.
TEST(AarligOpl, ReportedToTaxKeepsItsByteInTheFile) {
    auto b = MakeBusinessObj<TAarligOplObligation>(nullptr);
    b->Aar = 2016;
    b->IndberettetTilSkat = 2;
    const auto bytes = SavedBytes(*b);
    auto back = kursvang::testing::RoundTrip(*b);
    EXPECT_EQ(back->IndberettetTilSkat, 2);
    EXPECT_TRUE(back->IsEqual(b.get(), 1, 0, 0));
    // A second save that differs only in this field finds its byte without knowing the offset. If
    // 2 were narrowed to true on its way to the file, both saves would be equal and the count
    // would be 0, not 1.
    b->IndberettetTilSkat = 1;
    const auto withOne = SavedBytes(*b);
    // The sizes must agree before the loop, which indexes both vectors by the length of the first.
    ASSERT_EQ(bytes.size(), withOne.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != withOne[i]) {
            EXPECT_EQ(bytes[i], 2);
            EXPECT_EQ(withOne[i], 1);
            ++differing;
        }
    }
    EXPECT_EQ(differing, 1u);
}

TEST(AarligOpl, LibraryRecordOf103Bytes) {
    auto a = MakeBusinessObj<TAarligOplAktie>(nullptr);
    a->Aar = 2016;
    a->Person = pPerson2;
    a->KursDato = EncodeDate(2016, 12, 30);
    a->Kurs = 2;
    a->Valuta().SetValutaKode("EURO"); // a longer code keeps its terminator
    a->Valuta().SetValutaKurs(745);
    a->UdbytteUdlodningKI = 3;
    a->UdbytteUdlodningAI = 4;
    a->UdbytteUdlodningEjSkat = 5;
    a->UdbytteUdlodningSkat = 6;
    a->UdbytteKI25 = 7;
    a->UdbytteAI25 = 8;
    a->UdbytteSkat25 = 9;
    a->UdbytteEjSkat25 = 10;
    a->IndberettetTilSkat = true;
    // Starts as zeros, so a byte that the fill leaves untouched shows as 0 in the comparison.
    std::array<std::uint8_t, 103> rec{};
    a->FillAarligOplAktRec(rec);
    // The library's order is not the file's: KI, AI, EjSkat, Skat, and the same order for the 25%
    // amounts. The date is text, day first and without separators, closed by a zero. The sizes add
    // up as 9 + 8 + 4 + 40 + 4 + 32 + 4 + 2 = 103, with the reported flag as four bytes and the
    // person, from zero, as two.
    FixtureBytes e;
    for (char c : std::string("30122016")) {
        e.u8(static_cast<std::uint8_t>(c));
    }
    e.u8(0).f64(2).u8('E').u8('U').u8('R').u8(0).f64(745).f64(3).f64(4).f64(5).f64(6).i32(1);
    e.f64(7).f64(8).f64(9).f64(10).i32(2016).u16(1);
    ASSERT_EQ(e.size(), 103u);
    EXPECT_EQ(std::vector<std::uint8_t>(rec.begin(), rec.end()), e.bytes);
}

namespace {

// KI and the currency rate are derived from the arguments so that a take-over can be told from a
// kept value: price 80 and AI 10 give KI 11 and rate 40, while a price of 1 gives rate 0.5.
std::unique_ptr<TAarligOplAktie> record(TBusinessObj* owner, int aar, double kurs, double ai) {
    auto r = MakeBusinessObj<TAarligOplAktie>(owner);
    r->Aar = aar;
    r->Kurs = kurs;
    r->UdbytteUdlodningAI = ai;
    r->UdbytteUdlodningKI = ai + 1;
    r->Valuta().SetValutaKurs(kurs / 2);
    return r;
}

} // namespace

TEST(AarligOpl, TakingOverThePreviousYear) {
    AabenKundeFil fil;
    auto prev = record(nullptr, 2015, 80, 10);
    // An ordinary file: only a price of 0 changes, to 100.
    fil = AabenKundeFil("/kunder/1234.6D1");
    auto cur = record(nullptr, 2016, 0, 0);
    cur->OvertagForrigeAar(*prev, fil);
    EXPECT_EQ(cur->Kurs, 100);
    EXPECT_EQ(cur->UdbytteUdlodningAI, 0);
    EXPECT_EQ(cur->Valuta().GetValutaKurs(), 0);
    auto priced = record(nullptr, 2016, 55, 0);
    priced->OvertagForrigeAar(*prev, fil);
    EXPECT_EQ(priced->Kurs, 55);
    // "S-A-2-2-2-2": 2016 takes dividends, price and rate; 2017 keeps its own.
    fil = AabenKundeFil("/kunder/S-A-2-2-2-2/1234.6D1");
    auto y2016 = record(nullptr, 2016, 1, 1);
    y2016->OvertagForrigeAar(*prev, fil);
    EXPECT_EQ(y2016->Kurs, 80);
    EXPECT_EQ(y2016->UdbytteUdlodningAI, 10);
    EXPECT_EQ(y2016->UdbytteUdlodningKI, 11);
    EXPECT_EQ(y2016->Valuta().GetValutaKurs(), 40);
    // Same file and same previous record, but the year is 2017. The price of 0 stays 0 here and
    // does not become 100 as in the ordinary file.
    auto y2017 = record(nullptr, 2017, 0, 1);
    y2017->OvertagForrigeAar(*prev, fil);
    EXPECT_EQ(y2017->Kurs, 0);
    EXPECT_EQ(y2017->UdbytteUdlodningAI, 1);
    // List B with "P-O-2-2": the price but not the rate.
    fil = AabenKundeFil("/kunder/P-O-2-2/1234.6D1");
    auto po = record(nullptr, 2016, 1, 1);
    po->OvertagForrigeAar(*prev, fil);
    EXPECT_EQ(po->Kurs, 80);
    EXPECT_EQ(po->Valuta().GetValutaKurs(), 0.5);
    // "P-I-2-1": the reported flag too.
    fil = AabenKundeFil("/kunder/P-I-2-1/1234.6D1");
    prev->IndberettetTilSkat = true;
    auto pi = record(nullptr, 2016, 1, 1);
    pi->OvertagForrigeAar(*prev, fil);
    EXPECT_TRUE(pi->IndberettetTilSkat);
    EXPECT_EQ(pi->UdbytteUdlodningAI, 10);
}

TEST(AarligOpl, AutomaticPriceAndRateFromThePriceDatabase) {
    const kursvang::test_support::TempDir folder("kursvang-aarlig");
    const auto dir = folder.Path();
    tools::PriceDatabase db;
    tools::PriceSecurity s;
    s.Isin = "DK0010244508";
    s.Navn = "Østjysk Vindkraft";
    // The lists hold one entry per month and start at different months, so December 2016 is 84 for
    // a share but 49 for a currency. The January entry beside it makes a price taken one month off
    // visible.
    s.Kurser[84] = 321.5; // December 2016
    s.Kurser[85] = 333;   // January 2017
    db.Aktier.push_back(s);
    tools::PriceCurrency usd{"USD", "Dollar", {}};
    usd.Kurser[49] = 701.25; // December 2016
    db.Valutaer.push_back(usd);
    tools::WritePriceDatabase(db, dir.string());
    TAutoKurser prices(dir.string());
    ASSERT_TRUE(prices.LoadPrices());
    const AutoKurserOpslag kurser(prices);

    // The record finds its price through its owner's ISIN, so the code in the database above must
    // be the one FakePapir reports. It is declared before the record and so outlives it.
    FakePapir papir;
    papir.Init(nullptr, TBusinessObj::kInitNew);
    auto r = MakeBusinessObj<TAarligOplAktie>(&papir);
    r->Aar = 2016;
    r->Kurs = 5;
    const double slut = EncodeDate(2016, 12, 31);
    r->HentAutoKurs(kurser, slut);
    EXPECT_EQ(r->Kurs, 5); // not automatic
    r->UsedAutoKurs = true;
    r->HentAutoKurs(kurser, slut);
    EXPECT_EQ(r->Kurs, 321.5);
    EXPECT_EQ(r->MaanedId(EncodeDate(2017, 1, 31)), 201701); // a period ending after 2016
    // Counted back from entry 84, December 2008 lies 96 months earlier, at -12, before the start
    // of the list. The price found before must survive a failed lookup.
    r->Aar = 2008;
    r->HentAutoKurs(kurser, slut); // outside the range: unchanged
    EXPECT_EQ(r->Kurs, 321.5);

    r->Aar = 2016;
    r->Valuta().SetValutaKode("USD");
    r->HentAutoValutaKurs(kurser, slut);
    EXPECT_EQ(r->Valuta().GetValutaKurs(), 100); // the rate is not automatic
    r->Valuta().UsedAutoValutaKurs = true;
    r->HentAutoValutaKurs(kurser, slut);
    EXPECT_EQ(r->Valuta().GetValutaKurs(), 701.25);
    std::filesystem::remove_all(dir);
}

TEST(AarligOpl, SpreadsheetRowsAndXml) {
    FakePapir papir;
    papir.Init(nullptr, TBusinessObj::kInitNew);
    auto r = MakeBusinessObj<TAarligOplAktie>(&papir);
    r->Aar = 2002;
    r->UdbytteAI25 = 1.5;
    r->UdbytteEjSkat25 = 2.5;
    // One sink per call, so that the cell numbers count from the start of each row. The sink marks
    // numbers with "num:", while the year arrives as plain text.
    RecordingSink h, row2002, row2001;
    r->WriteExcel(true, h);
    ASSERT_EQ(h.cells.size(), 17u);
    EXPECT_EQ(h.cells[0], "Fonds-/ISINkode");
    EXPECT_EQ(h.cells[12], "Indberettet til Skat");
    EXPECT_EQ(h.cells[16], "Ej udbytteskat, del vedr. 25% udbytteskat");
    r->WriteExcel(false, row2002);
    EXPECT_EQ(row2002.cells[0], "DK0010244508");
    EXPECT_EQ(row2002.cells[2], "2002");
    EXPECT_EQ(row2002.cells[3], "Person 1");
    EXPECT_EQ(row2002.cells[12], "Nej");
    // The last two amounts are set to 1.5 and 2.5, yet the 2002 row leaves their cells empty. The
    // same record moved to 2001 writes them, so the year alone decides.
    EXPECT_EQ(row2002.cells[15], "");
    EXPECT_EQ(row2002.cells[16], "");
    r->Aar = 2001;
    r->WriteExcel(false, row2001);
    EXPECT_EQ(row2001.cells[15], "num:1.5");
    EXPECT_EQ(row2001.cells[16], "num:2.5");

    auto b = MakeBusinessObj<TAarligOplObligation>(nullptr);
    b->Aar = 2016;
    b->Person = pPerson2;
    b->KursDato = 42735;
    b->Kurs = 101.25;
    b->Rente = 4;
    TXmlTransformer xml("", "", false);
    b->WriteXml(xml, nullptr);
    // The whole text is compared, so field order, indentation and CRLF line ends count too.
    // Decimals use a comma, dates are day first, and the person is written counting from one,
    // unlike the 1 that the file stores for pPerson2.
    EXPECT_EQ(xml.Text(), "<Section id=\"AarligOpl\" person=\"2\">\r\n"
                          "  <Felt id=\"Aar\">2016</Felt>\r\n"
                          "  <Felt id=\"ValutaKode\">DKK</Felt>\r\n"
                          "  <Felt id=\"ValutaKurs\">100</Felt>\r\n"
                          "  <Felt id=\"UsedAutoValutaKurs\">false</Felt>\r\n"
                          "  <Felt id=\"KursDato\">31-12-2016</Felt>\r\n"
                          "  <Felt id=\"Kurs\">101,25</Felt>\r\n"
                          "  <Felt id=\"UsedAutoKurs\">false</Felt>\r\n"
                          "  <Felt id=\"UseMinusAngivelse\">false</Felt>\r\n"
                          "  <Felt id=\"IndberettetTilSkat\">false</Felt>\r\n"
                          "  <Felt id=\"Rente\">4</Felt>\r\n"
                          "  <Felt id=\"Indeks\">100</Felt>\r\n"
                          "</Section>\r\n");
}

// Objects with default values are enough, since each cut length from 0 to one byte short of the
// record is tried. The temporary object lives until the call returns, so passing a reference to it
// is valid.
TEST(AarligOpl, EveryPrefixOfARecordIsRefused) {
    kursvang::testing::ExpectEveryPrefixRefused(*MakeBusinessObj<TAarligOplAktie>(nullptr));
    kursvang::testing::ExpectEveryPrefixRefused(*MakeBusinessObj<TAarligOplObligation>(nullptr));
}
