// The gains reports (10, 11, 26, 27), the total overview (6, 14, 23), the
// accounting note (8, 15, 24) and the fixed-asset note (9, 16, 25) on a report
// fixture customer, computed by the calculation library, as PDF or workbook.
// A word after the output file chooses the customer: "person", "par"
// (the married couple, the default) or "firma"; "person2" prints the
// couple's second person. The report options may follow too
// (snapshot_report_options.h).
#include "kursvang/reports/gains_notes_reports.h"

#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/call_dll.h"
#include "kursvang/model/kalkyle_api.h"
#include "kursvang/model/kalkyle_forbindelse.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/xml_log.h"
#include "kursvang/reports/report_choices.h"
#include "kursvang/reports/report_file.h"
#include "kursvang/reports/report_frame.h"
#include "kursvang/tools/report_fixture.h"
#include "snapshot_registry.h"
#include "snapshot_report_options.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {
using namespace kursvang;
using namespace kursvang::reports;

void RenderReport(int nr, const std::string& outFile) {
    tools::ReportFixtureKind kind = tools::ReportFixtureKind::Couple;
    std::uint8_t person = 0;
    std::vector<std::string> words;
    const ReportOptions options = ReadReportOptions(SnapshotArguments(), &words);
    for (const std::string& word : words) {
        if (word == "person")
            kind = tools::ReportFixtureKind::Person;
        else if (word == "firma")
            kind = tools::ReportFixtureKind::Company;
        else if (word == "person2")
            person = 1;
    }
    QuietUserInterface quiet;
    ScopedUserInterface scopedUi(quiet);
    auto kunde = tools::MakeReportFixture(kind);
    kunde->OpdaterAarligOplAktier();
    KalkyleLibrary library;
    TXMLLog log;
    const auto beregning = NyBeregning(*kunde, library, log);
    RegisterGevinstOgNoteRapporter();

    TPrValgListObj liste;
    TPrValgObj& valg = liste.Add();
    valg.Nr = static_cast<std::uint8_t>(nr);
    valg.FraDato = kunde->GetStartDato();
    valg.TilDato = kunde->GetSlutDato();
    const std::string path = "/data/2016/" + kunde->KundeNr + ".6D1";
    // The user's header and footer files of an empty folder of the run: the standard ones.
    const std::filesystem::path folder = std::filesystem::path(outFile + ".hoved");
    std::filesystem::create_directories(folder);
    try {
        WriteReportFile(nr, *kunde, person, liste, folder.string(), path, outFile, SettingsOf(options));
    } catch (...) {
        std::filesystem::remove_all(folder);
        throw;
    }
    std::filesystem::remove_all(folder);
}

template <int Nr>
void Render(const std::string& outFile) {
    RenderReport(Nr, outFile);
}

#define KURSVANG_REPORT_ENTRY(nr, text)                                                                      \
    const SnapshotRegistrar reg##nr{{"report-" #nr,                                                          \
                                     std::string(text) + " (person, par, firma; person2)",                   \
                                     {".pdf", ".xlsx"},                                                      \
                                     &Render<nr>}};

KURSVANG_REPORT_ENTRY(6, "Aktier: Totaloversigt")
KURSVANG_REPORT_ENTRY(8, "Aktier: Regnskabsnote")
KURSVANG_REPORT_ENTRY(9, "Aktier: Anlægsnote")
KURSVANG_REPORT_ENTRY(10, "Aktier: Avanceberegning")
KURSVANG_REPORT_ENTRY(11, "Aktier: Avanceberegning Detaljeret")
KURSVANG_REPORT_ENTRY(14, "Aktier og obligationer: Totaloversigt")
KURSVANG_REPORT_ENTRY(15, "Aktier og obligationer: Regnskabsnote")
KURSVANG_REPORT_ENTRY(16, "Aktier og obligationer: Anlægsnote")
KURSVANG_REPORT_ENTRY(23, "Obligationer: Totaloversigt")
KURSVANG_REPORT_ENTRY(24, "Obligationer: Regnskabsnote")
KURSVANG_REPORT_ENTRY(25, "Obligationer: Anlægsnote")
KURSVANG_REPORT_ENTRY(26, "Obligationer: Avanceberegning")
KURSVANG_REPORT_ENTRY(27, "Obligationer: Avanceberegning Detaljeret")

} // namespace
