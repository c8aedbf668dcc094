// Every report of the report table on every demo customer and the large customer, over the real library:
// printed and written to a worksheet twice in one report run, for the persons in both orders, and then in a
// run on the customer made anew, the texts and the worksheet cells are the same every time. A report's
// figures depend on nothing printed before it.

#include "demo_reports_world.h"
#include "kursvang/model/udskrifts_koersel.h"
#include "kursvang/reports/report_choices.h"
#include "kursvang/reports/worksheet.h"
#include "kursvang/tools/demo_folder.h"

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace kursvang::reports {
namespace {

using namespace testing;

/// What a report prints: its body rows' texts, then its worksheet's cells with their formats.
std::string Udskrift(UdskriftsKoersel& koersel, int nr, std::uint8_t person, const TPrValgListObj& liste) {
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

    static Udskrifter Alle(UdskriftsKoersel& koersel, const std::vector<std::uint8_t>& personer,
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
            UdskriftsKoersel koersel(*kunde);
            foerst = Alle(koersel, personer, numre);
            igen = Alle(koersel, personer, numre);
        }
        {
            UdskriftsKoersel koersel(*kunde);
            omvendt = Alle(koersel, std::vector<std::uint8_t>(personer.rbegin(), personer.rend()), numre);
        }
        auto frisk = ny();
        beregninger.push_back(NyBeregning(*frisk, library, log));
        UdskriftsKoersel koersel(*frisk);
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

} // namespace
} // namespace kursvang::reports
