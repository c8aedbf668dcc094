// The calculation bridge against the recording stand-in of the library: the exact call sequence of each
// operation, the session always freed, and the model untouched when a call fails.

#include "kursvang/foundation/sys_regi.h"
#include "kursvang/model/udskrifts_koersel.h"
#include "model2_fixtures.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace kursvang;
using namespace kursvang::testing;

namespace {

// Twelve characters, so a copy of 13 bytes into a record field takes the terminating zero along.
const char* const kIsin = "DK0010244508";

// Each test gets a fresh world with the recording library, and a customer bound to the world's
// bridge. The tests set the library's answers, run an operation, and then check both the recorded
// calls and the customer's model.
class Bridge : public ::testing::Test {
protected:
    void SetUp() override {
        kunde = nyKunde();
        bridge = &w.Bind(*kunde);
    }
    // One share of person 1 bought in 2015 and partly sold in 2016.
    TAktie* enAktie() {
        TAktie* a = nyAktie(*kunde, kIsin, "Novo");
        aktieBev(*a, D(2015, 3, 1), 100);
        aktieBev(*a, D(2016, 5, 1), -40);
        return a;
    }
    // A limit container with one (empty) person entry, so that no limit check runs first.
    void medGraenser() {
        // The gains, simulation and similar operations run a limit check of their own when this
        // container is empty. One entry, even without limits in it, is enough to stop that and
        // keeps the recorded sequence to a single session.
        auto& c = kunde->AktieGranserPerson();
        c.AddAktieGraenseAll(c.CreateAktieGraenseAll());
    }

    // The library answers the limit check with one limit of the share for person 1: one date, price 456.
    void bibliotekGiverEnGraense(bool faktiskIndgangsvaerdi = false) {
        // The fake looks up its answers by the text of the call, arguments included. The keys must
        // therefore match the recorded form exactly: person 0 has one share row, and its value is
        // found under (0,0,0).
        w.fake.counts["ModtagTGraensePerson(0)"] = 1;
        TDekGraenseRec g{};
        std::memcpy(g.AktFond, kIsin, 13);
        g.NGrDato = 1;
        g.AvanceIndgangsvrdiFaktisk = faktiskIndgangsvaerdi ? 1 : 0;
        w.fake.graenser["ModtagTGraenseRec(0,0)"] = g;
        TDekGranseVardiRec v{};
        // Dates cross to the library as eight digits, day first, plus a terminating zero, hence
        // nine bytes.
        std::memcpy(v.GraenseDato, "01012016", 9);
        v.GraenseKurs = 456;
        w.fake.graenseVaerdier["ModtagTGranseVardiRec(0,0,0)"] = v;
    }

    // The world is declared before the customer so that it is destroyed after it. The customer's
    // destructor clears the bridge's pointer to it and needs the bridge to be alive. The raw
    // bridge pointer owns nothing.
    World w;
    TCallDll* bridge = nullptr;
    std::unique_ptr<TKunde> kunde;
};

std::string seq(const test::FakeKalkyle& f) {
    return f.sequence();
}

} // namespace

TEST_F(Bridge, LimitCheckWithoutSharesOpensAndClosesASessionAndReturnsZero) {
    // With no shares the session is opened, prepared with a share count of 0 and freed again. The
    // computation is not called and nothing is read back.
    EXPECT_EQ(kunde->KontrollerGraenser(), 0);
    EXPECT_EQ(seq(w.fake), "CreateGlobals(1)\n"
                           "PrepareOverFoerselTAktier(0,1,1,0,01012016,31122016)\n"
                           "FreeGlobals(1)");
}

TEST_F(Bridge, ShareGainsRunTheLimitCheckFirstWhenTheCustomerHasNoLimits) {
    enAktie();
    // Through the customer's calculation, which brings the yearly records up to date for the check first.
    kunde->AnvendAvanceAktier(kunde->StartetBeregning().AvanceAktier(kunde->GetBeregningsRamme(), false));
    // The share block appears twice because the check and the gains each have their own session,
    // and each session needs its own hand-in. The first number of the prepare call is the share
    // count. In the movement and statement calls the row index comes first and the share index
    // second.
    const std::string share = "PrepareOverFoerselTAktier(1,1,1,0,01012016,31122016)\n"
                              "OverFoerTAktieRec(0,DK0010244508)\n"
                              "OverFoerTBevagelseAktRec(0,0)\n"
                              "OverFoerTBevagelseAktRec(1,0)\n"
                              "OverFoerTAarligOplAktRec(0,0,2015)\n"
                              "OverFoerTAarligOplAktRec(1,0,2016)\n";
    EXPECT_EQ(seq(w.fake), "CreateGlobals(1)\n" + share +
                               "BeregnGranseKontrol(0)\n"
                               "ModtagTGraensePerson(0)\n"
                               "FreeGlobals(1)\n"
                               "CreateGlobals(1)\n" +
                               share +
                               "OverFoerTGraensePerson(0,0)\n" // the person entry the check made
                               "BeregnAktieAvance(0,0,0,0)\n"
                               "CountSalgsLinier(0,0,DK0010244508)\n"
                               "CountSalgsLinier(1,0,DK0010244508)\n"
                               "ModtagTDekSalgsLinieSummer(0)\n"
                               "FreeGlobals(1)");
    // The check left one (empty) person entry: the next gains run checks nothing first.
    EXPECT_EQ(kunde->AktieGranserPerson().CountAktieGraenseAll(), 1);
    // The recording is cleared so that only the second run is looked at. Its single
    // CreateGlobals(1) shows that an existing person entry, although empty, keeps the check from
    // running again.
    w.fake.calls.clear();
    kunde->AnvendAvanceAktier(kunde->StartetBeregning().AvanceAktier(kunde->GetBeregningsRamme(), false));
    EXPECT_EQ(w.fake.calls.front(), "CreateGlobals(1)");
    EXPECT_EQ(w.fake.calls[1].rfind("PrepareOverFoerselTAktier", 0), 0u);
    EXPECT_EQ(std::count(w.fake.calls.begin(), w.fake.calls.end(), "CreateGlobals(1)"), 1);
}

