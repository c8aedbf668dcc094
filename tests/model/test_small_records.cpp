// Currency, persons, subgroups, table positions, modified prices, status
// changes, tax lines, loss records and gains: golden bytes of the newest
// layout, older bands, defaults and the rules each class adds.
#include "fixture_builder.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/exception.h"
#include "kursvang/foundation/strm_errors.h"
#include "kursvang/model/avance.h"
#include "kursvang/model/calc_routines.h"
#include "kursvang/model/person.h"
#include "kursvang/model/security_view.h"
#include "kursvang/model/skat_linier.h"
#include "kursvang/model/undergruppe.h"
#include "kursvang/model/valuta.h"
#include "kursvang/model/xml_transformer.h"
#include "model_stream_helper.h"

#include <gtest/gtest.h>

using namespace kursvang;
using kursvang::testing::FixtureBytes;
using kursvang::testing::LoadFixture;
using kursvang::testing::RoundTrip;
using kursvang::testing::SavedBytes;

// ---- Currency ---------------------------------------------------------------

TEST(Valuta, DefaultsValidateAndGoldenBytes) {
    auto v = MakeBusinessObj<TValuta>(nullptr);
    // A currency object created without an owner starts as Danish kroner at rate 100, and these
    // defaults must already pass Validate, which hands its message and field number back through
    // the last two arguments.
    EXPECT_EQ(v->GetValutaKode(), "DKK");
    EXPECT_EQ(v->GetValutaKurs(), 100);
    EXPECT_FALSE(v->UsedAutoValutaKurs);
    std::string msg;
    std::int32_t field = 0;
    EXPECT_TRUE(v->Validate(nullptr, 0, 0, 0, msg, field));

    // All three fields are moved away from their defaults first, so a field left out of the stream
    // or written in the wrong place changes the bytes.
    v->SetValutaKode("EUR");
    v->SetValutaKurs(745.5);
    v->UsedAutoValutaKurs = true;
    // The stored order is code, rate, flag, after the class id and class name. The flag takes a
    // single byte at the end, which is what lets an older layout simply stop before it.
    const auto expected = FixtureBytes().bo(16700, "TValuta").text("EUR").f64(745.5).u8(1).bytes;
    EXPECT_EQ(SavedBytes(*v), expected);
}

TEST(Valuta, Validation) {
    // The rate's lower limit lies between 0.0005, which fails, and 0.001, which passes, while -5
    // passes as well, so a negative rate is not refused. The third row breaks both rules, with no
    // code and rate 0, and gets the message about the code: the code is reported before the rate.
    const struct {
        const char* code;
        double rate;
        bool ok;
        const char* message;
        std::int32_t field;
    } cases[] = {{"USD", 0.0005, false, "Valutakurs skal angives.", 16702},
                 {"USD", -5, true, "", -1},
                 {"", 0, false, "Valutakode skal angives.", 16701},
                 {"SEK", 0.001, true, "", -1}};
    for (const auto& c : cases) {
        auto v = MakeBusinessObj<TValuta>(nullptr);
        v->SetValutaKode(c.code);
        v->SetValutaKurs(c.rate);
        // The message starts as "x" because a passing row expects an empty one: Validate has to
        // clear the text, not just leave it alone.
        std::string msg = "x";
        std::int32_t field = 0;
        EXPECT_EQ(v->Validate(nullptr, 0, 0, 0, msg, field), c.ok) << c.code << " " << c.rate;
        EXPECT_EQ(msg, c.message);
        // The field number is compared for refused values only; a passing row makes no promise
        // about it here.
        if (!c.ok) {
            EXPECT_EQ(field, c.field);
        }
        EXPECT_TRUE(v->Validate(nullptr, 1, 0, 0, msg, field)); // other levels always pass
    }
}

