// The gains tables' texts and the simulation dialog's rules, without a window.
#include "../panels/share_fixture.h"
#include "kursvang/model/avance.h"
#include "kursvang/model/obligation.h"
#include "kursvang/tools/kunde_bygning.h"
#include "kursvang/ui/dialogs/simula_regler.h"
#include "kursvang/ui/views/resultat_tabel.h"

#include <gtest/gtest.h>

using namespace kursvang;
using namespace kursvang::test;

namespace {

// The kind goes into Beskatning: 20 makes a sale line, other values a parcel line. The new object
// is moved into salg, which adds it last, so the order of the calls is the order of the lines.
// Tests that mix sales and parcels depend on that.
void SalgsLinje(TNySalgPerson& salg, std::int32_t kind, double salgsSum, double anskf, double fri,
                double nedslag, double avance) {
    auto l = salg.CreateAvanceObj();
    l->Beskatning = kind;
    l->SalgsSum = salgsSum;
    l->AnskfSum = anskf;
    l->SkattefriUdbytte = fri;
    l->Nedslag = nedslag;
    l->Avance = avance;
    salg.AddAvanceObj(std::move(l));
}

} // namespace

// TomLinje asks for one blank row, while Linjer itself stays empty; callers must not look for the
// blank row there.
TEST(AktieAvanceTabel, AnEmptyListGivesTheSevenHeadingsAndOneEmptyLine) {
    auto k = NyKunde();
    const ResultatTabel t = AktieAvanceTabel(k->Aktier(), 0);
    EXPECT_EQ(t.Kolonner, 7);
    EXPECT_EQ(t.Overskrift,
              (std::vector<std::string>{"ISIN-kode", "Navn", "Salgs-/ ultimosum", "Anskaffelses-/ primosum",
                                        "Skattefrit", "Nedslag", "Avance"}));
    EXPECT_TRUE(t.TomLinje);
    EXPECT_TRUE(t.Linjer.empty());
}

TEST(AktieAvanceTabel, OnlySaleLinesOfTheSelectedPersonsSalesObjectAreListed) {
    auto k = NyKunde(0);
    TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
    TAktie* uden = NyAktie(*k, "DK0000000002", "Beta");
    (void)uden; // no computed lines: adds nothing
    // Persons 0 and 1 are both dereferenced below, so the test stops here if either is absent.
    ASSERT_GE(a->CountNySalgPerson(), 2);
    // The amounts are shown in whole units with a point between thousands: 1234567.4 becomes
    // 1.234.567.
    SalgsLinje(*a->GetNySalgPerson(0), 20, 1234567.4, 1000, 5, 6, 233567.4);
    SalgsLinje(*a->GetNySalgPerson(0), 0, 1, 1, 1, 1, 1); // a parcel line: not shown
    SalgsLinje(*a->GetNySalgPerson(1), 20, 900, 800, 0, 0, -1500.5);

    const ResultatTabel p1 = AktieAvanceTabel(k->Aktier(), 0);
    EXPECT_FALSE(p1.TomLinje);
    ASSERT_EQ(p1.Linjer.size(), 1u);
    EXPECT_EQ(p1.Linjer[0],
              (std::vector<std::string>{"DK0000000001", "Alfa", "1.234.567", "1.000", "5", "6", "233.567"}));

    const ResultatTabel p2 = AktieAvanceTabel(k->Aktier(), 1);
    ASSERT_EQ(p2.Linjer.size(), 1u);
    EXPECT_EQ(p2.Linjer[0][2], "900");
    // -1500.5 becomes -1.501: a half is rounded away from zero for losses too.
    EXPECT_EQ(p2.Linjer[0][6], "-1.501");
}

