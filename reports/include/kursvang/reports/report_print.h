#pragma once
// A built report on the print component: the section builder renders the
// body and the header and footer places, and the header and footer cells'
// user codes are answered with the report choice's print codes.

#include "kursvang/print/prog_print.h"
#include "kursvang/print/section_report.h"

#include <string>

namespace kursvang {
class TKunde;
}

namespace kursvang::reports {

/// The page margins of every report, in centimetres: the header, the table
/// and the footer lie inside them, on A4 across as well as upright.
inline constexpr double kRapportMargenVenstre = 1.5;
inline constexpr double kRapportMargenHoejre = 1.0;
inline constexpr double kRapportMargenTop = 1.0;
inline constexpr double kRapportMargenBund = 1.0;

/// Wires `print`'s events to `builder` and to the header and footer files in
/// `folder` (the program folder when empty), and gives it the reports' page
/// margins; the first page gets the first-page footer. Both objects and
/// `kunde` must outlive the print run.
void AttachReport(print::TProgPrint& print, print::THiPrintNT& builder, std::string folder,
                  const TKunde* kunde, std::string kundeFilSti);

} // namespace kursvang::reports