TEST(Valuta, OlderBandAndCodeRepair) {
    // Version 715 has no flag byte, whatever follows.
    auto old = LoadFixture<TValuta>(FixtureBytes().bo(16700, "TValuta").text("NOK").f64(90), 715, 16700);
    EXPECT_EQ(old->GetValutaKode(), "NOK");
    // With no byte to read, the flag has to end up false, the same as in a new object.
    EXPECT_FALSE(old->UsedAutoValutaKurs);

    // Version 716 does have the flag byte, so both fixtures below end with one. An empty pair of
    // parentheses after the code is cut off with the space before it, "EUR ()" becoming "EUR", but
    // parentheses with text in them are left as they were read.
    auto repaired =
        LoadFixture<TValuta>(FixtureBytes().bo(16700, "TValuta").text("EUR ()").f64(745).u8(0), 716, 16700);
    EXPECT_EQ(repaired->GetValutaKode(), "EUR");
    auto kept = LoadFixture<TValuta>(FixtureBytes().bo(16700, "TValuta").text("EUR (Euro)").f64(745).u8(0),
                                     716, 16700);
    EXPECT_EQ(kept->GetValutaKode(), "EUR (Euro)");
}

TEST(Valuta, EventsEqualityAndXml) {
    auto a = MakeBusinessObj<TValuta>(nullptr);
    auto b = MakeBusinessObj<TValuta>(nullptr);
    int kode = 0, kurs = 0;
    // The handlers are set on b, the target of the Assign below, and count how often each one
    // fires.
    b->OnValutaKodeChange = [&](TValuta&) { ++kode; };
    b->OnValutaKursChange = [&](TValuta&) { ++kurs; };
    EXPECT_TRUE(a->IsEqual(b.get(), 0, 0, 0));
    // Only the flag differs now, which shows that it takes part in the comparison along with the
    // code and the rate.
    a->UsedAutoValutaKurs = true;
    EXPECT_FALSE(a->IsEqual(b.get(), 0, 0, 0));
    b->Assign(*a, 0, 0, 0);
    // Both objects held DKK and 100 before the Assign, yet each handler fires once: assigning
    // raises the events even when the value stays the same. A handler must not take a call as
    // proof of a new value.
    EXPECT_EQ(kode, 1);
    EXPECT_EQ(kurs, 1);
    EXPECT_TRUE(a->IsEqual(b.get(), 0, 0, 0));

    TXmlTransformer xml("", "", false);
    a->SetValutaKurs(7.5);
    a->WriteXml(xml, nullptr);
    // Numbers are written with a decimal comma, 7.5 as "7,5", the flag as a word, and each line
    // ends in CR LF.
    EXPECT_EQ(xml.Text(), "<Felt id=\"ValutaKode\">DKK</Felt>\r\n<Felt id=\"ValutaKurs\">7,5</Felt>\r\n"
                          "<Felt id=\"UsedAutoValutaKurs\">true</Felt>\r\n");
}

// ---- Persons ----------------------------------------------------------------

TEST(Person, NameIsStoredFirst) {
    auto p = MakeBusinessObj<TPerson>(nullptr);
    p->Navn = "Søren Ærø";
    p->CprNr = "0101701234";
    // The name comes before the CPR number in the stream. Both are texts, so swapping them would
    // still load without an error and put each value in the other's field; the comparison of bytes
    // catches that.
    EXPECT_EQ(SavedBytes(*p), FixtureBytes().bo(12700, "TPerson").text("Søren Ærø").text("0101701234").bytes);
    auto back = RoundTrip(*p);
    EXPECT_EQ(back->Navn, "Søren Ærø");
    EXPECT_EQ(back->CprNr, "0101701234");
}

// Comparing is symmetric: a CPR number cleared or newly entered is always a
// change (the one-sided comparison missed it in one direction).
TEST(Person, ComparisonIsSymmetric) {
    // "0101000000" equals an empty number in the third row but differs from a full number in the
    // first, so it counts as no number entered. Each pair is compared both ways round.
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {{"0101000000", "1203451234", false},
                 {"", "1203451234", false},
                 {"0101000000", "", true},
                 {"1203451234", "1203451234", true},
                 {"1203451234", "1203459999", false}};
    for (const auto& c : cases) {
        auto a = MakeBusinessObj<TPerson>(nullptr);
        auto b = MakeBusinessObj<TPerson>(nullptr);
        a->Navn = b->Navn = "Hans";
        a->CprNr = c.a;
        b->CprNr = c.b;
        EXPECT_EQ(a->IsEqual(b.get(), 0, 0, 0), c.equal) << c.a << " vs " << c.b;
        EXPECT_EQ(b->IsEqual(a.get(), 0, 0, 0), c.equal) << c.b << " vs " << c.a;
    }
    // With both CPR numbers untouched, a difference in the name alone must be enough to make two
    // persons unequal.
    auto a = MakeBusinessObj<TPerson>(nullptr);
    auto b = MakeBusinessObj<TPerson>(nullptr);
    b->Navn = "Grete";
    EXPECT_FALSE(a->IsEqual(b.get(), 0, 0, 0));
}

