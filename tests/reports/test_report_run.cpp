// A report run, as the report choice window runs its reports: every report printed and then written to a
// worksheet hands each calculation in to the library once.

#include "gains_reports_support.h"
#include "kursvang/model/udskrifts_koersel.h"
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
    // Every report printed, then written to a worksheet, in the run given (else each in a run of its own);
    // the library sessions it ran. The printed rows of every report go to `tekster`.
    std::vector<std::string> koer(UdskriftsKoersel* koersel, std::vector<std::string>* tekster = nullptr) {
        w.fake.calls.clear();
        auto build = [&](int nr, TMSExcel* excel, print::THiPrintNT& builder) {
            if (koersel)
                BuildReport(nr, excel, builder, std::string(), 0, liste, *koersel, "/data/2016/1001.6D1");
            else
                BuildReport(nr, excel, builder, std::string(), 0, liste, *kunde, "/data/2016/1001.6D1");
        };
        for (int nr : numre) {
            print::THiPrintNT tryk;
            build(nr, nullptr, tryk);
            if (tekster)
                for (const BodyRow& row : BodyRows(tryk))
                    for (const std::string& tekst : row.texts)
                        tekster->push_back(std::to_string(nr) + ":" + tekst);
            TMSExcel excel;
            excel.Connect();
            print::THiPrintNT ark;
            build(nr, &excel, ark);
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
    // report choice shows a customer whose check has run.
    kunde->CheckGranserEnGang(BeregningsPeriode::AfDatoer(D(2016, 1, 1), D(2016, 12, 31)));
    std::vector<std::string> holdt;
    std::vector<std::string> holdtTekster;
    {
        UdskriftsKoersel koersel(*kunde);
        holdt = koer(&koersel, &holdtTekster);
    }
    ASSERT_FALSE(holdt.empty());
    // The whole customer's shares and bonds go in once for their gains, and no calculation is repeated.
    EXPECT_EQ(count(holdt, "BeregnAktieAvance("), 1u);
    EXPECT_EQ(count(holdt, "BeregnAvanceObligation("), 1u);
    EXPECT_EQ(std::set<std::string>(holdt.begin(), holdt.end()).size(), holdt.size());

    // Each report in a run of its own asks again, and prints the same.
    std::vector<std::string> igenTekster;
    const std::vector<std::string> igen = koer(nullptr, &igenTekster);
    EXPECT_GT(count(igen, "BeregnAktieAvance("), 1u);
    EXPECT_GT(holdtTekster.size(), 100u);
    EXPECT_EQ(igenTekster, holdtTekster);
}

// A run on a customer whose limits were never checked, as the report choice window may run it: the gains
// report checks the limits (a change of what the gains hand in), and the run asks anew after it; the reports
// print what they print each in a run of its own.
TEST_F(ReportRun, ARunFromAnUncheckedCustomerAsksEachSecurityAtMostTwice) {
    std::vector<std::string> holdt;
    std::vector<std::string> holdtTekster;
    {
        UdskriftsKoersel koersel(*kunde);
        holdt = koer(&koersel, &holdtTekster);
    }
    const std::size_t aktier = static_cast<std::size_t>(kunde->CountAktier(true));
    ASSERT_GT(aktier, 0u);
    EXPECT_GT(count(holdt, "BeregnStatusAktie("), 0u);
    EXPECT_LE(count(holdt, "BeregnStatusAktie("), 2 * aktier);
    std::vector<std::string> igenTekster;
    (void)koer(nullptr, &igenTekster);
    EXPECT_GT(holdtTekster.size(), 100u);
    EXPECT_EQ(igenTekster, holdtTekster);
}

// A run keeps its answers for the whole run; the limit check it runs for the gains reports stores limits the
// gains hand in, so the run asks anew after it. A new run asks anew, and while the XML log records every call
// nothing is reused.
TEST_F(ReportRun, ARunKeepsItsAnswersUntilItChecksTheLimitsAndANewRunAsksAnew) {
    const BeregningsRamme ramme{0, BeregningsPeriode::AfDatoer(D(2016, 1, 1), D(2016, 12, 31))};
    const TAktie& aktie = *kunde->GetAktie(0);
    {
        UdskriftsKoersel koersel(*kunde);
        Beregning& beregning = koersel.Beregner();
        (void)beregning.AvanceAktier(ramme, false);
        w.fake.calls.clear();
        (void)beregning.StatusAktie(aktie, ramme);
        (void)beregning.StatusAktie(aktie, ramme);
        (void)beregning.AvanceAktier(ramme, true);
        EXPECT_EQ(sessions(w.fake.calls).size(), 1u);

        koersel.KontrollerGraenserEnGang(ramme.periode);
        w.fake.calls.clear();
        (void)beregning.AvanceAktier(ramme, false);
        EXPECT_EQ(count(sessions(w.fake.calls), "BeregnAktieAvance("), 1u);
        w.fake.calls.clear();
        koersel.KontrollerGraenserEnGang(ramme.periode);
        (void)beregning.AvanceAktier(ramme, false);
        EXPECT_TRUE(w.fake.calls.empty()) << "the limits are checked once";

        // The XML log records every call: nothing is reused while it is on.
        w.log.Master = true;
        w.fake.calls.clear();
        (void)beregning.StatusAktie(aktie, ramme);
        EXPECT_EQ(sessions(w.fake.calls).size(), 1u);
        w.log.Master = false;
    }
    UdskriftsKoersel naeste(*kunde);
    w.fake.calls.clear();
    (void)naeste.Beregner().StatusAktie(aktie, ramme);
    EXPECT_EQ(sessions(w.fake.calls).size(), 1u);
}

} // namespace
} // namespace kursvang::reports
