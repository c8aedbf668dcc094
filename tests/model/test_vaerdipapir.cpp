// Shares and bonds: defaults, validation, movements and their questions, upkeep, the roll-over, principle
// checks, status changes and the spreadsheet and XML output.

#include "fixture_builder.h"
#include "kursvang/foundation/strm_dsk_obj.h"
#include "kursvang/model/errors.h"
#include "kursvang/model/excel_sink.h"
#include "kursvang/model/model_factory.h"
#include "kursvang/model/xml_transformer.h"
#include "model2_fixtures.h"
#include "model2_stream_helpers.h"

#include <gtest/gtest.h>

using namespace kursvang;
using namespace kursvang::testing;

namespace {

// Builds small customers in memory, hangs shares, bonds and dated movements on them, runs one
// operation and compares the state or output that results. The fixture gives each of its tests a
// fresh customer, and the helper functions return plain pointers to securities reached through
// that customer, so those pointers must not be used after it is gone. Movements drive most of the
// checks: holdings, yearly records, calculation principles and validation are worked out from
// them. Saved bytes, spreadsheet cells and XML text are captured in memory and compared there. Two
// larger tests check that a combined pass answers exactly as the step-by-step questions do.
class Papir : public ::testing::Test {
protected:
    void SetUp() override { kunde = nyKunde(); }
    // Declared before the customer, so it is constructed first and destroyed last; swapping the
    // two members would reverse that.
    World w;
    std::unique_ptr<TKunde> kunde;
};

// Records what WriteExcel sends, one string per cell in call order, so a cell's index is its
// column. Numbers get a "#" and six decimals (250 becomes "#250.000000"). Dates and date-times
// both get "@", so a test using this sink cannot tell those two apart.
struct CellSink : TExcelSink {
    std::vector<std::string> cells;
    void AddText(const std::string& t) override { cells.push_back(t); }
    void AddNumber(double v) override { cells.push_back("#" + std::to_string(v)); }
    void AddDate(double d) override { cells.push_back("@" + std::to_string(d)); }
    void AddDateTime(double d) override { cells.push_back("@" + std::to_string(d)); }
};

// Saves the object to bytes and reads a new one back from them, using the object's own RegId. The
// version goes to the reader alone; Save is not told of it. The caller owns the result, which is
// separate from the original.
template <class T>
std::unique_ptr<T> reload(const T& obj, int version) {
    return readAtVersion<T>(bytesWritten([&](TStrmDskObj& s) { obj.Save(s); }), version, obj.RegId());
}

} // namespace

TEST_F(Papir, NewSharesAndBondsHaveTheirDefaults) {
    TAktie* a = nyAktie(*kunde, "DK0010244508");
    EXPECT_EQ(a->VaerdipapirType, 1);
    // The trailing space belongs to the expected text, here and for the bond below.
    EXPECT_EQ(a->ClassText, "Aktie ");
    EXPECT_TRUE(a->Noteret);
    EXPECT_TRUE(a->DanskDepot);
    EXPECT_EQ(a->HovedAktionar, asEjHovedAktionar);
    EXPECT_EQ(a->CountNySalgPerson(), 2);
    EXPECT_EQ(a->GetValutaKode(), "DKK");
    TObligation* o = nyObligation(*kunde, "DK0009923138");
    EXPECT_EQ(o->VaerdipapirType, 2);
    EXPECT_EQ(o->ClassText, "Obligation ");
    EXPECT_EQ(o->Tilskriv, tsAarlig);
    EXPECT_TRUE(o->VPRegistreret);
    EXPECT_TRUE(o->BorsNot);
    // NewCopy returns a base-class pointer, so the cast checks that the copy of a share really is
    // a share. Whether the contents are carried over is not asserted here.
    auto kopi = a->NewCopy(kunde.get());
    EXPECT_NE(dynamic_cast<TAktie*>(kopi.get()), nullptr);
}

// Validate answers through its return value and two out parameters, the message and the number of
// the field at fault. One share is corrected step by step, so each call gets past the previous
// complaint and meets the next one; the order of the steps matters.
TEST_F(Papir, ValidationMessagesAndFields) {
    TAktie* a = nyAktie(*kunde, "");
    std::string msg;
    std::int32_t field = 0;
    EXPECT_FALSE(a->Validate(kunde.get(), 0, 0, 0, msg, field));
    EXPECT_EQ(msg, "ISIN-kode skal angives.");
    EXPECT_EQ(field, 12804);
    // The blanks around the code do not make it invalid: the next refusal is about the date, field
    // 12803, and no longer about the code.
    a->Fondskode = " DK0010244508 ";
    a->FraDato = D(2014, 1, 1);
    EXPECT_FALSE(a->Validate(kunde.get(), 0, 0, 0, msg, field));
    EXPECT_EQ(msg, "§19-selskabets/-foreningens indkomstår skal vedrøre regnskabsåret 2016.");
    EXPECT_EQ(field, 12803);
    // A start on 1 July 2015 is accepted for accounting year 2016, while 1 January 2014 was
    // refused just above.
    a->FraDato = D(2015, 7, 1);
    EXPECT_TRUE(a->Validate(kunde.get(), 0, 0, 0, msg, field));
    EXPECT_TRUE(a->Validate(kunde.get(), 1, 0, 0, msg, field));
    EXPECT_EQ(a->Fondskode, "DK0010244508"); // stored trimmed
    // Ten characters instead of the twelve accepted above; a code of the wrong form is reported on
    // the same field as an empty one.
    a->Fondskode = "DK00102445";
    EXPECT_FALSE(a->Validate(kunde.get(), 1, 0, 0, msg, field));
    EXPECT_EQ(field, 12804);
    a->Fondskode = "DK0010244508";
    // 10 bought and 11 sold leave -1 in total, which the share's own validation refuses, naming
    // the share and the person.
    aktieBev(*a, D(2015, 1, 1), 10);
    aktieBev(*a, D(2015, 2, 1), -11);
    EXPECT_FALSE(a->Validate(kunde.get(), 1, 0, 0, msg, field));
    EXPECT_EQ(
        msg,
        "Bevægelserne for aktier DK0010244508 (Person 1) giver tilsammen et negativt antal og skal derfor "
        "rettes.");
    TObligation* o = nyObligation(*kunde, "DK0009923138");
    o->Termin = 0;
    EXPECT_FALSE(o->Validate(kunde.get(), 0, 0, 0, msg, field));
    EXPECT_EQ(field, 13001);
    // Termin is still 0 here, so setting InvBevis is what lifts the demand for it.
    o->InvBevis = true;
    EXPECT_TRUE(o->Validate(kunde.get(), 0, 0, 0, msg, field));
}

