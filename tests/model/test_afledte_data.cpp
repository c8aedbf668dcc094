// The records a customer derives from its securities' own data (modified prices from the yearly records, a
// company share's automatic movements at its status changes, and before the share gains the shares' yearly
// records) are brought up to date for the securities a question to the customer's calculation hands in,
// and for no others: what the library receives and what the customer stores afterwards are those of a
// customer whose handed-in securities were brought up to date by hand first. A report run brings every
// security up to date once, when it is made.

#include "kursvang/model/kunde_tal.h"
#include "kursvang/model/udskrifts_koersel.h"
#include "model2_fixtures.h"
#include "model2_stream_helpers.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace kursvang;
using namespace kursvang::testing;

namespace {

const char* const kAktieA = "DK0000000011"; // person 1's company share with a status change
const char* const kAktieB = "DK0000000022"; // person 2's share
const char* const kObligC = "DK0000000033"; // a bond with a movement
const char* const kObligD = "DK0000000044"; // a bond without movements

// Every security's period ends on the customer's day and month, and nothing derived is up to date: no
// modified prices, no automatic movements, and share A has a yearly record before its first movement.
std::unique_ptr<TKunde> uopdateretKunde() {
    auto k = nyKunde();
    k->Beskatning = 2;
    TAktie* a = nyAktie(*k, kAktieA, "Alfa");
    a->TilDato = D(2016, 12, 31);
    aktieBev(*a, D(2015, 4, 1), 100);
    aktieAarlig(*a, 2014, pPerson1, 140);
    aktieAarlig(*a, 2015, pPerson1, 150);
    auto skift = a->CreateStatusSkift();
    skift->Dato = D(2016, 3, 1);
    skift->Kurs = 250;
    skift->SkiftType = 0;
    a->AddStatusSkift(std::move(skift));

    TAktie* b = nyAktie(*k, kAktieB, "Beta");
    b->TilDato = D(2016, 12, 31);
    aktieBev(*b, D(2015, 6, 1), 10, pPerson2);
    aktieAarlig(*b, 2015, pPerson2, 170);

    for (const char* isin : {kObligC, kObligD}) {
        TObligation* o = nyObligation(*k, isin);
        o->TilDato = D(2016, 12, 31);
        auto r = o->CreateAarligOpl();
        r->Aar = 2015;
        r->Kurs = 98.5;
        o->AddAarligOpl(std::move(r));
    }
    oblBev(*k->FindObligation(kObligC), D(2015, 2, 5), 1000);
    return k;
}

// What a hand-in brings up to date, in the order it does: the shares' yearly records first, then the
// derived records of the securities it hands in (by default every share and every bond with a movement);
// the others are left as they are.
struct Opdateret {
    bool aarligeFoerst = false;
    std::vector<std::string> papirer{kAktieA, kAktieB, kObligC};
};

void opdaterVedHaanden(TKunde& k, const Opdateret& o) {
    if (o.aarligeFoerst)
        k.OpdaterAarligOplAktier();
    for (const std::string& isin : o.papirer) {
        if (TAktie* a = k.FindAktie(isin)) {
            a->OpdaterModificeredeKurser();
            a->CreateAutoSkiftBevaegelser();
        } else {
            k.FindObligation(isin)->OpdaterModificeredeKurser();
        }
    }
}

// The stored bytes of every security, by ISIN.
std::map<std::string, std::vector<std::uint8_t>> papirBytes(const TKunde& k) {
    std::map<std::string, std::vector<std::uint8_t>> res;
    for (const TBusinessObjList* list : {&k.Aktier(), &k.Obligationer()})
        for (std::int32_t i = 0; i < list->Count(); ++i) {
            const auto* p = static_cast<const TVaerdiPapir*>(list->GetItem(i));
            res[p->Fondskode] = bytesWritten([&](TStrmDskObj& s) { p->Save(s); });
        }
    return res;
}

struct Kald {
    const char* navn;
    std::function<void(TKunde&, Beregning&)> kald;
    Opdateret opdateret;
    // A run of several calculations hands in records that later ones bring up to date again: only what
    // the customer stores at the end is compared.
    bool kunGemt = false;
    // One of the customer's own steps rather than one calculation asked directly.
    bool kundensTrin = false;
};

const std::vector<Kald>& kaldene() {
    static const std::vector<Kald> k = {
        {"StatusAktie of person 1's share",
         [](TKunde& c, Beregning& b) { (void)b.StatusAktie(*c.FindAktie(kAktieA), c.GetBeregningsRamme()); },
         {false, {kAktieA}}},
        {"StatusAktie of person 2's share", // person 1 is shown: nothing is handed in
         [](TKunde& c, Beregning& b) { (void)b.StatusAktie(*c.FindAktie(kAktieB), c.GetBeregningsRamme()); },
         {false, {}}},
        {"OvsOgNoteAktie",
         [](TKunde& c, Beregning& b) {
             (void)b.OvsOgNoteAktie(*c.FindAktie(kAktieA), c.GetBeregningsRamme());
         },
         {false, {kAktieA}}},
        {"NoteRegnskabAktie",
         [](TKunde& c, Beregning& b) {
             (void)b.NoteRegnskabAktie(*c.FindAktie(kAktieA), c.GetBeregningsRamme());
         },
         {false, {kAktieA}}},
        {"TotalOvsAktie",
         [](TKunde& c, Beregning& b) {
             (void)b.TotalOvsAktie(*c.FindAktie(kAktieA), c.GetBeregningsRamme());
         },
         {false, {kAktieA}}},
        {"StatusObligation",
         [](TKunde& c, Beregning& b) {
             (void)b.StatusObligation(*c.FindObligation(kObligC), c.GetBeregningsRamme());
         },
         {false, {kObligC}}},
        {"StatusObligation of a bond without movements",
         [](TKunde& c, Beregning& b) {
             (void)b.StatusObligation(*c.FindObligation(kObligD), c.GetBeregningsRamme());
         },
         {false, {}}},
        {"OvsOgNoteObligation, NoteRegnskabObligation, TotalOvsObligation",
         [](TKunde& c, Beregning& b) {
             const TObligation& o = *c.FindObligation(kObligC);
             (void)b.OvsOgNoteObligation(o, c.GetBeregningsRamme());
             (void)b.NoteRegnskabObligation(o, c.GetBeregningsRamme());
             (void)b.TotalOvsObligation(o, c.GetBeregningsRamme());
         },
         {false, {kObligC}}},
        {"NyeStykvaerdier of one share",
         [](TKunde& c, Beregning& b) { (void)b.NyeStykvaerdier(kAktieB, c.GetBeregningsRamme().periode); },
         {false, {kAktieB}}},
        {"AarligOplObligationer of all bonds",
         [](TKunde& c, Beregning& b) { (void)b.AarligOplObligationer("", c.GetBeregningsRamme().periode); },
         {false, {kObligC}}},
        {"AarligOplObligationer of a bond without movements",
         [](TKunde& c, Beregning& b) {
             (void)b.AarligOplObligationer(kObligD, c.GetBeregningsRamme().periode);
         },
         {false, {kObligD}}},
        {"AvanceAktier",
         [](TKunde& c, Beregning& b) { (void)b.AvanceAktier(c.GetBeregningsRamme(), false); },
         {true, {kAktieA, kAktieB}}},
        {"SimAvance",
         [](TKunde& c, Beregning& b) { (void)b.SimAvance(0, c.GetBeregningsRamme()); },
         {true, {kAktieA, kAktieB}}},
        {"AvanceObligationer",
         [](TKunde& c, Beregning& b) { (void)b.AvanceObligationer(c.GetBeregningsRamme(), true, false); },
         {false, {kObligC}}},
        {"GranseKontrol",
         [](TKunde& c, Beregning& b) { (void)b.GranseKontrol(c.GetBeregningsRamme().periode); },
         {false, {kAktieA, kAktieB}}},
        {"Overfoersel",
         [](TKunde& c, Beregning& b) { (void)b.Overfoersel(c.GetBeregningsRamme().periode); },
         {false}},
        {"LogAarligOplAktier", [](TKunde&, Beregning& b) { b.LogAarligOplAktier(""); }, {false, {}}},
        {"the customer's limit check",
         [](TKunde& c, Beregning&) { (void)c.KontrollerGraenser(); },
         {true, {kAktieA, kAktieB}},
         false,
         true},
        {"the customer's transfer",
         [](TKunde& c, Beregning&) { (void)c.BeregnOverfoersel(); },
         {true},
         false,
         true},
        {"the customer's new unit values",
         [](TKunde& c, Beregning&) { c.BeregnNyeStykvaerdier(); },
         {false, {kAktieA, kAktieB}},
         false,
         true},
        {"the figures of the shares' reports",
         [](TKunde& c, Beregning&) { (void)BeregnAktieTal(c, c.GetBeregningsRamme(), false); },
         {true, {kAktieA, kAktieB}},
         true,
         true},
        {"the figures of the bonds' reports",
         [](TKunde& c, Beregning&) { (void)BeregnObligationTal(c, c.GetBeregningsRamme()); },
         {false, {kObligC}},
         false,
         true},
    };
    return k;
}

struct KaldSpor {
    std::vector<std::string> calls;
    std::map<std::string, std::string> handedIn;
    std::map<std::string, std::vector<std::uint8_t>> papirer;
};

KaldSpor koer(const Kald& kald, bool opdaterFoerst) {
    World w;
    auto k = uopdateretKunde();
    if (opdaterFoerst)
        opdaterVedHaanden(*k, kald.opdateret);
    w.Bind(*k);
    kald.kald(*k, k->StartetBeregning());
    return {w.fake.calls, w.fake.handedIn, papirBytes(*k)};
}

TEST(AfledteData, EachHandInBringsTheCustomerUpToDateFirst) {
    // The fixture is out of date where it matters: otherwise the table would prove nothing.
    {
        auto foer = uopdateretKunde();
        auto efter = uopdateretKunde();
        opdaterVedHaanden(*efter, {true, {kAktieA, kAktieB, kObligC, kObligD}});
        for (const auto& [isin, bytes] : papirBytes(*foer))
            EXPECT_NE(bytes, papirBytes(*efter).at(isin)) << isin;
        auto uden = uopdateretKunde();
        opdaterVedHaanden(*uden, {false, {kAktieA}});
        EXPECT_NE(papirBytes(*uden).at(kAktieA), papirBytes(*efter).at(kAktieA))
            << "the yearly records first give other modified prices";
    }
    for (const Kald& kald : kaldene()) {
        SCOPED_TRACE(kald.navn);
        const KaldSpor direkte = koer(kald, false);
        const KaldSpor vedHaanden = koer(kald, true);
        if (!kald.kunGemt) {
            EXPECT_EQ(direkte.calls, vedHaanden.calls);
            EXPECT_EQ(direkte.handedIn, vedHaanden.handedIn);
        }
        EXPECT_EQ(direkte.papirer, vedHaanden.papirer);
    }
}

// The bridge asked directly hands the customer in as it is and changes nothing in it.
TEST(AfledteData, TheBridgeLeavesTheCustomerAsItIs) {
    for (const Kald& kald : kaldene()) {
        if (kald.kundensTrin)
            continue;
        SCOPED_TRACE(kald.navn);
        World w;
        auto k = uopdateretKunde();
        const auto foer = bytesWritten([&](TStrmDskObj& s) { k->Save(s); });
        kald.kald(*k, w.Bind(*k));
        EXPECT_EQ(bytesWritten([&](TStrmDskObj& s) { k->Save(s); }), foer);
    }
}

// A customer with limits runs no limit check before its gains, so its yearly records stay as they are.
TEST(AfledteData, SharesGainsOfACustomerWithLimitsLeaveTheYearlyRecords) {
    const Kald gevinst{"AvanceAktier with limits",
                       [](TKunde& c, Beregning& b) {
                           auto& g = c.AktieGranserPerson();
                           g.AddAktieGraenseAll(g.CreateAktieGraenseAll());
                           (void)b.AvanceAktier(c.GetBeregningsRamme(), false);
                       },
                       {false, {kAktieA, kAktieB}}};
    const KaldSpor direkte = koer(gevinst, false);
    const KaldSpor vedHaanden = koer(gevinst, true);
    EXPECT_EQ(direkte.handedIn, vedHaanden.handedIn);
    EXPECT_EQ(direkte.papirer, vedHaanden.papirer);
}

// Outside a report run every hand-in brings its securities up to date. A run brings the customer up to date
// once, when it is made, and its questions hand in the customer as it was then: a run ends when something
// its reports read changes, and the next one sees the change.
TEST(AfledteData, ARunBringsTheCustomerUpToDateWhenItIsMade) {
    World w;
    auto k = uopdateretKunde();
    w.Bind(*k);
    TAktie& a = *k->FindAktie(kAktieA);
    TAarligOpl& aar2015 = *a.GetAarligOpl(a.IndexOfAarligOpl(2015, pPerson1));
    auto modificeretKurs2015 = [&] {
        for (std::int32_t i = 0; i < a.ModificeredeKurser().Count(); ++i) {
            const auto* m =
                static_cast<const TModificeretLagerprincipKurser*>(a.ModificeredeKurser().GetItem(i));
            if (YearOfDate(m->Dato) == 2015)
                return m->Kurs;
        }
        return -1.0;
    };
    const auto handIn = [&] { (void)k->StartetBeregning().StatusAktie(a, k->GetBeregningsRamme()); };

    handIn();
    EXPECT_EQ(modificeretKurs2015(), 150);
    aar2015.Kurs = 155;
    handIn();
    EXPECT_EQ(modificeretKurs2015(), 155);
    aar2015.Kurs = 160;
    {
        UdskriftsKoersel koersel(*k, 0);
        EXPECT_EQ(modificeretKurs2015(), 160) << "made: brought up to date";
        (void)koersel.Beregner().StatusAktie(a, {0, {2015, 2015}});
        (void)koersel.Beregner().StatusAktie(a, {0, {2016, 2016}});
        EXPECT_EQ(modificeretKurs2015(), 160);
    }
    aar2015.Kurs = 170;
    UdskriftsKoersel naeste(*k, 0);
    EXPECT_EQ(modificeretKurs2015(), 170) << "the next run sees the change";
}

// A share's movement records go to the library as they are filled from its movements; in a report run (no
// log on) they are filled once and stand for every later hand-in of the share in the run, and the next run
// fills them anew. With the text log on, every hand-in fills them from the movements as they are.
TEST(AfledteData, InARunAShareMovementRecordsAreFilledOnce) {
    World w;
    auto k = uopdateretKunde();
    w.Bind(*k);
    TAktie& a = *k->FindAktie(kAktieA);
    TBevagelseAktie& koeb = *a.GetBevaegelse(0);
    int aar = 2010;
    // Each question asks of a period of its own, so that no answer is reused and the share goes in.
    const auto handedInKurs = [&](Beregning& beregning) {
        ++aar;
        (void)beregning.StatusAktie(a, {0, {aar, aar}});
        const std::string& bytes = w.fake.handedIn.at("OverFoerTBevagelseAktRec(0,0)");
        TDekBevagelseAktieRec r{};
        EXPECT_EQ(bytes.size(), sizeof r);
        std::memcpy(&r, bytes.data(), std::min(bytes.size(), sizeof r));
        return r.AktKurs;
    };
    EXPECT_EQ(handedInKurs(k->StartetBeregning()), 100);
    {
        UdskriftsKoersel koersel(*k, 0);
        koeb.Kurs = 110;
        EXPECT_EQ(handedInKurs(koersel.Beregner()), 110);
        koeb.Kurs = 120;
        EXPECT_EQ(handedInKurs(koersel.Beregner()), 110) << "filled once for the run";
        EXPECT_EQ(handedInKurs(k->StartetBeregning()), 120) << "outside the run: filled as they are";
        koeb.Kurs = 130;
    }
    {
        UdskriftsKoersel koersel(*k, 0);
        EXPECT_EQ(handedInKurs(koersel.Beregner()), 130) << "a new run: filled anew";
        const std::filesystem::path dir = testSettingsDir() / "textlog-fill";
        std::filesystem::create_directories(dir);
        w.log.setTextLogFolder(dir);
        w.log.TextLog = true;
        koeb.Kurs = 140;
        EXPECT_EQ(handedInKurs(koersel.Beregner()), 140) << "the log records what was filled for it";
        w.log.TextLog = false;
        std::filesystem::remove_all(dir);
    }
    koeb.Kurs = 150;
    EXPECT_EQ(handedInKurs(k->StartetBeregning()), 150);
}

} // namespace

