// A report run, as the report choice window runs its reports: every report printed and then written to a
// worksheet hands each calculation in to the library once.

#include "gains_reports_support.h"
#include "kursvang/reports/rapport_koersel.h"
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
    std::vector<std::string> koer(RapportKoersel* koersel, std::vector<std::string>* tekster = nullptr) {
        w.fake.calls.clear();
        auto build = [&](int nr, TMSExcel* excel, print::THiPrintNT& builder) {
            if (koersel)
                BuildReport(nr, excel, builder, std::string(), 0, liste, *koersel, "/data/2016/1001.6D1");
            else
                BuildReport(nr, excel, builder, std::string(), 0, liste, *kunde, "/data/2016/1001.6D1",
                            TReportSettings{});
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
    std::vector<std::string> holdt;
    std::vector<std::string> holdtTekster;
    {
        RapportKoersel koersel(*kunde, TReportSettings{});
        holdt = koer(&koersel, &holdtTekster);
    }
    ASSERT_FALSE(holdt.empty());
    // The whole customer's shares and bonds go in once for their gains, after one limit check, and no
    // calculation is repeated.
    EXPECT_EQ(count(holdt, "BeregnGranseKontrol("), 1u);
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

// The run checks the limits for its gains itself: every report prints what it prints after the customer's
// own check, and the customer, its limits included, is left as it was.
TEST_F(ReportRun, ARunChecksTheLimitsItselfAndLeavesTheCustomersAsTheyAre) {
    auto uroert = MakeBusinessObj<TKunde>(nullptr);
    uroert->Assign(*kunde, 1, 0, 0);
    std::vector<std::string> holdtTekster;
    {
        RapportKoersel koersel(*kunde, TReportSettings{});
        (void)koer(&koersel, &holdtTekster);
    }
    EXPECT_TRUE(kunde->IsEqual(uroert.get(), 1, 0, 0));
    EXPECT_TRUE(kunde->AktieGranserPerson().IsEqual(&uroert->AktieGranserPerson(), 1, 0, 0));
    EXPECT_EQ(kunde->GranserKontrolleret, 0);

    // The customer's own check changes its limits: the run computed with the checked ones.
    kunde->CheckGranserEnGang(BeregningsPeriode::AfDatoer(D(2016, 1, 1), D(2016, 12, 31)));
    ASSERT_FALSE(kunde->AktieGranserPerson().IsEqual(&uroert->AktieGranserPerson(), 1, 0, 0));
    std::vector<std::string> kontrolleretTekster;
    (void)koer(nullptr, &kontrolleretTekster);
    EXPECT_GT(holdtTekster.size(), 100u);
    EXPECT_EQ(kontrolleretTekster, holdtTekster);
}

// A run keeps its answers for the whole run and checks the limits once per period, before the first gains
// of the period. A new run asks anew, and while the XML log records every call nothing is reused.
TEST_F(ReportRun, ARunKeepsItsAnswersAndChecksTheLimitsOncePerPeriod) {
    const BeregningsRamme ramme{0, BeregningsPeriode::AfDatoer(D(2016, 1, 1), D(2016, 12, 31))};
    const TAktie& aktie = *kunde->GetAktie(0);
    {
        RapportKoersel koersel(*kunde, TReportSettings{});
        Beregning& beregning = koersel.Beregner();
        (void)beregning.AvanceAktier(ramme, false);
        EXPECT_EQ(count(sessions(w.fake.calls), "BeregnGranseKontrol("), 1u);
        w.fake.calls.clear();
        (void)beregning.StatusAktie(aktie, ramme);
        (void)beregning.StatusAktie(aktie, ramme);
        (void)beregning.AvanceAktier(ramme, true);
        EXPECT_EQ(sessions(w.fake.calls).size(), 1u);

        // A year not given is the income year: the same period, checked already.
        w.fake.calls.clear();
        (void)beregning.AvanceAktier({0, BeregningsPeriode{0, 2016}}, false);
        EXPECT_TRUE(w.fake.calls.empty());

        // Another period is checked once for itself.
        const BeregningsRamme andet{0, BeregningsPeriode::AfDatoer(D(2015, 1, 1), D(2016, 12, 31))};
        w.fake.calls.clear();
        (void)beregning.AvanceAktier(andet, false);
        (void)beregning.SimAvance(0, andet);
        const std::vector<std::string> andre = sessions(w.fake.calls);
        EXPECT_EQ(count(andre, "BeregnGranseKontrol("), 1u);
        EXPECT_EQ(count(andre, "BeregnAktieAvance("), 1u);

        // The XML log records every call: nothing is reused while it is on.
        w.log.Master = true;
        w.fake.calls.clear();
        (void)beregning.StatusAktie(aktie, ramme);
        EXPECT_EQ(sessions(w.fake.calls).size(), 1u);
        w.log.Master = false;
    }
    RapportKoersel naeste(*kunde, TReportSettings{});
    w.fake.calls.clear();
    (void)naeste.Beregner().StatusAktie(aktie, ramme);
    EXPECT_EQ(sessions(w.fake.calls).size(), 1u);
}

} // namespace
} // namespace kursvang::reports
