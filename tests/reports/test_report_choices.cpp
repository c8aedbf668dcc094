// The report choice without its window: the running order of the chosen
// reports, their dates, the checks before a run, orientation and the
// builder table.

#include "kursvang/foundation/business_obj.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/kunde.h"
#include "kursvang/print/section_report.h"
#include "kursvang/reports/report_choices.h"
#include "kursvang/reports/report_frame.h"
#include "kursvang/test_support/files.h"

#include <gtest/gtest.h>

namespace kursvang::reports {
namespace {

// Choices go into state, CollectChoices turns them into liste with the help of the customer's
// period, and the tests read the numbered entries and their dates back from there. PrintValider
// takes the same three objects and returns a verdict with a message. The choices are plain fields
// set by hand, so nothing ties one box to another here. The last test stands apart from the
// fixture: it works on the shared builder table and runs BuildReport on a list it fills itself.
class ChoicesTest : public ::testing::Test {
protected:
    ChoicesTest() {
        kunde->SetStartDato(EncodeDate(2016, 1, 1));
        // An end date other than 31 December lets the date tests tell a date taken from the
        // customer's period (30 June) from the end of a calendar year.
        kunde->SetSlutDato(EncodeDate(2016, 6, 30));
    }
    std::vector<int> Collect() {
        // The same list is reused by every call in a test, so the exact comparisons hold only if
        // collecting replaces the earlier entries.
        CollectChoices(state, *kunde, liste);
        return liste.Numbers();
    }
    std::unique_ptr<TKunde> kunde = MakeBusinessObj<TKunde>(nullptr);
    ReportChoiceState state;
    TPrValgListObj liste;
};

TEST_F(ChoicesTest, RunningOrderOfEveryChoice) {
    for (PageChoices* p : {&state.Aktier, &state.Obligationer}) {
        p->StamOpl = p->Status = p->Detail = p->Regnskabsnote = p->Anlaegsnote = true;
        p->BevaegNom = p->BevaegKurs = p->BevaegTotal = p->Avance = p->Noter = true;
    }
    // Ten choices on each of the two pages plus this one give the 21 numbers below; its report,
    // 12, runs among those of the share page.
    state.Nettokurstabskonto = true;
    EXPECT_EQ(Collect(),
              (std::vector<int>{1, 2, 7, 8, 9, 3, 4, 6, 10, 12, 13, 17, 18, 19, 20, 21, 23, 24, 25, 26, 28}));
    // With the "Alle" boxes, 6, 8, 9, 23, 24 and 25 give way to the shared 14, 15 and 16, while 10
    // becomes 11 and 26 becomes 27. The 21 entries thus shrink to 18.
    for (PageChoices* p : {&state.Aktier, &state.Obligationer})
        p->RegnskabsnoteAlle = p->AnlaegsnoteAlle = p->BevaegTotalAlle = p->AvanceDetail = true;
    EXPECT_EQ(Collect(),
              (std::vector<int>{1, 2, 7, 3, 4, 14, 15, 16, 11, 12, 13, 17, 18, 19, 20, 21, 27, 28}))
        << "14, 15 and 16 at most once";
}

TEST_F(ChoicesTest, OnlyTheSharePagesAlleGivesFifteenInsteadOfEight) {
    state.Aktier.Regnskabsnote = state.Aktier.RegnskabsnoteAlle = true;
    EXPECT_EQ(Collect(), std::vector<int>{15});
    state.Obligationer.Regnskabsnote = true;
    EXPECT_EQ(Collect(), (std::vector<int>{15, 24}));
}

TEST_F(ChoicesTest, DatesOfTheChoices) {
    state.Aktier.Status = true;
    state.Aktier.StatusPr = "2015";
    state.Aktier.BevaegNom = true;
    state.Aktier.BevaegFra = "2014";
    state.Aktier.BevaegTil = " 2016 ";
    state.Aktier.Avance = true;
    state.Aktier.AvanceFra = "2015";
    state.Aktier.AvanceTil = "2016";
    state.Obligationer.Detail = true;
    state.Obligationer.DetailFra = "01-02-2016";
    state.Obligationer.DetailTil = "15-03-2016";
    state.Obligationer.Status = true;
    state.Obligationer.StatusPr = "15";
    Collect();
    // The status year 2015 takes the customer's end day and month, as does the movement's end
    // year, blanks around it ignored. The gain report ends on 31 December 2016 instead, whatever
    // the customer's period.
    EXPECT_EQ(liste.FindNr(2)->FraDato, EncodeDate(2015, 6, 30));
    EXPECT_EQ(liste.FindNr(3)->FraDato, EncodeDate(2014, 1, 1));
    EXPECT_EQ(liste.FindNr(3)->TilDato, EncodeDate(2016, 6, 30));
    EXPECT_EQ(liste.FindNr(10)->FraDato, EncodeDate(2015, 1, 1));
    EXPECT_EQ(liste.FindNr(10)->TilDato, EncodeDate(2016, 12, 31));
    EXPECT_EQ(liste.FindNr(19)->FraDato, EncodeDate(2016, 2, 1));
    EXPECT_EQ(liste.FindNr(19)->TilDato, EncodeDate(2016, 3, 15));
    EXPECT_EQ(liste.FindNr(18)->FraDato, 0.0) << "a year of two digits gives day 0";
    EXPECT_EQ(liste.FindNr(1), nullptr);
    EXPECT_EQ(liste.Get(-1), nullptr);
    EXPECT_EQ(liste.Get(liste.Count()), nullptr);
}

TEST_F(ChoicesTest, ChecksBeforeARun) {
    ChoiceCheck none = PrintValider(state, *kunde, liste);
    EXPECT_FALSE(none.ok);
    EXPECT_TRUE(none.information);
    EXPECT_EQ(none.message, "Ingen udskrifter valgt.");

    state.Obligationer.Detail = true;
    state.Obligationer.DetailFra = "01-01-2016";
    // Separators without digits count as a missing date, although the string is not empty.
    state.Obligationer.DetailTil = "  -  -    ";
    ChoiceCheck missing = PrintValider(state, *kunde, liste);
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.information);
    EXPECT_EQ(missing.message, "Årstal mangler drdeh.");

