#pragma once
// The reports on the customer's shares and bonds that list master data,
// status at a date, movements over a period, every movement of a period,
// and the note figures of the income year: numbers 1, 2, 3, 4, 7 and 13 on
// shares, 17 to 21 and 28 on bonds. Each prints through the section builder
// or, given a spreadsheet, writes the same rows into its worksheet.

#include "kursvang/print/section_report.h"
#include "kursvang/reports/worksheet.h"

#include <cstdint>
#include <string>

namespace kursvang {
class TKunde;
} // namespace kursvang

namespace kursvang::reports {

class RapportKoersel;

/// Where a report goes and on which customer, and the report run it prints in: the reports with figures
/// ask the run's calculation about the report's person, period (and the notes' principle), and change
/// nothing in the customer (a notes report's principle is set in it before the run, AnvendNoterPrincip).
struct RapportMaal {
    print::THiPrintNT& builder;
    TMSExcel* excel; ///< none: print
    const TKunde& kunde;
    std::string kundeFilSti; ///< the open customer file, for the footer line
    RapportKoersel& koersel;
};

// person: 0 person 1, 1 person 2. Dates are day numbers.
void BuildStamoplysningerAktier(const RapportMaal& maal, std::uint8_t person);
void BuildStatusoversigtAktier(const RapportMaal& maal, std::uint8_t person, double statusDato);
/// nr 3 nominal values, 4 market values.
void BuildBevaegelsesoversigtAktier(const RapportMaal& maal, int nr, std::uint8_t person, double fraDato,
                                    double tilDato);
/// princip: 1 market value, 2 acquisition sum by the average method, 3 by first-in first-out.
void BuildNoterAktier(const RapportMaal& maal, std::uint8_t person, int princip);
void BuildDetailoversigtAktier(const RapportMaal& maal, std::uint8_t person, double fraDato, double tilDato);

void BuildStamoplysningerObligationer(const RapportMaal& maal, std::uint8_t person);
void BuildStatusoversigtObligationer(const RapportMaal& maal, std::uint8_t person, double statusDato);
void BuildDetailoversigtObligationer(const RapportMaal& maal, std::uint8_t person, double fraDato,
                                     double tilDato);
/// nr 20 nominal values, 21 market values.
void BuildBevaegelsesoversigtObligationer(const RapportMaal& maal, int nr, std::uint8_t person,
                                          double fraDato, double tilDato);
/// princip 1..4 as the customer's accounting principle (4: last-in first-out).
void BuildNoterObligationer(const RapportMaal& maal, std::uint8_t person, int princip);

/// Enters the builders of 1, 2, 3, 4, 7, 13, 17, 18, 19, 20, 21 and 28 in
/// the report choice's table of builders.
void RegisterPapirRapporter();

} // namespace kursvang::reports