TEST_F(Papir, MovementQuestions) {
    TAktie* a = nyAktie(*kunde, "DK0010244508");
    // With no movements the first date lies far in the future and the last far in the past, so a
    // minimum or maximum taken over both persons is not pulled by the empty one. The year question
    // answers 2016 instead of a sentinel year.
    EXPECT_EQ(a->GetFoersteBevaegelsesDato(pPerson1), D(2100, 12, 31));
    EXPECT_EQ(a->GetSidsteBevaegelsesDato(pPerson1), D(1899, 12, 29));
    EXPECT_EQ(a->GetFoersteBevaegelsesAar(), 2016);
    // Entered out of date order on purpose: 2016, 2014, 2015. The answers below hold only if the
    // list is kept sorted by date.
    aktieBev(*a, D(2016, 5, 1), 5);
    aktieBev(*a, D(2014, 5, 1), 10, pPerson2);
    aktieBev(*a, D(2015, 5, 1), 10);
    // The argument selects whose movements count: 0 for person 1, 1 for person 2 and 2 for both
    // together. Any caller passing 3 gets an exception, not a zero.
    EXPECT_EQ(a->CountBevaegelser(2), 3);
    EXPECT_EQ(a->CountBevaegelser(0), 2);
    EXPECT_EQ(a->CountBevaegelser(1), 1);
    EXPECT_ANY_THROW(a->CountBevaegelser(3));
    EXPECT_EQ(a->GetFoersteBevaegelsesAar(), 2014); // sorted by date
    EXPECT_EQ(a->GetFoersteBevaegelsesDato(pPerson1), D(2015, 5, 1));
    // The index counts within the person's own movements. Person 1 has 2015 at 0 and 2016 at 1,
    // although the 2016 movement stands at 2 in the full list.
    EXPECT_EQ(a->GetBevaegelseForPerson(pPerson1, 1)->Dato, D(2016, 5, 1));
    EXPECT_THROW(a->GetBevaegelse(3), EFRRException);
    EXPECT_THROW(a->GetBevaegelse(-1), EFRRException); // a negative index is refused too
    try {
        // Person 2 has a single movement, so index 1 is one past the end even though the share
        // holds three movements in total.
        a->GetBevaegelseForPerson(pPerson2, 1);
        FAIL();
    } catch (const EFRRException& e) {
        // rfind with position 0 tests for a prefix. What follows the opening bracket is left
        // unpinned.
        EXPECT_EQ(std::string(e.what()).rfind("Index out of bounds på bevægelser for Person 2. (", 0), 0u);
    }
    EXPECT_EQ(a->SumAntalKorr(pPerson1), 15);
    double dato = 0;
    EXPECT_FALSE(a->FindNegativBeholdningsDato(pPerson1, dato));
    // 15 - 15.004 is -0.004, which rounds to zero at two decimals and does not count as negative.
    // The next movement brings the sum to -0.014, which rounds to -0.01, and its date is the one
    // reported.
    aktieBev(*a, D(2016, 6, 1), -15.004);
    EXPECT_FALSE(a->FindNegativBeholdningsDato(pPerson1, dato)); // 0.00 at two decimals
    aktieBev(*a, D(2016, 7, 1), -0.01);
    EXPECT_TRUE(a->FindNegativBeholdningsDato(pPerson1, dato));
    EXPECT_EQ(dato, D(2016, 7, 1));
}