    state.Obligationer.DetailTil = "31-12-2016";
    state.Aktier.Avance = true; // gain years are not checked
    EXPECT_TRUE(PrintValider(state, *kunde, liste).ok);
    state.Aktier.BevaegKurs = true;
    state.Aktier.BevaegKursFra = "2016";
    // One empty field of a pair is enough to refuse the run, even with the other filled in.
    state.Aktier.BevaegKursTil = "";
    EXPECT_EQ(PrintValider(state, *kunde, liste).message, "Årstal mangler drdeh.");
}

TEST(ReportTables, LandscapeAndBuilders) {
    std::vector<int> landscape;
    for (int nr = 1; nr <= 28; ++nr)
        if (IsLandscapeReport(nr))
            landscape.push_back(nr);
    EXPECT_EQ(landscape, (std::vector<int>{2, 6, 7, 9, 11, 12, 14, 16, 18, 19, 23, 25, 27}));

    auto& table = ReportBuilderTable::Instance();
    EXPECT_TRUE(table.HasBuilder(12));
    // This must be asked before the Register call below, since the table is one shared object.
    EXPECT_FALSE(table.HasBuilder(1));
    int built = 0;
    table.Register(1, [&](const BuildArgs& args) {
        ++built;
        EXPECT_EQ(args.nr, 1);
        EXPECT_EQ(args.person, 1);
        // ASSERT_TRUE returns from the lambda only, not from the test; built is already counted by
        // then.
        ASSERT_TRUE(args.choice);
    });
    EXPECT_TRUE(table.HasBuilder(1));
    auto kunde = MakeBusinessObj<TKunde>(nullptr);
    TPrValgListObj liste;
    liste.Add().Nr = 1;
    test_support::TempDir dir("kv-reports");
    print::THiPrintNT builder;
    BuildReport(1, nullptr, builder, dir.Path().string(), 1, liste, *kunde, "k.6D1", TReportSettings{});
    // Report 12 has a builder but no entry in the list, so neither the count nor the body may
    // change.
    BuildReport(12, nullptr, builder, dir.Path().string(), 1, liste, *kunde, "k.6D1", TReportSettings{});
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(builder.Body().empty()) << "12 builds nothing";
}

} // namespace
} // namespace kursvang::reports