// Every gains report of a run reads each security's sales lines in both passes. The run keeps the objects
// read and hands them out again for the same lines; other lines are read anew, and what was kept goes with
// the run.
TEST(AfledteData, ARunKeepsTheSalesLinesItRead) {
    World w;
    auto k = uopdateretKunde();
    w.Bind(*k);
    const TAktie& a = *k->FindAktie(kAktieA);
    const std::size_t index = 0;
    ASSERT_EQ(k->GetAktie(0), &a);
    TDekSalgLinie linie{};
    linie.Beskatning = 20;
    linie.NomSalg = 10;
    linie.SalgsSum = 1000;
    SalgsLinier linier;
    linier.perPapir.resize(1);
    linier.perPapir[0][0] = {linie};
    const auto salgsSum = [](const std::shared_ptr<const TNySalgPerson>& ns) {
        return ns && ns->CountAvanceObj() == 1 ? ns->GetAvanceObj(0).SalgsSum : -1.0;
    };

    EXPECT_EQ(salgsSum(LaesSalgsLinier(a, index, 0, linier)), 1000);
    EXPECT_EQ(LaesSalgsLinier(a, index, 1, linier), nullptr) << "no lines for person 2";

    std::shared_ptr<const TNySalgPerson> kept;
    {
        UdskriftsKoersel koersel(*k, 0);
        const auto laes = [&] { return koersel.LaesteSalgsLinier(a, index, 0, linier); };
        kept = laes();
        EXPECT_EQ(salgsSum(kept), 1000);
        EXPECT_EQ(laes(), kept) << "the same lines";
        linier.perPapir[0][0][0].SalgsSum = 2000;
        const auto andre = laes();
        EXPECT_NE(andre, kept);
        EXPECT_EQ(salgsSum(andre), 2000) << "other lines are read";
        linier.perPapir[0][0][0].SalgsSum = 1000;
        EXPECT_EQ(laes(), kept) << "both kept";
        EXPECT_EQ(koersel.LaesteSalgsLinier(a, index, 1, linier), nullptr);
    }
    EXPECT_EQ(kept.use_count(), 1) << "the end of the run drops what was kept";
}
