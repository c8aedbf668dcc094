#include "kursvang/reports/report_print.h"

#include "kursvang/reports/report_codes.h"

namespace kursvang::reports {

void AttachReport(print::TProgPrint& print, print::THiPrintNT& builder, std::string folder,
                  const TKunde* kunde, std::string kundeFilSti) {
    builder.ProgPrint = &print;
    print.OnCreatePrint = [&builder](print::TProgPrint&) { builder.PrintBody(); };
    print.OnGetHeader = [&builder](print::TProgPrint&, bool form) {
        form ? builder.PrintFormHeader() : builder.PrintPageHeader();
    };
    print.OnGetFooter = [&builder](print::TProgPrint&, bool form) {
        form ? builder.PrintFormFooter() : builder.PrintPageFooter();
    };
    InstallReportUserCodes(print, std::move(folder), kunde, std::move(kundeFilSti));
}

} // namespace kursvang::reports