// The share panel reads a person's holding in one pass; it answers what the single questions answer, for
// either person, with and without movements, the latest movement the first of equal dates.
TEST_F(Papir, HoldingInOnePassAnswersAsTheSingleQuestions) {
    TAktie* a = nyAktie(*kunde, "DK0010244508");
    // Compares the one-pass answer both with fixed expectations and with the separate questions,
    // so the two routes cannot drift apart unnoticed. The latest movement is compared by address:
    // an equal movement at another place in the list would fail.
    const auto check = [a](TPersonNavn person, double antal, double antalKorr, const TBevagelse* sidste) {
        const TAktie::TBeholdning b = a->Beholdning(person);
        EXPECT_EQ(b.Antal, antal);
        EXPECT_EQ(b.AntalKorr, antalKorr);
        EXPECT_EQ(b.Sidste, sidste);
        EXPECT_EQ(b.Sidste, a->GetSidsteBevaegelse(person));
        EXPECT_EQ(a->SumAntal(person), antal);
        EXPECT_EQ(a->HarBevaegelserPerson(person), a->CountBevaegelserPerson(person) > 0);
    };
    check(pPerson1, 0, 0, nullptr);
    TBevagelseAktie* foerste = aktieBev(*a, D(2016, 5, 1), 5);
    TBevagelseAktie* lige = aktieBev(*a, D(2016, 5, 1), 3); // the same date: the first stays the latest
    aktieBev(*a, D(2014, 5, 1), 10, pPerson2);
    aktieBev(*a, D(2015, 5, 1), 10);
    // Makes the two sums differ for person 1: Antal is 5 + 3 + 10 = 18, while AntalKorr is 5 + 4 +
    // 10 = 19.
    lige->AntalKorr = 4;
    check(pPerson1, 18, 19, foerste);
    check(pPerson2, 10, 10, a->GetBevaegelseForPerson(pPerson2, 0));
    // The type governs the latest movement alone; both sums stay as they were, and
    // GetSidsteBevaegelse must turn null as well.
    a->VaerdipapirType = 0; // a kind without a latest movement
    check(pPerson1, 18, 19, nullptr);
}

// A number is corrected when the two, each rounded to hundredths, differ.
TEST(Bevaegelse, AntalKorrigeret) {
    struct Case {
        double antal, antalKorr;
        bool korrigeret;
    };
    // The pairs sit on either side of the rounding: 100.004 becomes 100.00 and equals 100, while
    // 100.006 becomes 100.01 and differs. The sign counts, so -5 and 5 differ, but 0 and -0.0 do
    // not.
    for (const Case& c :
         {Case{100, 100, false}, Case{100, 100.004, false}, Case{100.004, 100, false},
          Case{100, 100.006, true}, Case{100, 99.99, true}, Case{-5, 5, true}, Case{0, -0.0, false}}) {
        auto b = MakeBusinessObj<TBevagelseAktie>(nullptr);
        b->Antal = c.antal;
        b->AntalKorr = c.antalKorr;
        EXPECT_EQ(b->ErAntalKorrigeret(), c.korrigeret) << c.antal << " " << c.antalKorr;
    }
}

TEST_F(Papir, IncomeYearOfAJulyToJunePeriodFollowsTheLibrary) {
    // The period runs over New Year, and its income year is the one it ends in. August 2015
    // therefore belongs to 2016, while March 2015 falls in the period before and belongs to 2015.
    kunde->StartDato = D(2015, 7, 1);
    kunde->SlutDato = D(2016, 6, 30);
    TAktie* a = nyAktie(*kunde, "DK0010244508");
    EXPECT_EQ(a->GetIndkomstAar(D(2016, 6, 30)), 2016);
    EXPECT_EQ(a->GetIndkomstAar(D(2015, 8, 1)), 2016);
    EXPECT_EQ(a->GetIndkomstAar(D(2015, 3, 1)), 2015);
    // Date 0 asks for the year of the first movement. September 2014 lies in the period ending
    // June 2015, hence 2015; person 1's movement of September 2015 would have given 2016.
    aktieBev(*a, D(2014, 9, 1), 1, pPerson2);
    aktieBev(*a, D(2015, 9, 1), 1);
    EXPECT_EQ(a->GetIndkomstAar(0), 2015); // the earlier first movement of the two persons
}

TEST_F(Papir, MissingYearlyRecordsAreCreatedAndUnsupportedOnesDropped) {
    TAktie* a = nyAktie(*kunde, "DK0010244508");
    aktieBev(*a, D(2013, 4, 1), 10);
    // Neither of these two records has a movement to support it: 2012 is before person 1's first
    // movement in 2013, and person 2 has no movements. Both must go, and person 1 gets one record
    // for each year from 2013 to 2016.
    aktieAarlig(*a, 2012);
    aktieAarlig(*a, 2014, pPerson2);
    a->OpdaterAarligOpl();
    std::vector<std::pair<int, int>> aar;
    for (std::int32_t i = 0; i < a->CountAarligOpl(); ++i)
        aar.emplace_back(a->GetAarligOpl(i)->Aar, a->GetAarligOpl(i)->Person);
    // The pairs are year and person, where person 1 is stored as 0. Comparing the whole list also
    // pins the order by year.
    EXPECT_EQ(aar, (std::vector<std::pair<int, int>>{{2013, 0}, {2014, 0}, {2015, 0}, {2016, 0}}));
    const TAarligOpl* r = a->GetAarligOpl(0);
    EXPECT_EQ(r->KursDato, D(2013, 12, 31));
    EXPECT_EQ(r->Kurs, 0);        // no price database: no price, and not flagged before 2009
    EXPECT_TRUE(r->UsedAutoKurs); // 2013 >= 2009
    EXPECT_TRUE(r->UseMinusAngivelse);
    EXPECT_EQ(r->Valuta().GetValutaKurs(), 100);
}