// The tax-free column of a sale holds its tax-free dividend and the gain of the parcels it used up
// whose class is tax-free (a share bought before 2006 within that year's limit), up to the next
// sale's line; a taxed parcel adds nothing.
TEST(AktieAvanceTabel, TheTaxFreeColumnHoldsTheGainOfTheSalesTaxFreeParcels) {
    auto k = NyKunde(0);
    TAktie* a = NyAktie(*k, "DK0030000062", "Østjysk Bølgekraft A/S");
    TNySalgPerson& salg = *a->GetNySalgPerson(0);
    // The order of these seven lines is the point. Each line of kind 20 opens a sale, and the
    // lines after it belong to that sale until the next 20. The tax-free dividend is 0 throughout,
    // so the column can only come from parcels.
    SalgsLinje(salg, 20, 20950, -15050, 0, 0, 5900);
    SalgsLinje(salg, ssSkattefri, 20950, -15050, 0, 0, 5900);
    SalgsLinje(salg, 20, 15895, -10000, 0, 0, 5895);
    SalgsLinje(salg, ssAINot, 5000, -4000, 0, 0, 1000);
    SalgsLinje(salg, ssSkattefri, 10895, -6000, 0, 0, 4895);
    SalgsLinje(salg, 20, 3000, -2000, 0, 0, 1000);
    SalgsLinje(salg, ssAINot, 3000, -2000, 0, 0, 1000);

    const ResultatTabel t = AktieAvanceTabel(k->Aktier(), 0);
    ASSERT_EQ(t.Linjer.size(), 3u);
    EXPECT_EQ(t.Linjer[0][4], "5.900");
    EXPECT_EQ(t.Linjer[0][6], "5.900");
    // The second sale has a taxed parcel with a gain of 1000 and a tax-free one with 4895. Only
    // the latter counts, although the gain of the sale is 5895.
    EXPECT_EQ(t.Linjer[1][4], "4.895");
    // The third sale has only a taxed parcel, and nothing from the earlier sales may carry over
    // into it.
    EXPECT_EQ(t.Linjer[2][4], "0");
}

TEST(ObligationAvanceTabel, ABondIsListedOnlyWhenTheSelectedPersonHasMovementsOfIt) {
    auto k = NyKunde(0);
    EXPECT_TRUE(ObligationAvanceTabel(k->Obligationer(), 0).TomLinje);
    TObligation* p1 = tools::bygning::NyObligation(*k, "DK0009000001", "Stat 1", 0, 0);
    TObligation* p2 = tools::bygning::NyObligation(*k, "DK0009000002", "Stat 2", 0, 0);
    // Each bond gets a movement for one person only, while both persons get a sale line on both
    // bonds below. If the sale lines alone decided, each table would have two rows instead of one.
    tools::bygning::ObligationBevaegelse(*p1, pPerson1, D(2015, 1, 5), 10000, 100);
    tools::bygning::ObligationBevaegelse(*p2, pPerson2, D(2015, 1, 5), 10000, 100);
    for (TObligation* o : {p1, p2}) {
        SalgsLinje(*o->GetNySalgPerson(0), 20, 10500, 10000, 0, 0, 500);
        SalgsLinje(*o->GetNySalgPerson(1), 20, 20500, 20000, 0, 0, 700);
    }
    const ResultatTabel t1 = ObligationAvanceTabel(k->Obligationer(), 0);
    EXPECT_EQ(t1.Kolonner, 5);
    EXPECT_FALSE(t1.TomLinje);
    ASSERT_EQ(t1.Linjer.size(), 1u);
    // Bonds have no columns for tax-free amounts or reductions, so the gain stands at index 4, not
    // at 6 as for shares.
    EXPECT_EQ(t1.Linjer[0], (std::vector<std::string>{"DK0009000001", "Stat 1", "10.500", "10.000", "500"}));
    const ResultatTabel t2 = ObligationAvanceTabel(k->Obligationer(), 1);
    ASSERT_EQ(t2.Linjer.size(), 1u);
    EXPECT_EQ(t2.Linjer[0][0], "DK0009000002");
    EXPECT_EQ(t2.Linjer[0][4], "700");
}

TEST(SimulationTabel, NominalAmountPriceWithTwoDecimalsAndGain) {
    auto k = NyKunde();
    TSimAvance& sim = k->SimAvance();
    // Empties the list held by the customer, so that the table starts without rows.
    sim.Clear();
    EXPECT_TRUE(SimulationTabel(sim).TomLinje);
    auto s = sim.CreateSingSimAvance();
    s->Interval = 25000;
    s->Kurs = 312.456;
    s->Avance = 53114.5;
    sim.AddSingSimAvance(std::move(s));
    const ResultatTabel t = SimulationTabel(sim);
    EXPECT_EQ(t.Overskrift, (std::vector<std::string>{"Nominel beløb", "Kurs", "Avance"}));
    EXPECT_FALSE(t.TomLinje);
    ASSERT_EQ(t.Linjer.size(), 1u);
    // The price is rounded to two decimals with a decimal comma, 312.456 to 312,46; the gain is
    // rounded to whole units, 53114.5 to 53.115.
    EXPECT_EQ(t.Linjer[0], (std::vector<std::string>{"25.000", "312,46", "53.115"}));
}

