// Every report of the report choice on the demo customers, as the window
// builds it with its first values: "report-<nr>-person" (Karen Holm),
// "report-<nr>-par1" and "report-<nr>-par2" (Jens and Inger Lund) and
// "report-<nr>-selskab" (Fjordbyg ApS), as PDF, PNG or a workbook, for every
// report the window chooses; the demo's header and footer definitions print
// on every page. The report options follow the output file
// (snapshot_report_options.h): by default the program's font and first values.
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/call_dll.h"
#include "kursvang/model/kalkyle_api.h"
#include "kursvang/model/kalkyle_forbindelse.h"
#include "kursvang/model/xml_log.h"
#include "kursvang/reports/report_file.h"
#include "kursvang/reports/report_frame.h"
#include "kursvang/reports/report_registry.h"
#include "kursvang/tools/demo_customers.h"
#include "kursvang/tools/demo_data.h"
#include "snapshot_registry.h"
#include "snapshot_report_options.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {
using namespace kursvang;
using namespace kursvang::reports;
using tools::DemoKunde;

struct DemoRapport {
    const char* name;
    DemoKunde kind;
    std::uint8_t person;
    const char* text;
};

const DemoRapport kKunder[] = {{"person", DemoKunde::Person, 0, "Karen Holm"},
                               {"par1", DemoKunde::Par, 0, "Jens Lund"},
                               {"par2", DemoKunde::Par, 1, "Inger Lund"},
                               {"selskab", DemoKunde::Selskab, 0, "Fjordbyg ApS"}};

/// Every report a box of the report choice chooses has rows for each demo person
/// (the demo's test checks it); 5 and 22 are never chosen and 12 has no content.
bool Valgbar(int nr) {
    return nr != 5 && nr != 12 && nr != 22;
}

void Render(int nr, const DemoRapport& k, const std::string& outFile) {
    const ReportOptions options = ReadReportOptions(SnapshotArguments());
    QuietUserInterface quiet;
    ScopedUserInterface scopedUi(quiet);
    KalkyleLibrary library;
    TXMLLog log;
    auto kunde = tools::MakeDemoCustomer(k.kind);
    const auto beregning = NyBeregning(*kunde, library, log);
    RegisterReportBuilders();
    const std::filesystem::path folder = std::filesystem::path(outFile + ".hoved");
    auto cleanUp = [&] { std::filesystem::remove_all(folder); };
    try {
        tools::WriteDemoHeaderFooterFiles(folder.string());
        const TPrValgListObj valg = StandardValg(nr, *kunde, k.person);
        if (valg.Count() == 0)
            throw std::runtime_error("rapporten kan ikke vælges for " + std::string(k.text));
        WriteReportFile(nr, *kunde, k.person, valg, folder.string(), "/data/2016/" + kunde->KundeNr + ".6D1",
                        outFile, SettingsOf(options));
    } catch (...) {
        cleanUp();
        throw;
    }
    cleanUp();
}

struct Registrering {
    Registrering() {
        for (int nr = 1; nr <= kReportCount; ++nr)
            for (const DemoRapport& k : kKunder)
                if (Valgbar(nr))
                    SnapshotRegistrar{{"report-" + std::to_string(nr) + "-" + k.name,
                                       GetReportTitle(nr) + " for " + k.text + " (demokunde)",
                                       {".pdf", ".png", ".xlsx"},
                                       [nr, &k](const std::string& outFile) { Render(nr, k, outFile); }}};
    }
} const registrering;

} // namespace