// ---- Subgroups, table positions, modified prices, status changes ------------

TEST(SmallRecords, GoldenBytesAndDefaults) {
    auto u = MakeBusinessObj<TUndergruppeObj>(nullptr);
    EXPECT_EQ(u->Nummer, -1);
    EXPECT_TRUE(u->Udskriv);
    u->Nummer = 3;
    u->Tekst = "Pension";
    EXPECT_EQ(SavedBytes(*u), FixtureBytes().bo(17500, "TUndergruppeObj").i32(3).text("Pension").u8(1).bytes);

    auto h = MakeBusinessObj<THuskTabObj>(nullptr);
    // Nothing is set on this object, so the bytes show its defaults: three ones and a zero, each a
    // 32-bit integer.
    EXPECT_EQ(SavedBytes(*h), FixtureBytes().bo(17900, "THuskTabObj").i32(1).i32(1).i32(1).i32(0).bytes);

    auto m = MakeBusinessObj<TModificeretLagerprincipKurser>(nullptr);
    // A new modified price starts with ValKurs 0, while a new status change further down starts
    // with 100. The two classes look alike but their defaults must not be merged.
    EXPECT_EQ(m->ValKurs, 0);
    m->Dato = 42735;
    m->Kurs = 123.25;
    m->ValKurs = 100;
    EXPECT_EQ(
        SavedBytes(*m),
        FixtureBytes().bo(18000, "TModificeretLagerprincipKurser").f64(42735).f64(123.25).f64(100).bytes);

    auto s = MakeBusinessObj<TStatusSkifte>(nullptr);
    EXPECT_EQ(s->ValKurs, 100);
    EXPECT_EQ(s->SkiftType, stskPortefoeljeTilDatterKoncern);
    s->Dato = 42430;
    s->SkiftType = 1;
    // The f64(0) is the price, which was never set; the currency rate follows it and the kind of
    // change comes last.
    EXPECT_EQ(SavedBytes(*s),
              FixtureBytes().bo(18100, "TStatusSkifte").f64(42430).f64(0).f64(100).i32(1).bytes);
}

TEST(SmallRecords, OlderBandsOfPricesAndStatusChanges) {
    // Version 700 stores the date and the price only. The absent currency rate is filled in as 100
    // on loading, not as the 0 that a newly created object has.
    auto m = LoadFixture<TModificeretLagerprincipKurser>(
        FixtureBytes().bo(18000, "TModificeretLagerprincipKurser").f64(42000).f64(99), 700, 18000);
    EXPECT_EQ(m->Kurs, 99);
    EXPECT_EQ(m->ValKurs, 100);
    // In version 701 the kind of change follows straight after the price. Version 702, loaded
    // below, puts the currency rate between them, so reading with the wrong layout would take part
    // of one field for another.
    auto s = LoadFixture<TStatusSkifte>(FixtureBytes().bo(18100, "TStatusSkifte").f64(42000).f64(98).i32(1),
                                        701, 18100);
    EXPECT_EQ(s->Kurs, 98);
    EXPECT_EQ(s->ValKurs, 100);
    EXPECT_EQ(s->SkiftType, 1);
    auto s2 = LoadFixture<TStatusSkifte>(
        FixtureBytes().bo(18100, "TStatusSkifte").f64(42000).f64(98).f64(745).i32(0), 702, 18100);
    EXPECT_EQ(s2->ValKurs, 745);
}