// A report run hands in hundreds of times: every hand-in of the run takes the number of decimals the run
// was made with, whatever the setting holds; outside a run each hand-in reads the setting.
TEST_F(Bridge, EveryHandInOfARunTakesTheDecimalsTheRunWasMadeWith) {
    enAktie();
    medGraenser();
    const std::string print = GetRegDBPath("Print");
    // Gives the first prepare call recorded since the last clear, or an empty string when none was
    // made, so that a missing hand-in fails the comparison instead of dereferencing the end
    // iterator.
    auto forberedelse = [&] {
        const auto it = std::find_if(w.fake.calls.begin(), w.fake.calls.end(), [](const std::string& c) {
            return c.rfind("PrepareOverFoerselTAktier", 0) == 0;
        });
        return it == w.fake.calls.end() ? std::string() : *it;
    };
    // The setting says 3 while the run below is made with 2. The fourth number of the prepare call
    // then shows which of the two sources a hand-in used.
    WriteIntToRegDB(0, print, "AntalDecimaler", 3);
    {
        UdskriftsKoersel koersel(*kunde, 2);
        // Two different frames go through the same run. The expected prepare call is the same for
        // both, so neither the person nor the period changes the number of decimals.
        for (const BeregningsRamme& ramme : {kunde->GetBeregningsRamme(), BeregningsRamme{1, {2015, 2016}}}) {
            w.fake.calls.clear();
            (void)koersel.Beregner().AvanceAktier(ramme, false);
            EXPECT_EQ(forberedelse(), "PrepareOverFoerselTAktier(1,1,1,2,01012016,31122016)");
        }
        // The run is still alive here, but the question goes straight to the bridge and not
        // through the run's own calculator. It takes 3 from the setting, so the run does not
        // change the bridge for others.
        w.fake.calls.clear();
        (void)bridge->AvanceAktier(kunde->GetBeregningsRamme(), false);
        EXPECT_EQ(forberedelse(), "PrepareOverFoerselTAktier(1,1,1,3,01012016,31122016)")
            << "a question outside the run reads the setting";
    }
    w.fake.calls.clear();
    (void)bridge->AvanceAktier(kunde->GetBeregningsRamme(), false);
    EXPECT_EQ(forberedelse(), "PrepareOverFoerselTAktier(1,1,1,3,01012016,31122016)");
    // The setting is stored outside the fixture. The other tests expect 0 as the number of
    // decimals in their prepare calls, so it must be put back.
    WriteIntToRegDB(0, print, "AntalDecimaler", 0);
}

TEST_F(Bridge, StatementsBeforeTheFirstIncomeYearAreNotHandedInAndTheRestNumberedWithoutGaps) {
    // Without the person entry a nested limit check would hand in the same statements in its own
    // session, and the list collected below would hold them twice.
    medGraenser();
    TAktie* a = enAktie();
    // The share is first bought in 2015, so the 2013 statement is left out. The 2015 statement
    // takes index 0 and not 1, because the rows are numbered as they are handed in, not by their
    // place in the model.
    aktieAarlig(*a, 2013);
    aktieAarlig(*a, 2015);
    aktieAarlig(*a, 2016);
    kunde->AnvendAvanceAktier(bridge->AvanceAktier(kunde->GetBeregningsRamme(), false));
    std::vector<std::string> aarlige;
    for (const auto& c : w.fake.calls)
        if (c.rfind("OverFoerTAarligOplAktRec", 0) == 0)
            aarlige.push_back(c);
    EXPECT_EQ(aarlige, (std::vector<std::string>{"OverFoerTAarligOplAktRec(0,0,2015)",
                                                 "OverFoerTAarligOplAktRec(1,0,2016)"}));
    // The share record still counts every statement.
    TDekAktieRec rec;
    // The fake keeps each handed-in record as raw bytes under its call text. The bytes are copied
    // into a real record before the fields are read.
    std::memcpy(&rec, w.fake.handedIn.at("OverFoerTAktieRec(0,DK0010244508)").data(), sizeof rec);
    const std::int32_t nAarl = rec.NAarl, indkAar = rec.IndkAar; // packed fields: copied, not bound
    const std::int16_t kaldType = rec.KaldType;
    EXPECT_EQ(nAarl, 3);
    EXPECT_EQ(kaldType, 2);
    EXPECT_EQ(indkAar, 2016);
}

TEST_F(Bridge, TaxationOtherThanPersonOrCompanyComputesNothingButStillReadsBack) {
    medGraenser();
    enAktie();
    // Only the computing call depends on the taxation: 3 selects none, 2 selects the company
    // variant checked further down, and the customer's starting value gives BeregnAktieAvance. The
    // hand-in and the read-back do not depend on it.
    kunde->Beskatning = 3;
    kunde->AnvendAvanceAktier(bridge->AvanceAktier(kunde->GetBeregningsRamme(), false));
    for (const auto& c : w.fake.calls)
        EXPECT_EQ(c.find("BeregnAktieAvance"), std::string::npos) << c;
    // The sums are still fetched although nothing was computed, so the read-back is not tied to
    // the computing call.
    EXPECT_NE(std::find(w.fake.calls.begin(), w.fake.calls.end(), "ModtagTDekSalgsLinieSummer(0)"),
              w.fake.calls.end());
    kunde->Beskatning = 2;
    w.fake.calls.clear();
    kunde->AnvendAvanceAktier(bridge->AvanceAktier(kunde->GetBeregningsRamme(), false));
    EXPECT_NE(std::find(w.fake.calls.begin(), w.fake.calls.end(), "BeregnAktieAvanceSelskab(0,0,0,0)"),
              w.fake.calls.end());
}

