// The yearly-information table's rules without a window: line kinds, locks,
// "-" cells, hidden columns, automatic-value boxes, write-back, carrying an
// edit to the other person, a bond's interest, and the division of a share.

#include "fake_kurs_opslag.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/granser.h"
#include "kursvang/model/obligation.h"
#include "kursvang/ui/views/aarlig_opl_kerne.h"
#include "kursvang/ui/views/aktie_deling.h"
#include "kursvang/ui/views/aktie_tekst_linjer.h"
#include "kursvang/ui/views/indgangsvaerdier.h"
#include "model2_fixtures.h"

#include <gtest/gtest.h>

using namespace kursvang;
using namespace kursvang::testing;

namespace {

const char* kIsin = "DK0010244508";

class AarligOplKerneTest : public ::testing::Test {
protected:
    void SetUp() override {
        kunde = nyKunde();
        w.Bind(*kunde);
    }
    // Builds a share with one movement of 10 in January 1999, earlier than the years the tests ask
    // for, and one yearly record per listed year. The tests count on those records starting with a
    // price of 120 and a rate of 100.
    TAktie* aktieMedAar(const std::string& isin, std::initializer_list<int> aar,
                        const std::string& valuta = "DKK") {
        TAktie* a = nyAktie(*kunde, isin);
        a->Valuta().SetValutaKode(valuta);
        aktieBev(*a, D(1999, 1, 5), 10);
        for (int y : aar)
            aktieAarlig(*a, y);
        return a;
    }
    // Finds the line that carries a share's or a bond's record for the year; caption lines carry
    // neither and are passed over. The result points into plan, so the plan has to be kept in a
    // variable for as long as the line is used.
    const AarligOplLinje* aarLinje(const AarligOplPlan& plan, int aar) {
        for (const auto& l : plan.Linjer)
            if ((l.AktieAar && l.AktieAar->Aar == aar) || (l.OblAar && l.OblAar->Aar == aar))
                return &l;
        return nullptr;
    }
    World w;
    std::unique_ptr<TKunde> kunde;
    FakeOpslag db;
    // Declared after db because it is built from it. The tests fill db later and expect the plans
    // to follow, so the two must stay connected.
    AarligOplKerne kerne{db};
};

} // namespace

// The kind of line depends on whether an automatic price and an automatic rate are possible. Only
// the start of the interval counts here: a price ending in 201105 still gives LINE_E22 for 201512,
// while one starting in 201601 gives LINE_E32. A period that does not begin on the 1st rules out
// both, so 2015 falls to LINE_E32 even with full intervals, and 2001 falls to LINE_F2.
TEST_F(AarligOplKerneTest, LineKindsByIntervalsYearAndPeriodStart) {
    struct Case {
        const char* name;
        // First and last month as year times 100 plus month; 0 and 0 is also what the fake answers
        // for a code it does not hold.
        std::pair<int, int> kurs, valuta;
        int aar;
        bool foersteIMaaned;
        const char* linje;
    };
    // The year-end month of 2015 with an accounting year 2016 is 201512.
    const Case cases[] = {
        {"both possible", {201001, 201701}, {201001, 201701}, 2015, true, "LINE_E2"},
        {"price only", {201001, 201701}, {0, 0}, 2015, true, "LINE_E22"},
        {"rate only", {0, 0}, {201001, 201701}, 2015, true, "LINE_E3"},
        {"neither", {0, 0}, {0, 0}, 2015, true, "LINE_E32"},
        {"price starts later", {201601, 201701}, {0, 0}, 2015, true, "LINE_E32"},
        {"price ends earlier still possible", {201001, 201105}, {0, 0}, 2015, true, "LINE_E22"},
        {"2000 without price", {0, 0}, {201001, 201701}, 2000, true, "LINE_F2"},
        {"2001 with price is ordinary", {199001, 201701}, {0, 0}, 2001, true, "LINE_E22"},
        {"period not from the 1st", {201001, 201701}, {201001, 201701}, 2015, false, "LINE_E32"},
        {"2001 period not from the 1st", {199001, 201701}, {0, 0}, 2001, false, "LINE_F2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new customer per case keeps the shares of earlier cases out of the plan.
        kunde = nyKunde();
        kunde->StartDato = c.foersteIMaaned ? D(2016, 1, 1) : D(2016, 1, 2);
        aktieMedAar(kIsin, {c.aar}, "EUR");
        // The price interval is found under the ISIN and the rate interval under EUR, which is why
        // the share is created in that currency.
        db.intervaller = {{kIsin, c.kurs}, {"EUR", c.valuta}};
        // The plan is laid over the copies taken here, so the copying has to come after the share
        // is complete and before PlanAktier.
        kerne.KopierAktier(*kunde, kunde->Aktier());
        const AarligOplPlan plan = kerne.PlanAktier(*kunde, 1);
        const AarligOplLinje* l = aarLinje(plan, c.aar);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->LinjeDef, c.linje);
        EXPECT_EQ(l->Niveau, 1);
    }
}