TEST(SmallRecords, XmlOfPricesAndStatusChanges) {
    auto m = MakeBusinessObj<TModificeretLagerprincipKurser>(nullptr);
    m->Dato = 42735;
    m->Kurs = 101.5;
    auto s = MakeBusinessObj<TStatusSkifte>(nullptr);
    s->Dato = 42430;
    TXmlTransformer xml("", "", false);
    m->WriteXml(xml);
    s->WriteXml(xml);
    // The day numbers 42735 and 42430 come out as 31-12-2016 and 01-03-2016. Fields that are zero
    // are left out, such as the first record's ValKurs and the second's Kurs, whereas ValKurs 100
    // is written although it is the default.
    EXPECT_EQ(xml.Text(), "<Section id=\"ModificeretLagerprincipKurser\">\r\n"
                          "  <Felt id=\"Dato\">31-12-2016</Felt>\r\n"
                          "  <Felt id=\"Kurs\">101,5</Felt>\r\n"
                          "</Section>\r\n"
                          "<Section id=\"Statusskift\">\r\n"
                          "  <Felt id=\"Dato\">01-03-2016</Felt>\r\n"
                          "  <Felt id=\"ValKurs\">100</Felt>\r\n"
                          "</Section>\r\n");
}

TEST(SmallRecords, StatusChangeRollover) {
    AabenKundeFil fil;
    auto s = MakeBusinessObj<TStatusSkifte>(nullptr);
    const double d2015 = EncodeDate(2015, 6, 10);
    // Both codes: moved once by the first rule, then its income year is 2016.
    fil = AabenKundeFil("/kunder/S-A-2-4-1 S-A-2-2-2-2/1.6D1");
    s->Dato = d2015;
    s->Aarsrulning(fil);
    // Had the second rule moved the date as well, it would stand at 10 June 2017.
    EXPECT_EQ(s->Dato, EncodeDate(2016, 6, 10));
    // Only the second rule: a 2015 date moves.
    fil = AabenKundeFil("/kunder/S-A-2-2-2-2/1.6D1");
    s->Dato = d2015;
    s->Aarsrulning(fil);
    EXPECT_EQ(s->Dato, EncodeDate(2016, 6, 10));
    // A second run under the same rule changes nothing, because the date now lies in 2016 and this
    // rule takes dates in 2015 only.
    s->Aarsrulning(fil);
    EXPECT_EQ(s->Dato, EncodeDate(2016, 6, 10));
    // No code: nothing moves.
    fil = AabenKundeFil("/kunder/1.6D1");
    s->Aarsrulning(fil);
    EXPECT_EQ(s->Dato, EncodeDate(2016, 6, 10));
    // 29 February moves to 28 February and the roll-over completes.
    fil = AabenKundeFil("/kunder/P-A-2-1-1/1.6D1");
    // This code also moves a date in 2016, unlike the rule above. 2017 has no 29 February, so
    // raising the year alone would not give a valid date.
    s->Dato = EncodeDate(2016, 2, 29);
    EXPECT_NO_THROW(s->Aarsrulning(fil));
    EXPECT_EQ(s->Dato, EncodeDate(2017, 2, 28));
}

// ---- Tax lines and losses ---------------------------------------------------