// The nominal step the rows took, against the one typed: kept, made smaller, or none at all (a holding below
// twenty hundreds: every row sells it whole); nothing for a price step or without rows.
TEST(SimulationTabel, TheLineAboveTheRowsNamesTheNominalStepTaken) {
    // The step taken is the difference between the first two rows: 7000 - 6700 = 300 and 1000 -
    // 1000 = 0. It is compared with the typed step in angivet, where 0 means that none was typed,
    // as with a price step.
    const struct {
        double angivet, foerste, anden;
        const char* linje;
    } cases[] = {
        {300, 7000, 6700, "Nominelt interval: 300"},
        {2500, 7000, 6700,
         "Nominelt interval: 300 (angivet 2.500, men beholdningen rummer ikke 20 rækker med det)"},
        {500, 1000, 1000,
         "Nominelt interval: 0 (angivet 500, men beholdningen er for lille til 20 rækker: hver række sælger "
         "hele beholdningen)"},
        {0, 7000, 6700, ""},
    };
    for (const auto& c : cases) {
        auto k = NyKunde();
        TSimAvance& sim = k->SimAvance();
        sim.Clear();
        for (double interval : {c.foerste, c.anden}) {
            auto s = sim.CreateSingSimAvance();
            s->Interval = interval;
            sim.AddSingSimAvance(std::move(s));
        }
        // The typed step is printed on failure to tell the cases apart.
        EXPECT_EQ(BrugtNominelIntervalTekst(c.angivet, sim), c.linje) << c.angivet;
    }
    // With no rows there is no difference to take, so even a typed step of 300 gives an empty
    // text.
    auto k = NyKunde();
    k->SimAvance().Clear();
    EXPECT_EQ(BrugtNominelIntervalTekst(300, k->SimAvance()), "");
}

// ---- simulation --------------------------------------------------------------------

TEST(SimulaRegler, TheRadioGroupsEnableAndClearTheirFields) {
    SimulaRegler r;
    // The first load chooses expected price and nominal interval. The price interval cannot even
    // be chosen yet, since its button is enabled only together with a wanted gain.
    r.Indlaes();
    EXPECT_TRUE(r.ForventetKurs);
    EXPECT_TRUE(r.NominelIntervalValgt);
    EXPECT_TRUE(r.KursSalgAktiv);
    EXPECT_FALSE(r.AvanceAktiv);
    EXPECT_FALSE(r.KursIntervalKnapAktiv);
    EXPECT_FALSE(r.KursIntervalAktiv);
    EXPECT_TRUE(r.NominelIntervalAktiv);

    r.KursSalg = 250;
    r.NominelInterval = 1000;
    // Leaving the expected price clears it, 250 to 0, so that a value in a disabled field cannot
    // take part later. The nominal interval of 1000 is not touched by this group.
    r.VaelgOnsketAvance();
    EXPECT_EQ(r.KursSalg, 0);
    EXPECT_FALSE(r.KursSalgAktiv);
    EXPECT_TRUE(r.AvanceAktiv);
    EXPECT_TRUE(r.KursIntervalKnapAktiv);
    EXPECT_TRUE(r.NominelIntervalValgt); // the nominal interval stays chosen
    EXPECT_FALSE(r.KursIntervalAktiv);
    EXPECT_TRUE(r.NominelIntervalAktiv);
    EXPECT_EQ(r.NominelInterval, 1000);

    r.Avance = 5000;
    // The same rule in the second group: choosing the price interval clears the nominal one, 1000
    // to 0.
    r.VaelgKursInterval();
    EXPECT_EQ(r.NominelInterval, 0);
    EXPECT_FALSE(r.NominelIntervalAktiv);
    EXPECT_TRUE(r.KursIntervalAktiv);

    r.KursInterval = 5;
    // Going back to the expected price undoes both groups. The price interval is not available
    // with it, so its 5 is cleared and the choice falls back to the nominal interval.
    r.VaelgForventetKurs();
    EXPECT_EQ(r.Avance, 0);
    EXPECT_EQ(r.KursInterval, 0);
    EXPECT_TRUE(r.NominelIntervalValgt);
    EXPECT_FALSE(r.KursIntervalValgt);
    EXPECT_FALSE(r.KursIntervalKnapAktiv);
    EXPECT_TRUE(r.NominelIntervalAktiv);
}