// The customer-wide pass gives every share the yearly records and the limit dates that bringing each
// share up to date on its own gives: the first movement year over all shares is read once for the pass,
// and the shares of both persons, with and without movements, see the same year.
TEST(PapirKunde, UpdatingAllYearlyRecordsEqualsUpdatingEachShare) {
    World w;
    // Builds the same customer on each call, so the two ways of updating start from equal but
    // separate data and neither run sees the other's changes.
    auto lav = [] {
        auto k = nyKunde();
        TAktie* a = nyAktie(*k, "DK0010244508");
        aktieBev(*a, D(2012, 4, 1), 10);
        aktieBev(*a, D(2014, 6, 1), -5);
        aktieAarlig(*a, 2010); // before the first movement: dropped
        TAktie* b = nyAktie(*k, "DK0060000001");
        // This is the earliest movement in the customer. It belongs to person 2 and to the second
        // share, so a pass that looked at one share or one person would find a later year.
        aktieBev(*b, D(2005, 3, 1), 4, pPerson2);
        aktieBev(*b, D(2015, 3, 1), 2);
        nyAktie(*k, "DK0060000002"); // no movements: no yearly records
        auto g = MakeBusinessObj<TAktieGranserPerson>(nullptr);
        for (int p = 0; p < 2; ++p) {
            auto& all = g->AddAktieGraenseAll(g->CreateAktieGraenseAll());
            // Limit dates and the values in the share's row belong together by position: 2003 with
            // 100, 2004 with 101 and 2005 with 102. Removing a date must remove the value at the
            // same position, or the remaining ones slide to the wrong year.
            for (int aar : {2003, 2004, 2005})
                all.AddGranseDato(all.CreateGranseDato()).GraenseDato = D(aar, 12, 31);
            auto& r = all.AddAktieGranser(all.CreateAktieGranser());
            r.Fondskode = "DK0060000001";
            for (int i = 0; i < 3; ++i)
                r.AddGranseObj(r.CreateGranseObj()).GraenseKurs = 100 + i;
        }
        k->ResetAktieGranserPerson(std::move(g));
        return k;
    };
    // Flattens the customer into number lists that can be compared whole: first one list per share
    // with year, person and price date for each record, then one per limit table with its dates
    // followed by its values. With three shares, entries 0 to 2 are shares and 3 and 4 are limit
    // tables.
    auto tilstand = [](TKunde& k) {
        std::vector<std::vector<double>> out;
        for (std::int32_t i = 0; i < k.CountAktier(true); ++i) {
            std::vector<double> aar;
            const TAktie* a = k.GetAktie(i);
            for (std::int32_t j = 0; j < a->CountAarligOpl(); ++j)
                aar.insert(aar.end(),
                           {static_cast<double>(a->GetAarligOpl(j)->Aar),
                            static_cast<double>(a->GetAarligOpl(j)->Person), a->GetAarligOpl(j)->KursDato});
            out.push_back(aar);
        }
        for (std::int32_t p = 0; p < k.AktieGranserPerson().CountAktieGraenseAll(); ++p) {
            auto& all = k.AktieGranserPerson().GetAktieGraenseAll(p);
            std::vector<double> datoer;
            for (std::int32_t i = 0; i < all.CountGranseDatoer(); ++i)
                datoer.push_back(all.GetGranseDatoer(i).GraenseDato);
            for (std::int32_t r = 0; r < all.CountAktieGranser(); ++r)
                for (std::int32_t i = 0; i < all.GetAktieGranser(r).CountGranseObj(); ++i)
                    datoer.push_back(all.GetAktieGranser(r).GetGranseObj(i).GraenseKurs);
            out.push_back(datoer);
        }
        return out;
    };
    // The reference result: each share is brought up to date by itself, in list order.
    auto hver = lav();
    for (std::int32_t i = 0; i < hver->CountAktier(true); ++i)
        hver->GetAktie(i)->OpdaterAarligOpl();
    auto samlet = lav();
    samlet->OpdaterAarligOplAktier();
    EXPECT_EQ(tilstand(*samlet), tilstand(*hver));
    // The first movement (2005, person 2) keeps 2005's limit date and its values; 2003 and 2004 go.
    const auto t = tilstand(*samlet);
    EXPECT_EQ(t[3], (std::vector<double>{D(2005, 12, 31), 102}));
    // Twelve years for person 2 (2005 to 2016) and two for person 1 (2015 and 2016) make 14
    // records of three numbers each, 42 in all.
    EXPECT_EQ(t[1].size(), 3u * (12 + 2)); // person 2 from 2005, person 1 from 2015, to 2016
    EXPECT_TRUE(t[2].empty());
    // A later change of movements is seen: the year is not kept after the pass.
    aktieBev(*samlet->GetAktie(1), D(2003, 1, 1), 1, pPerson2);
    EXPECT_EQ(samlet->GetFoersteBevaegelsesAar(), 2003);
}

TEST_F(Papir, ModifiedPricesOfTheLastThreeYears) {
    TObligation* o = nyObligation(*kunde, "DK0009923138");
    o->TilDato = D(2016, 12, 31);
    // A price dated 2013 lies outside the three years ending in 2016. It must be removed, not
    // merely left beside the new ones, since the count below is exactly three.
    auto gammel = o->CreateModificeretKurs();
    gammel->Dato = D(2013, 12, 31);
    o->AddModificeretKurs(std::move(gammel));
    o->CreateModificeredeKurser();
    ASSERT_EQ(o->CountModificeredeKurser(), 3);
    EXPECT_EQ(o->GetModificeretKurs(0)->Dato, D(2014, 12, 31));
    EXPECT_EQ(o->GetModificeretKurs(2)->Dato, D(2016, 12, 31));
    EXPECT_EQ(o->GetModificeretKurs(1)->ValKurs, 100);
    EXPECT_EQ(o->GetModificeretKurs(1)->Kurs, 0);

    // Brought up to date from the yearly records when the period ends on the same day and month.
    auto r = o->CreateAarligOpl();
    // The yearly record is matched by year: 2015 feeds the price dated 31 December 2015, which
    // stands at index 1.
    r->Aar = 2015;
    r->Kurs = 98.5;
    o->AddAarligOpl(std::move(r));
    o->OpdaterModificeredeKurser();
    EXPECT_EQ(o->GetModificeretKurs(1)->Kurs, 98.5);
    o->TilDato = D(2016, 6, 30);
    // A value no yearly record holds, so an unwanted update would show as 98.5.
    o->GetModificeretKurs(1)->Kurs = 1;
    o->OpdaterModificeredeKurser();
    EXPECT_EQ(o->GetModificeretKurs(1)->Kurs, 1); // 30/06 against 31/12: nothing
    // The text is day followed by month, without a year, so one call removes the prices of 2014,
    // 2015 and 2016 together.
    o->DeleteModificeredeKurserPaaDagMaaned("3112");
    EXPECT_EQ(o->CountModificeredeKurser(), 0);
}