TEST(SkatLinier, NewTableHasTwoGroupsOfTwoLinesStoredAsFour) {
    auto t = MakeBusinessObj<TOSkatObj>(nullptr);
    ASSERT_EQ(t->Count(), 2);
    for (int g = 0; g < 2; ++g) {
        ASSERT_EQ(t->GetOvfSkatObj(g).Count(), 2);
    }
    // One amount in the second group's first line is enough to show that groups and lines are
    // stored in index order.
    t->GetOvfSkatObj(1).GetSkatLinieObj(0).PI = 7.5;
    FixtureBytes line;
    // Builds one stored line: three amounts, of which PI is the last.
    auto lineBytes = [](double pi) {
        return FixtureBytes().bo(16200, "TSkatLinieObj").f64(0).f64(0).f64(pi);
    };
    FixtureBytes expected;
    // The lists are nested: the table's list holds two groups, and each group has its own header
    // and its own list of two lines. Every list states its count at the start and is closed by an
    // end mark.
    expected.bo(16400, "TOSkatObj").listBegin(2);
    expected.bo(16300, "TOvfSkatObj").listBegin(2).append(lineBytes(0)).append(lineBytes(0)).listEnd();
    expected.bo(16300, "TOvfSkatObj").listBegin(2).append(lineBytes(7.5)).append(lineBytes(0)).listEnd();
    expected.listEnd();
    EXPECT_EQ(SavedBytes(*t), expected.bytes);

    auto back = RoundTrip(*t);
    EXPECT_EQ(back->GetOvfSkatObj(1).GetSkatLinieObj(0).PI, 7.5);
    // A loaded line must belong to the group of the loaded table, not to the group it was saved
    // from.
    EXPECT_EQ(back->GetOvfSkatObj(1).GetSkatLinieObj(0).Owner(), &back->GetOvfSkatObj(1));

    // Index 2 is the first one past the two groups. FAIL ends the test if no exception comes, and
    // the text is compared in full because it carries the refused index.
    try {
        t->GetOvfSkatObj(2);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "TOSkat.GetOvfSkatObj: Index error: 2");
    }
    EXPECT_THROW(t->GetOvfSkatObj(0).GetSkatLinieObj(-1), Exception);
}

// A damaged file can put any record where a line or a group belongs; it is
// refused while the file is read, not taken for a line when the table is used.
TEST(SkatLinier, RecordOfAnotherKindInAListIsRefused) {
    auto line = FixtureBytes().bo(16200, "TSkatLinieObj").f64(0).f64(0).f64(0);
    auto group = [](const FixtureBytes& item) {
        return FixtureBytes().bo(16300, "TOvfSkatObj").listBegin(1).append(item).listEnd();
    };
    auto table = [](const FixtureBytes& item) {
        return FixtureBytes().bo(16400, "TOSkatObj").listBegin(1).append(item).listEnd();
    };
    // The correctly nested table loads although its lists hold one item instead of the usual two,
    // so the refusals below are due to the kind of record and not to the count.
    EXPECT_NO_THROW(LoadFixture<TOSkatObj>(table(group(line)), kNyesteFilVersion, 16400));
    // Here a line stands where a group belongs; in the next check a group stands where a line
    // belongs.
    EXPECT_THROW(LoadFixture<TOSkatObj>(table(line), kNyesteFilVersion, 16400), ESDLoadError);
    EXPECT_THROW(LoadFixture<TOvfSkatObj>(group(group(line)), kNyesteFilVersion, 16300), ESDLoadError);
}

TEST(SkatLinier, DeepComparisonSeesOneAmount) {
    auto a = MakeBusinessObj<TOSkatObj>(nullptr);
    auto b = MakeBusinessObj<TOSkatObj>(nullptr);
    b->GetOvfSkatObj(0).GetSkatLinieObj(1).PI = 1;
    // Level 1 goes down through the groups to each line, while level 0 does not look at the lines
    // and finds the tables equal.
    EXPECT_FALSE(a->IsEqual(b.get(), 1, 0, 0));
    EXPECT_TRUE(a->IsEqual(b.get(), 0, 0, 0));
    a->Assign(*b, 1, 0, 0);
    EXPECT_TRUE(a->IsEqual(b.get(), 1, 0, 0));
    // Assign copies the amounts into lines of a's own. Shared lines would compare equal too, but a
    // later change in one table would then show in the other.
    EXPECT_NE(&a->GetOvfSkatObj(0).GetSkatLinieObj(1), &b->GetOvfSkatObj(0).GetSkatLinieObj(1));
}

TEST(SkatLinier, OldLossRecordsReadCompletely) {
    FixtureBytes f;
    f.bo(14900, "TFremFortUndSkudObj").listBegin(2);
    f.bo(15000, "TSingFremFUndSkudObj").i32(2010).f64(-500).i32(1);
    f.bo(15000, "TSingFremFUndSkudObj").i32(2011).f64(-250).i32(2);
    f.listEnd();
    auto loss = LoadFixture<TFremFortUndSkudObj>(f, 300, 14900);
    EXPECT_EQ(loss->Count(), 2);

    FixtureBytes u;
    // The list's single element is a bare 16-bit id without the class name that a normal record
    // carries, and it still has to count as an element. The amount stands before the list.
    u.bo(15200, "TUUdnytUndSkudObj").f64(12.5).listBegin(1).u16(15300).listEnd(); // nothing after its id
    auto unused = LoadFixture<TUUdnytUndSkudObj>(u, 300, 15200);
    EXPECT_EQ(unused->Count(), 1);
    EXPECT_EQ(unused->Value, 12.5);
}