TEST_F(Bridge, SalesLinesUpdateInPlaceAndSurplusLinesGo) {
    medGraenser();
    TAktie* a = enAktie();
    TNySalgPerson* ns = a->GetNySalgPerson(0);
    // Three old lines stand against the two the library will report. The first two are to be
    // overwritten and the third removed. The values 99 and 7 are there to show up if anything of
    // an old line survives.
    for (int i = 0; i < 3; ++i) {
        auto l = ns->CreateAvanceObj();
        l->Avance = 99;
        l->Nedslag = 7;
        ns->AddAvanceObj(std::move(l));
    }
    // The address is kept to tell an update in place from a replacement by a new object. Code that
    // holds a pointer to a line relies on this.
    TAvanceObj* first = &ns->GetAvanceObj(0);
    w.fake.counts["CountSalgsLinier(0,0,DK0010244508)"] = 2;
    TDekSalgLinie l0{};
    l0.Avance = 10;
    l0.Beskatning = 1;
    std::memcpy(l0.BevDato, "01052016", 9);
    TDekSalgLinie l1{};
    l1.Avance = 20;
    l1.Beskatning = 20;
    l1.FaktiskKurs = 0x101; // only the low byte counts
    w.fake.salgsLinier["ModtagSalgsLinier(0,0,0,DK0010244508)"] = l0;
    w.fake.salgsLinier["ModtagSalgsLinier(0,1,0,DK0010244508)"] = l1;
    w.fake.summer.SumAvancePersIndk = 30;
    // The bridge only returns values. The customer's lines change in the separate
    // AnvendAvanceAktier step below, which is why the sums can be checked on the result before the
    // model is touched.
    const AvanceAktierResultat avance = bridge->AvanceAktier(kunde->GetBeregningsRamme(), false);
    EXPECT_EQ(avance.salgsLinier.summer.SumAvancePersIndk, 30);
    kunde->AnvendAvanceAktier(avance);
    ASSERT_EQ(ns->CountAvanceObj(), 2);
    EXPECT_EQ(&ns->GetAvanceObj(0), first); // updated in place
    EXPECT_EQ(ns->GetAvanceObj(0).Avance, 10);
    EXPECT_EQ(ns->GetAvanceObj(0).Nedslag, 0); // nothing of the old line is kept
    EXPECT_EQ(ns->GetAvanceObj(0).BevDato, D(2016, 5, 1));
    EXPECT_EQ(ns->GetAvanceObj(1).Beskatning, 20);
    EXPECT_EQ(ns->GetAvanceObj(1).FaktiskKurs, 1);
    // Person 2 had no lines: its object is empty.
    EXPECT_EQ(a->GetNySalgPerson(1)->CountAvanceObj(), 0);
}

TEST_F(Bridge, GainLinesCarryThePersonsNominalHoldingAtTheEndOf2005) {
    medGraenser();
    TAktie* a = nyAktie(*kunde, kIsin, "Novo");
    // Person 1 holds 10 + 5 = 15 at the end of 2005, which comes out as 1500. The sale of 3 on 1
    // January 2006 falls outside. Person 2 holds 7, which gives 700.
    aktieBev(*a, D(2004, 3, 1), 10);
    aktieBev(*a, D(2005, 12, 31) + 0.5, 5); // the last day counts, whatever its time
    aktieBev(*a, D(2006, 1, 1), -3);
    aktieBev(*a, D(2005, 6, 1), 7, pPerson2);
    for (int p = 0; p < 2; ++p) {
        w.fake.counts["CountSalgsLinier(" + std::to_string(p) + ",0,DK0010244508)"] = 2;
        for (int l = 0; l < 2; ++l) {
            TDekSalgLinie line{};
            // The two lines of each person get different taxation codes, 1 and 20, and the same
            // holding is expected on both, so the figure does not depend on the kind of line.
            line.Beskatning = l == 1 ? 20 : 1;
            w.fake.salgsLinier["ModtagSalgsLinier(" + std::to_string(p) + "," + std::to_string(l) +
                               ",0,DK0010244508)"] = line;
        }
    }
    // A line kept from an earlier run is updated too.
    a->GetNySalgPerson(0)->AddAvanceObj(a->GetNySalgPerson(0)->CreateAvanceObj());
    kunde->AnvendAvanceAktier(bridge->AvanceAktier(kunde->GetBeregningsRamme(), false));
    for (int l = 0; l < 2; ++l) {
        EXPECT_EQ(a->GetNySalgPerson(0)->GetAvanceObj(l).NomBeholdning31122005, 1500);
        EXPECT_EQ(a->GetNySalgPerson(1)->GetAvanceObj(l).NomBeholdning31122005, 700);
    }
}

TEST_F(Bridge, AFailedReadBackRaisesItsClassFreesTheSessionAndLeavesTheModelAlone) {
    medGraenser();
    TAktie* a = enAktie();
    TNySalgPerson* ns = a->GetNySalgPerson(0);
    auto l = ns->CreateAvanceObj();
    l->Avance = 5;
    ns->AddAvanceObj(std::move(l));
    w.fake.counts["CountSalgsLinier(0,0,DK0010244508)"] = 2;
    TDekSalgLinie l0{};
    l0.Avance = 10;
    w.fake.salgsLinier["ModtagSalgsLinier(0,0,0,DK0010244508)"] = l0;
    // The first line, with a gain of 10, is read successfully before the second one fails. This is
    // the case where a half-finished result could reach the model.
    w.fake.failOn = "ModtagSalgsLinier(0,1,0,DK0010244508)";
    try {
        // The exception leaves AvanceAktier before AnvendAvanceAktier is entered, so no line of
        // the result is applied. The old gain of 5 remains, although a 10 had already been read.
        kunde->AnvendAvanceAktier(bridge->AvanceAktier(kunde->GetBeregningsRamme(), true));
        FAIL();
    } catch (const Modtag_SalgsLinierDllException& e) {
        EXPECT_STREQ(e.what(), "DllModtag_SalgsLinier:std::bad_alloc");
    }
    // The session is freed on the way out of the failure too, and it is the last call: no further
    // read-back is tried after the one that failed.
    EXPECT_EQ(w.fake.calls.back(), "FreeGlobals(1)");
    EXPECT_EQ(ns->CountAvanceObj(), 1);
    EXPECT_EQ(ns->GetAvanceObj(0).Avance, 5);
}

