// Every report of the report table on every demo customer and the large customer, over the real library:
// printed and written to a worksheet twice in one report run, for the persons in both orders, then in a run
// on the customer made anew, and in a fresh process of its own, the texts and the worksheet cells are the
// same every time. A report's figures depend on nothing printed before it, in the run or in the process.

#include "demo_reports_world.h"
#include "kursvang/reports/rapport_koersel.h"
#include "kursvang/reports/report_choices.h"
#include "kursvang/reports/worksheet.h"
#include "kursvang/tools/demo_folder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace kursvang::reports {
namespace {

using namespace testing;

/// What a report prints: its body rows' texts, then its worksheet's cells with their formats.
std::string Udskrift(RapportKoersel& koersel, int nr, std::uint8_t person, const TPrValgListObj& liste) {
    std::string out;
    print::THiPrintNT tryk;
    BuildReport(nr, nullptr, tryk, std::string(), person, liste, koersel, "/data/2016/kunde.6D1");
    for (const auto& s : tryk.Body())
        if (const auto* section = dynamic_cast<const print::TSection*>(s.get());
            section && !section->TableHead) {
            for (const std::string& t : section->Texts)
                out += t + "|";
            out += "\n";
        }
    TMSExcel excel;
    excel.Connect();
    print::THiPrintNT ark;
    BuildReport(nr, &excel, ark, std::string(), person, liste, koersel, "/data/2016/kunde.6D1");
    if (const TWorksheet* sheet = excel.Worksheet())
        for (const auto& [pos, cell] : sheet->Cells()) {
            char number[64];
            std::snprintf(number, sizeof number, "%.6f", cell.value.number);
            out += std::to_string(pos.first) + "," + std::to_string(pos.second) + ":" + cell.value.text +
                   "/" + number + "/" + cell.numberFormat + "\n";
        }
    return out;
}

/// Every report for each person in `personer`, in that order, in one run: report and person to what it
/// printed.
using Udskrifter = std::map<std::pair<int, int>, std::string>;

/// A customer of the sweep: how it is made and the persons whose reports are printed.
struct KundeArt {
    const char* navn;
    std::function<std::unique_ptr<TKunde>()> ny;
    std::vector<std::uint8_t> personer;
};

const std::vector<KundeArt>& KundeArter() {
    static const std::vector<KundeArt> arter{
        {"person", [] { return tools::MakeDemoCustomer(DemoKunde::Person); }, {0}},
        {"par", [] { return tools::MakeDemoCustomer(DemoKunde::Par); }, {0, 1}},
        {"selskab", [] { return tools::MakeDemoCustomer(DemoKunde::Selskab); }, {0}},
        {"stor", [] { return tools::MakeLargeKunde(); }, {0, 1}}};
    return arter;
}

// Set for the test run again in a fresh process: the customer it prints and the file it writes to.
constexpr const char* kFriskKunde = "KURSVANG_FRISK_KUNDE";
constexpr const char* kFriskFil = "KURSVANG_FRISK_FIL";

void Gem(const Udskrifter& udskrifter, const std::string& fil) {
    std::ofstream out(fil, std::ios::binary);
    for (const auto& [noegle, tekst] : udskrifter)
        out << noegle.first << ' ' << noegle.second << ' ' << tekst.size() << '\n' << tekst;
}

Udskrifter Laes(const std::string& fil) {
    std::ifstream in(fil, std::ios::binary);
    Udskrifter udskrifter;
    int nr = 0, person = 0;
    std::size_t laengde = 0;
    while (in >> nr >> person >> laengde && in.get() == '\n') {
        std::string tekst(laengde, '\0');
        in.read(tekst.data(), static_cast<std::streamsize>(laengde));
        udskrifter[{nr, person}] = std::move(tekst);
    }
    return udskrifter;
}

/// This test program started again for `test` alone, with `extra` added to its environment (and without the
/// test runner's settings, which would have it write the caller's results or skip the test), its output to
/// `log`; the process's id, or -1.
pid_t StartIgen(const std::string& test, const std::vector<std::string>& extra, const std::string& log) {
    std::vector<std::string> miljoe = extra;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "GTEST_", 6) != 0)
            miljoe.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : miljoe)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=" + test;
    char* argv[] = {program.data(), filter.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

class RapportKoersler : public DemoMiljoe {
protected:
    /// Every report of the table, each chosen with the customer's whole period (the status reports at its
    /// end).
    static TPrValgListObj Valg(const TKunde& kunde) {
        TPrValgListObj liste;
        for (int nr : ReportBuilderTable::Instance().Numbers()) {
            TPrValgObj& valg = liste.Add();
            valg.Nr = static_cast<std::uint8_t>(nr);
            const bool status = nr == 2 || nr == 18;
            valg.FraDato = status ? kunde.SlutDato : kunde.StartDato;
            valg.TilDato = kunde.SlutDato;
        }
        return liste;
    }

    static Udskrifter Alle(RapportKoersel& koersel, const std::vector<std::uint8_t>& personer,
                           const std::vector<int>& numre) {
        const TPrValgListObj liste = Valg(koersel.Kunde());
        Udskrifter out;
        for (std::uint8_t person : personer)
            for (int nr : numre)
                out[{nr, person}] = Udskrift(koersel, nr, person, liste);
        return out;
    }

    /// The same in one run twice, in both person orders, and in a run on the customer made anew.
    void Sammenlign(const std::function<std::unique_ptr<TKunde>()>& ny,
                    const std::vector<std::uint8_t>& personer, const std::vector<int>& numre) {
        auto kunde = ny();
        beregninger.push_back(NyBeregning(*kunde, library, log));
        Udskrifter foerst, igen, omvendt;
        {
            RapportKoersel koersel(*kunde, SettingsOf({}));
            foerst = Alle(koersel, personer, numre);
            igen = Alle(koersel, personer, numre);
        }
        {
            RapportKoersel koersel(*kunde, SettingsOf({}));
            omvendt = Alle(koersel, std::vector<std::uint8_t>(personer.rbegin(), personer.rend()), numre);
        }
        auto frisk = ny();
        beregninger.push_back(NyBeregning(*frisk, library, log));
        RapportKoersel koersel(*frisk, SettingsOf({}));
        const Udskrifter friskt = Alle(koersel, personer, numre);
        for (const auto& [noegle, tekst] : foerst) {
            SCOPED_TRACE("rapport " + std::to_string(noegle.first) + " person " +
                         std::to_string(noegle.second));
            EXPECT_FALSE(tekst.empty());
            EXPECT_EQ(igen.at(noegle), tekst) << "printed again in the run";
            EXPECT_EQ(omvendt.at(noegle), tekst) << "the persons in the other order";
            EXPECT_EQ(friskt.at(noegle), tekst) << "a run on the customer made anew";
        }
    }
};

TEST_F(RapportKoersler, EveryDemoCustomersReportsPrintTheSameWhateverWasPrintedBefore) {
    const std::vector<int> numre = ReportBuilderTable::Instance().Numbers();
    ASSERT_GT(numre.size(), 20u);
    Sammenlign([] { return tools::MakeDemoCustomer(DemoKunde::Person); }, {0}, numre);
    Sammenlign([] { return tools::MakeDemoCustomer(DemoKunde::Par); }, {0, 1}, numre);
    Sammenlign([] { return tools::MakeDemoCustomer(DemoKunde::Selskab); }, {0}, numre);
}

// The large customer (its shares have no year-end price, and it holds no limits): its status once printed
// other totals after the first gains of a run.
TEST_F(RapportKoersler, TheLargeCustomersReportsPrintTheSameWhateverWasPrintedBefore) {
    Sammenlign([] { return tools::MakeLargeKunde(); }, {0, 1}, ReportBuilderTable::Instance().Numbers());
}

// Each customer printed in a fresh process of its own prints what the run prints here, in a process that
// printed the customers before it: nothing a process keeps (the library, the report settings, what it
// printed) reaches a report.
TEST_F(RapportKoersler, AFreshProcessPrintsWhatTheRunPrints) {
    const std::vector<int> numre = ReportBuilderTable::Instance().Numbers();
    if (const char* navn = std::getenv(kFriskKunde)) {
        for (const KundeArt& art : KundeArter())
            if (art.navn == std::string(navn)) {
                auto kunde = art.ny();
                beregninger.push_back(NyBeregning(*kunde, library, log));
                RapportKoersel koersel(*kunde, SettingsOf({}));
                Gem(Alle(koersel, art.personer, numre), std::getenv(kFriskFil));
            }
        return;
    }
    const std::string test = std::string(::testing::UnitTest::GetInstance()->current_test_suite()->name()) +
                             "." + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::vector<pid_t> processer;
    for (const KundeArt& art : KundeArter()) {
        processer.push_back(
            StartIgen(test,
                      {std::string(kFriskKunde) + "=" + art.navn,
                       std::string(kFriskFil) + "=" + dir.File(std::string(art.navn) + ".txt")},
                      dir.File(std::string(art.navn) + ".log")));
        ASSERT_GT(processer.back(), 0) << art.navn;
    }
    std::vector<Udskrifter> her;
    for (const KundeArt& art : KundeArter()) {
        auto kunde = art.ny();
        beregninger.push_back(NyBeregning(*kunde, library, log));
        RapportKoersel koersel(*kunde, SettingsOf({}));
        her.push_back(Alle(koersel, art.personer, numre));
    }
    for (std::size_t i = 0; i < KundeArter().size(); ++i) {
        const std::string navn = KundeArter()[i].navn;
        int status = 0;
        ASSERT_EQ(::waitpid(processer[i], &status, 0), processer[i]);
        std::ifstream logfil(dir.File(navn + ".log"));
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << navn << ":\n"
            << std::string(std::istreambuf_iterator<char>(logfil), {});
        const Udskrifter frisk = Laes(dir.File(navn + ".txt"));
        EXPECT_EQ(frisk.size(), her[i].size()) << navn;
        for (const auto& [noegle, tekst] : her[i]) {
            SCOPED_TRACE(navn + " rapport " + std::to_string(noegle.first) + " person " +
                         std::to_string(noegle.second));
            EXPECT_FALSE(tekst.empty());
            const auto fundet = frisk.find(noegle);
            ASSERT_NE(fundet, frisk.end());
            EXPECT_EQ(fundet->second, tekst);
        }
    }
}

} // namespace
} // namespace kursvang::reports
