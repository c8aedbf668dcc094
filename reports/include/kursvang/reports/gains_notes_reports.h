#pragma once
// The gains reports of shares and bonds (10, 11, 26, 27), the total overview
// (6, 14, 23), the accounting note (8, 15, 24) and the fixed-asset note
// (9, 16, 25), each for print and for the worksheet.

#include "kursvang/model/kalkyle_records.h"
#include "kursvang/print/section_report.h"
#include "kursvang/reports/worksheet.h"

#include <cstdint>
#include <string>

namespace kursvang {
class TKunde;
} // namespace kursvang

namespace kursvang::reports {

class RapportKoersel;
struct AmountStyle;

/// What one builder run works on: where the rows go, the customer, the chosen person and the report run
/// whose calculation the reports ask (the customer is left as it is).
struct RapportKontekst {
    print::THiPrintNT& builder;
    const TKunde& kunde;
    std::string kundeFilSti;
    std::uint8_t person; ///< 0 person 1, 1 person 2
    TMSExcel* excel;     ///< none: print
    RapportKoersel& koersel;
};

/// Report 10: one row per sale of a share in the years of the two dates.
void BuildAvanceberegningAktier(const RapportKontekst& k, double fraDato, double tilDato);
/// Report 11: every gain line of every share, and for the program year the
/// gains by income type with the remarks.
void BuildAvanceberegningDetaljeretAktier(const RapportKontekst& k, double fraDato, double tilDato);
/// Report 26: one row per sale of a bond.
void BuildAvanceberegningObligationer(const RapportKontekst& k, double fraDato, double tilDato);
/// Report 27: every gain line of every bond, income types and remarks.
void BuildAvanceberegningDetaljeretObligationer(const RapportKontekst& k, double fraDato, double tilDato);
/// Reports 6 (shares), 14 (shares, then bonds), 23 (bonds).
void BuildTotaloversigt(const RapportKontekst& k, int reportNo);
/// Reports 8, 15 and 24.
void BuildRegnskabsnote(const RapportKontekst& k, int reportNo);
/// Reports 9, 16 and 25.
void BuildAnlaegsnote(const RapportKontekst& k, int reportNo);

/// The accounting period moved to the income years, " (dd-mm-yyyy - dd-mm-yyyy)",
/// or empty when the customer's period lies in the program year.
std::string GetIndkomstAarPeriodeTekst(const TKunde& kunde, const std::string& fraAar,
                                       const std::string& tilAar);

/// The remarks under the share gains' income types (only a person customer gets them).
void AddAvanceKommentarerAktier(print::THiPrintNT& builder, int beskatning, const print::PrintFont& font,
                                int& rowCounter, TMSExcel* excel);
/// The remarks under the bond gains' income types (only a person customer gets them).
void AddAvanceKommentarerObligationer(print::THiPrintNT& builder, int beskatning,
                                      const print::PrintFont& font, int& rowCounter, TMSExcel* excel);

/// Running sums of the total overview: one per field of the result record.
struct TotalOversigtSummer {
    TDekTotalOvsOutput sum{};
};
/// The block of one security in the total overview: its name, then the four
/// rows of nominal values, market values and the two acquisition sums, at the decimals and zero
/// suppression of `dec`.
void AddTotalOversigtPapir(print::THiPrintNT& builder, TMSExcel* excel, int& rowCounter, AmountStyle dec,
                           const std::string& navn, const TDekTotalOvsOutput& r, TotalOversigtSummer& summer);

/// Enters the builders of these reports in the report choice's table.
void RegisterGevinstOgNoteRapporter();

} // namespace kursvang::reports