// Reads best as differences from the first case. A certificate frees 7, 8 and 10; an unlisted §19
// share frees 7 and 8 but locks 9; taxation 2 frees 10; a known foreign currency frees 5 and 6, an
// unknown one only 6, the rate; and a ticked automatic price locks the price itself, column 4.
TEST_F(AarligOplKerneTest, ShareLocksPerColumn) {
    struct Case {
        const char* name;
        std::function<void(TAktie&)> set;
        std::uint8_t beskatning;
        std::set<int> laaste;
    };
    const Case cases[] = {
        {"listed DKK share", [](TAktie&) {}, 1, {5, 6, 7, 8, 10}},
        {"investment certificate", [](TAktie& a) { a.InvBevis = true; }, 1, {5, 6}},
        {"unlisted §19 share",
         [](TAktie& a) {
             a.Noteret = false;
             a.Pgf19Aktie = true;
         },
         1,
         {5, 6, 9, 10}},
        {"company", [](TAktie&) {}, 2, {5, 6, 7, 8}},
        {"foreign currency known", [](TAktie& a) { a.Valuta().SetValutaKode("EUR"); }, 1, {7, 8, 10}},
        {"foreign currency unknown", [](TAktie& a) { a.Valuta().SetValutaKode("XYZ"); }, 1, {5, 7, 8, 10}},
        {"automatic price used",
         [](TAktie& a) { a.GetAarligOpl(0)->UsedAutoKurs = true; },
         1,
         {4, 5, 6, 7, 8, 10}},
    };
    // EUR is known and XYZ is not, which is all that separates the two foreign cases.
    db.valutaer = {"EUR"};
    // The interval reaches past 201512, so the automatic price counts as available for the 2015
    // line.
    db.intervaller = {{kIsin, {201001, 201701}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kunde = nyKunde();
        TAktie* a = aktieMedAar(kIsin, {2015});
        // Must run before the copying, since later changes to the model would not reach the rows
        // being planned.
        c.set(*a);
        kerne.KopierAktier(*kunde, kunde->Aktier());
        const AarligOplPlan plan = kerne.PlanAktier(*kunde, c.beskatning);
        EXPECT_EQ(aarLinje(plan, 2015)->Laaste, c.laaste);
    }
}

// Locks belong to a line, hidden columns to the whole table. Column 12 is locked in all four cases
// yet stays visible, and the from-date locks 9 for that certificate without hiding it. A foreign
// currency brings back 5 and 6, both open for typing.
TEST_F(AarligOplKerneTest, BondLocksAndHiddenColumns) {
    struct Case {
        const char* name;
        std::function<void(TObligation&)> set;
        std::set<int> laaste;
        std::set<int> skjulte;
    };
    const Case cases[] = {
        {"plain DKK bond", [](TObligation&) {}, {5, 6, 7, 8, 9, 10, 11, 12}, {5, 6, 7, 8, 9, 10, 11}},
        {"certificate", [](TObligation& o) { o.InvBevis = true; }, {5, 6, 12}, {5, 6}},
        {"certificate with from-date",
         [](TObligation& o) {
             o.InvBevis = true;
             o.FraDato = D(2015, 1, 1);
         },
         {5, 6, 9, 12},
         {5, 6}},
        {"foreign",
         [](TObligation& o) { o.Valuta().SetValutaKode("EUR"); },
         {7, 8, 9, 10, 11, 12},
         {7, 8, 9, 10, 11}},
    };
    db.valutaer = {"EUR"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kunde = nyKunde();
        TObligation* o = nyObligation(*kunde, "DK0009923138");
        c.set(*o);
        oblBev(*o, D(2015, 1, 5), 1000);
        auto r = o->CreateAarligOpl();
        r->Aar = 2015;
        // The bond takes over the record, so r is empty after this and the year has to be set
        // first.
        o->AddAarligOpl(std::move(r));
        kerne.KopierObligationer(*kunde, kunde->Obligationer());
        const AarligOplPlan plan = kerne.PlanObligationer(*kunde);
        EXPECT_EQ(aarLinje(plan, 2015)->Laaste, c.laaste);
        // No interval is loaded in this test, so the line kind is the same whatever the case
        // changes.
        EXPECT_EQ(aarLinje(plan, 2015)->LinjeDef, "LINE_K32");
        EXPECT_EQ(plan.SkjulteKolonner, c.skjulte);
    }
}

// Starts from a record with both automatic boxes ticked and old values of 120 and 745. Because the
// intervals stop at 201511, one month short of 201512, these values must not survive: both cells
// show a dash and the copy holds 0.
TEST_F(AarligOplKerneTest, MissingAutomaticValuesShowADashAndZeroUntilUnticked) {
    TAktie* a = aktieMedAar(kIsin, {2015}, "EUR");
    a->GetAarligOpl(0)->UsedAutoKurs = true;
    a->GetAarligOpl(0)->Valuta().UsedAutoValutaKurs = true;
    a->GetAarligOpl(0)->Valuta().SetValutaKurs(745);
    db.valutaer = {"EUR"};
    db.intervaller = {{kIsin, {201001, 201511}}, {"EUR", {201001, 201511}}}; // last month before 201512
    kerne.KopierAktier(*kunde, kunde->Aktier());
    const AarligOplPlan plan = kerne.PlanAktier(*kunde, 1);
    const AarligOplLinje* l = aarLinje(plan, 2015);
    // Column 4 is the price and column 6 the rate.
    EXPECT_EQ(l->Streg, (std::set<int>{4, 6}));
    EXPECT_EQ(l->AktieAar->Kurs, 0);
    EXPECT_EQ(l->AktieAar->ValutaKurs, 0);
    // Unticking brings back an editable cell holding 0, and asks nothing.
    const AutoKlikSvar svar = kerne.AutoKlik(*kunde, *l->AktieAar, true, false, true);
    EXPECT_EQ(svar.Resultat, AutoKlikResultat::CelleIgen);
    EXPECT_FALSE(svar.LaastNu);
    EXPECT_FALSE(l->AktieAar->UsedAutoKurs);
    EXPECT_EQ(l->AktieAar->Kurs, 0);
    EXPECT_TRUE(w.ui.shown.empty());
}

// Walks one row through the outcomes of ticking a box, each step building on the values the
// previous one left. The question appears only when the stored value differs from the one in the
// database.
TEST_F(AarligOplKerneTest, OverwriteQuestionOfTheAutomaticBoxes) {
    aktieMedAar(kIsin, {2015}, "EUR");
    // The values are keyed by the year-end month 201512. No intervals are needed, as the click
    // looks up the month's value directly.
    db.vaerdier = {{{kIsin, 201512}, 150.0}, {{"EUR", 201512}, 746.5}};
    kerne.KopierAktier(*kunde, kunde->Aktier());
    // Refers to the core's own copy of the row, so it would be left dangling if KopierAktier ran
    // again further down.
    TAktieListOpl& y = *kerne.Aktier()[0]->Aarslinjer[0];

    // No keeps the typed price and clears the box again.
    w.ui.Answer(mrNo);
    AutoKlikSvar s = kerne.AutoKlik(*kunde, y, true, true, false);
    EXPECT_EQ(s.Resultat, AutoKlikResultat::Afvist);
    EXPECT_FALSE(s.LaastNu);
    EXPECT_FALSE(y.UsedAutoKurs);
    EXPECT_EQ(y.Kurs, 120);
    ASSERT_EQ(w.ui.shown.size(), 1u);
    EXPECT_EQ(w.ui.shown[0].text,
              "Skal den allerede registrerede kurs for år 2015 overskrives med den automatisk "
              "hentede kurs?");
    EXPECT_EQ(w.ui.shown[0].buttons, mbYes | mbNo);

    // Yes stores the database's value and locks the cell.
    w.ui.Answer(mrYes);
    s = kerne.AutoKlik(*kunde, y, true, true, false);
    EXPECT_EQ(s.Resultat, AutoKlikResultat::Hentet);
    EXPECT_TRUE(s.LaastNu);
    EXPECT_TRUE(y.UsedAutoKurs);
    EXPECT_EQ(y.Kurs, 150);

    // An equal value asks nothing.
    y.UsedAutoKurs = false;
    s = kerne.AutoKlik(*kunde, y, true, true, false);
    EXPECT_EQ(s.Resultat, AutoKlikResultat::Hentet);
    // Still the two questions from the No and the Yes.
    EXPECT_EQ(w.ui.shown.size(), 2u);

    // The rate question names both rates.
    y.ValutaKurs = 745;
    w.ui.Answer(mrYes);
    kerne.AutoKlik(*kunde, y, false, true, false);
    EXPECT_EQ(w.ui.shown.back().text,
              "Skal den allerede registrerede valutakurs (745,00) for år 2015 overskrives "
              "med den automatisk hentede valutakurs (746,50)?");
    EXPECT_EQ(y.ValutaKurs, 746.5);

    // Nothing in the database: the cell shows "-".
    db.vaerdier.clear();
    s = kerne.AutoKlik(*kunde, y, true, true, false);
    EXPECT_EQ(s.Resultat, AutoKlikResultat::Mangler);
    EXPECT_TRUE(s.Streg);
}

// Grows one customer step by step, from no shares to two. KopierAktier is repeated after each
// change to the model, since the plan would otherwise still show the earlier copies.
TEST_F(AarligOplKerneTest, ListedSecuritiesEmptyTableAndHiddenColumns) {
    // Nothing of the selected person: captions and one empty line.
    kerne.KopierAktier(*kunde, kunde->Aktier());
    AarligOplPlan plan = kerne.PlanAktier(*kunde, 1);
    ASSERT_EQ(plan.Linjer.size(), 2u);
    EXPECT_EQ(plan.Linjer[1].LinjeDef, "LINE_C");

    // A share whose records all belong to the other person: its line and captions, no year lines.
    TAktie* a = aktieMedAar(kIsin, {});
    aktieAarlig(*a, 2015, pPerson2);
    kerne.KopierAktier(*kunde, kunde->Aktier());
    plan = kerne.PlanAktier(*kunde, 1);
    ASSERT_EQ(plan.Linjer.size(), 3u);
    EXPECT_EQ(plan.Linjer[1].LinjeDef, "LINE_D");
    EXPECT_EQ(plan.Linjer[2].LinjeDef, "LINE_B");
    // All DKK: the currency columns are hidden; first record 2015: the 25 % column too.
    EXPECT_EQ(plan.SkjulteKolonner, (std::set<int>{1, 5, 6}));

    // A share without any yearly record keeps the 25 % column; a foreign one shows the currency.
    TAktie* b = nyAktie(*kunde, "DK0060534915");
    b->Valuta().SetValutaKode("SEK");
    aktieBev(*b, D(2015, 1, 5), 10);
    kerne.KopierAktier(*kunde, kunde->Aktier());
    EXPECT_TRUE(kerne.PlanAktier(*kunde, 1).SkjulteKolonner.empty());

    // Every first record after 2001 hides it again; one from 2001 keeps it.
    aktieAarlig(*b, 2001);
    kerne.KopierAktier(*kunde, kunde->Aktier());
    EXPECT_TRUE(kerne.PlanAktier(*kunde, 1).SkjulteKolonner.empty());
}

// Row 1 of the copy belongs to record 1 of the model. Price, dividend amounts, tax and the
// automatic flag are carried back, while the price date and the minus flag are edited here just to
// show that they are not.
TEST_F(AarligOplKerneTest, WriteBackByPositionKeepsDateAndMinusFlag) {
    TAktie* a = aktieMedAar(kIsin, {2014, 2015});
    auto* r = static_cast<TAarligOplAktie*>(a->GetAarligOpl(1));
    // The box can only say shown or not shown, so a plain write-back would lose the 2. The byte is
    // therefore replaced only when the box has changed.
    r->IndberettetTilSkat = 2; // as the library may hand it back
    kerne.KopierAktier(*kunde, kunde->Aktier());
    TAktieListOpl& y = *kerne.Aktier()[0]->Aarslinjer[1];
    y.Kurs = 131.5;
    y.KursDato = D(2000, 1, 1);
    y.UseMinusAngivelse = true;
    y.UdbytteUdlodningKI = 12;
    y.UdbytteSkat25 = 3;
    y.UsedAutoKurs = true;
    kerne.Aktier()[0]->Udfoldet = true;
    kerne.SkrivAktier(*kunde, kunde->Aktier());
    EXPECT_EQ(r->Kurs, 131.5);
    EXPECT_EQ(r->UdbytteUdlodningKI, 12);
    EXPECT_EQ(r->UdbytteSkat25, 3);
    EXPECT_TRUE(r->UsedAutoKurs);
    // The date the record had from the start, not the one typed into the copy.
    EXPECT_EQ(r->KursDato, D(2015, 12, 31));
    EXPECT_FALSE(r->UseMinusAngivelse);
    EXPECT_EQ(r->IndberettetTilSkat, 2); // an unchanged box keeps the byte
    // The unfolded state of the share is kept in the model as a flag per person.
    EXPECT_TRUE(a->GetPersonFlag(pPerson1, 1));
    // The 2014 record beside it must be left alone.
    EXPECT_EQ(a->GetAarligOpl(0)->Kurs, 120);

    // Now the box differs from the model, so the second write-back sets the byte to 0.
    y.Indberettet.Vist = false;
    kerne.SkrivAktier(*kunde, kunde->Aktier());
    EXPECT_EQ(r->IndberettetTilSkat, 0);
}

// Person 1 has 2015, person 2 has 2015 and 2014. The answers only alter the core's copies, so
// copying again at the top of the loop gives the second pass the same start of 120 and 100. Yes
// has to come last: it leaves the two 2015 rows equal, which the closing check needs.
TEST_F(AarligOplKerneTest, ShareEditOffersTheOtherPersonsRow) {
    TAktie* a = aktieMedAar(kIsin, {2015});
    aktieAarlig(*a, 2015, pPerson2);
    aktieAarlig(*a, 2014, pPerson2);
    for (int svar : {mrNo, mrYes}) {
        SCOPED_TRACE(svar);
        kerne.KopierAktier(*kunde, kunde->Aktier());
        auto& linjer = kerne.Aktier()[0]->Aarslinjer;
        // Looks rows up by year and person instead of position, and throws when there is none so
        // that a lost row fails the test.
        auto find = [&](int aar, bool p1) -> TAktieListOpl& {
            for (auto& y : linjer)
                if (y->Aar == aar && y->ErPerson1 == p1)
                    return *y;
            throw std::runtime_error("no row");
        };
        TAktieListOpl& p1 = find(2015, true);
        p1.Kurs = 200;
        p1.ValutaKurs = 110;
        // Emptied so that the count below covers this pass only.
        w.ui.shown.clear();
        w.ui.Answer(svar);
        kerne.EfterRedigering(p1);
        ASSERT_EQ(w.ui.shown.size(), 1u);
        EXPECT_EQ(w.ui.shown[0].text,
                  "Skal ultimokurser og valuta på aktien også opdateres for den anden person?");
        EXPECT_EQ(find(2015, false).Kurs, svar == mrYes ? 200 : 120);
        EXPECT_EQ(find(2015, false).ValutaKurs, svar == mrYes ? 110 : 100);
        EXPECT_EQ(find(2014, false).Kurs, 120); // another year is never touched
    }
    // Equal rows ask nothing.
    w.ui.shown.clear();
    // Tries the edit from both persons' side; no answer is queued, as no question may come.
    for (auto& y : kerne.Aktier()[0]->Aarslinjer)
        if (y->Aar == 2015)
            kerne.EfterRedigering(*y);
    EXPECT_TRUE(w.ui.shown.empty());
}

// The interest in the bond's own currency is the fixed point: 74.5 at a rate of 7.45 is 10, and a
// new rate multiplies that 10 again. The other person's row is scaled by new rate over old rate
// instead, which is why an old rate of 0 needs a case of its own.
TEST_F(AarligOplKerneTest, BondRateChangeRecomputesInterestAndCarriesOver) {
    TObligation* o = nyObligation(*kunde, "DK0009923138");
    o->Valuta().SetValutaKode("EUR");
    oblBev(*o, D(2015, 1, 5), 1000);
    for (TPersonNavn p : {pPerson1, pPerson2}) {
        auto r = o->CreateAarligOpl();
        r->Aar = 2015;
        r->Person = p;
        r->Valuta().SetValutaKurs(7.45);
        static_cast<TAarligOplObligation&>(*r).Rente = 74.5; // 10 in the bond's currency
        o->AddAarligOpl(std::move(r));
    }
    // The records were handed over to the bond, so they are fetched back here to watch the model
    // beside the copies.
    auto& model1 = static_cast<TAarligOplObligation&>(*o->GetAarligOpl(0));
    auto& model2 = static_cast<TAarligOplObligation&>(*o->GetAarligOpl(1));
    kerne.KopierObligationer(*kunde, kunde->Obligationer());
    auto& linjer = kerne.Obligationer()[0]->Aarslinjer;
    EXPECT_DOUBLE_EQ(linjer[0]->RenteValuta, 10);
    linjer[0]->ValutaKurs = 7.50;
    linjer[0]->Indeks = 105;
    w.ui.Answer(mrYes);
    // Unlike the share version this one also gets the customer and the bonds, and it sets the rate
    // in the model without waiting for the write-back.
    kerne.EfterRedigering(*kunde, kunde->Obligationer(), *linjer[0]);
    EXPECT_DOUBLE_EQ(linjer[0]->Rente, 75);
    EXPECT_DOUBLE_EQ(model1.Valuta().GetValutaKurs(), 7.50); // set at once
    ASSERT_EQ(w.ui.shown.size(), 1u);
    EXPECT_EQ(w.ui.shown[0].text,
              "Skal ultimokurser, indeks og valuta på obligationen også opdateres for den anden person?");
    EXPECT_DOUBLE_EQ(linjer[1]->Rente, 75); // 74,5 x 7,50 / 7,45
    EXPECT_EQ(linjer[1]->Indeks, 105);
    // The interest amounts and the other person's rate are checked in the model only after this
    // write-back.
    kerne.SkrivObligationer(*kunde, kunde->Obligationer());
    EXPECT_DOUBLE_EQ(model1.Rente, 75);
    EXPECT_DOUBLE_EQ(model2.Rente, 75);
    EXPECT_DOUBLE_EQ(model2.Valuta().GetValutaKurs(), 7.50);

    // The other person's row without a rate keeps its interest instead of dividing by 0.
    linjer[1]->ValutaKurs = 0;
    linjer[1]->Rente = 33;
    // 10 in the bond's currency at 8 gives 80 for the edited row. The other row has no old rate to
    // scale from, so it keeps 33 but still takes over the 8.
    linjer[0]->ValutaKurs = 8;
    w.ui.Answer(mrYes);
    kerne.EfterRedigering(*kunde, kunde->Obligationer(), *linjer[0]);
    EXPECT_DOUBLE_EQ(linjer[0]->Rente, 80);
    EXPECT_EQ(linjer[1]->Rente, 33);
    EXPECT_EQ(linjer[1]->ValutaKurs, 8);

    // No leaves the other row as it was.
    linjer[0]->Kurs = 99;
    w.ui.Answer(mrNo);
    kerne.EfterRedigering(*kunde, kunde->Obligationer(), *linjer[0]);
    EXPECT_NE(linjer[1]->Kurs, 99);
}

TEST_F(AarligOplKerneTest, TheTwentyFivePercentAmountsRoundTrip) {
    TAktieListOpl y;
    // Eight different numbers, so that two swapped fields cannot go unnoticed. The round trip
    // alone would miss a swap made the same way in both directions, hence the checks by field
    // name.
    const Udbytte25Beloeb b{1, 2, 3, 4, 5, 6, 7, 8};
    SaetUdbytte25(y, b);
    EXPECT_EQ(y.UdbytteUdlodningKI, 1);
    EXPECT_EQ(y.UdbytteKI25, 2);
    EXPECT_EQ(y.UdbytteUdlodningEjSkat, 7);
    EXPECT_EQ(y.UdbytteEjSkat25, 8);
    EXPECT_EQ(HentUdbytte25(y), b);
}

// Moves 33.3 % of person 1's holding to a new share in two steps: Indlaes works out the figures
// and Skriv applies them to both shares. Of 1000 the new share gets 333 and the old keeps 667; of
// 10 it gets 3.33.
TEST_F(AarligOplKerneTest, DivisionOfAShare) {
    TAktie* a = nyAktie(*kunde, kIsin, "  Novo B ");
    aktieBev(*a, D(2014, 1, 5), 1000)->TransOmk = 100;
    aktieBev(*a, D(2014, 3, 5), 50, pPerson2);
    aktieBev(*a, D(2015, 1, 5), 10);
    TAarligOplAktie* r = aktieAarlig(*a, 2015);
    r->UdbytteUdlodningKI = 40;
    r->UdbytteUdlodningSkat = 10;

    AktieDeling deling;
    deling.Indlaes(*a, pPerson1, 33.3);
    // Two entries for three movements, since the one of person 2 is left out.
    ASSERT_EQ(deling.Poster().size(), 2u);
    const TAktieDelSalgPost& p = *deling.Poster()[0];
    EXPECT_EQ(p.Antal.Ny, 333.0);
    EXPECT_EQ(p.Antal.Efter, 667.0);
    EXPECT_EQ(p.TransOmk.Ny, 33.3);
    EXPECT_EQ(p.DatoTekst, "05-01-2014");
    EXPECT_EQ(deling.Poster()[1]->Antal.Ny, 3.33); // rounded before the rest is taken
    // Written as a subtraction because EXPECT_EQ compares doubles exactly, and the result need not
    // be the same double as 6.67.
    EXPECT_EQ(deling.Poster()[1]->Antal.Efter, 10 - 3.33);
    // Loading alone changes nothing.
    EXPECT_EQ(static_cast<TBevagelseAktie*>(a->GetBevaegelse(0))->Antal, 1000);

    // Held by the test; Skriv fills it through the reference.
    auto ny = kunde->CreateAktie();
    deling.Skriv(*a, *ny);
    EXPECT_EQ(static_cast<TBevagelseAktie*>(a->GetBevaegelse(0))->Antal, 667);
    // The corrected number has to follow the number itself.
    EXPECT_EQ(static_cast<TBevagelseAktie*>(a->GetBevaegelse(0))->AntalKorr, 667);
    EXPECT_EQ(static_cast<TBevagelseAktie*>(a->GetBevaegelse(1))->Antal, 50); // the other person's stays
    ASSERT_EQ(ny->CountBevaegelser(2), 2);
    EXPECT_EQ(ny->CountBevaegelserPerson(pPerson2), 0);
    auto* n0 = static_cast<TBevagelseAktie*>(ny->GetBevaegelse(0));
    // Movement 1 here comes from movement 2 of the old share, as person 2's is not carried over.
    auto* n1 = static_cast<TBevagelseAktie*>(ny->GetBevaegelse(1));
    EXPECT_EQ(n0->Antal, 333);
    EXPECT_EQ(n0->TransOmk, 33.3);
    EXPECT_EQ(n1->Antal, 3.33);
    EXPECT_EQ(n1->Dato, D(2015, 1, 5));
    // The spaces around the old name are trimmed before the ending is added.
    EXPECT_EQ(ny->Navn, "Novo B, opdelt");
    // The yearly record is carried over with its dividend amounts at 0. They stay on the old
    // share, where the 40 is checked below, so nothing is counted twice.
    EXPECT_EQ(ny->GetAarligOpl(0)->UdbytteUdlodningKI, 0);
    EXPECT_EQ(ny->GetAarligOpl(0)->UdbytteUdlodningSkat, 0);
    EXPECT_EQ(r->UdbytteUdlodningKI, 40);
}

TEST_F(AarligOplKerneTest, MovementAndYearTextsOfAShare) {
    TAktie* a = nyAktie(*kunde, kIsin);
    a->Valuta().SetValutaKode("EUR");
    // Half a day added to the date is noon, which the text shows as kl. 12:00.
    aktieBev(*a, D(2014, 1, 5) + 0.5, 1234.5)->TransOmk = 25;
    aktieBev(*a, D(2014, 2, 5), 10, pPerson2);
    aktieBev(*a, D(2015, 1, 5), 10);
    aktieBev(*a, D(2015, 6, 5), -5);
    aktieAarlig(*a, 2015)->Valuta().SetValutaKurs(745.1234);
    aktieAarlig(*a, 2015, pPerson2);

    const std::vector<TekstLinje> b = BevaegelsesLinjer(*a, pPerson1, 2);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].Celler[0], "05-01-2014, kl. 12:00");
    EXPECT_EQ(b[0].Celler[2], "1.234,50");
    EXPECT_EQ(b[0].Celler[4], "25,00");
    // The marked movement and the one before it.
    EXPECT_FALSE(b[0].Fremhaevet);
    EXPECT_TRUE(b[1].Fremhaevet);
    EXPECT_TRUE(b[2].Fremhaevet);
    EXPECT_EQ(BevaegelsesOverskrifter().size(), b[0].Celler.size());

    auto tom = kunde->CreateAktie();
    const std::vector<TekstLinje> ingen = BevaegelsesLinjer(*tom, pPerson1, 0);
    // An empty share still gives one line, made of six empty cells, so the table is never without
    // a row.
    ASSERT_EQ(ingen.size(), 1u);
    EXPECT_EQ(ingen[0].Celler, std::vector<std::string>(6));

    const std::vector<TekstLinje> aar = AarsLinjer(*a, pPerson1);
    ASSERT_EQ(aar.size(), 1u);
    // The rate keeps four decimals while prices and amounts get two; person 2's record for the
    // same year gives no line.
    EXPECT_EQ(aar[0].Celler, (std::vector<std::string>{"2015", "120,00", "EUR", "745,1234", "0,00", "0,00",
                                                       "0,00", "0,00"}));
    EXPECT_EQ(AarsOverskrifter().size(), aar[0].Celler.size());
}