TEST_F(Bridge, ACohabitingCoupleHandsInAndReadsBackTwoPersonsOthersOne) {
    TAktie* a = enAktie();
    aktieBev(*a, D(2015, 4, 1), 10, pPerson2);
    auto& c = kunde->AktieGranserPerson();
    // Both persons get a limit of 123.5 for the share. This gives the check something to hand in
    // for each person, and gives the read-back an old price to replace.
    for (int p = 0; p < 2; ++p) {
        auto all = c.CreateAktieGraenseAll();
        auto dato = all->CreateGranseDato();
        dato->GraenseDato = D(2016, 1, 1);
        all->AddGranseDato(std::move(dato));
        auto row = all->CreateAktieGranser();
        row->Fondskode = kIsin;
        auto v = row->CreateGranseObj();
        v->SetVaerdi(123.5);
        row->AddGranseObj(std::move(v));
        all->AddAktieGranser(std::move(row));
        c.AddAktieGraenseAll(std::move(all));
    }
    // In these tests the value 2 makes the customer a couple of two persons towards the library,
    // while 0, used further down, gives one.
    kunde->CivilTilstand = 2;
    bibliotekGiverEnGraense(true);
    // Person 2 is answered with no limits. The entry must still be made, but empty, so that the
    // position in the container keeps matching the person number.
    w.fake.counts["ModtagTGraensePerson(1)"] = 0;
    kunde->KontrollerGraenser();
    auto count = [&](const std::string& prefix) {
        return std::count_if(w.fake.calls.begin(), w.fake.calls.end(),
                             [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
    };
    EXPECT_EQ(count("OverFoerTGraensePerson("), 2);
    EXPECT_EQ(count("ModtagTGraensePerson("), 2);
    ASSERT_EQ(c.CountAktieGraenseAll(), 2);
    // The old 123.5 has been replaced by the library's 456, so the read-back takes over the limits
    // and does not merge them with those handed in.
    EXPECT_EQ(c.GetAktieGraenseAll(0).GetAktieGranser(0).GetGranseObj(0).GraenseKurs, 456);
    EXPECT_TRUE(c.GetAktieGraenseAll(0).GetAktieGranser(0).AvanceIndgangsvrdiFaktisk);
    EXPECT_EQ(c.GetAktieGraenseAll(0).GetGranseDatoer(0).GraenseDato, D(2016, 1, 1));
    EXPECT_EQ(c.GetAktieGraenseAll(1).CountAktieGranser(), 0);

    // A married couple: only person 0, and the container is rebuilt with one person.
    kunde->CivilTilstand = 0;
    w.fake.calls.clear();
    // The container holds two entries from the run before. Only the first is handed in and one is
    // read back, and the second entry disappears with the rebuild.
    kunde->KontrollerGraenser();
    EXPECT_EQ(count("OverFoerTGraensePerson("), 1);
    EXPECT_EQ(count("ModtagTGraensePerson("), 1);
    EXPECT_EQ(c.CountAktieGraenseAll(), 1);
}

TEST_F(Bridge, OneSecurityOperationsDoNothingForTheOtherPersonsSecurity) {
    TAktie* a = nyAktie(*kunde, kIsin);
    aktieBev(*a, D(2015, 3, 1), 10, pPerson2);
    // Asked about person 1: zero figures, and no session at all.
    w.fake.statusAktie = {10, 20, 30};
    const BeregningsRamme person1{0, {}};
    const TDekStatusAktieOutput ingen = bridge->StatusAktie(*a, person1);
    const TDekTotalOvsOutput tot = bridge->TotalOvsAktie(*a, person1);
    EXPECT_TRUE(w.fake.calls.empty());
    EXPECT_EQ(ingen.Nominel, 0);
    EXPECT_EQ(ingen.AnskSum, 0);
    EXPECT_EQ(tot.KursPrimo, 0);

    // Asked about person 2 while the customer shows person 1.
    const TDekStatusAktieOutput out = bridge->StatusAktie(*a, BeregningsRamme{1, {}});
    EXPECT_EQ(out.KursVaerdi, 20);
    EXPECT_EQ(w.fake.sequence(), "CreateGlobals(1)\n"
                                 "PrepareOverFoerselTAktier(1,1,1,0,01012016,31122016)\n"
                                 "OverFoerTAktieRec(0,DK0010244508)\n"
                                 "OverFoerTBevagelseAktRec(0,0)\n"
                                 "BeregnStatusAktie(1)\n"
                                 "FreeGlobals(1)");
}

TEST_F(Bridge, BondsWithoutMovementsOfTheSelectorAreSkippedAndRowsNumberedWithoutGaps) {
    TObligation* o1 = nyObligation(*kunde, "DK0000000001");
    nyObligation(*kunde, "DK0000000002"); // no movements
    TObligation* o3 = nyObligation(*kunde, "DK0000000003");
    oblBev(*o1, D(2015, 1, 5), 1000);
    oblBev(*o3, D(2015, 2, 5), 2000, pPerson2);
    kunde->AnvendAarligOplObligationer(
        bridge->AarligOplObligationer("", kunde->GetBeregningsRamme().periode));
    // Three bonds exist, but the prepare call announces two, since the one without movements is
    // left out before counting. The third bond thus becomes row 1, and its movement is handed in
    // as (0,1): first movement of row 1. Results are read back by the same row numbers, so hand-in
    // and read-back must skip alike.
    EXPECT_EQ(w.fake.sequence(), "CreateGlobals(2)\n"
                                 "PrepareOverFoerselTObligation(2,1,0,01012016,31122016)\n"
                                 "OverFoerTObligationRec(0,DK0000000001)\n"
                                 "OverFoerTBevagelseObligationRec(0,0)\n"
                                 "OverFoerTObligationRec(1,DK0000000003)\n"
                                 "OverFoerTBevagelseObligationRec(0,1)\n"
                                 "BeregnAarlObligation()\n"
                                 "CountAarligOplObligation(0)\n"
                                 "CountAarligOplObligation(1)\n"
                                 "FreeGlobals(2)");
}

TEST_F(Bridge, BondStatementsReadBackReplaceSurplusAndNewOnesTakeTheDatabasePrice) {
    TObligation* o = nyObligation(*kunde, "DK0000000001");
    oblBev(*o, D(2014, 1, 5), 1000);
    // Three statements are held and the library reports two. The third, for 2016, is surplus and
    // must be gone after the results are applied.
    for (int aar : {2014, 2015, 2016}) {
        auto r = o->CreateAarligOpl();
        r->Aar = aar;
        o->AddAarligOpl(std::move(r));
    }
    w.fake.counts["CountAarligOplObligation(0)"] = 2;
    TDekAarligOplOblRec r0{};
    r0.Aar = 2014;
    r0.Rente = 40;
    r0.IndbTilSkat = 2;
    w.fake.aarligObl["ModtagTAarligOplObligationRec(0,0)"] = r0;
    TDekAarligOplOblRec r1{};
    r1.Aar = 2015;
    r1.Kurs = 99;
    w.fake.aarligObl["ModtagTAarligOplObligationRec(0,1)"] = r1;
    kunde->AnvendAarligOplObligationer(
        bridge->AarligOplObligationer("DK0000000001", kunde->GetBeregningsRamme().periode));
    ASSERT_EQ(o->CountAarligOpl(), 2);
    EXPECT_EQ(o->GetAarligOpl(0)->Rente, 40);
    EXPECT_EQ(o->GetAarligOpl(0)->IndberettetTilSkat, 2); // the byte as the library gave it
    EXPECT_EQ(o->GetAarligOpl(1)->Kurs, 99);

    // Nothing read back: the statements stay, and the next hand-in carries the 2 on.
    w.fake.counts["CountAarligOplObligation(0)"] = 0;
    kunde->AnvendAarligOplObligationer(
        bridge->AarligOplObligationer("DK0000000001", kunde->GetBeregningsRamme().periode));
    EXPECT_EQ(o->CountAarligOpl(), 2);
    TDekAarligOplOblRec handed{};
    // The key is made of the statement's index, the bond's row and the year. The size is checked
    // before the copy, so a record of another length stops the test and is not read past its end.
    const std::string& bytes = w.fake.handedIn.at("OverFoerTAarligOplObligationRec(0,0,2014)");
    ASSERT_EQ(bytes.size(), sizeof handed);
    std::memcpy(&handed, bytes.data(), sizeof handed);
    const std::int16_t indb = handed.IndbTilSkat; // a packed field: read it by value
    EXPECT_EQ(indb, 2);

    // More read back than held: a new statement, priced from the database (none there: 0, and flagged from
    // the first year the calculations price).
    w.fake.counts["CountAarligOplObligation(0)"] = 3;
    TDekAarligOplOblRec r2{};
    r2.Aar = 2016;
    r2.Kurs = 55;
    w.fake.aarligObl["ModtagTAarligOplObligationRec(0,2)"] = r2;
    kunde->AnvendAarligOplObligationer(
        bridge->AarligOplObligationer("DK0000000001", kunde->GetBeregningsRamme().periode));
    ASSERT_EQ(o->CountAarligOpl(), 3);
    // The library's 55 is not used for the new statement. Its price is looked up in the database,
    // which has none here, so it becomes 0 and is marked as set automatically.
    EXPECT_EQ(o->GetAarligOpl(2)->Kurs, 0);
    EXPECT_TRUE(o->GetAarligOpl(2)->UsedAutoKurs);
    EXPECT_TRUE(o->GetAarligOpl(2)->UseMinusAngivelse);
}

TEST_F(Bridge, NewUnitValuesAreRoundedAndAFailedReadBackRestoresTheMovements) {
    TAktie* a = enAktie();
    // Both values are rounded to two decimals before they are stored: 10.125 becomes 10.13 and
    // -4.004 becomes -4.0.
    w.fake.values["ModtagNyeStykvaerdier(0)"] = 10.125;
    w.fake.values["ModtagNyeStykvaerdier(1)"] = -4.004;
    a->AnvendNyeStykvaerdier(bridge->NyeStykvaerdier(kIsin, kunde->GetBeregningsRamme().periode));
    EXPECT_EQ(a->GetBevaegelse(0)->AntalKorr, 10.13);
    EXPECT_EQ(a->GetBevaegelse(1)->AntalKorr, -4.0);

    w.fake.calls.clear();
    w.fake.failOn = "ModtagNyeStykvaerdier(1)";
    // The first value would now be 77, but the second read fails. The first movement must keep its
    // 10.13, so no value may be stored until all have been read.
    w.fake.values["ModtagNyeStykvaerdier(0)"] = 77;
    EXPECT_THROW(
        a->AnvendNyeStykvaerdier(bridge->NyeStykvaerdier(kIsin, kunde->GetBeregningsRamme().periode)),
        Modtag_NyeStykvaerdierDllException);
    EXPECT_EQ(a->GetBevaegelse(0)->AntalKorr, 10.13);
    EXPECT_EQ(a->GetBevaegelse(1)->AntalKorr, -4.0);
    EXPECT_EQ(w.fake.calls.back(), "FreeGlobals(1)");
}

TEST_F(Bridge, AFailingComputationRaisesItsClassAndFreesTheSession) {
    medGraenser();
    enAktie();
    // Here the failure comes in the computation itself, after the hand-in and before any
    // read-back. The caller gets the exception class of this operation, with the operation's name
    // before the library's text.
    w.fake.failOn = "BeregnAktieAvance";
    try {
        kunde->AnvendAvanceAktier(bridge->AvanceAktier(kunde->GetBeregningsRamme(), false));
        FAIL();
    } catch (const BeregnAvanceAktieDllException& e) {
        EXPECT_STREQ(e.what(), "DllBeregnAvanceAktie:std::bad_alloc");
    }
    EXPECT_EQ(w.fake.calls.back(), "FreeGlobals(1)");
}

TEST_F(Bridge, AccruedInterestIsNotWrappedTheDateErrorPassesAsItIs) {
    w.fake.failOn = "BeregnObligationBevHandelsrente";
    w.fake.failWithDateError = true;
    // Elsewhere a failing library call is wrapped in the operation's own exception class. This one
    // lets std::invalid_argument through unchanged, so callers have to catch the standard type.
    // The date is 29 February 2016, a valid leap day.
    EXPECT_THROW(bridge->Handelsrente(tsAarlig, D(2016, 2, 30 - 1), D(1900, 6, 1), 4, 1000),
                 std::invalid_argument);
    // The fake fails as long as failOn is set, so it is cleared before the same call is made to
    // succeed.
    w.fake.failOn.clear();
    w.fake.values["BeregnObligationBevHandelsrente"] = -12.5;
    EXPECT_EQ(bridge->Handelsrente(tsHalvAar, D(2016, 2, 29), D(1900, 6, 1), 4, 1000), -12.5);
    // The computing call itself is the last one recorded, with no FreeGlobals after it: this
    // operation needs no handed-in customer. Dates are written day first and the amounts with six
    // decimals.
    EXPECT_EQ(w.fake.calls.back(),
              "BeregnObligationBevHandelsrente(2,29022016,01061900,4.000000,1000.000000)");
}

TEST_F(Bridge, TransferRunsTheLimitCheckFirstAndCollectsTheRows) {
    enAktie();
    TObligation* o = nyObligation(*kunde, "DK0000000001");
    oblBev(*o, D(2015, 1, 5), 1000);
    medGraenser();
    // Each kind of row has its own count, and the collected lists must have these lengths: two
    // share rows and one bond row.
    w.fake.counts["CountOverforselAktiePR"] = 2;
    w.fake.counts["CountOverforselOblInvPR"] = 1;
    w.fake.generelSkat.Felt312 = {100, 200};
    OverfoerselResultat r = kunde->BeregnOverfoersel();
    EXPECT_EQ(w.fake.calls.front(), "CreateGlobals(1)"); // the limit check, although limits exist
    // The check uses session kind 1 and the transfer kind 3. The transfer is opened once, and its
    // session is the last thing freed, so the check is finished before the transfer begins.
    EXPECT_EQ(std::count(w.fake.calls.begin(), w.fake.calls.end(), "CreateGlobals(3)"), 1);
    EXPECT_EQ(w.fake.calls.back(), "FreeGlobals(3)");
    ASSERT_EQ(r.Aktier.size(), 2u);
    EXPECT_EQ(r.Aktier[1].NomVaerdiPrimo, 2);
    EXPECT_EQ(r.OblInvBeviser.size(), 1u);
    EXPECT_EQ(r.GenerelSkat.Felt312.P2, 200);
    const auto it = std::find(w.fake.calls.begin(), w.fake.calls.end(), "BeregnOverfoerPRSkat(0,0,0)");
    ASSERT_NE(it, w.fake.calls.end());
    // The rows are counted straight after the tax computation with nothing in between.
    EXPECT_EQ(*(it + 1), "CountOverforselAktiePR()");
}

// The limit check gives its limits as values; the customer stores them in its own step, before the transfer
// hands them in. A failed check is shown, the limits stay, and the transfer still runs.
TEST_F(Bridge, TheLimitCheckLeavesTheCustomerAndTheTransferHandsInTheLimitsItGave) {
    const TAktie* a = enAktie();
    bibliotekGiverEnGraense();

    // Asked directly, the bridge only returns the limits in its result. The container stays empty
    // until the customer stores them, unlike the run through BeregnOverfoersel further down.
    const GraenseKontrolResultat res = bridge->GranseKontrol(kunde->GetBeregningsRamme().periode);
    ASSERT_TRUE(res.graenser.has_value());
    ASSERT_EQ(res.graenser->personer.size(), 1u);
    EXPECT_EQ(kunde->AktieGranserPerson().CountAktieGraenseAll(), 0);
    // The share's yearly records are the customer's to bring up to date, before its own check.
    EXPECT_EQ(a->CountAarligOpl(), 0);

    w.fake.calls.clear();
    (void)kunde->BeregnOverfoersel();
    // Through the customer the yearly records are made first. The share was bought in 2015 and the
    // income year is 2016, so there are two of them.
    EXPECT_EQ(a->CountAarligOpl(), 2);
    const auto& c = kunde->AktieGranserPerson();
    ASSERT_EQ(c.CountAktieGraenseAll(), 1);
    EXPECT_EQ(c.GetAktieGraenseAll(0).GetAktieGranser(0).GetGranseObj(0).GraenseKurs, 456);
    const auto transfer = std::find(w.fake.calls.begin(), w.fake.calls.end(), "CreateGlobals(3)");
    ASSERT_NE(transfer, w.fake.calls.end());
    // The search starts at the opening of the transfer session, so a hand-in made during the check
    // could not satisfy it. The last number is 1 now that the person has one limit; the empty
    // person entry of the other tests gives 0.
    EXPECT_NE(std::find(transfer, w.fake.calls.end(), "OverFoerTGraensePerson(0,1)"), w.fake.calls.end());

    w.fake.calls.clear();
    // The check now fails while a limit from the previous run is held. The failure is shown to the
    // user and not thrown, and the transfer goes on with the old limit.
    w.fake.failOn = "BeregnGranseKontrol";
    const OverfoerselResultat r = kunde->BeregnOverfoersel();
    ASSERT_EQ(w.ui.shown.size(), 1u);
    EXPECT_NE(w.ui.shown[0].text.find("DllBeregnGranseKontrol:std::bad_alloc"), std::string::npos);
    ASSERT_EQ(c.CountAktieGraenseAll(), 1);
    EXPECT_EQ(c.GetAktieGraenseAll(0).GetAktieGranser(0).GetGranseObj(0).GraenseKurs, 456);
    EXPECT_EQ(w.fake.calls.back(), "FreeGlobals(3)");
    EXPECT_NE(std::find(w.fake.calls.begin(), w.fake.calls.end(), "OverFoerTGraensePerson(0,1)"),
              w.fake.calls.end());
}

TEST_F(Bridge, AutomaticMemoryOffIsIgnoredAndSaidSo) {
    namespace fs = std::filesystem;
    const fs::path dir = testSettingsDir() / "textlog";
    fs::create_directories(dir);
    // A log left by an earlier test run is removed, because the whole content of the file is
    // compared below.
    fs::remove(dir / "log.txt");
    w.log.TextLog = true;
    w.log.setTextLogFolder(dir);
    // The switch is accepted but has no effect on the calls: the session is still created and
    // freed around the calculation. The only trace is the extra first line in the text log.
    bridge->SetAutoMem(false);
    kunde->KontrollerGraenser();
    EXPECT_EQ(w.fake.calls.front(), "CreateGlobals(1)");
    EXPECT_EQ(w.fake.calls.back(), "FreeGlobals(1)");
    // Opened in binary mode so that the carriage returns reach the comparison on every platform.
    std::ifstream in(dir / "log.txt", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(),
              "AutoMem er slået fra (/noautomem); det ignoreres, hver beregning har sin egen session\r\n"
              "CreateGlobals\r\n"
              "PrepareOverfoersel_TAktier\r\n"
              "FreeGlobals\r\n"
              "\r\n");
}

TEST_F(Bridge, ACustomerUnbindsItselfWhenDestroyed) {
    EXPECT_EQ(bridge->Kunde(), kunde.get());
    // The customer is destroyed before its bridge. Its destructor clears the bridge's pointer, and
    // an operation on the unbound bridge then throws the project's Exception instead of using a
    // dead object.
    kunde.reset();
    EXPECT_EQ(bridge->Kunde(), nullptr);
    EXPECT_THROW((void)bridge->GranseKontrol(BeregningsPeriode{}), Exception);
}

TEST_F(Bridge, TheLogGetsOneElementPerOperationAndTheNestedCheckAsASibling) {
    enAktie();
    // Each operation has its own log switch. Both are set because the gains run starts a limit
    // check, the customer having no limits, and both elements are to be seen.
    w.log.setSwitch(swBeregnAvanceAktieAlt, true);
    w.log.setSwitch(swBeregnGranseKontrol, true);
    w.log.OpenDocument();
    kunde->AvanceFraDato = D(2016, 1, 1);
    kunde->AnvendAvanceAktier(bridge->AvanceAktier(kunde->GetBeregningsRamme(), false));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(w.log.documentText().c_str()));
    auto root = doc.child("VelkarVaerdipapir");
    std::vector<std::string> names;
    for (auto c : root.children())
        names.push_back(c.name());
    // The limit check run inside the gains writes its element as a sibling after the gains' own.
    EXPECT_EQ(names,
              (std::vector<std::string>{"VersionsInformation", "BeregnAvanceAktie", "BeregnGranseKontrol"}));
    auto avance = root.child("BeregnAvanceAktie");
    // The attribute is the year of the date set above. The tests for shares and for bonds both
    // take the first year of the gains from AvanceFraDato.
    EXPECT_STREQ(avance.attribute("FraAar").value(), "2016");
    EXPECT_TRUE(avance.child("Count_SalgLinier"));
    EXPECT_TRUE(avance.child("Modtag_SalgsLinieSummer"));
    EXPECT_FALSE(avance.child("PrepareOverfoersel_TAktier")); // hand-in elements only with the master switch
    EXPECT_STREQ(root.child("BeregnGranseKontrol").attribute("ResultOverskredet").value(), "0");
    // The version element asks the library itself and takes the program's version text.
    EXPECT_STREQ(root.child("VersionsInformation").attribute("DLL").value(), "6,40");
    EXPECT_STREQ(root.child("VersionsInformation").attribute("EXE").value(),
                 "Kursvang 2016 16.0 (build 1.0)");
}

// After the nested limit check the outer element is current again: with the
// hand-in switch on, the outer operation's hand-in goes below its own element.
TEST_F(Bridge, TheNestedCheckFollowsTheOuterElementWhichStaysCurrent) {
    enAktie();
    // The master switch adds the hand-in elements that the test before this one expects to be
    // absent. It works together with the switches of the single operations, which are still set
    // here.
    w.log.Master = true;
    w.log.setSwitch(swBeregnSimAvance, true);
    w.log.setSwitch(swBeregnGranseKontrol, true);
    w.log.OpenDocument();
    kunde->AnvendSimAvance(bridge->SimAvance(0, kunde->GetBeregningsRamme()));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(w.log.documentText().c_str()));
    auto root = doc.child("VelkarVaerdipapir");
    std::vector<std::string> names;
    for (auto c : root.children())
        names.push_back(c.name());
    EXPECT_EQ(names,
              (std::vector<std::string>{"VersionsInformation", "BeregnSimAvance", "BeregnGranseKontrol"}));
    auto sim = root.child("BeregnSimAvance");
    EXPECT_STREQ(sim.attribute("CMaxSimLinier").value(), "20");
    // The nested check has run and closed its element before this hand-in. Had the log then kept
    // the check's element as the current one, the hand-in of the simulation would have ended up
    // there.
    EXPECT_TRUE(sim.child("PrepareOverfoersel_TAktier"));
    EXPECT_TRUE(sim.child("Kurs"));
    auto check = root.child("BeregnGranseKontrol");
    EXPECT_TRUE(check.child("PrepareOverfoersel_TAktier"));
    // The prices belong to the simulation alone. Finding them below the check would mean that the
    // two operations had written into the same element.
    EXPECT_FALSE(check.child("Kurs"));
}

