#include "kursvang/reports/report_print.h"

#include "kursvang/reports/report_codes.h"

namespace kursvang::reports {

void AttachReport(print::TProgPrint& print, print::THiPrintNT& builder, std::string folder,
                  const TKunde* kunde, std::string kundeFilSti) {
    builder.ProgPrint = &print;
    // Without margins a table fills the sheet from edge to edge and a printer cuts its outer lines.
    print.SetLeftMargin(kRapportMargenVenstre);
    print.SetRightMargin(kRapportMargenHoejre);
    print.SetTopMargin(kRapportMargenTop);
    print.SetBotMargin(kRapportMargenBund);
    // The first page has the first-page footer, with the program line; the others the page footer.
    print.OnCreatePrint = [&builder](print::TProgPrint& p) {
        p.SetFormFooterFirst();
        builder.PrintBody();
    };
    print.OnGetHeader = [&builder](print::TProgPrint&, bool form) {
        form ? builder.PrintFormHeader() : builder.PrintPageHeader();
    };
    print.OnGetFooter = [&builder](print::TProgPrint&, bool form) {
        form ? builder.PrintFormFooter() : builder.PrintPageFooter();
    };
    InstallReportUserCodes(print, std::move(folder), kunde, std::move(kundeFilSti));
}

} // namespace kursvang::reports
