// A run of reports while the customer is held still, as the report choice window holds it: every
// report printed and then written to a worksheet hands each calculation in to the library once.

#include "gains_reports_support.h"
#include "kursvang/reports/report_choices.h"
#include "kursvang/reports/report_frame.h"
#include "kursvang/reports/report_registry.h"
#include "kursvang/reports/worksheet.h"
#include "kursvang/tools/report_fixture.h"

#include <gtest/gtest.h>
#include <set>

namespace kursvang::reports {
namespace {

using namespace kursvang::testing;

// The library sessions of the calls, each as the text of its calls.
std::vector<std::string> sessions(const std::vector<std::string>& calls) {
    std::vector<std::string> out;
    for (const std::string& c : calls) {
        if (c.rfind("CreateGlobals", 0) == 0)
            out.emplace_back();
        if (!out.empty())
            out.back() += c + "\n";
    }
    return out;
}

std::size_t count(const std::vector<std::string>& sessions, const std::string& call) {
    std::size_t n = 0;
    for (const std::string& s : sessions)
        n += s.find(call) != std::string::npos ? 1 : 0;
    return n;
}

class ReportRun : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterReportBuilders();
        ReportSettings() = TReportSettings{};
        kunde = tools::MakeReportFixtureCouple();
        w.Bind(*kunde);
        numre = ReportBuilderTable::Instance().Numbers();
        for (int nr : numre) {
            TPrValgObj& valg = liste.Add();
            valg.Nr = static_cast<std::uint8_t>(nr);
            valg.FraDato = D(2016, 1, 1);
            valg.TilDato = D(2016, 12, 31);
        }
    }
    // Every report printed, then written to a worksheet; the library sessions it ran. The printed rows of
    // every report go to `tekster`.
    std::vector<std::string> koer(std::vector<std::string>* tekster = nullptr) {
        w.fake.calls.clear();
        for (int nr : numre) {
            print::THiPrintNT tryk;
            BuildReport(nr, nullptr, tryk, std::string(), 0, liste, *kunde, "/data/2016/1001.6D1");
            if (tekster)
                for (const BodyRow& row : BodyRows(tryk))
                    for (const std::string& tekst : row.texts)
                        tekster->push_back(std::to_string(nr) + ":" + tekst);
            TMSExcel excel;
            excel.Connect();
            print::THiPrintNT ark;
            BuildReport(nr, &excel, ark, std::string(), 0, liste, *kunde, "/data/2016/1001.6D1");
        }
        return sessions(w.fake.calls);
    }

    ReportWorld w;
    std::unique_ptr<TKunde> kunde;
    TPrValgListObj liste;
    std::vector<int> numre;
};

TEST_F(ReportRun, EveryReportPrintAndWorksheetHandEachCalculationInOnce) {
    ASSERT_GT(numre.size(), 20u);
    // The customer's limits are checked once, a change of what is handed in (its own test below); the
    // report choice holds a customer whose check has run.
    kunde->CheckGranserEnGang(BeregningsPeriode::AfDatoer(D(2016, 1, 1), D(2016, 12, 31)));
    std::vector<std::string> holdt;
    std::vector<std::string> holdtTekster;
    {
        GenbrugteBeregninger genbrug(*kunde);
        holdt = koer(&holdtTekster);
    }
    ASSERT_FALSE(holdt.empty());
    // The whole customer's shares and bonds go in once for their gains, and no calculation is repeated.
    EXPECT_EQ(count(holdt, "BeregnAktieAvance("), 1u);
    EXPECT_EQ(count(holdt, "BeregnAvanceObligation("), 1u);
    EXPECT_EQ(std::set<std::string>(holdt.begin(), holdt.end()).size(), holdt.size());

    // Outside a run that holds the customer still every report asks again, and prints the same.
    std::vector<std::string> igenTekster;
    const std::vector<std::string> igen = koer(&igenTekster);
    EXPECT_GT(count(igen, "BeregnAktieAvance("), 1u);
    EXPECT_GT(holdtTekster.size(), 100u);
    EXPECT_EQ(igenTekster, holdtTekster);
}

// Held still from a customer whose limits were never checked, as the report choice window may hold it: the
// first gains bring the shares' yearly records up to date (a change of what every security hands in) and
// store the limits, and the gains report checks the limits again. Only the first of those asks each
// security's figures anew; the reports print what they print unheld.
TEST_F(ReportRun, ARunFromAnUncheckedCustomerAsksEachSecurityAtMostTwice) {
    std::vector<std::string> holdt;
    std::vector<std::string> holdtTekster;
    {
        GenbrugteBeregninger genbrug(*kunde);
        holdt = koer(&holdtTekster);
    }
    const std::size_t aktier = static_cast<std::size_t>(kunde->CountAktier(true));
    ASSERT_GT(aktier, 0u);
    EXPECT_GT(count(holdt, "BeregnStatusAktie("), 0u);
    EXPECT_LE(count(holdt, "BeregnStatusAktie("), 2 * aktier);
    std::vector<std::string> igenTekster;
    (void)koer(&igenTekster);
    EXPECT_GT(holdtTekster.size(), 100u);
    EXPECT_EQ(igenTekster, holdtTekster);
}

// A calculation's result that changes what is handed in raises the customer's change count: what was kept
// before is asked anew. Limits the check stores change only what the gains hand in: the gains are asked
// anew, a security's own figures are kept.
TEST_F(ReportRun, AChangeToWhatIsHandedInIsCalculatedAnew) {
    GenbrugteBeregninger genbrug(*kunde);
    const BeregningsRamme ramme{0, BeregningsPeriode::AfDatoer(D(2016, 1, 1), D(2016, 12, 31))};
    Beregning& beregning = kunde->BundetBeregning();
    const TAktie& aktie = *kunde->GetAktie(0);
    // The first gains bring the yearly records up to date first: a change of what every security hands in.
    (void)beregning.AvanceAktier(ramme, false);
    w.fake.calls.clear();
    (void)beregning.StatusAktie(aktie, ramme);
    (void)beregning.StatusAktie(aktie, ramme);
    EXPECT_EQ(sessions(w.fake.calls).size(), 1u);

    const std::uint64_t foer = kunde->AendringsTaeller();
    const std::uint64_t graenserFoer = kunde->GraenseAendringsTaeller();
    kunde->AnvendGraenser(kunde->BundetBeregning().GranseKontrol(ramme.periode));
    EXPECT_EQ(kunde->AendringsTaeller(), foer);
    EXPECT_GT(kunde->GraenseAendringsTaeller(), graenserFoer);
    w.fake.calls.clear();
    (void)beregning.StatusAktie(aktie, ramme);
    EXPECT_TRUE(w.fake.calls.empty());
    (void)beregning.AvanceAktier(ramme, false);
    EXPECT_EQ(count(sessions(w.fake.calls), "BeregnAktieAvance("), 1u);

    kunde->NoterAendring();
    w.fake.calls.clear();
    (void)beregning.StatusAktie(aktie, ramme);
    EXPECT_EQ(sessions(w.fake.calls).size(), 1u);
    // The XML log records every call: nothing is reused while it is on.
    w.log.Master = true;
    w.fake.calls.clear();
    (void)beregning.StatusAktie(aktie, ramme);
    EXPECT_EQ(sessions(w.fake.calls).size(), 1u);
    w.log.Master = false;
}

} // namespace
} // namespace kursvang::reports
