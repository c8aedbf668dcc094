// Reports on a demo couple: a small status-like report through the report
// frame as PDF or PNG, and the movement export as an .xlsx workbook.
#include "kursvang/foundation/business_obj.h"
#include "kursvang/model/aktie.h"
#include "kursvang/print/header_footer.h"
#include "kursvang/print/printer.h"
#include "kursvang/print/prog_print.h"
#include "kursvang/print/table_print.h"
#include "kursvang/reports/report_file.h"
#include "kursvang/reports/report_frame.h"
#include "kursvang/reports/report_print.h"
#include "kursvang/reports/worksheet.h"
#include "kursvang/tools/demo_data.h"
#include "snapshot_registry.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {
using namespace kursvang;
using namespace kursvang::reports;

// Writes two files from the same kind of demo couple: a printed report and a workbook of
// movements. The report saves its header set-up first, connects a print job to a builder, lets a
// frame fill that builder row by row, and prints last. The export collects the movements of the
// couple's shares in a workbook and then saves it. The two registrars at the end tie each function
// to its name and the file endings it can write.
std::unique_ptr<TKunde> DemoCouple() {
    return tools::MakeDemoKunde(tools::DemoKind::Couple, {"DK0010244508", "DK0060534915", "DK0010274414"});
}

void RenderReportTest(const std::string& outFile) {
    auto kunde = DemoCouple();
    // The header file lives in a folder of its own for the run.
    const std::filesystem::path folder = std::filesystem::path(outFile + ".hoved");
    std::filesystem::create_directories(folder);
    {
        // This inner block ends the printer, the print job and the builder before the folder they
        // work with is deleted.
        print::TPrintHeaderDlg header;
        header.FileName = (folder / print::kHeaderFileName).string();
        header.PrtCellsPageOne[0].Text = "%Kundenavne%";
        header.PrtCellsPageOne[2].Text = "%Dato%";
        header.IncludeLinePageOne = {true, false, false};
        // Saved before PrepareReport and AttachReport are given the same folder further down.
        header.Save();

        print::TQwPrinter printer(ReportFilePrinter(outFile));
        print::TProgPrint prog(&printer);
        print::TTablePrint table;
        prog.SetTable(&table);
        print::THiPrintNT builder;
        const std::string path = "/data/2016/" + kunde->KundeNr + ".6D1";
        PrepareReport(builder, folder.string());
        AttachReport(prog, builder, folder.string(), kunde.get(), path);
        // The program's first settings: whole kroner, zero amounts left empty, lines and shading.
        ReportFrame frame(builder, nullptr, *kunde, path, TReportSettings{});
        // The order here must match the cells of AddSecurityRow below: code, name, number of
        // movements.
        frame.DefineStandardLayouts({{"Fondskode", 3.0, 0, false, false},
                                     {"Navn", 5.0, 0, true, false},
                                     {"Bevægelser", 2.5, 2, false, true}});
        frame.AddTitleRows(GetReportTitle(2));
        frame.AddColumnHeadings();
        for (int i = 0; i < kunde->Aktier().Count(); ++i) {
            const auto* a = kunde->Aktier().ItemAs<TAktie>(i);
            // A share without a row at index 0 is left out; the same index is used for its
            // movement count.
            if (!ReportFrame::HasRow(*a, 0))
                continue;
            frame.AddSecurityRow({ReportCell::Text(a->Fondskode), ReportCell::Text(a->Navn),
                                  ReportCell::Amount(a->CountBevaegelser(0))});
        }
        // The totals follow the last share row and the footer follows the totals; Print comes
        // last, when the content is complete.
        frame.AddTotalsRow();
        frame.AddReportFooter();
        prog.Print();
    }
    std::filesystem::remove_all(folder);
}

void RenderExportMovements(const std::string& outFile) {
    auto kunde = DemoCouple();
    TSerialExcel serial;
    WritePapirBevagelser(kunde->Aktier(), serial);
    serial.Excel().SaveWorkbookAs(outFile);
    // A failed save is reported through the result code, so it is turned into an exception
    // carrying the workbook's own message.
    if (serial.Excel().LastResult() != erOk)
        throw std::runtime_error(serial.Excel().LastError());
}

const SnapshotRegistrar regReport{{"report-test",
                                   "En rapport bygget med rapportrammen på en demokunde",
                                   {".pdf", ".png"},
                                   &RenderReportTest}};
const SnapshotRegistrar regExport{
    {"export-movements", "Bevægelser eksporteret til regneark", {".xlsx"}, &RenderExportMovements}};

} // namespace