TEST(SimulaRegler, ALoadAfterARetryKeepsTypedValuesOfTheKeptChoices) {
    SimulaRegler r;
    r.Indlaes();
    r.KursSalg = 310;
    r.SalgsDato = D(2017, 3, 1);
    r.NominelInterval = 500;
    // The second load must not act like a first one: the choices are already the default ones, so
    // their values stay.
    r.Indlaes();
    EXPECT_EQ(r.KursSalg, 310);
    EXPECT_EQ(r.SalgsDato, D(2017, 3, 1));
    EXPECT_EQ(r.NominelInterval, 500);
    // A wanted gain in use is cleared when the expected price is chosen again.
    r.VaelgOnsketAvance();
    r.Avance = 1000;
    r.VaelgKursInterval();
    r.KursInterval = 3;
    // Now the load has to change both choices back, and the values 1000 and 3 belonging to the
    // abandoned ones go to 0.
    r.Indlaes();
    EXPECT_TRUE(r.ForventetKurs);
    EXPECT_TRUE(r.NominelIntervalValgt);
    EXPECT_EQ(r.Avance, 0);
    EXPECT_EQ(r.KursInterval, 0);
}

// Each case starts from valid input and spoils one thing, so the message found can be traced to a
// single rule. A case gives the expected text and the field that the error points at.
TEST(SimulaRegler, TheChecksOfOkInTheirOrder) {
    auto k = NyKunde();
    TAktie* beholdning = NyAktie(*k, "DK0000000001", "Alfa");
    Bev(*beholdning, D(2014, 2, 3), 50);
    TAktie* solgt = NyAktie(*k, "DK0000000002", "Beta");
    Bev(*solgt, D(2014, 2, 3), 50);
    // Selling the 50 bought the year before leaves a share with movements but a holding of 0,
    // which is what the last case needs.
    Bev(*solgt, D(2015, 2, 3), -50);
    const double idag = D(2016, 6, 1);

    struct Case {
        const char* name;
        std::function<void(SimulaRegler&)> set;
        const TAktie* aktie;
        bool testMode;
        std::string tekst; // empty: accepted
        SimFelt felt;
    };
    // Fills in everything the default choices need. The date, 1 September 2016, lies after the day
    // used as today.
    auto valid = [](SimulaRegler& r) {
        r.Indlaes();
        r.KursSalg = 300;
        r.SalgsDato = D(2016, 9, 1);
        r.NominelInterval = 1000;
    };
    const std::vector<Case> cases{
        {"accepted", valid, beholdning, false, "", SimFelt::Aktie},
        {"no share offered", valid, nullptr, false,
         "Der findes ingen aktier med bevægelser for den valgte person. Derfor kan simulationen ikke "
         "udføres.",
         SimFelt::Aktie},
        {"no expected price",
         [&](SimulaRegler& r) {
             valid(r);
             r.KursSalg = 0;
         },
         beholdning, false, "Forventet kurs ved salg skal udfyldes.", SimFelt::KursSalg},
        {"no wanted gain",
         [&](SimulaRegler& r) {
             valid(r);
             // The switch clears the price, and the gain has not been filled in, so the gain is
             // what is missing.
             r.VaelgOnsketAvance();
         },
         beholdning, false, "Ønsket avance skal udfyldes med en værdi > 0.", SimFelt::Avance},
        {"empty date",
         [&](SimulaRegler& r) {
             valid(r);
             r.SalgsDato = 0;
         },
         beholdning, false, "Forventet salgsdato skal udfyldes.", SimFelt::Dato},
        {"date today",
         [&](SimulaRegler& r) {
             valid(r);
             r.SalgsDato = idag;
         },
         beholdning, false, "Forventet salgsdato skal ligge efter dags dato.", SimFelt::Dato},
        {"date today in test mode",
         [&](SimulaRegler& r) {
             valid(r);
             r.SalgsDato = idag;
         },
         beholdning, true, "", SimFelt::Aktie},
        {"no price interval",
         [&](SimulaRegler& r) {
             valid(r);
             r.VaelgOnsketAvance();
             // Filled in so that the check on the gain passes and the one on the price interval is
             // reached.
             r.Avance = 10000;
             r.VaelgKursInterval();
         },
         beholdning, false, "Kursinterval skal udfyldes med en værdi > 0.", SimFelt::KursInterval},
        {"no nominal interval",
         [&](SimulaRegler& r) {
             valid(r);
             r.NominelInterval = 0;
         },
         beholdning, false, "Nominelt interval skal udfyldes med en værdi > 0.", SimFelt::NominelInterval},
        {"no holding", valid, solgt, false,
         "Du kan ikke simulere et salg på den valgte aktie, da der ikke er nogen beholdning.",
         SimFelt::NominelInterval},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulaRegler r;
        c.set(r);
        // Half a day is added so that now is a moment during the day, as with a real clock.
        // Today's date is then refused normally and accepted in test mode.
        const auto fejl = r.Kontroller(c.aktie, idag + 0.5, c.testMode);
        // For an accepted case the field in the table is a filler and is not compared.
        if (c.tekst.empty()) {
            EXPECT_FALSE(fejl.has_value());
        } else {
            // Stops before the error is dereferenced when none was returned.
            ASSERT_TRUE(fejl.has_value());
            EXPECT_EQ(fejl->Tekst, c.tekst);
            EXPECT_EQ(fejl->Felt, c.felt);
        }
    }
}

