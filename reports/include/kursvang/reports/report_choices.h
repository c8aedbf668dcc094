#pragma once
// The report choice without its window: the states of the choice controls,
// the ordered list of chosen reports with their dates, the checks before a
// run, the orientation of each report and the table of report builders.

#include "kursvang/reports/worksheet.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kursvang {
class TKunde;
} // namespace kursvang
namespace kursvang::print {
class THiPrintNT;
}

namespace kursvang::reports {

class RapportKoersel;
struct TReportSettings;

/// One chosen report: its number and dates (1-1-1900 until set).
struct TPrValgObj {
    std::uint8_t Nr = 0;
    double FraDato = 2;
    double TilDato = 2;
    /// The notes' principle (13 and 28): the list's item index + 1.
    int Princip = 1;
};

/// The chosen reports in the order they run.
class TPrValgListObj {
public:
    const TPrValgObj* Get(int index) const;
    const TPrValgObj* FindNr(int nr) const;
    int Count() const { return static_cast<int>(items_.size()); }
    TPrValgObj& Add();
    /// The choice added last (the list must not be empty).
    TPrValgObj& Last();
    void Clear() { items_.clear(); }
    std::vector<int> Numbers() const;

private:
    std::vector<TPrValgObj> items_;
};

/// The controls of one notebook page (shares or bonds).
struct PageChoices {
    bool StamOpl = false, Status = false, Detail = false;
    bool Regnskabsnote = false, RegnskabsnoteAlle = false;
    bool Anlaegsnote = false, AnlaegsnoteAlle = false;
    bool BevaegNom = false, BevaegKurs = false, BevaegTotal = false, BevaegTotalAlle = false;
    bool Avance = false, AvanceDetail = false, Noter = false;
    /// Year texts of the year fields.
    std::string StatusPr, BevaegFra, BevaegTil, BevaegKursFra, BevaegKursTil, AvanceFra, AvanceTil;
    /// Date texts ("dd-mm-yyyy") of the detail fields.
    std::string DetailFra, DetailTil;
    int PrincipIndex = 0;
};

struct ReportChoiceState {
    PageChoices Aktier;
    PageChoices Obligationer;
    bool Nettokurstabskonto = false;
};

/// The chosen reports in their running order with their dates.
void CollectChoices(const ReportChoiceState& state, const TKunde& kunde, TPrValgListObj& liste);

/// The outcome of the checks before a run.
struct ChoiceCheck {
    bool ok = true;
    bool information = false; ///< the message is information, not an error
    std::string message;
};
/// Collects the choices and checks them: none chosen, or a year or date missing.
ChoiceCheck PrintValider(const ReportChoiceState& state, const TKunde& kunde, TPrValgListObj& liste);

/// Reports printed across the page.
bool IsLandscapeReport(int nr);

/// The arguments a builder gets.
struct BuildArgs {
    print::THiPrintNT& builder;
    std::uint8_t person; ///< 0 person 1, 1 person 2
    int nr;
    TMSExcel* excel; ///< none: print
    const TPrValgObj* choice;
    const TKunde& kunde;
    std::string kundeFilSti;
    RapportKoersel& koersel; ///< the run the report prints in
};
using ReportBuilder = std::function<void(const BuildArgs&)>;

/// The builders by report number; the report issues register theirs.
class ReportBuilderTable {
public:
    static ReportBuilderTable& Instance();
    void Register(int nr, ReportBuilder builder) { builders_[nr] = std::move(builder); }
    /// A report without a builder yet has its choice disabled; 12 has none to build.
    bool HasBuilder(int nr) const { return nr == 12 || builders_.count(nr) > 0; }
    const ReportBuilder* Find(int nr) const;
    /// The numbers that build a report, in order (12 builds none).
    std::vector<int> Numbers() const;

private:
    std::map<int, ReportBuilder> builders_;
};

/// The notes reports (13 and 28) print under the principle chosen for them, and that principle becomes the
/// customer's accounting principle, which the other reports, the transfer to the tax program and the XML
/// then go by: before report `nr` of `liste` runs, a notes report's principle is set in the customer. True
/// when that changed the customer; a report run made before must then end, as it read the old principle.
/// Any other report changes nothing.
bool AnvendNoterPrincip(TKunde& kunde, int nr, const TPrValgListObj& liste);

/// Prepares the builder (header and footer from `folder`) and runs the
/// builder of the number in the report run `koersel` on its customer; 12 and
/// numbers without a builder leave the prepared builder as it is.
void BuildReport(int nr, TMSExcel* excel, print::THiPrintNT& builder, const std::string& folder,
                 std::uint8_t person, const TPrValgListObj& liste, RapportKoersel& koersel,
                 const std::string& kundeFilSti);
/// The same in a report run of its own, made on the customer for this report alone (after a notes report's
/// principle is set in the customer, AnvendNoterPrincip) and printing with `indstillinger`.
void BuildReport(int nr, TMSExcel* excel, print::THiPrintNT& builder, const std::string& folder,
                 std::uint8_t person, const TPrValgListObj& liste, TKunde& kunde,
                 const std::string& kundeFilSti, const TReportSettings& indstillinger);

} // namespace kursvang::reports
