#pragma once
// A report of a customer written to a file without the report choice window:
// chosen as the window chooses it when the user checks only its box, built
// and printed into a PDF or pictures, or written into a workbook. For the
// snapshot tool, the tests that read reports back and the demo's checks.

#include "kursvang/reports/report_choices.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kursvang {
class TKunde;
} // namespace kursvang
namespace kursvang::print {
class PrinterBackend;
}

namespace kursvang::reports {

class RapportKoersel;

/// Report `nr` chosen with the window's first values (the years 2016, the
/// customer's accounting period, the first principle of the notes) for
/// `person`. Empty for the numbers no box chooses (5, 12, 22) and for a
/// gains report of a person without sales.
TPrValgListObj StandardValg(int nr, TKunde& kunde, std::uint8_t person);

/// The printer a report file is printed on: pictures of the pages for a ".png" name, a PDF
/// for any other.
std::unique_ptr<print::PrinterBackend> ReportFilePrinter(const std::string& outFile);

/// Builds report `nr` for `person` from `choices` and writes it to `outFile`:
/// a PDF (".pdf"), pictures of the pages (".png") or a worksheet (".xlsx").
/// `folder` holds the header and footer definition files. The figures come
/// from the customer's own calculation, in a run of its own that prints
/// with `indstillinger` (decimals, zero suppression, graphics, font; the
/// options a file is written with give them through SettingsOf), whatever
/// the report choice holds. A notes report sets its principle in the customer
/// first (AnvendNoterPrincip). Raises when the file cannot be written.
void WriteReportFile(int nr, TKunde& kunde, std::uint8_t person, const TPrValgListObj& choices,
                     const std::string& folder, const std::string& kundeFilSti, const std::string& outFile,
                     const TReportSettings& indstillinger);
/// The same in the report run `koersel`, on its customer, with the run's settings.
void WriteReportFile(int nr, RapportKoersel& koersel, std::uint8_t person, const TPrValgListObj& choices,
                     const std::string& folder, const std::string& kundeFilSti, const std::string& outFile);

/// Builds report `nr` as WriteReportFile does for a PDF or pictures and prints it on `backend`'s printer.
void PrintReportOn(std::unique_ptr<print::PrinterBackend> backend, int nr, TKunde& kunde, std::uint8_t person,
                   const TPrValgListObj& choices, const std::string& folder, const std::string& kundeFilSti,
                   const TReportSettings& indstillinger);
/// The same in the report run `koersel`, on its customer.
void PrintReportOn(std::unique_ptr<print::PrinterBackend> backend, int nr, RapportKoersel& koersel,
                   std::uint8_t person, const TPrValgListObj& choices, const std::string& folder,
                   const std::string& kundeFilSti);

} // namespace kursvang::reports