TEST_F(Bridge, SaleSimulationReplacesTheSimulationListAndReadsStatementsAndLines) {
    medGraenser();
    TAktie* a = enAktie();
    aktieAarlig(*a, 2015);
    // All twenty rows are filled with values that depend on the row number, so a wrong order or a
    // short read shows. Row 19 becomes 190, 119 and 95.
    for (int i = 0; i < 20; ++i)
        w.fake.sim.Linie[i] = {10.0 * i, 100.0 + i, 5.0 * i};
    w.fake.counts["CountAarligOplAkt(0)"] = 1;
    TDekAarligOplAktieRec r{};
    r.Aar = 2015;
    r.Kurs = 321;
    w.fake.aarligAktie["ModtagTAarligOplAktieRec(0,0)"] = r;
    kunde->AnvendSimAvance(bridge->SimAvance(0, kunde->GetBeregningsRamme()));
    EXPECT_EQ(w.fake.calls.back(), "FreeGlobals(1)");
    const auto it = std::find(w.fake.calls.begin(), w.fake.calls.end(), "BeregnSimAvance(0,0,0)");
    // The neighbours are reached through this iterator, so it has to be valid before the steps
    // around it are checked. The limits are the last hand-in before the computation, and the
    // statements are read before the sales lines.
    ASSERT_NE(it, w.fake.calls.end());
    EXPECT_EQ(*(it - 1), "OverFoerTGraensePerson(0,0)");
    EXPECT_EQ(*(it + 1), "CountAarligOplAkt(0)");
    EXPECT_EQ(*(it + 2), "ModtagTAarligOplAktieRec(0,0)");
    EXPECT_EQ(*(it + 3), "CountSalgsLinier(0,0,DK0010244508)");
    ASSERT_EQ(kunde->SimAvance().CountSingSimAvance(), 20);
    EXPECT_EQ(kunde->SimAvance().GetSingSimAvance(19).Kurs, 119);
    // One statement for 2015 was held and one is read back. The count stays at one and the price
    // is now the library's 321, so the read-back did not add a second statement for the year.
    ASSERT_EQ(a->CountAarligOpl(), 1); // the read-back is the statements now
    EXPECT_EQ(a->GetAarligOpl(0)->Kurs, 321);
}

