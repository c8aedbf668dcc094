// The report choice window's rules without the window: what a box enables
// and fills, the no-sales refusal of the gain reports, restoring remembered
// choices, and the master data the standard print codes take.

#include "kursvang/foundation/day_numbers.h"
#include "kursvang/reports/papir_rapporter.h"
#include "kursvang/reports/report_choice_rules.h"
#include "kursvang/reports/report_stamdata_source.h"
#include "kursvang/tools/report_fixture.h"

#include <gtest/gtest.h>

namespace kursvang::reports {
namespace {

using tools::MakeReportFixture;
using tools::ReportFixtureKind;

struct Rules {
    explicit Rules(ReportFixtureKind kind = ReportFixtureKind::Couple)
        : kunde(MakeReportFixture(kind))
        , rules(*kunde) {
        rules.ShowError = [this](const std::string& m) { errors.push_back(m); };
    }
    PageControls& a() { return rules.Page(ChoicePage::Aktier); }
    PageControls& o() { return rules.Page(ChoicePage::Obligationer); }
    std::unique_ptr<TKunde> kunde;
    ReportChoiceRules rules;
    std::vector<std::string> errors;
};

TEST(ReportChoiceRules, BoxesEnableAndFillTheirFieldsWithoutRememberedChoices) {
    Rules r;
    EXPECT_FALSE(r.a().year(ChoiceYear::StatusPr).enabled);
    EXPECT_FALSE(r.a().box(ChoiceBox::RegnskabsnoteAlle).enabled);

    r.rules.Click(ChoicePage::Aktier, ChoiceBox::Status, true);
    EXPECT_TRUE(r.a().year(ChoiceYear::StatusPr).enabled);
    EXPECT_EQ(r.a().year(ChoiceYear::StatusPr).text, "2016");
    r.rules.SetYear(ChoicePage::Aktier, ChoiceYear::StatusPr, "2015");
    r.rules.Click(ChoicePage::Aktier, ChoiceBox::Status, false);
    EXPECT_FALSE(r.a().year(ChoiceYear::StatusPr).enabled);
    EXPECT_EQ(r.a().year(ChoiceYear::StatusPr).text, "");
    r.rules.Click(ChoicePage::Aktier, ChoiceBox::Status, true);
    EXPECT_EQ(r.a().year(ChoiceYear::StatusPr).text, "2016");

    // The detail dates take the customer's period.
    r.rules.Click(ChoicePage::Obligationer, ChoiceBox::Detail, true);
    EXPECT_EQ(r.o().date(ChoiceDate::DetailFra).text, "01-01-2016");
    EXPECT_EQ(r.o().date(ChoiceDate::DetailTil).text, "31-12-2016");
    EXPECT_TRUE(r.o().date(ChoiceDate::DetailTil).enabled);

    // Both year fields of a movement overview.
    r.rules.Click(ChoicePage::Obligationer, ChoiceBox::BevaegKurs, true);
    EXPECT_EQ(r.o().year(ChoiceYear::BevaegKursFra).text, "2016");
    EXPECT_EQ(r.o().year(ChoiceYear::BevaegKursTil).text, "2016");
    EXPECT_EQ(r.o().year(ChoiceYear::BevaegFra).text, "");

    // An "Alle" box follows its box and loses its check with it.
    r.rules.Click(ChoicePage::Aktier, ChoiceBox::Regnskabsnote, true);
    EXPECT_TRUE(r.a().box(ChoiceBox::RegnskabsnoteAlle).enabled);
    r.rules.Click(ChoicePage::Aktier, ChoiceBox::RegnskabsnoteAlle, true);
    r.rules.Click(ChoicePage::Aktier, ChoiceBox::Regnskabsnote, false);
    EXPECT_FALSE(r.a().box(ChoiceBox::RegnskabsnoteAlle).enabled);
    EXPECT_FALSE(r.a().box(ChoiceBox::RegnskabsnoteAlle).checked);

    // The notes list: the first item, none when unchecked.
    r.rules.Click(ChoicePage::Obligationer, ChoiceBox::Noter, true);
    EXPECT_EQ(r.o().princip.index, 0);
    EXPECT_TRUE(r.o().princip.enabled);
    r.rules.Click(ChoicePage::Obligationer, ChoiceBox::Noter, false);
    EXPECT_EQ(r.o().princip.index, -1);

    // The gain report with sales: "Detaljeret", both years and the entry values.
    r.rules.Click(ChoicePage::Aktier, ChoiceBox::Avance, true);
    EXPECT_TRUE(r.a().box(ChoiceBox::AvanceDetail).enabled);
    EXPECT_EQ(r.a().year(ChoiceYear::AvanceFra).text, "2016");
    EXPECT_TRUE(r.a().indgangsvaerdierEnabled);
    EXPECT_FALSE(r.o().indgangsvaerdierEnabled);
    EXPECT_TRUE(r.errors.empty());
}

TEST(ReportChoiceRules, RememberedChoicesKeepTheirFields) {
    Rules r;
    r.rules.HuskValg = true;
    ReportChoiceState husk;
    husk.Aktier.Status = true;
    husk.Aktier.StatusPr = "2014";
    husk.Aktier.BevaegNom = true; // its years were never stored
    husk.Aktier.Regnskabsnote = false;
    husk.Aktier.RegnskabsnoteAlle = true;
    husk.Obligationer.Detail = true;
    husk.Obligationer.DetailFra = "01-07-2016";
    husk.Obligationer.Noter = true;
    husk.Obligationer.PrincipIndex = 1;
    husk.Nettokurstabskonto = true;
    r.rules.Restore(husk, false);
    EXPECT_FALSE(r.rules.Restoring);
    EXPECT_EQ(r.a().year(ChoiceYear::StatusPr).text, "2014");
    EXPECT_EQ(r.a().year(ChoiceYear::BevaegFra).text, "2016");
    EXPECT_EQ(r.o().date(ChoiceDate::DetailFra).text, "01-07-2016");
    EXPECT_EQ(r.o().date(ChoiceDate::DetailTil).text, "31-12-2016");
    EXPECT_EQ(r.o().princip.index, 1);
    EXPECT_TRUE(r.a().box(ChoiceBox::RegnskabsnoteAlle).checked);
    EXPECT_FALSE(r.rules.Nettokurstabskonto) << "the 2010 box is a company's only";

    // Unchecking keeps what the fields hold; an "Alle" box keeps its check.
    r.rules.Click(ChoicePage::Aktier, ChoiceBox::Status, false);
    EXPECT_EQ(r.a().year(ChoiceYear::StatusPr).text, "2014");
    EXPECT_FALSE(r.a().year(ChoiceYear::StatusPr).enabled);

    // The state round-trips into the choice list with the notes' principle.
    TPrValgListObj liste;
    CollectChoices(r.rules.State(), *r.kunde, liste);
    EXPECT_EQ(liste.Numbers(), (std::vector<int>{3, 19, 28}));
    EXPECT_EQ(liste.FindNr(28)->Princip, 2);

    Rules selskab(ReportFixtureKind::Company);
    selskab.rules.HuskValg = true;
    selskab.rules.Restore(husk, true);
    EXPECT_TRUE(selskab.rules.Nettokurstabskonto);
    CollectChoices(selskab.rules.State(), *selskab.kunde, liste);
    EXPECT_NE(liste.FindNr(12), nullptr);
}

TEST(ReportChoiceRules, GainReportsWithoutSalesOfThePerson) {
    // The single person has no second person, so person 2 has no sales. The customer keeps person 1, who
    // has: the check asks about the rules' person.
    Rules r(ReportFixtureKind::Person);
    r.rules.SetPerson(1);
    EXPECT_EQ(r.kunde->PersonValgt, 0);

    r.rules.Click(ChoicePage::Aktier, ChoiceBox::Avance, true);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0], "Der findes ingen aktier med salg for den valgte person. Derfor kan "
                           "avanceberegningen ikke udføres.");
    EXPECT_FALSE(r.a().box(ChoiceBox::Avance).checked);
    EXPECT_FALSE(r.a().year(ChoiceYear::AvanceFra).enabled);