// Decides for each share and limit date whether the entry value may be typed, and whether a locked
// one is shown. It depends on when the share was held and on values already filled in.
TEST_F(AarligOplKerneTest, EntryValueCellsAroundTheHolding) {
    // Accounting year ends 31-12; limit dates from 2012 to 2016.
    auto g = MakeBusinessObj<TAktieGranserPerson>(nullptr);
    auto& all = g->AddAktieGraenseAll(g->CreateAktieGraenseAll());
    const std::vector<double> datoer{D(2012, 12, 31), D(2013, 6, 30), D(2014, 12, 31), D(2015, 12, 31),
                                     D(2016, 12, 31)};
    for (double d : datoer)
        all.AddGranseDato(all.CreateGranseDato()).GraenseDato = d;
    // The values stand in the same order as datoer, one for each date, and 0 means nothing is
    // filled in.
    auto addLimits = [&](const char* code, std::vector<double> values) {
        auto& r = all.AddAktieGranser(all.CreateAktieGranser());
        r.Fondskode = code;
        for (double v : values)
            r.AddGranseObj(r.CreateGranseObj()).GraenseKurs = v;
    };
    addLimits(kIsin, {0, 0, 0, 0, 0});
    // The 55 falls on 31-12-2014 and is what turns that cell to locked but visible for the share
    // held throughout.
    addLimits("DK0060534915", {0, 0, 55, 0, 0});
    // Bought 2013, sold out in June 2014.
    TAktie* solgt = nyAktie(*kunde, kIsin, "Solgt");
    // The quarter day gives the purchase a time of 06:00, as movements may carry one.
    aktieBev(*solgt, D(2013, 3, 1) + 0.25, 10);
    aktieBev(*solgt, D(2014, 6, 1), -10);
    // Held from 2012.
    TAktie* holdt = nyAktie(*kunde, "DK0060534915", "Holdt");
    aktieBev(*holdt, D(2012, 1, 1), 10);

    Indgangsvaerdier iv;
    iv.Indlaes(*kunde, all);
    ASSERT_EQ(iv.Raekker().size(), 2u);
    EXPECT_EQ(iv.Raekker()[0].Navn, "Solgt");
    EXPECT_EQ(iv.Overskrifter().back(), "31-12-2016");
    using C = IndgangsCelle;
    // Bought in March 2013, so 31-12-2012 is hidden and 30-06-2013 is open. The sale in June 2014
    // still leaves 31-12-2014 open, and the two later dates are hidden.
    const std::vector<C> forventSolgt{C::LaastSkjult, C::Redigerbar, C::Redigerbar, C::LaastSkjult,
                                      C::LaastSkjult};
    const std::vector<C> forventHoldt{C::Redigerbar, C::Redigerbar, C::LaastSynlig, C::Redigerbar,
                                      C::Redigerbar};
    for (std::size_t k = 0; k < datoer.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(iv.Celle(*kunde, 0, k),
                  forventSolgt[k]); // before the first; the year-end of the sale year stays
        EXPECT_EQ(iv.Celle(*kunde, 1, k), forventHoldt[k]); // a filled year-end value is locked but shown
    }

    iv.Raekker()[0].Vaerdier[1] = 88;
    iv.Raekker()[0].Faktisk = true;
    // Edits stay in the rows until this call; it carries both the value and the mark for the
    // actual entry value to the limits.
    iv.Gem(all);
    EXPECT_EQ(all.GetAktieGranser(0).GetGranseObj(1).GraenseKurs, 88);
    EXPECT_TRUE(all.GetAktieGranser(0).AvanceIndgangsvrdiFaktisk);

    // One limit value only: captions and no rows.
    auto g1 = MakeBusinessObj<TAktieGranserPerson>(nullptr);
    auto& en = g1->AddAktieGraenseAll(g1->CreateAktieGraenseAll());
    en.AddGranseDato(en.CreateGranseDato()).GraenseDato = D(2016, 12, 31);
    auto& r = en.AddAktieGranser(en.CreateAktieGranser());
    r.Fondskode = kIsin;
    r.AddGranseObj(r.CreateGranseObj());
    // Loads into the object that already holds two rows, so this also shows that the old ones are
    // dropped.
    iv.Indlaes(*kunde, en);
    EXPECT_TRUE(iv.Raekker().empty());
    EXPECT_EQ(iv.Overskrifter().size(), 4u);
}
