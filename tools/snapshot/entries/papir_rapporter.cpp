// The share and bond reports of master data, status, movements, detail and
// notes on the report fixture's married couple (Jens Lund, every security
// printed): "report-1" .. "report-28" as PDF, PNG or an .xlsx worksheet.
#include "kursvang/reports/papir_rapporter.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/call_dll.h"
#include "kursvang/model/kalkyle_api.h"
#include "kursvang/model/xml_log.h"
#include "kursvang/print/header_footer.h"
#include "kursvang/reports/report_choices.h"
#include "kursvang/reports/report_file.h"
#include "kursvang/reports/report_frame.h"
#include "kursvang/tools/report_fixture.h"
#include "snapshot_registry.h"

#include <filesystem>
#include <string>

namespace {
using namespace kursvang;
using namespace kursvang::reports;

void RenderPapirRapport(int nr, const std::string& outFile) {
    auto kunde = tools::MakeReportFixtureCouple();
    for (std::int32_t i = 0; i < kunde->CountUndergrupper(); ++i)
        kunde->GetUndergruppe(i)->Udskriv = false;
    kunde->PersonValgt = 0;
    KalkyleLibrary library;
    TXMLLog log;
    TCallDll bridge(library, log);
    SetCalcBridge(&bridge);
    bridge.SetKunde(kunde.get());
    RegisterPapirRapporter();

    TPrValgListObj liste;
    TPrValgObj& valg = liste.Add();
    valg.Nr = static_cast<std::uint8_t>(nr);
    const bool status = nr == 2 || nr == 18, detail = nr == 7 || nr == 19;
    valg.FraDato = status   ? EncodeDate(2016, 12, 31)
                   : detail ? EncodeDate(2016, 1, 1)
                            : EncodeDate(2015, 1, 1);
    valg.TilDato = EncodeDate(2016, 12, 31);
    const std::string sti = "/data/2016/" + kunde->KundeNr + ".6D1";

    const std::filesystem::path folder = std::filesystem::path(outFile + ".hoved");
    std::filesystem::create_directories(folder);
    try {
        print::TPrintHeaderDlg header;
        header.FileName = (folder / print::kHeaderFileName).string();
        header.PrtCellsPageOne[0].Text = "%Kundenavne%";
        header.PrtCellsPageOne[2].Text = "%Dato%";
        header.IncludeLinePageOne = {true, false, false};
        header.Save();
        WriteReportFile(nr, *kunde, 0, liste, folder.string(), sti, outFile);
    } catch (...) {
        std::filesystem::remove_all(folder);
        bridge.SetKunde(nullptr);
        SetCalcBridge(nullptr);
        throw;
    }
    std::filesystem::remove_all(folder);
    bridge.SetKunde(nullptr);
    SetCalcBridge(nullptr);
}

SnapshotEntry Entry(int nr) {
    return {"report-" + std::to_string(nr),
            GetReportTitle(nr) + " for Jens Lund (rapportfixturens ægtepar)",
            {".pdf", ".png", ".xlsx"},
            [nr](const std::string& outFile) { RenderPapirRapport(nr, outFile); }};
}

const SnapshotRegistrar reg1{Entry(1)}, reg2{Entry(2)}, reg3{Entry(3)}, reg4{Entry(4)}, reg7{Entry(7)},
    reg13{Entry(13)}, reg17{Entry(17)}, reg18{Entry(18)}, reg19{Entry(19)}, reg20{Entry(20)},
    reg21{Entry(21)}, reg28{Entry(28)};

} // namespace
