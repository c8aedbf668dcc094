// A report built through the frame on a small customer, printed into a PDF
// and read back with poppler: title, subgroup line, headings, rows, totals,
// the user's header with its print codes, and the program line of the footer.

#include "kursvang/foundation/business_obj.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/undergruppe.h"
#include "kursvang/print/engine.h"
#include "kursvang/print/header_footer.h"
#include "kursvang/print/printer.h"
#include "kursvang/print/qt_printers.h"
#include "kursvang/print/table_print.h"
#include "kursvang/reports/report_frame.h"
#include "kursvang/reports/report_print.h"
#include "kursvang/test_support/files.h"
#include "kursvang/test_support/processes.h"

#include <QGuiApplication>
#include <array>
#include <cstdio>
#include <gtest/gtest.h>

namespace kursvang::reports {
namespace {

using kursvang::test_support::PdfText;

// Runs the whole print path once and checks the text that comes out. A header definition goes into
// a temporary folder, the same folder is handed to the report set-up, and a frame fills the
// builder row by row before the program object prints it to a PDF backend. The order matters: the
// header is saved before the set-up gets its folder, layouts come before rows, and the PDF is read
// only after the printing objects are gone.
TEST(ReportPdf, TestReportOnACustomer) {
    // Qt keeps references to argc and argv for as long as the application object lives, so all
    // three are static. The application is made only when none exists, since Qt allows one per
    // process.
    static int argc = 1;
    static char name[] = "test_reports_pdf";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = QGuiApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
    print::ScopedEngineContext context;
    // Half a day past the date is noon on 31 December 2016, so the expected 31-12-2016 does not
    // depend on the day the test runs.
    FixedClock clock(EncodeDate(2016, 12, 31) + 0.5);
    ScopedClock scopedClock(clock);
    TReportSettings indstillinger;
    indstillinger.AntalDecimaler = 2;

    test_support::TempDir dir("kv-reports");
    print::TPrintHeaderDlg header;
    header.FileName = dir.File(print::kHeaderFileName);
    header.PrtCellsPageOne[0].Text = "%Kundenavne%";
    header.PrtCellsPageOne[2].Text = "%Dato%";
    header.IncludeLinePageOne = {true, false, false};
    header.Save();

    auto kunde = MakeBusinessObj<TKunde>(nullptr);
    kunde->Person1().Navn = "Jens Lund";
    kunde->Person2().Navn = "Inger Lund";
    auto u = kunde->CreateUndergruppe();
    u->Tekst = "Frie midler";
    // Ownership moves to the customer here, so the text has to be set through u beforehand.
    kunde->AddUndergruppe(std::move(u));

    const std::string pdf = dir.File("rapport.pdf");
    {
        // This scope destroys the printer and its backend before the PDF is read below.
        print::TQwPrinter printer(std::make_unique<print::PdfFilePrinterBackend>(pdf));
        print::TProgPrint prog(&printer);
        print::TTablePrint table;
        prog.SetTable(&table);
        print::THiPrintNT builder;
        PrepareReport(builder, dir.Path().string());
        AttachReport(prog, builder, dir.Path().string(), kunde.get(), "/data/2016/10002.6D1");
        ReportFrame frame(builder, nullptr, *kunde, "/data/2016/10002.6D1", indstillinger);
        frame.DefineStandardLayouts({{"Fondskode", 3.0, 0, false, false},
                                     {"Navn", 5.0, 0, true, false},
                                     {"Kursværdi", 3.0, 2, false, true}});
        frame.AddTitleRows(GetReportTitle(2));
        frame.AddColumnHeadings();
        frame.AddSecurityRow(
            {ReportCell::Text("DK0010244508"), ReportCell::Text("Alfa Bank"), ReportCell::Amount(12345.5)});
        frame.AddSecurityRow(
            {ReportCell::Text("DK0060534915"), ReportCell::Text("Beta Pharma"), ReportCell::Amount(1000)});
        // Follows both security rows: 12345.5 + 1000 = 13345.5, expected in print as 13.345,50.
        frame.AddTotalsRow();
        frame.AddReportFooter();
        prog.Print();
    }
    const std::string text = PdfText(pdf);
    for (const char* expected :
         {"Aktier: Statusoversigt", "(For undergruppe: Frie midler)", "Fondskode", "Kursværdi", "Alfa Bank",
          "12.345,50", "I alt", "13.345,50", "Jens Lund - Inger Lund", "31-12-2016", "Kursvang 2016 version ",
          "(10002.6D1)"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

} // namespace
} // namespace kursvang::reports