    // "Detaljeret" unchecks "Avanceberegning" only.
    r.a().box(ChoiceBox::Avance).checked = true;
    r.a().box(ChoiceBox::AvanceDetail).enabled = true;
    r.rules.Click(ChoicePage::Aktier, ChoiceBox::AvanceDetail, true);
    EXPECT_EQ(r.errors.size(), 2u);
    EXPECT_FALSE(r.a().box(ChoiceBox::Avance).checked);
    EXPECT_TRUE(r.a().box(ChoiceBox::AvanceDetail).checked);

    r.rules.Click(ChoicePage::Obligationer, ChoiceBox::Avance, true);
    ASSERT_EQ(r.errors.size(), 3u);
    EXPECT_NE(r.errors[2].find("ingen obligationer med salg"), std::string::npos);

    // Unchecking never complains; restoring never shows the message.
    r.rules.Click(ChoicePage::Aktier, ChoiceBox::AvanceDetail, false);
    EXPECT_EQ(r.errors.size(), 3u);
    ReportChoiceState husk;
    husk.Aktier.Avance = true;
    r.rules.HuskValg = true;
    r.rules.Restore(husk, false);
    EXPECT_EQ(r.errors.size(), 3u);
    EXPECT_FALSE(r.a().box(ChoiceBox::Avance).checked);

    // Person 1 has sold shares and bonds.
    r.rules.SetPerson(0);
    r.rules.Click(ChoicePage::Obligationer, ChoiceBox::Avance, true);
    EXPECT_TRUE(r.o().box(ChoiceBox::Avance).checked);
    EXPECT_EQ(r.errors.size(), 3u);
}

TEST(ReportChoiceRules, TheNotesRunWithThePrincipleOfTheirList) {
    Rules r;
    r.rules.Click(ChoicePage::Aktier, ChoiceBox::Noter, true);
    r.rules.SetPrincip(ChoicePage::Aktier, 2);
    r.rules.Click(ChoicePage::Obligationer, ChoiceBox::Noter, true);
    TPrValgListObj liste;
    CollectChoices(r.rules.State(), *r.kunde, liste);
    ASSERT_EQ(liste.Numbers(), (std::vector<int>{13, 28}));
    // Each notes choice carries its list's principle (item index + 1) to its builder.
    EXPECT_EQ(liste.FindNr(13)->Princip, 3);
    EXPECT_EQ(liste.FindNr(28)->Princip, 1);
}

TEST(ReportStamdataSource, TheOpenCustomersPersonsReachTheStandardCodes) {
    auto par = MakeReportFixture(ReportFixtureKind::Couple);
    const StdSkatStamdata d = StdSkatStamdataOf(*par);
    EXPECT_EQ(d.CivilStatus, 1);
    EXPECT_EQ(d.Cpr1, CprToPacked("1207581231"));
    EXPECT_EQ(d.Cpr2, CprToPacked("2209601238"));
    EXPECT_EQ(d.Navn2, "Inger Lund");
    auto enlig = MakeReportFixture(ReportFixtureKind::Person);
    EXPECT_EQ(StdSkatStamdataOf(*enlig).CivilStatus, 2) << "one person: the codes print person 1 alone";
}

} // namespace
} // namespace kursvang::reports
