// A run of every report on the large customer (500 shares, 100 bonds, both persons in each), printed and then
// written to a worksheet in one report run, as the report choice window runs them, over the
// real library: each security is handed in alone at most once per period the run asks about, for every
// one-security figure of both persons.

#include "counting_kalkyle.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/kalkyle_forbindelse.h"
#include "kursvang/model/model_context.h"
#include "kursvang/model/xml_log.h"
#include "kursvang/print/section_report.h"
#include "kursvang/reports/rapport_koersel.h"
#include "kursvang/reports/report_choices.h"
#include "kursvang/reports/report_frame.h"
#include "kursvang/reports/report_registry.h"
#include "kursvang/reports/worksheet.h"
#include "kursvang/tools/demo_folder.h"
#include "model2_fixtures.h"

#include <gtest/gtest.h>
#include <iostream>
#include <set>

namespace kursvang::reports {
namespace {

TEST(ReportRunHandIn, EachSecurityIsHandedInAloneOncePerPeriodOfTheRun) {
    kursvang::testing::testSettingsDir();
    ScriptedUserInterface ui;
    ScopedUserInterface scopedUi{ui};
    ScriptedModelContext ctx;
    ScopedModelContext scopedCtx{ctx};
    RegisterKundeClasses();
    RegisterReportBuilders();
    auto kunde = tools::MakeLargeKunde();
    tools::AddLargeBonds(*kunde);
    KalkyleLibrary library;
    test::CountingKalkyle lib(library);
    TXMLLog log;
    const auto beregning = NyBeregning(*kunde, lib, log);

    TPrValgListObj liste;
    const std::vector<int> numre = ReportBuilderTable::Instance().Numbers();
    for (int nr : numre) {
        TPrValgObj& valg = liste.Add();
        valg.Nr = static_cast<std::uint8_t>(nr);
        // The status reports ask about one day, the rest about the customer's period.
        const bool status = nr == 2 || nr == 18;
        valg.FraDato = status ? kunde->SlutDato : kunde->StartDato;
        valg.TilDato = kunde->SlutDato;
        // The notes under the customer's own principle: another principle is another question.
        valg.Princip = kunde->RgnSkPrincip;
    }
    ASSERT_GT(numre.size(), 20u);
    lib.Nulstil();
    {
        RapportKoersel koersel(*kunde, TReportSettings{});
        for (int nr : numre) {
            print::THiPrintNT tryk;
            BuildReport(nr, nullptr, tryk, std::string(), 0, liste, koersel, "/data/2016/90000.6D1");
            TMSExcel excel;
            excel.Connect();
            print::THiPrintNT ark;
            BuildReport(nr, &excel, ark, std::string(), 0, liste, koersel, "/data/2016/90000.6D1");
        }
    }
    int alene = 0;
    std::set<std::string> papirer;
    for (const auto& [noegle, gange] : lib.indleveretAlene) {
        EXPECT_EQ(gange, 1) << std::get<0>(noegle) << " " << std::get<1>(noegle) << "-"
                            << std::get<2>(noegle);
        alene += gange;
        papirer.insert(std::get<0>(noegle));
    }
    // Every security of the customer is asked about.
    EXPECT_EQ(papirer.size(),
              static_cast<std::size_t>(kunde->CountAktier(true) + kunde->CountObligationer(2, true)));
    // Each share three times in all: alone for its own figures, with every share for the run's one check of
    // the limits, and with every share for the gains.
    EXPECT_EQ(lib.aktier, 3 * kunde->CountAktier(true));
    std::cout << "Shares handed in per run: " << lib.aktier << "; securities handed in alone: " << alene
              << " (" << papirer.size() << " securities)\n";
}

} // namespace
} // namespace kursvang::reports