TEST_F(Bridge, BondGainsReadLinesAndTaxFieldsOnlyWhenAsked) {
    TObligation* o = nyObligation(*kunde, "DK0009923138");
    oblBev(*o, D(2015, 1, 5), 1000);
    // The first argument of BeregnAvanceObligation is the year of this date, hence the 2015 in the
    // expected calls although the period is 2016.
    kunde->AvanceFraDato = D(2015, 1, 1);
    w.fake.oblSkat.Felt214Udskrift = {12, 0};
    // With both questions answered by false the session ends right after the computation. The
    // result then has empty optionals, which lets a caller tell figures that were not asked for
    // from figures that are zero.
    const AvanceObligationerResultat uden =
        bridge->AvanceObligationer(kunde->GetBeregningsRamme(), false, false);
    kunde->AnvendAvanceObligationer(uden);
    EXPECT_EQ(w.fake.sequence(), "CreateGlobals(2)\n"
                                 "PrepareOverFoerselTObligation(1,1,0,01012016,31122016)\n"
                                 "OverFoerTObligationRec(0,DK0009923138)\n"
                                 "OverFoerTBevagelseObligationRec(0,0)\n"
                                 "BeregnAvanceObligation(2015,0)\n"
                                 "FreeGlobals(2)");
    EXPECT_FALSE(uden.salgsLinier.has_value());
    EXPECT_FALSE(uden.skatFelter.has_value());
    w.fake.calls.clear();
    const AvanceObligationerResultat med =
        bridge->AvanceObligationer(kunde->GetBeregningsRamme(), true, true);
    kunde->AnvendAvanceObligationer(med);
    // The positions are counted from the end, so the hand-in before them does not have to be
    // repeated. The 1 in the call marks bonds where the share tests have 0. The sums follow the
    // lines, and the tax fields are the last read before the session is freed.
    EXPECT_EQ(w.fake.calls[w.fake.calls.size() - 5], "CountSalgsLinier(0,1,DK0009923138)");
    EXPECT_EQ(w.fake.calls[w.fake.calls.size() - 3], "ModtagTDekSalgsLinieSummer(0)");
    EXPECT_EQ(w.fake.calls[w.fake.calls.size() - 2], "ModtagObligationAvanceSkatFelter()");
    ASSERT_TRUE(med.skatFelter.has_value());
    EXPECT_EQ(med.skatFelter->Felt214Udskrift.P1, 12);
}