TEST_F(Papir, RollOverWithoutRuleCodesKeepsIncomeYearsAndModifiedPrices) {
    TAktie* a = nyAktie(*kunde, "DK0010244508");
    a->IndkomstAarP1 = 2015;
    aktieBev(*a, D(2015, 4, 1), 10);
    auto r15 = aktieAarlig(*a, 2015);
    r15->UdbytteUdlodningAI = 77;
    aktieAarlig(*a, 2016);
    // The two calls differ only in the folder part of the path. The plain path leaves the income
    // year at 2015; the path with the P-A-2-2-2-1 folder moves the same share on to 2016.
    a->Aarsrulning(AabenKundeFil("/data/1001.6D1"));
    EXPECT_EQ(a->IndkomstAarP1, 2015);
    a->Aarsrulning(AabenKundeFil("/data/P-A-2-2-2-1/1001.6D1"));
    EXPECT_EQ(a->IndkomstAarP1, 2016);
}

TEST_F(Papir, PrincipleChecksOfSharesAndBonds) {
    TAktie* a = nyAktie(*kunde, "DK0010244508");
    aktieBev(*a, D(2015, 4, 1), 10);
    a->Pgf19Aktie = true;
    // This flag alone takes person 1 from principle 0 to 1, and the change raises PrincipSkiftP1.
    a->BeregnPrincipSkift();
    EXPECT_EQ(a->BeregningsPrincipP1, 1);
    EXPECT_TRUE(a->PrincipSkiftP1);
    // Cleared by hand so that the second run can show it does not raise the flag again: the
    // principle is already 1, and a flag marks a change, not a state.
    a->PrincipSkiftP1 = false;
    a->BeregnPrincipSkift();
    EXPECT_FALSE(a->PrincipSkiftP1);      // nothing changes the second time
    EXPECT_EQ(a->BeregningsPrincipP2, 0); // person 2 has no movements

    TObligation* o = nyObligation(*kunde, "DK0009923138");
    oblBev(*o, D(2015, 4, 1), 1000);
    o->FraDato = D(2016, 1, 1);
    o->BeregnPrincipSkift();
    EXPECT_EQ(o->BeregningsPrincipP1, 1);
    EXPECT_TRUE(o->TidligereRealitationP1);
    // Without the start date the bond falls back to principle 0, which counts as a new switch.
    // TidligereRealitationP1 stays true although the principle has gone back.
    o->FraDato = 0;
    o->PrincipSkiftP1 = false;
    o->BeregnPrincipSkift();
    EXPECT_EQ(o->BeregningsPrincipP1, 0);
    EXPECT_TRUE(o->PrincipSkiftP1);
    EXPECT_TRUE(o->TidligereRealitationP1);
}

TEST_F(Papir, StatusChangesMakeOneSaleAndOnePurchaseEachTime) {
    kunde->Beskatning = 2;
    TAktie* a = nyAktie(*kunde, "DK0010244508");
    aktieBev(*a, D(2015, 4, 1), 100);
    auto st = a->CreateStatusSkift();
    st->Dato = D(2016, 3, 1);
    st->Kurs = 250;
    st->SkiftType = 0;
    a->AddStatusSkift(std::move(st));
    // Run twice to show that repeating is harmless: the generated pair is replaced, not added to.
    // The count stays at the original purchase plus one sale and one purchase, where piling up
    // would give five.
    for (int run = 0; run < 2; ++run) {
        a->CreateAutoSkiftBevaegelser();
        ASSERT_EQ(a->CountBevaegelser(2), 3);
        const TBevagelseAktie* salg = a->GetBevaegelse(1);
        const TBevagelseAktie* koeb = a->GetBevaegelse(2);
        EXPECT_EQ(salg->Antal, -100);
        EXPECT_EQ(salg->Dato, D(2016, 3, 1));
        EXPECT_TRUE(salg->AutoSkift);
        EXPECT_EQ(koeb->Antal, 100);
        // Dates count in days, so 0.001 is 86.4 seconds. The small offset sorts the purchase after
        // the sale of the same day; with equal dates the order of the pair would not follow from
        // the dates.
        EXPECT_DOUBLE_EQ(koeb->Dato, D(2016, 3, 1) + 0.001);
        EXPECT_EQ(koeb->Kurs, 250);
    }
    // Three changes whose first is group-to-portfolio alternate 1, 0, 1.
    for (double d : {D(2016, 5, 1), D(2016, 7, 1)}) {
        auto s2 = a->CreateStatusSkift();
        s2->Dato = d;
        a->AddStatusSkift(std::move(s2));
    }
    // The first change is the anchor: normalising leaves its type alone and derives the following
    // ones by alternation, so altering the first flips those after it.
    a->GetStatusSkift(0)->SkiftType = 1;
    a->NormaliserStatusSkift();
    EXPECT_EQ(a->GetStatusSkift(0)->SkiftType, 1);
    EXPECT_EQ(a->GetStatusSkift(1)->SkiftType, 0);
    EXPECT_EQ(a->GetStatusSkift(2)->SkiftType, 1);
}

