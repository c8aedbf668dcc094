// The share and bond reports of master data, status, movements, detail and
// notes on the report fixture's married couple (Jens Lund, every security
// printed): "report-1" .. "report-28" as PDF, PNG or an .xlsx worksheet, with
// the report options after the output file (snapshot_report_options.h).
#include "kursvang/reports/papir_rapporter.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/call_dll.h"
#include "kursvang/model/kalkyle_api.h"
#include "kursvang/model/kalkyle_forbindelse.h"
#include "kursvang/model/xml_log.h"
#include "kursvang/print/header_footer.h"
#include "kursvang/print/printer.h"
#include "kursvang/print/prog_print.h"
#include "kursvang/print/qt_printers.h"
#include "kursvang/print/table_print.h"
#include "kursvang/print/ui/preview.h"
#include "kursvang/reports/report_choices.h"
#include "kursvang/reports/report_file.h"
#include "kursvang/reports/report_frame.h"
#include "kursvang/reports/report_print.h"
#include "kursvang/tools/report_fixture.h"
#include "snapshot_registry.h"
#include "snapshot_report_options.h"

#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {
using namespace kursvang;
using namespace kursvang::reports;

// The fixture couple with the calculation library bound, the report's choice
// and a header file of its own in a folder beside the output, removed again.
class RapportVerden {
public:
    RapportVerden(int nr, const std::string& folder)
        : kunde(tools::MakeReportFixtureCouple())
        , beregning(NyBeregning(*kunde, library, log))
        , folder_(folder) {
        for (std::int32_t i = 0; i < kunde->CountUndergrupper(); ++i)
            kunde->GetUndergruppe(i)->Udskriv = false;
        kunde->PersonValgt = 0;
        RegisterPapirRapporter();
        TPrValgObj& valg = liste.Add();
        valg.Nr = static_cast<std::uint8_t>(nr);
        const bool status = nr == 2 || nr == 18, detail = nr == 7 || nr == 19;
        valg.FraDato = status   ? EncodeDate(2016, 12, 31)
                       : detail ? EncodeDate(2016, 1, 1)
                                : EncodeDate(2015, 1, 1);
        valg.TilDato = EncodeDate(2016, 12, 31);
        sti = "/data/2016/" + kunde->KundeNr + ".6D1";
        std::filesystem::create_directories(folder_);
        print::TPrintHeaderDlg header;
        header.FileName = (std::filesystem::path(folder_) / print::kHeaderFileName).string();
        header.PrtCellsPageOne[0].Text = "%Kundenavne%";
        header.PrtCellsPageOne[2].Text = "%Dato%";
        header.IncludeLinePageOne = {true, false, false};
        header.Save();
    }
    ~RapportVerden() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    RapportVerden(const RapportVerden&) = delete;
    RapportVerden& operator=(const RapportVerden&) = delete;

    // Builds report `nr` onto the print component, with the program's first settings.
    void Byg(int nr, print::TProgPrint& prog, print::THiPrintNT& builder) {
        prog.SetPrintOrient(IsLandscapeReport(nr) ? print::TPrinterOrientation::poLandscape
                                                  : print::TPrinterOrientation::poPortrait);
        BuildReport(nr, nullptr, builder, folder_, 0, liste, *kunde, sti, TReportSettings{});
        AttachReport(prog, builder, folder_, kunde.get(), sti);
    }

    KalkyleLibrary library;
    TXMLLog log;
    std::unique_ptr<TKunde> kunde;
    // Made with the customer and bound to it; it goes first.
    std::unique_ptr<KundensBeregning> beregning;
    TPrValgListObj liste;
    std::string sti;
    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
};

void RenderPapirRapport(int nr, const std::string& outFile) {
    const ReportOptions valg = ReadReportOptions(SnapshotArguments());
    RapportVerden verden(nr, outFile + ".hoved");
    WriteReportFile(nr, *verden.kunde, 0, verden.liste, verden.Folder(), verden.sti, outFile,
                    SettingsOf(valg));
}

// The report in the preview window, as the report choice shows it.
void ShowPapirRapportPreview(int nr, const SnapshotLook& look, int zoomIn) {
    QTemporaryDir dir;
    if (!dir.isValid())
        throw std::runtime_error("Der kunne ikke oprettes en midlertidig mappe");
    RapportVerden verden(nr, dir.path().toStdString() + "/hoved");
    print::TQwPrinter printer(
        std::make_unique<print::PdfFilePrinterBackend>(dir.path().toStdString() + "/ubrugt.pdf"));
    print::TProgPrint prog(&printer);
    print::TTablePrint table;
    prog.SetTable(&table);
    print::TViewPrint viewer;
    prog.SetViewer(&viewer);
    print::THiPrintNT builder;
    verden.Byg(nr, prog, builder);
    print::TViewForm form(viewer, prog);
    form.resize(1000, 800);
    form.Layout();
    for (int i = 0; i < zoomIn; ++i)
        form.ZoomIn();
    look(form);
}

SnapshotEntry Entry(int nr) {
    return {"report-" + std::to_string(nr),
            GetReportTitle(nr) + " for Jens Lund (rapportfixturens ægtepar)",
            {".pdf", ".png", ".xlsx"},
            [nr](const std::string& outFile) { RenderPapirRapport(nr, outFile); }};
}

const SnapshotWindow preview2{"report-2-preview",
                              "Vis udskrift: statusoversigten for aktier (rapport 2), hele siden",
                              [](const SnapshotLook& look) { ShowPapirRapportPreview(2, look, 0); }};
const SnapshotWindow preview2Zoomed{
    "report-2-preview-zoomed", "Vis udskrift: statusoversigten for aktier (rapport 2) zoomet ind til 100 %",
    [](const SnapshotLook& look) { ShowPapirRapportPreview(2, look, 1); }};

const SnapshotRegistrar reg1{Entry(1)}, reg2{Entry(2)}, reg3{Entry(3)}, reg4{Entry(4)}, reg7{Entry(7)},
    reg13{Entry(13)}, reg17{Entry(17)}, reg18{Entry(18)}, reg19{Entry(19)}, reg20{Entry(20)},
    reg21{Entry(21)}, reg28{Entry(28)};

} // namespace