TEST(SimulaRegler, WritesTheFiveSettingsWithZeroForTheChoicesNotTaken) {
    auto k = NyKunde();
    TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
    // Old settings that must not survive: 99 has to become 0 because the expected price is not
    // chosen, and 7 has to become 10.
    a->KursSalg = 99;
    a->KursInterval = 7;
    SimulaRegler r;
    r.Indlaes();
    r.VaelgOnsketAvance();
    r.Avance = 25000;
    r.VaelgKursInterval();
    r.KursInterval = 10;
    r.SalgsDato = D(2016, 12, 1);
    r.Skriv(*a);
    EXPECT_EQ(a->KursSalg, 0);
    EXPECT_EQ(a->Avance, 25000);
    EXPECT_EQ(a->SimDato, D(2016, 12, 1));
    EXPECT_EQ(a->KursInterval, 10);
    // Zero because the price interval was chosen instead. A reader of the share can tell from the
    // zeros which choices were taken.
    EXPECT_EQ(a->NominelInterval, 0);
    EXPECT_EQ(SimulationsTekst("DK0000000001", "Alfa"), "DK0000000001: Alfa");
}

TEST(SimulationsAktier, OnlySharesWithMovementsOfATickedPerson) {
    auto k = NyKunde(0);
    TAktie* a1 = NyAktie(*k, "DK0000000001", "Alfa");
    TAktie* a2 = NyAktie(*k, "DK0000000002", "Beta");
    // Has no movements at all, so it must stay out even when both persons are ticked.
    TAktie* tom = NyAktie(*k, "DK0000000003", "Gamma");
    (void)tom;
    Bev(*a1, D(2014, 2, 3), 50, pPerson1);
    Bev(*a2, D(2014, 2, 3), 50, pPerson2);
    // The result holds pointers to the customer's own shares, not copies. With both persons ticked
    // they come in the order of the share list.
    EXPECT_EQ(SimulationsAktier(k->Aktier(), true, false), (std::vector<TAktie*>{a1}));
    EXPECT_EQ(SimulationsAktier(k->Aktier(), false, true), (std::vector<TAktie*>{a2}));
    EXPECT_EQ(SimulationsAktier(k->Aktier(), true, true), (std::vector<TAktie*>{a1, a2}));
}