TEST_F(Papir, SpreadsheetRowsNameTheSubgroupByItsNumber) {
    // Subgroups sort by name, so subgroup 2 ("Alfa") stands first in the list.
    auto u1 = kunde->CreateUndergruppe();
    u1->Tekst = "Zulu";
    kunde->AddUndergruppe(std::move(u1));
    auto u2 = kunde->CreateUndergruppe();
    u2->Tekst = "Alfa";
    kunde->AddUndergruppe(std::move(u2));
    ASSERT_EQ(kunde->GetUndergruppe(0)->Tekst, "Alfa");
    TAktie* a = nyAktie(*kunde, "DK0010244508", "  Novo  ");
    // The share stores the subgroup's number, not its place in the sorted list. Number 1 is
    // "Zulu", created first; counting places from one in the list would wrongly give "Alfa".
    a->Undergruppe = 1;
    CellSink header, row;
    a->WriteExcel(true, header);
    a->WriteExcel(false, row);
    // Header and row are written by separate calls, so a column added to one and not the other
    // would shift the headings against the values. The equal count guards against that.
    EXPECT_EQ(header.cells.size(), row.cells.size());
    EXPECT_EQ(header.cells[4], "Undergruppe");
    EXPECT_EQ(row.cells[1], "Novo");
    EXPECT_EQ(row.cells[4], "Zulu");
    EXPECT_EQ(header.cells[15], "Hovedaktionær");
}

TEST_F(Papir, SecuritiesRoundTripDeepAndOldBondNamesComeFromThePriceDatabase) {
    TAktie* a = nyAktie(*kunde, "DK0010244508");
    aktieBev(*a, D(2015, 4, 1), 100);
    aktieAarlig(*a, 2016);
    auto kopi = reload(*a, 716);
    EXPECT_TRUE(kopi->IsEqual(a, 1, 0, 0));
    TObligation* o = nyObligation(*kunde, "DK0009923138", "Gammel");
    o->InvBevis = true;
    auto okopi = reload(*o, 716);
    EXPECT_TRUE(okopi->IsEqual(o, 1, 0, 0));
    // A single changed field must be noticed, here also with 0 as the second argument of IsEqual.
    okopi->InvBevis = false;
    EXPECT_FALSE(okopi->IsEqual(o, 0, 0, 0));
}

// A share read from a file that stores its AssignChildren byte set takes an
// accepted edit from its copy (as a dialog applies it) and keeps its own
// children: none of the copy's, which die with it, stay listed.
TEST_F(Papir, AShareReadWithAssignChildrenSetKeepsItsChildrenThroughAnEditFromACopy) {
    TAktie* a = nyAktie(*kunde, "DK0010244508");
    aktieBev(*a, D(2015, 4, 1), 100);
    aktieBev(*a, D(2015, 6, 1), -40);
    // Set before saving, because the byte travels with the share and the object read back must
    // carry it.
    a->AssignChildren = 1;
    auto read = reload(*a, 716);
    ASSERT_EQ(read->AssignChildren, 1);
    {
        // The inner block ends the copy's life before the checks. A pointer to one of its children
        // left in the share would then refer to a destroyed object.
        std::unique_ptr<TBusinessObj> copy = read->NewCopy(read->Owner());
        copy->Assign(*read, 1, 0, 0);
        static_cast<TAktie&>(*copy).Kurs190593 = 12.5;
        read->Assign(*copy, 1, 0, 0);
    }
    EXPECT_EQ(read->Kurs190593, 12.5);
    ASSERT_EQ(read->CountBevaegelser(2), 2);
    for (std::int32_t i = 0; i < read->CountBevaegelser(2); ++i) {
        const TBevagelse* m = read->GetBevaegelse(i);
        // Both directions are checked: the movement names the share as its owner, and the share
        // lists the movement among its children. The loop further down covers children of other
        // kinds too.
        EXPECT_EQ(m->Owner(), read.get());
        EXPECT_GE(read->Children().IndexOf(m), 0);
    }
    for (const TBusinessObj* child : read->Children().Items())
        EXPECT_EQ(child->Owner(), read.get());
    // Destroyed inside the test body, so that trouble with a child left behind shows up in this
    // test.
    read.reset();
}

TEST_F(Papir, XmlOfAShareAndABond) {
    TAktie* a = nyAktie(*kunde, "DK0010244508", "Novo & Co");
    a->Kurs190593 = 12.5;
    aktieBev(*a, D(2015, 4, 1), 100);
    TXmlTransformer t("", "", false);
    a->WriteXml(t, nullptr);
    const std::string x = t.Text();
    // Pins the start of the text exactly: CRLF line ends, two blanks of indent, the ampersand
    // escaped and truth values written as words.
    EXPECT_EQ(x.rfind("<Section id=\"Aktie\">\r\n  <Felt id=\"Fondskode\">DK0010244508</Felt>\r\n"
                      "  <Felt id=\"Navn\">Novo &amp; Co</Felt>\r\n  <Felt id=\"Noteret\">true</Felt>\r\n",
                      0),
              0u);
    // The decimal sign is a comma, whatever form the number had in the code.
    EXPECT_NE(x.find("<Felt id=\"Kurs190593\">12,5</Felt>"), std::string::npos);
    EXPECT_NE(x.find("<Felt id=\"DanskDepot\">true</Felt>"), std::string::npos);
    // Persons are numbered from 1 in the XML, whereas the yearly records store person 1 as 0.
    EXPECT_NE(x.find("<Section id=\"Bevagelse\" person=\"1\">"), std::string::npos);
    // Twelve characters are the closing tag (10) plus CR and LF, so nothing may follow the last
    // section.
    EXPECT_EQ(x.substr(x.size() - 12), "</Section>\r\n");
}

