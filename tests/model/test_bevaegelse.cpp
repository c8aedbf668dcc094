// Movements: the newest layout byte for byte, one fixture per older version
// band, validation texts and field codes, warnings, XML, spreadsheet rows and
// the year roll-over.
#include "fake_papir.h"
#include "fixture_builder.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/enums.h"
#include "kursvang/model/model_context.h"
#include "kursvang/model/xml_transformer.h"
#include "model_stream_helper.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace kursvang;
using kursvang::testing::FakePapir;
using kursvang::testing::FixtureBytes;
using kursvang::testing::LoadFixture;
using kursvang::testing::RecordingSink;
using kursvang::testing::SavedBytes;

namespace {

// Both ends belong to the band: 460 to 499 takes in 499 and leaves out 500.
bool inBand(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

// The currency is a record of its own inside the movement's, with its own object header, so the
// movement fixtures append it whole and must pass on their own version for its length to fit.
FixtureBytes valutaRecord(int v, const char* code, double rate) {
    FixtureBytes f;
    f.bo(16700, "TValuta").text(code).f64(rate);
    // From version 716 the record ends with one more byte. Without it the reader would take that
    // byte from the field after the currency, and each later field would be shifted by one.
    if (v >= 716) {
        f.u8(0);
    }
    return f;
}

// The base part of a movement as a file of version v holds it.
void baseBytes(FixtureBytes& f, int v, double nom, double dato, std::uint8_t person, std::uint8_t postType) {
    // Below 350 no voucher number is stored. The share cases then expect "0" for versions 150 and
    // 199 but an empty text for 250.
    if (v >= 350) {
        f.text("B-17");
    }
    // These four doubles stand in every version: nominal amount, date, costs and price. What
    // varies by version lies before and after them.
    f.f64(nom).f64(dato).f64(2.5).f64(123.5);
    // The person is stored counted from 0, so the 1 the fixtures pass is pPerson2. Below 200 the
    // byte is absent and a movement loads as person 1's.
    if (v >= 200) {
        f.u8(person);
    }
    // The base part holds the kind in two separate bands. Versions 500 to 524 fall between them: a
    // share then has its kind further on in its own part, and a bond has none stored and takes it
    // from the sign of its amount.
    if (inBand(v, 460, 499) || v >= 525) {
        f.u8(postType);
    }
}

// One row gives the values written to the file and what loading must make of them. A value whose
// field the version lacks is ignored by the fixture, so such rows carry 0 there.
struct AktieCase {
    int version;
    std::uint8_t typeByte;
    double nom;   // NomBelob stored
    double antal; // Antal stored
    std::uint8_t postType;
    // expected
    TAktieType aktieType;
    // Differs from the stored units where they are derived from the amount (versions below 200) or
    // rounded on loading, as 7.125 to 7.12.
    double antalLoaded;
    TPostType postLoaded;
    const char* bilagNr;
    // The fixture writes 50, so an expected 100 means that the layout has no unit size and the
    // default stands.
    double stykStr;
    // Can be true from version 701, where the flag's byte begins; the rows for 700 and 701 differ
    // in nothing else.
    bool autoSkift;
};

// Writes a share movement as the given version lays it out: header, base part, then the share's
// own part. The branches differ in how wide the units are, how often they are stored and where the
// kind stands, so one wrong branch shifts everything behind it.
FixtureBytes aktieFixture(const AktieCase& c) {
    const int v = c.version;
    FixtureBytes f;
    f.bo(13300, "TBevagelseAktie");
    baseBytes(f, v, c.nom, 42075.5, 1, c.postType);
    f.u8(c.typeByte).f64(42075).f64(c.nom).f64(120).u8(1);
    // The oldest layout ends here, with no units, currency or unit size. The reader must supply
    // them: units from the amount, DKK, and a unit size of 100.
    if (v < 200) {
        return f;
    }
    if (v <= 349) {
        // Units are a single 32-bit integer and no kind is stored, so version 250 with an amount
        // of -500 has to load as a sale by its sign.
        f.i32(static_cast<std::int32_t>(c.antal)).append(valutaRecord(v, "SEK", 80)).f64(50);
    } else if (inBand(v, 350, 359) || inBand(v, 400, 409)) {
        // In these two short bands the first units figure is still an integer, followed by a
        // second one as a double and then the kind. Fractional units would be cut off by the cast,
        // so the rows here use whole ones.
        f.i32(static_cast<std::int32_t>(c.antal))
            .f64(c.antal)
            .u8(c.postType)
            .append(valutaRecord(v, "SEK", 80))
            .f64(50);
    } else if (v <= 459 || inBand(v, 500, 524)) {
        // Reached by 360 to 399, 410 to 459 and 500 to 524, because the bands tested before are
        // already gone. Both units figures are doubles now, which is why version 380 can hold 7.5.
        // The kind is written here since the base part of these versions lacks it.
        f.f64(c.antal).f64(c.antal).u8(c.postType).append(valutaRecord(v, "SEK", 80)).f64(50);
    } else {
        // Left for 460 to 499 and 525 onwards, where baseBytes has already written the kind;
        // writing it here as well would put one byte too many before the currency.
        f.f64(c.antal).f64(c.antal).append(valutaRecord(v, "SEK", 80)).f64(50);
        if (v >= 701) {
            f.u8(1);
        }
    }
    return f;
}

class AktieBandTest : public ::testing::TestWithParam<AktieCase> {};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AktieCase. Without it a failing row is printed as raw bytes.
void PrintTo(const AktieCase& c, std::ostream* os) {
    *os << "version " << c.version;
}

} // namespace

// Runs once per row. Person and currency are not in the row because the version alone decides
// them: below 200 the layout holds neither, so person 1 and DKK are expected instead of the
// fixture's person 2 and SEK.
TEST_P(AktieBandTest, ReadsExactlyItsBytes) {
    const AktieCase& c = GetParam();
    auto m = LoadFixture<TBevagelseAktie>(aktieFixture(c), c.version, 13300);
    EXPECT_EQ(m->AktieType, c.aktieType);
    EXPECT_EQ(m->Antal, c.antalLoaded);
    EXPECT_EQ(m->PostType, c.postLoaded);
    EXPECT_EQ(m->BilagNr, c.bilagNr);
    EXPECT_EQ(m->StykStr, c.stykStr);
    EXPECT_EQ(m->AutoSkift, c.autoSkift);
    EXPECT_EQ(m->Person, c.version < 200 ? pPerson1 : pPerson2);
    EXPECT_EQ(m->Valuta().GetValutaKode(), c.version < 200 ? "DKK" : "SEK");
    // The currency read from the file must belong to the loaded movement itself, so the pointers
    // are compared.
    EXPECT_EQ(m->Valuta().Owner(), m.get());
}

// The stored type byte changes meaning with the version: 9 loads as aktTegnTilkoebt at 470 and 600
// but as aktNaering at 680, where 6 has become aktTegnTilkoebt. At 600 a 7 loads as aktAktie. In
// the oldest band an amount of 40 over a unit size of 100 gives 0.4 units. A new rule for one
// version needs rows on both sides of its edge.
INSTANTIATE_TEST_SUITE_P(
    Bands, AktieBandTest,
    ::testing::Values(
        // Below 200: units from the amount (0.4 rounds to 0, which becomes 1), unit size 100.
        AktieCase{150, 3, 40, 0, 0, aktAktie, 1, ptKob, "0", 100, false},
        AktieCase{199, 3, -250, 0, 0, aktAktie, -2, ptSalg, "0", 100, false}, // -2.5 rounds to the even -2
        AktieCase{250, 3, -500, -5, 0, aktAktie, -5, ptSalg, "", 50, false},
        AktieCase{355, 3, 500, 5, 1, aktAktie, 5, ptKob, "B-17", 50, false},
        AktieCase{405, 5, 500, 5, 6, static_cast<TAktieType>(5), 5, ptAktiesplit, "B-17", 50, false},
        AktieCase{380, 3, 500, 7.5, 1, aktAktie, 7.5, ptKob, "B-17", 50, false},
        AktieCase{510, 3, 500, 7.5, 0, aktAktie, 7.5, ptSalg, "B-17", 50, false},
        AktieCase{470, 9, 500, 7, 1, aktTegnTilkoebt, 7, ptKob, "B-17", 50, false},
        AktieCase{600, 9, 500, 7, 1, aktTegnTilkoebt, 7, ptKob, "B-17", 50, false},
        AktieCase{600, 7, 500, 7, 1, aktAktie, 7, ptKob, "B-17", 50, false},
        AktieCase{680, 9, 500, 7, 1, aktNaering, 7, ptKob, "B-17", 50, false},
        AktieCase{680, 6, 500, 7, 1, aktTegnTilkoebt, 7, ptKob, "B-17", 50, false},
        AktieCase{700, 6, 500, 7, 1, aktTegnTilkoebt, 7, ptKob, "B-17", 50, false},
        AktieCase{701, 6, 500, 7, 1, aktTegnTilkoebt, 7, ptKob, "B-17", 50, true},
        AktieCase{716, 4, 500, 7.125, 1, aktNaering, 7.12, ptKob, "B-17", 50, true}),
    [](const auto& info) {
        // The index keeps the names apart, since several rows share a version and GoogleTest
        // requires unique test names of letters, digits and underscores.
        return "v" + std::to_string(info.param.version) + "_" + std::to_string(info.index);
    });

namespace {

// Tells the two sources of a bond's kind apart: belob carries the sign that decides it where no
// kind is stored, while the fixture's nominal amount is +10000 in every row and so cannot explain
// an expected sale.
struct OblCase {
    int version;
    double belob;
    std::uint8_t postType; // stored where the layout has it
    TPostType expected;
    bool laas;
    double indeks;
};

FixtureBytes oblFixture(const OblCase& c) {
    const int v = c.version;
    FixtureBytes f;
    f.bo(13400, "TBevagelseObligation");
    baseBytes(f, v, 10000, 42075, 1, c.postType);
    f.f64(12.5);
    // The lock on the accrued interest has a byte from 680 on. The row for 679 pins the last
    // version without it, and expects it unlocked.
    if (v >= 680) {
        f.u8(1);
    }
    f.f64(42077).f64(10000).f64(99.5);
    // Amount, currency and index came together at version 200; before that the record ends at the
    // three doubles above.
    if (v >= 200) {
        f.f64(c.belob).append(valutaRecord(v, "EUR", 745)).f64(c.indeks);
    }
    return f;
}

class OblBandTest : public ::testing::TestWithParam<OblCase> {};

void PrintTo(const OblCase& c, std::ostream* os) {
    *os << "version " << c.version;
}

} // namespace

// A stored kind wins over the sign: version 470 holds -100 with kind 1 and loads as a purchase,
// and 679 holds 100 with kind 0 and loads as a sale. The interest and the value date stand on
// either side of the optional lock byte, so a misread byte shows up in the value date.
TEST_P(OblBandTest, ReadsExactlyItsBytes) {
    const OblCase& c = GetParam();
    auto m = LoadFixture<TBevagelseObligation>(oblFixture(c), c.version, 13400);
    EXPECT_EQ(m->PostType, c.expected);
    EXPECT_EQ(m->LaasHandelsRente, c.laas);
    EXPECT_EQ(m->Indeks, c.indeks);
    EXPECT_EQ(m->HandelsRente, 12.5);
    EXPECT_EQ(m->ValoerDato, 42077);
}

// Bond movements of versions 500 to 509 store no kind either; like their
// neighbours they take it from the sign of the amount (they used to load as
// sales whatever the amount).
INSTANTIATE_TEST_SUITE_P(
    Bands, OblBandTest,
    ::testing::Values(OblCase{150, 0, 0, ptKob, false, 100}, OblCase{300, -100, 0, ptSalg, false, 103},
                      OblCase{455, 100, 0, ptKob, false, 103}, OblCase{505, 100, 0, ptKob, false, 103},
                      OblCase{505, -100, 0, ptSalg, false, 103}, OblCase{515, 100, 0, ptKob, false, 103},
                      OblCase{470, -100, 1, ptKob, false, 103}, OblCase{679, 100, 0, ptSalg, false, 103},
                      OblCase{716, 100, 1, ptKob, true, 103}),
    [](const auto& info) {
        return "v" + std::to_string(info.param.version) + "_" + std::to_string(info.index);
    });

// A new movement takes its currency code from its security as it stands, lower case included. The
// two kinds start differently: a share movement as a purchase, a bond movement as a sale.
TEST(Bevaegelse, DefaultsOfNewMovements) {
    FakePapir papir;
    papir.Init(nullptr, TBusinessObj::kInitNew);
    papir.valutaKode = "usd";
    auto a = MakeBusinessObj<TBevagelseAktie>(&papir);
    EXPECT_EQ(a->AktieType, aktAktie);
    EXPECT_EQ(a->PostType, ptKob);
    EXPECT_EQ(a->HovedAktienar, asEjHovedAktionar);
    EXPECT_EQ(a->StykStr, 100);
    EXPECT_EQ(a->BilagNr, "0");
    EXPECT_EQ(a->Valuta().GetValutaKode(), "usd");
    EXPECT_EQ(a->Valuta().GetValutaKurs(), 0); // a foreign currency's rate is fetched or entered later
    // The home currency is recognised in lower case too: "dkk" gives a rate of 100 at once, where
    // "usd" gave 0.
    papir.valutaKode = "dkk";
    auto b = MakeBusinessObj<TBevagelseObligation>(&papir);
    EXPECT_EQ(b->Indeks, 100);
    EXPECT_EQ(b->PostType, ptSalg);
    EXPECT_EQ(b->Valuta().GetValutaKurs(), 100);
}

// A loaded amount is rounded to øre with halves to the even neighbour on its
// decimal value: 1.015 and 2.675 are halves, though their doubles lie below,
// and so is a half of a hundred milliards, whose double lies above; a real
// amount a hundred-millionth below a half is below it.
TEST(Bevaegelse, LoadedAmountsRoundOnTheirDecimalValue) {
    const struct {
        double value, expected;
    } cases[] = {{0.125, 0.12},           {0.135, 0.14},      {1.015, 1.02},
                 {2.675, 2.68},           {-2.675, -2.68},    {1.005, 1.0},
                 {2.6749, 2.67},          {2.67501, 2.68},    {-0.004, 0.0},
                 {123456.785, 123456.78}, {2.67499999, 2.67}, {123456789012.345, 123456789012.34}};
    for (const auto& c : cases) {
        // The comparison is exact: the result must be the very double the literal gives, not one
        // near it.
        EXPECT_EQ(RoundHalfEven2(c.value), c.expected) << c.value;
    }
    // The comparison above takes -0.0 and 0.0 as equal, so the sign of a small negative rounded to
    // zero is checked separately.
    EXPECT_FALSE(std::signbit(RoundHalfEven2(-0.004)));
}

// The expected bytes are written out by hand rather than by the fixture builders used for the
// older versions, so a change to the writer shows here even if the reader follows it. Changing
// these bytes means changing the file format.
TEST(Bevaegelse, GoldenBytesOfTheNewestLayout) {
    auto a = MakeBusinessObj<TBevagelseAktie>(nullptr);
    a->BilagNr = "Nota 7";
    a->NomBelob = -1500;
    a->Dato = 42430.5;
    a->TransOmk = 29;
    a->Kurs = 150;
    a->Person = pPerson2;
    a->PostType = ptSalg;
    a->AktieType = aktFondsTilkoebt;
    a->DatoB = 42430;
    a->NomBelobB = -1500;
    a->KursB = 150;
    a->HovedAktienar = asHovedAktienar;
    a->Antal = -15;
    a->AntalKorr = -15;
    a->StykStr = 100;
    a->AutoSkift = true;
    FixtureBytes expected;
    // The base part in order: voucher number, amount, date, costs, price, then person 1 for
    // pPerson2 and kind 0 for ptSalg.
    expected.bo(13300, "TBevagelseAktie").text("Nota 7").f64(-1500).f64(42430.5).f64(29).f64(150).u8(1).u8(0);
    // The share's part starts with the type byte, 5 for aktFondsTilkoebt, and ends with the two
    // units figures, which precede the currency.
    expected.u8(5).f64(42430).f64(-1500).f64(150).u8(1).f64(-15).f64(-15);
    expected.append(valutaRecord(716, "DKK", 100)).f64(100).u8(1);
    EXPECT_EQ(SavedBytes(*a), expected.bytes);

    auto b = MakeBusinessObj<TBevagelseObligation>(nullptr);
    b->NomBelob = 10000;
    b->Dato = 42430;
    b->Kurs = 99.5;
    b->PostType = ptKob;
    b->HandelsRente = 12.5;
    b->LaasHandelsRente = true;
    b->ValoerDato = 42432;
    b->Belob = 9950;
    b->Indeks = 101;
    FixtureBytes ob;
    // The fields left unset show their defaults: voucher number "0", costs 0 and person 0, which
    // is person 1.
    ob.bo(13400, "TBevagelseObligation").text("0").f64(10000).f64(42430).f64(0).f64(99.5).u8(0).u8(1);
    // The two zeros after the value date are fields this test leaves unset; the amount of 9950
    // follows them. The currency is DKK at 100 although the movement has no security to take it
    // from.
    ob.f64(12.5).u8(1).f64(42432).f64(0).f64(0).f64(9950).append(valutaRecord(716, "DKK", 100)).f64(101);
    EXPECT_EQ(SavedBytes(*b), ob.bytes);
}

TEST(Bevaegelse, CopyComparisonAndOwnCurrency) {
    auto a = MakeBusinessObj<TBevagelseAktie>(nullptr);
    a->Valuta().SetValutaKode("NOK");
    a->AntalKorr = 10.004;
    auto b = MakeBusinessObj<TBevagelseAktie>(nullptr);
    // Copying fills the target's own currency object instead of sharing the source's, so changing
    // the code of one leaves the other as it was. The checks below prove both halves.
    b->Assign(*a, 1, 0, 0);
    EXPECT_NE(&a->Valuta(), &b->Valuta());
    EXPECT_EQ(b->Valuta().GetValutaKode(), "NOK");
    b->AntalKorr = 10.001; // equal rounded to two decimals
    EXPECT_TRUE(a->IsEqual(b.get(), 1, 0, 0));
    b->Valuta().SetValutaKode("SEK");
    EXPECT_EQ(a->Valuta().GetValutaKode(), "NOK");
    EXPECT_FALSE(a->IsEqual(b.get(), 1, 0, 0));
    // The first number decides how deep the comparison goes: at 0 the differing currencies are not
    // looked at, at 1 they make the movements unequal.
    EXPECT_TRUE(a->IsEqual(b.get(), 0, 0, 0));

    auto c = MakeBusinessObj<TBevagelseObligation>(nullptr);
    auto d = MakeBusinessObj<TBevagelseObligation>(nullptr);
    c->Indeks = 50;
    // The index is edited like any other field, so it is compared like one.
    EXPECT_FALSE(c->IsEqual(d.get(), 1, 0, 0));
    d->Assign(*c, 1, 0, 0);
    EXPECT_EQ(d->Indeks, 50);
    EXPECT_TRUE(c->IsEqual(d.get(), 1, 0, 0));
}

// An opened customer is a copy of the loaded one: a movement of either kind
// of security keeps its kind through the copy, and a changed kind is a change.
TEST(Bevaegelse, CopyKeepsTheKindOfEveryMovement) {
    auto check = [](auto source, auto copy) {
        // Walks the enum by its numbers from ptSalg to ptSalgUdt, so a kind added outside that
        // range is not covered.
        for (int kind = ptSalg; kind <= ptSalgUdt; ++kind) {
            SCOPED_TRACE(PostTypeToStr(static_cast<TPostType>(kind)));
            source->PostType = static_cast<TPostType>(kind);
            copy->Assign(*source, 1, 0, 0);
            EXPECT_EQ(static_cast<int>(copy->PostType), kind);
            EXPECT_TRUE(source->IsEqual(copy.get(), 1, 0, 0));
            // Picks a kind that surely differs: a purchase becomes a sale and everything else a
            // purchase. The next round's Assign overwrites it.
            copy->PostType = static_cast<TPostType>(kind == ptKob ? ptSalg : ptKob);
            EXPECT_FALSE(source->IsEqual(copy.get(), 1, 0, 0));
        }
    };
    check(MakeBusinessObj<TBevagelseObligation>(nullptr), MakeBusinessObj<TBevagelseObligation>(nullptr));
    check(MakeBusinessObj<TBevagelseAktie>(nullptr), MakeBusinessObj<TBevagelseAktie>(nullptr));
}

TEST(Bevaegelse, OrderQueries) {
    auto a = MakeBusinessObj<TBevagelseAktie>(nullptr);
    a->Person = pPerson2;
    // The argument counts persons from 0, so 1 is person 2 and 0 is person 1. The value 2 lies
    // beyond both and matches this movement as well.
    EXPECT_TRUE(a->IsForPerson(2));
    EXPECT_TRUE(a->IsForPerson(1));
    EXPECT_FALSE(a->IsForPerson(0));
    a->Antal = 10;
    a->AntalKorr = 10.004;
    // 10 and 10.004 differ by less than the two decimals units are kept to, so this is no
    // correction; 20 is.
    EXPECT_FALSE(a->ErAntalKorrigeret());
    a->AntalKorr = 20;
    EXPECT_TRUE(a->ErAntalKorrigeret());
}

namespace {

struct Outcome {
    bool ok;
    std::string message;
    std::int32_t field;
};

// The message starts as "unset" so that a step which fails without giving a text is seen. The
// level chooses the steps: in these tests those that ask the security about its holding come at
// level 1.
Outcome validate(const TBusinessObj& m, int level) {
    Outcome o{false, "unset", 0};
    o.ok = m.Validate(nullptr, level, 0, 0, o.message, o.field);
    return o;
}

// Sets the day to 15 June 2016 at noon and gives the movements a security whose answers the test
// chooses. The clock and the context are declared before the scopes that install them, so they
// outlive them.
class ValidationTest : public ::testing::Test {
protected:
    void SetUp() override {
        papir.Init(nullptr, TBusinessObj::kInitNew);
        // In test mode future dates are allowed, which would switch off the date step under test.
        ctx.testMode = false;
    }
    FixedClock clock{EncodeDate(2016, 6, 15) + 0.5};
    ScopedClock scopedClock{clock};
    ScriptedModelContext ctx;
    ScopedModelContext scopedCtx{ctx};
    FakePapir papir;
};

} // namespace

// The steps stop at the first failure, so each correction below uncovers the next one. Moving a
// step in the validator changes which message comes first.
TEST_F(ValidationTest, BaseStepsInOrder) {
    auto m = MakeBusinessObj<TBevagelseAktie>(&papir);
    // Units are given from the start; otherwise the share's own check for 0 would fail the calls
    // that are meant to pass.
    m->AntalKorr = 10;
    auto o = validate(*m, 0);
    EXPECT_EQ(o.message, "Dato skal angives.");
    EXPECT_EQ(o.field, 13201);
    m->Dato = EncodeDate(2016, 6, 16);
    EXPECT_EQ(validate(*m, 0).message, "Bilagsdato kan senest være dags dato.");
    ctx.testMode = true; // "/test" allows future dates
    EXPECT_TRUE(validate(*m, 0).ok);
    ctx.testMode = false;
    // About 23:45 on the clock's own day, later than its noon: the check compares days, not times.
    m->Dato = EncodeDate(2016, 6, 15) + 0.99;
    EXPECT_TRUE(validate(*m, 0).ok);

    m->TransOmk = -1;
    o = validate(*m, 1);
    EXPECT_EQ(o.message, "Beløb må ikke være negativ.");
    EXPECT_EQ(o.field, 13203);
    m->TransOmk = 0;
    m->NomBelob = -100;
    o = validate(*m, 1);
    EXPECT_EQ(o.message, "Der kan ikke oprettes et salg, når der ikke er noget køb for den valgte person.");
    EXPECT_EQ(o.field, 13204);
    // With a movement on record the sale gets past the previous step and reaches the date check,
    // where 15 June is before the first movement on 1 July.
    papir.countPerson = 1;
    papir.countAll = 1;
    papir.firstDate = EncodeDate(2016, 7, 1);
    o = validate(*m, 1);
    EXPECT_EQ(o.message, "Salgsdato er ældre end første bevægelse.");
    EXPECT_EQ(o.field, 13201);
    papir.firstDate = EncodeDate(2016, 1, 1);
    m->NomBelob = 100;
    m->PostType = ptAktiesplit;
    EXPECT_TRUE(validate(*m, 1).ok); // not the person's first
    // countPerson is still 1, so it is countAll that decides whether a movement is the first.
    papir.countAll = 0;
    o = validate(*m, 1);
    EXPECT_EQ(o.message, "Den første bevægelsestype skal være et køb.");
    EXPECT_EQ(o.field, 13204);
}

TEST_F(ValidationTest, ShareSteps) {
    auto m = MakeBusinessObj<TBevagelseAktie>(&papir);
    m->Dato = EncodeDate(2016, 3, 1);
    m->AntalKorr = 0;
    auto o = validate(*m, 0);
    EXPECT_EQ(o.message, "Antal må ikke være 0.");
    EXPECT_EQ(o.field, 13303);
    // The units are still 0 here, so this message also shows that the unit size is checked before
    // them.
    m->StykStr = 0;
    o = validate(*m, 0);
    EXPECT_EQ(o.message, "Stykstørrelsen må ikke være 0");
    EXPECT_EQ(o.field, 13304);
    m->StykStr = 100;
    m->AntalKorr = 5;
    m->AktieType = aktNoType;
    o = validate(*m, 0);
    EXPECT_EQ(o.message, "Aktietype skal angives.");
    EXPECT_EQ(o.field, 13301);
    m->AktieType = aktFondsAktieTildelt;
    m->AntalKorr = 0;
    EXPECT_TRUE(validate(*m, 0).ok); // free shares may have no units

    m->AntalKorr = -5;
    m->NomBelob = -500;
    papir.countAll = papir.countPerson = 1;
    papir.firstDate = EncodeDate(2016, 1, 1);
    papir.negative = true;
    // 14.5/24 of a day is 14:30, which the message prints beside the date.
    papir.negDato = EncodeDate(2016, 3, 1) + 14.5 / 24;
    papir.negPerson = 2;
    o = validate(*m, 1);
    EXPECT_EQ(o.message,
              "Denne bevægelse er ikke tilladt, idet beholdningen pr. 01/03/2016 (14:30) for person 2 på\r\n"
              "aktie DK0010244508 Østjysk Vindkraft bliver negativ. Rediger ejer, dato, bevægelsestype og "
              "eller antal stk.\r\n(Obs. Tegningsretter følger deres eget FIFO princip, hvorfor disse "
              "opgøres for sig.)");
    EXPECT_EQ(o.field, 13204);
    papir.negative = false;
    papir.first = nullptr;
    auto first = MakeBusinessObj<TBevagelseAktie>(nullptr);
    first->AktieType = aktTegningsRetTildelt;
    // The fake holds a plain pointer, so the movement must live until the last validation that
    // reads it.
    papir.first = first.get();
    o = validate(*m, 1);
    EXPECT_EQ(o.field, 13301);
    // Searching backwards from position 0 can match only at the start, so this compares the
    // opening words and leaves the list of types after them open.
    EXPECT_EQ(o.message.rfind("Første aktiebevægelse må ikke være af aktietyperne:", 0), 0u);
    first->AktieType = aktAktie;
    // A copied movement brings in a further step, which asks for the date when the units sold
    // would exceed those bought. A date of 0 means there is none, as the last call shows.
    m->Kopieret = true;
    papir.negativeRunDate = EncodeDate(2016, 2, 2);
    o = validate(*m, 1);
    EXPECT_EQ(o.message,
              "Med den ønskede ændring bliver antal solgte stk. d. 02/02/2016 større end antal købte "
              "stk., dette er ikke muligt.");
    EXPECT_EQ(o.field, 13202);
    papir.negativeRunDate = 0;
    EXPECT_TRUE(validate(*m, 1).ok);
}

TEST_F(ValidationTest, BondStepsAndWarnings) {
    auto m = MakeBusinessObj<TBevagelseObligation>(&papir);
    m->Dato = EncodeDate(2016, 3, 10) + 0.6;
    auto o = validate(*m, 0);
    EXPECT_EQ(o.message, "Beløb skal angives.");
    EXPECT_EQ(o.field, 13202);
    m->NomBelob = 1000;
    EXPECT_EQ(validate(*m, 0).message, "Valørdato skal angives.");
    // Within a day the time does not count: a value date at 02:24 is accepted for a movement at
    // 14:24.
    m->ValoerDato = EncodeDate(2016, 3, 10) + 0.1; // same day, earlier time
    EXPECT_TRUE(validate(*m, 0).ok);
    m->ValoerDato = EncodeDate(2016, 3, 9);
    o = validate(*m, 0);
    EXPECT_EQ(o.message, "Valørdato må ikke ligge før bevægelsesdatoen.");
    EXPECT_EQ(o.field, 13403);
    m->ValoerDato = EncodeDate(2016, 3, 12);
    // The upper limit itself is refused, as the message says less than 1000.
    m->Indeks = 1000;
    o = validate(*m, 0);
    EXPECT_EQ(o.message, "Indeksværdien skal væres større end 0 og mindre end 1000.");
    EXPECT_EQ(o.field, 13404);
    m->Indeks = 100;

    m->PostType = ptKob;
    o = validate(*m, 1);
    EXPECT_EQ(o.message, "Afregningskurs skal angives.");
    EXPECT_EQ(o.field, 13402);
    // The same shortfall as for a share, but the text names a bond, speaks of the nominal amount
    // and leaves out the note on subscription rights, and the error goes to field 13201 instead of
    // 13204.
    papir.aktie = false;
    papir.negative = true;
    papir.negDato = EncodeDate(2016, 3, 10);
    papir.negPerson = 1;
    m->Kurs = 99;
    o = validate(*m, 1);
    EXPECT_EQ(o.message,
              "Denne bevægelse er ikke tilladt, idet beholdningen pr. 10/03/2016 (00:00) for person 1 på\r\n"
              "obligation DK0010244508 Østjysk Vindkraft bliver negativ. Rediger ejer, dato, "
              "bevægelsestype og eller nominel beløb.");
    EXPECT_EQ(o.field, 13201);

    std::vector<std::string> w;
    m->Dato = EncodeDate(2016, 3, 10);
    // Ten days between the dates pass without a warning and eleven give one. GetWarnings returns
    // true when there is nothing to warn about.
    m->ValoerDato = m->Dato + 10;
    EXPECT_TRUE(m->GetWarnings(nullptr, 1, 0, 0, w));
    m->ValoerDato = m->Dato + 11;
    EXPECT_FALSE(m->GetWarnings(nullptr, 1, 0, 0, w));
    EXPECT_EQ(w, std::vector<std::string>{"Valørdato ligger ikke umiddelbart efter bevægelsesdatoen."});

    auto a = MakeBusinessObj<TBevagelseAktie>(&papir);
    w.clear();
    EXPECT_FALSE(a->GetWarnings(nullptr, 1, 0, 0, w));
    EXPECT_EQ(w, std::vector<std::string>{"Kurs er ikke indtastet."});
    // An allotted subscription right may lack a price, so the movement that just gave a warning
    // now gives none.
    a->AktieType = aktTegningsRetTildelt;
    w.clear();
    EXPECT_TRUE(a->GetWarnings(nullptr, 1, 0, 0, w));
}

// The voucher number "0" and the costs of 0 get no line, while flags that are false do. Numbers
// take a decimal comma, and the noon in the date is dropped.
TEST(Bevaegelse, XmlSectionOfAShareMovement) {
    auto a = MakeBusinessObj<TBevagelseAktie>(nullptr);
    a->BilagNr = "0";
    a->NomBelob = 1500.5;
    a->Dato = EncodeDate(2016, 3, 1) + 0.5;
    a->Kurs = 150.05;
    a->Person = pPerson2;
    a->HovedAktienar = asHovedAktienar;
    a->Antal = 15;
    a->AntalKorr = 15;
    TXmlTransformer xml("", "", false);
    a->WriteXml(xml, nullptr);
    EXPECT_EQ(xml.Text(), "<Section id=\"Bevagelse\" person=\"2\">\r\n"
                          "  <Felt id=\"NomBelob\">1500,5</Felt>\r\n"
                          "  <Felt id=\"Dato\">01-03-2016</Felt>\r\n"
                          "  <Felt id=\"Kurs\">150,05</Felt>\r\n"
                          "  <Felt id=\"PostType\">Køb</Felt>\r\n"
                          "  <Felt id=\"AktieType\">Aktie</Felt>\r\n"
                          "  <Felt id=\"HovedAktienar\">true</Felt>\r\n"
                          "  <Felt id=\"Antal\">15</Felt>\r\n"
                          "  <Felt id=\"AntalKorr\">15</Felt>\r\n"
                          "  <Felt id=\"ValutaKode\">DKK</Felt>\r\n"
                          "  <Felt id=\"ValutaKurs\">100</Felt>\r\n"
                          "  <Felt id=\"UsedAutoValutaKurs\">false</Felt>\r\n"
                          "  <Felt id=\"StykStr\">100</Felt>\r\n"
                          "  <Felt id=\"AutoSkift\">false</Felt>\r\n"
                          "</Section>\r\n");
}

TEST(Bevaegelse, SpreadsheetRows) {
    FakePapir papir;
    papir.Init(nullptr, TBusinessObj::kInitNew);
    auto b = MakeBusinessObj<TBevagelseObligation>(&papir);
    b->SetOwner(&papir);
    // Header and row go to separate sinks and must keep the same twelve columns in the same order.
    // The value date is unset, so its cell is empty but still written; leaving it out would move
    // the index under the wrong heading.
    RecordingSink header, row;
    b->WriteExcel(true, header);
    EXPECT_EQ(header.cells, (std::vector<std::string>{"[papir]", "Ejer", "Bilagnr.", "Dato/kl.", "Type",
                                                      "Nominel beløb", "Kurs", "Omkostninger i DKK",
                                                      "Valutakurs", "Valutakode", "Valørdato", "Indeks"}));
    b->NomBelob = 1000;
    b->Dato = 42430.25;
    b->WriteExcel(false, row);
    EXPECT_EQ(row.cells,
              (std::vector<std::string>{"[papir]", "Person 1", "0", "datetime:42430.25", "Salg", "num:1000",
                                        "num:0", "num:0", "num:100", "DKK", "", "num:100"}));
}

// The rule comes from a code in the name of the customer's folder, which may have other text
// before it, as in "Test S-O-2-2". Each part builds new movements, since the roll-over changes
// them in place.
TEST(Bevaegelse, YearRolloverByRuleCodes) {
    AabenKundeFil fil;
    auto make = [](double dato, TPostType pt) {
        auto m = MakeBusinessObj<TBevagelseObligation>(nullptr);
        m->Dato = dato;
        m->ValoerDato = dato;
        m->PostType = pt;
        return m;
    };
    const double d2015 = EncodeDate(2015, 3, 10) + 14.5 / 24;
    // "S-O-2-2": every date moves one year, at 00:00.
    fil = AabenKundeFil("/kunder/Test S-O-2-2/1234.6D1");
    auto m = make(d2015, ptKob);
    m->Aarsrulning(fil);
    EXPECT_EQ(m->Dato, EncodeDate(2016, 3, 10));
    EXPECT_EQ(m->ValoerDato, EncodeDate(2016, 3, 10));
    // "P-A-2-4": only sales of income year 2015.
    fil = AabenKundeFil("/kunder/P-A-2-4/1234.6D1");
    auto sale = make(d2015, ptSalg);
    auto buy = make(d2015, ptKob);
    // Already in 2016 and therefore outside the rule, so it must keep its date rather than move on
    // to 2017. The purchase keeps even its time of 14:30.
    auto sale2016 = make(EncodeDate(2016, 3, 10), ptSalg);
    sale->Aarsrulning(fil);
    buy->Aarsrulning(fil);
    sale2016->Aarsrulning(fil);
    EXPECT_EQ(sale->Dato, EncodeDate(2016, 3, 10));
    EXPECT_EQ(buy->Dato, d2015);
    EXPECT_EQ(sale2016->Dato, EncodeDate(2016, 3, 10));
    // No code: nothing moves.
    fil = AabenKundeFil("/kunder/1234.6D1");
    auto plain = make(d2015, ptSalg);
    plain->Aarsrulning(fil);
    EXPECT_EQ(plain->Dato, d2015);
    // "P-O-2-1-1": a date of 2015 moves, and the value date when it lies in 2015.
    fil = AabenKundeFil("/kunder/P-O-2-1-1/1234.6D1");
    auto po = make(d2015, ptKob);
    // The two dates are judged separately: the movement's date lies in 2015 and moves, while 4
    // January 2016 stays.
    po->ValoerDato = EncodeDate(2016, 1, 4);
    po->Aarsrulning(fil);
    EXPECT_EQ(po->Dato, EncodeDate(2016, 3, 10));
    EXPECT_EQ(po->ValoerDato, EncodeDate(2016, 1, 4));
}

// A date of 29 February moves to 28 February of the next year and the
// roll-over completes (it used to stop halfway with some dates moved).
TEST(Bevaegelse, RolloverOf29February) {
    const AabenKundeFil fil("/kunder/S-O-2-2/1.6D1");
    auto m = MakeBusinessObj<TBevagelseObligation>(nullptr);
    m->Dato = EncodeDate(2016, 2, 29);
    m->ValoerDato = EncodeDate(2016, 2, 29);
    EXPECT_NO_THROW(m->Aarsrulning(fil));
    EXPECT_EQ(m->Dato, EncodeDate(2017, 2, 28));
    EXPECT_EQ(m->ValoerDato, EncodeDate(2017, 2, 28));
}

TEST(Bevaegelse, EveryPrefixOfARecordIsRefused) {
    auto a = MakeBusinessObj<TBevagelseAktie>(nullptr);
    // Gives the record a text of some length, so that cuts can fall inside a field of varying size
    // as well as between the fixed ones.
    a->BilagNr = "Nota";
    kursvang::testing::ExpectEveryPrefixRefused(*a);
    auto b = MakeBusinessObj<TBevagelseObligation>(nullptr);
    kursvang::testing::ExpectEveryPrefixRefused(*b);
}

TEST(Bevaegelse, SortOrder) {
    auto a = MakeBusinessObj<TBevagelseAktie>(nullptr);
    auto b = MakeBusinessObj<TBevagelseAktie>(nullptr);
    a->Dato = EncodeDate(2016, 3, 1) + 0.6;
    b->Dato = EncodeDate(2016, 3, 1) + 0.4;
    EXPECT_TRUE(BevaegelseFoer(*b, *a)); // same day: by time
    b->Dato = a->Dato;
    a->Person = pPerson2;
    EXPECT_TRUE(BevaegelseFoer(*b, *a)); // same time: person 1 first
    // For a strict order the reverse must be false; answering true both ways would break the
    // sorting algorithms of the standard library.
    EXPECT_FALSE(BevaegelseFoer(*a, *b));
}