// ---- Gains and simulations --------------------------------------------------

TEST(Avance, SalesLinesAreNeverStoredAndListsShrinkFromTheEnd) {
    auto p = MakeBusinessObj<TNySalgPerson>(nullptr);
    EXPECT_EQ(p->CountAvanceObj(), 0);
    for (int i = 0; i < 5; ++i) {
        // Each line gets its own index as its gain, so the lines left after the deletions can be
        // recognised.
        p->AddAvanceObj(p->CreateAvanceObj()).Avance = i;
    }
    // A calculation reporting three lines: the fifth and the fourth go.
    p->DeleteAvanceObj(p->GetAvanceObj(4));
    p->DeleteAvanceObj(p->GetAvanceObj(3));
    EXPECT_EQ(p->CountAvanceObj(), 3);
    EXPECT_EQ(p->GetAvanceObj(2).Avance, 2);
    // Neither the person nor a line writes a single byte, not even a class header. The simulation
    // further down differs: it writes its header but none of its twenty rows.
    EXPECT_TRUE(SavedBytes(*p).empty());
    EXPECT_TRUE(SavedBytes(p->GetAvanceObj(0)).empty());
    try {
        p->GetAvanceObj(3);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "TNySalgPerson.GetAvanceObj: Index error: 3");
    }
    p->Clear();
    EXPECT_EQ(p->CountAvanceObj(), 0);

    auto sim = MakeBusinessObj<TSimAvance>(nullptr);
    sim->Clear(); // empty: nothing happens
    for (int i = 0; i < 20; ++i) {
        sim->AddSingSimAvance(sim->CreateSingSimAvance()).Interval = i;
    }
    EXPECT_EQ(sim->CountSingSimAvance(), 20);
    EXPECT_EQ(SavedBytes(*sim), FixtureBytes().bo(16000, "TSimAvance").bytes);
    EXPECT_THROW(sim->GetSingSimAvance(20), Exception);
}

namespace {

// A customer that counts how often its limit control is run. It is a business object, so that it
// can own a row, and a KundeView, so that the row can reach the control through its owner. The
// other methods return fixed, empty values.
class CountingKunde : public TFrrBasis, public KundeView {
public:
    KURSVANG_BUSINESS_CLASS(CountingKunde)
    double GetStartDato() const override { return 0; }
    double GetSlutDato() const override { return 0; }
    TBeskatning GetBeskatning() const override { return TBeskatning{}; }
    std::int32_t KontrollerGraenser(const BeregningsPeriode& /*periode*/) override { return ++runs; }
    int runs = 0;
};

} // namespace

// The check runs on the customer the row belongs to, never on another one of the process.
TEST(Avance, CalcSumOfASimulationRowRunsItsOwnCustomersLimitControl) {
    // The second customer exists only to show a control run on the wrong one; its count has to
    // stay at 0.
    auto kunde = MakeBusinessObj<CountingKunde>(nullptr);
    auto anden = MakeBusinessObj<CountingKunde>(nullptr);
    auto row = MakeBusinessObj<TSingSimAvance>(kunde.get());
    // The sum starts at 4 so that a change would show. The control returns 1 on its first run, and
    // that result must not be added to the sum.
    double sum = 4;
    row->CalcSum(nullptr, 0, 0, 0, sum);
    EXPECT_EQ(kunde->runs, 1);
    EXPECT_EQ(anden->runs, 0);
    EXPECT_EQ(sum, 4);
    // A row of no customer checks nothing.
    MakeBusinessObj<TSingSimAvance>(nullptr)->CalcSum(nullptr, 0, 0, 0, sum);
    // The total is still the one run from the row that had an owner.
    EXPECT_EQ(kunde->runs + anden->runs, 1);
}