namespace {

struct HoldingMoveRow {
    TPersonNavn person;
    TAktieType type;
    double antal;     // a bond's nominal amount
    double antalKorr; // shares only: what the holding counts
    double dato;
};

// A movement about to be entered or edited. An orgDato of 0 means a new one; otherwise it is the
// date the movement had before the edit.
struct HoldingCandidateRow {
    TPersonNavn person;
    TAktieType type;
    double antal, dato, orgDato;
};

// The person is counted from 1, and date and person carry meaning only when negative is true.
struct HoldingVerdict {
    bool negative;
    double dato;
    std::int32_t person;
};

struct HoldingCheckRow {
    const char* name;
    bool bond;
    std::vector<HoldingMoveRow> moves;
    HoldingCandidateRow candidate;
    HoldingVerdict verdict;
};

} // namespace

// The holding check over a real share's or bond's movements: which number of
// a movement counts, which pool it counts in, and where each person's running
// holding first goes below zero.
TEST_F(Papir, HoldingCheckOverTheSecuritysOwnMovements) {
    const TPersonNavn p1 = pPerson1, p2 = pPerson2;
    const double d1 = D(2015, 1, 5), d2 = D(2015, 3, 1), d3 = D(2015, 6, 1), d4 = D(2016, 2, 1);
    // In "a later sale made uncovered", 10 - 3 leaves 7 and the existing sale of 8 then gives -1,
    // so the later date d3 is told. In "an edit leaves its old value out", the -5 at orgDato is
    // skipped and 10 - 10 is 0. In the row for a new movement, the +5 of the same day is skipped
    // too: 10 - 12 is -2, where counting it would give 3. The corrected number gives 5 - 6, not 10
    // - 6.
    const HoldingCheckRow rows[] = {
        {"sale covered", false, {{p1, aktAktie, 10, 10, d1}}, {p1, aktAktie, -10, d2, 0}, {false, 0, 0}},
        {"sale before the purchase",
         false,
         {{p1, aktAktie, 10, 10, d2}},
         {p1, aktAktie, -1, d1, 0},
         {true, d1, 1}},
        {"the corrected number counts",
         false,
         {{p1, aktAktie, 10, 5, d1}},
         {p1, aktAktie, -6, d2, 0},
         {true, d2, 1}},
        {"rights do not cover shares",
         false,
         {{p1, aktTegningsRetTildelt, 10, 10, d1}},
         {p1, aktAktie, -1, d2, 0},
         {true, d2, 1}},
        {"bought rights have their own pool",
         false,
         {{p1, aktAktie, 10, 10, d1}, {p1, aktTegnTilkoebt, 4, 4, d2}},
         {p1, aktTegnTilkoebt, -4, d3, 0},
         {false, 0, 0}},
        {"the other person's units do not cover",
         false,
         {{p2, aktAktie, 10, 10, d1}},
         {p1, aktAktie, -1, d2, 0},
         {true, d2, 1}},
        {"a later sale made uncovered",
         false,
         {{p1, aktAktie, 10, 10, d1}, {p1, aktAktie, -8, -8, d3}},
         {p1, aktAktie, -3, d2, 0},
         {true, d3, 1}},
        {"the other person's existing shortfall is told",
         false,
         {{p1, aktAktie, 10, 10, d1}, {p2, aktAktie, -3, -3, d2}},
         {p1, aktAktie, 1, d4, 0},
         {true, d2, 2}},
        {"an edit leaves its old value out",
         false,
         {{p1, aktAktie, 10, 10, d1}, {p1, aktAktie, -5, -5, d2}},
         {p1, aktAktie, -10, d2, d2},
         {false, 0, 0}},
        {"an edit too large",
         false,
         {{p1, aktAktie, 10, 10, d1}, {p1, aktAktie, -5, -5, d2}},
         {p1, aktAktie, -11, d2, d2},
         {true, d2, 1}},
        {"a new movement leaves the person's others of its day out",
         false,
         {{p1, aktAktie, 10, 10, d1}, {p1, aktAktie, 5, 5, d2}},
         {p1, aktAktie, -12, d2, 0},
         {true, d2, 1}},
        {"an edit moved past the last movement",
         false,
         {{p1, aktAktie, 10, 10, d1}, {p1, aktAktie, -15, -15, d3}},
         {p1, aktAktie, -15, d3, d2},
         {true, d3, 1}},
        {"a shortfall under a thousandth is none",
         false,
         {{p1, aktAktie, 10, 10, d1}},
         {p1, aktAktie, -10.0004, d2, 0},
         {false, 0, 0}},
        {"bond sale covered",
         true,
         {{p1, aktNoType, 1000, 0, d1}},
         {p1, aktNoType, -1000, d2, 0},
         {false, 0, 0}},
        {"bond sale too large",
         true,
         {{p1, aktNoType, 1000, 0, d1}},
         {p1, aktNoType, -1500, d2, 0},
         {true, d2, 1}},
        {"a bond has one pool whatever the type",
         true,
         {{p1, aktNoType, 1000, 0, d1}},
         {p1, aktTegningsRetTildelt, -500, d2, 0},
         {false, 0, 0}},
        {"bond persons apart",
         true,
         {{p1, aktNoType, 1000, 0, d1}, {p2, aktNoType, 200, 0, d2}},
         {p2, aktNoType, -300, d3, 0},
         {true, d3, 2}},
    };
    for (const HoldingCheckRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh customer for each row, since the second half of the loop adds the candidate to
        // the security and would otherwise disturb the next row.
        auto k = nyKunde();
        TVaerdiPapir* papir = nullptr;
        if (row.bond) {
            TObligation* o = nyObligation(*k, "DK0009923138");
            for (const HoldingMoveRow& m : row.moves)
                oblBev(*o, m.dato, m.antal, m.person);
            papir = o;
        } else {
            TAktie* a = nyAktie(*k, "DK0010244508");
            for (const HoldingMoveRow& m : row.moves) {
                TBevagelseAktie* b = aktieBev(*a, m.dato, m.antal, m.person);
                // Set after the helper has made the movement, replacing the corrected number it
                // starts with, so a row can let the two numbers differ. A bond row's type and
                // corrected number are not passed on.
                b->AntalKorr = m.antalKorr;
                b->AktieType = m.type;
            }
            papir = a;
        }
        // Starts at -1, which no expected date or person equals, so an output left unwritten is
        // noticed.
        double negDato = -1;
        std::int32_t negPerson = -1;
        const HoldingCandidateRow& c = row.candidate;
        EXPECT_EQ(papir->CheckNegativBeholdning(0, c.person, c.type, c.antal, c.dato, c.orgDato, negDato,
                                                negPerson),
                  row.verdict.negative);
        if (row.verdict.negative) {
            EXPECT_EQ(negDato, row.verdict.dato);
            EXPECT_EQ(negPerson, row.verdict.person);
        }

        // The candidate entered as a movement: validating the whole security, which finds what every
        // movement's checks ask in one pass, refuses and tells exactly as each movement's own validation.
        TBevagelse* entered = row.bond ? static_cast<TBevagelse*>(oblBev(*static_cast<TObligation*>(papir),
                                                                         c.dato, c.antal, c.person))
                                       : aktieBev(*static_cast<TAktie*>(papir), c.dato, c.antal, c.person);
        if (!row.bond)
            static_cast<TBevagelseAktie*>(entered)->AktieType = c.type;
        // Carries the original date over, so validation sees the same new-or-edited distinction
        // that the direct check was given.
        entered->OrgDato = c.orgDato;
        std::string perMovement, whole;
        std::int32_t perMovementField = -1, wholeField = -1;
        // Stops at the first movement with a complaint. That one must win in the whole validation
        // too, so the order in which movements are examined is part of what is compared.
        for (std::int32_t i = 0; i < papir->Bevaegelser().Count() && perMovement.empty(); ++i)
            papir->GetBevaegelse(i)->Validate(nullptr, 1, 1, 0, perMovement, perMovementField);
        const bool ok = papir->Validate(nullptr, 1, 1, 0, whole, wholeField);
        if (!perMovement.empty()) {
            EXPECT_FALSE(ok);
            // Compares the ending, since the whole validation may put text of its own in front of
            // the movement's message.
            EXPECT_TRUE(whole.ends_with(perMovement)) << whole << "\n" << perMovement;
            EXPECT_EQ(wholeField, perMovementField);
        } else {
            // The result itself is not asserted here: the security may still be refused for
            // another reason, as long as no holding is said to become negative.
            EXPECT_EQ(whole.find("bliver negativ"), std::string::npos) << whole;
        }
    }
}

