#pragma once
// The look of a report as the report choice lets a user set it, read from the
// words after the output file:
//
//     --font NAME              the print font (default: the program's, Tahoma)
//     --size POINTS            its size (default 10)
//     --decimals 0..5          decimals shown (default 0)
//     --zero-suppression on|off   leave zero amounts empty (default on)
//     --grid on|off            lines and shading (default on)

#include "kursvang/reports/report_frame.h"

#include <string>
#include <vector>

/// The options among `words`; the other words go to `rest` in their order.
/// Raises with a Danish message for an unknown value or a missing one.
kursvang::reports::ReportOptions ReadReportOptions(const std::vector<std::string>& words,
                                                   std::vector<std::string>* rest = nullptr);
