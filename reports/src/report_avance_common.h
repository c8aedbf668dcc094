#pragma once
// What the share and bond gains reports have in common: their titles, the
// opening rows of the plain and the detailed report, which gain lines they
// show and how a detailed report labels them, the income-type heading and
// the remark rows. The two kinds differ in columns, labels and texts only,
// so those are the parameters here.

#include "kursvang/model/kalkyle_records.h"
#include "report_run.h"

#include <functional>
#include <string>
#include <vector>

namespace kursvang {
class TNySalgPerson;
class TAvanceObj;
} // namespace kursvang

namespace kursvang::reports {

/// The gain line that closes a sale: the one row a sale has in a plain report.
inline constexpr int kAfsluttendeLinie = 20;
/// The income year whose tax-return fields the detailed reports show.
inline constexpr int kProgramAarRapport = 2016;

/// The plain report's opening on its frame: the columns ISIN code and name
/// followed by `beloebKolonner`, the title (for `papirer`, "aktier" or
/// "obligationer"), the bold `grundlag` line under it when given, the
/// subgroup line and the column headings.
void AabnAvanceoversigt(ReportFrame& frame, const RapportKontekst& k, const std::string& papirer,
                        double fraDato, double tilDato, const std::vector<ReportColumn>& beloebKolonner,
                        const std::string& grundlag = {});

/// The detailed report's opening, its layouts defined: the title with the
/// accounting period, the subgroup line and the column headings.
void AabnDetaljeretAvance(RapportRaekker& r, const std::string& papirer, double fraDato, double tilDato,
                          const std::vector<std::string>& headings);

/// A sale's acquisition sum, tax-free dividend or reduction as the gains
/// reports show and sum it. These are set against the sales sum and are never
/// negative in a report, whichever sign the calculation keeps them with: a
/// sale of 1.000 with an acquisition of 800 shows 800 whether 800 or -800 was
/// stored. Zero is 0, never -0.
double FradragSomVist(double beloeb);

/// Calls `row` for every line that closes a sale of the person's sales (none without sales).
void ForHverAfsluttendeLinie(const TNySalgPerson* salg, const std::function<void(const TAvanceObj&)>& row);

/// A gain line of a detailed report as both kinds of security label it.
struct DetaljeLinie {
    const TAvanceObj& line;
    /// "Salgs-/ultimodato: <date>" on a closing line, else the line's taxation.
    std::string label;
    /// The line's date; empty on a closing line, whose label holds it.
    std::string dato;
    /// The line opens its security or a sale, and so is the shaded one.
    bool raster;
};

/// The rows of one security in a detailed report: the security's heading row
/// before its first gain line, then `row` for every line with a nominal
/// amount. `beskatningTekst` names a line's taxation.
void ForHverDetaljeLinie(RapportRaekker& r, const TVaerdiPapir& papir, const TNySalgPerson* salg,
                         std::string (*beskatningTekst)(int),
                         const std::function<void(const DetaljeLinie&)>& row);

/// "Indkomsttype (selvangivelsesfelter for indkomståret 2016)".
std::string IndkomstOverskrift();
/// The report person's share of a field the calculation keeps for both persons.
double PersonFelt(const TPersonDouble& felt, std::uint8_t person);

/// The remark rows under a detailed report's income types: their two
/// layouts, then the heading and the remarks, printed or as worksheet rows.
class AvanceKommentarer {
public:
    AvanceKommentarer(print::THiPrintNT& builder, const print::PrintFont& overskriftFont,
                      const print::PrintFont& font, int& rowCounter, TMSExcel* excel);

    /// A blank and "Bemærkninger til opgørelsen:".
    void Overskrift();
    /// A remark after its dash.
    void Punkt(const std::string& text);
    /// A remark's further text on a worksheet row of its own.
    void Fortsat(const std::string& text);

private:
    void Row(const std::string& layout, const std::vector<std::string>& texts);

    print::THiPrintNT& builder_;
    int& rowCounter_;
    TMSExcel* excel_;
};

} // namespace kursvang::reports