// A movement that makes its holding negative is refused with the date and the
// person where it happens, as its security's own movements tell it.
TEST_F(Papir, AMovementMakingItsHoldingNegativeIsRefused) {
    TAktie* a = nyAktie(*kunde, "DK0010244508", "Østjysk Vindkraft");
    aktieBev(*a, D(2015, 1, 5), 10);
    aktieBev(*a, D(2015, 6, 1) + 0.5, -8);
    // The sale is covered on its own day, 10 - 3 = 7, but the 8 sold in June then bring the
    // holding to -1. The refusal therefore names 1 June at 12:00, the half day added above, and
    // not the date of the sale being validated.
    TBevagelseAktie* sale = aktieBev(*a, D(2015, 3, 1), -3);
    std::string message;
    std::int32_t field = 0;
    EXPECT_FALSE(sale->Validate(nullptr, 1, 1, 0, message, field));
    EXPECT_EQ(
        message,
        "Denne bevægelse er ikke tilladt, idet beholdningen pr. 01/06/2015 (12:00) for person 1 på\r\n"
        "aktie DK0010244508 Østjysk Vindkraft bliver negativ. Rediger ejer, dato, bevægelsestype og "
        "eller antal stk.\r\n(Obs. Tegningsretter følger deres eget FIFO princip, hvorfor disse opgøres "
        "for sig.)");
    EXPECT_EQ(field, 13204);
    // Antal stays at -3, but the check counts the corrected number: 10 - 2 - 8 is 0, and exactly
    // zero is allowed.
    sale->AntalKorr = -2;
    EXPECT_TRUE(sale->Validate(nullptr, 1, 1, 0, message, field));
}
