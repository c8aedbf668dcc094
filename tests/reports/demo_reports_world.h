#pragma once
// The demo customers (the single person, the couple's two persons and the
// company), each with its own calculation over the real library, and their
// reports written to files as the report choice builds them, on a Danish
// desktop.

#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/call_dll.h"
#include "kursvang/model/kalkyle_api.h"
#include "kursvang/model/kalkyle_forbindelse.h"
#include "kursvang/model/xml_log.h"
#include "kursvang/print/engine.h"
#include "kursvang/reports/report_file.h"
#include "kursvang/reports/report_frame.h"
#include "kursvang/reports/report_registry.h"
#include "kursvang/test_support/files.h"
#include "kursvang/tools/demo_customers.h"
#include "kursvang/tools/demo_data.h"

#include <QGuiApplication>
#include <clocale>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace kursvang::reports::testing {

using tools::DemoKunde;

struct DemoPerson {
    const char* navn;
    DemoKunde kind;
    std::uint8_t person;
};
inline const DemoPerson kPersoner[] = {{"person", DemoKunde::Person, 0},
                                       {"par1", DemoKunde::Par, 0},
                                       {"par2", DemoKunde::Par, 1},
                                       {"selskab", DemoKunde::Selskab, 0}};

/// Every report a box of the window chooses.
inline std::vector<int> AlleRapporter() {
    std::vector<int> numbers;
    for (int nr = 1; nr <= kReportCount; ++nr)
        if (nr != 5 && nr != 12 && nr != 22)
            numbers.push_back(nr);
    return numbers;
}

inline bool MedAktier(int nr) {
    return nr <= 16;
}
inline bool MedObligationer(int nr) {
    return nr >= 14;
}

/// The demo customers, each with its own calculation over the real library.
class DemoMiljoe : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test_reports_demo";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance())
            new QGuiApplication(argc, argv);
        // On a Danish desktop, as the users run the program: C's numbers have a decimal comma there,
        // and nothing the reports write may follow it.
        if (!std::setlocale(LC_ALL, "da_DK.UTF-8"))
            FAIL() << "da_DK.UTF-8 is missing";
        RegisterReportBuilders();
    }
    void SetUp() override { tools::WriteDemoHeaderFooterFiles(dir.Path().string()); }

    /// The demo customer of the kind, with the given person selected.
    std::unique_ptr<TKunde> Kunde(DemoKunde kind, std::uint8_t valgt = 0) {
        auto kunde = tools::MakeDemoCustomer(kind);
        kunde->SetPersonValgt(valgt);
        beregninger.push_back(NyBeregning(*kunde, library, log));
        return kunde;
    }

    /// Report `nr` written to `file`, printing with `options` (the program's first options when none).
    std::string Skriv(int nr, TKunde& kunde, std::uint8_t person, const std::string& file,
                      const ReportOptions& options = {}) {
        const TPrValgListObj valg = StandardValg(nr, kunde, person);
        EXPECT_EQ(valg.Count(), 1) << "rapport " << nr;
        const std::string path = dir.File(file);
        WriteReportFile(nr, kunde, person, valg, dir.Path().string(), "/data/2016/" + kunde.KundeNr + ".6D1",
                        path, SettingsOf(options));
        return path;
    }

    /// The ISIN codes and names of the securities the person has movements in, of the report's kinds.
    static std::vector<std::string> PersonensPapirer(const TKunde& kunde, std::uint8_t person, int nr) {
        std::vector<std::string> out;
        const TPersonNavn p = person == 0 ? pPerson1 : pPerson2;
        if (MedAktier(nr))
            for (std::int32_t i = 0; i < kunde.CountAktier(true); ++i)
                if (kunde.GetAktie(i)->CountBevaegelserPerson(p) > 0) {
                    out.push_back(kunde.GetAktie(i)->Fondskode);
                    out.push_back(kunde.GetAktie(i)->GetNavn());
                }
        if (MedObligationer(nr))
            for (std::int32_t i = 0; i < kunde.CountObligationer(2, true); ++i)
                if (kunde.GetObligation(i)->CountBevaegelserPerson(p) > 0) {
                    out.push_back(kunde.GetObligation(i)->Fondskode);
                    out.push_back(kunde.GetObligation(i)->GetNavn());
                }
        return out;
    }

    QuietUserInterface quiet;
    ScopedUserInterface scopedUi{quiet};
    print::ScopedEngineContext engine;
    KalkyleLibrary library;
    TXMLLog log;
    // The calculations made for the test's customers, each bound to its own.
    std::vector<std::unique_ptr<KundensBeregning>> beregninger;
    test_support::TempDir dir{"kv-demo-reports"};
};

} // namespace kursvang::reports::testing
