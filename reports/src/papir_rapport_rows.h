#pragma once
// What the share and bond reports of master data, status, movements and
// notes share beyond the report frame and the texts of report_run.h (person
// name, dates): the columns of an amount table and of a movement overview,
// and the rows of the reports whose worksheet rows are text rows.

#include "kursvang/model/kalkyle_records.h"
#include "kursvang/reports/papir_rapporter.h"
#include "kursvang/reports/report_frame.h"
#include "report_run.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kursvang {
class TVaerdiPapir;
}

namespace kursvang::reports::papir {

/// ISIN code and name (the name column widening) and one right-justified,
/// summed amount column per further heading.
std::vector<ReportColumn> BeloebsKolonner(const std::vector<std::string>& headings);

/// The columns of a movement overview or note: ISIN code, name, primo,
/// additions, disposals, the regulation when `medRegulering`, and ultimo.
std::vector<ReportColumn> BevaegelsesKolonner(bool medRegulering);

/// The security has a row in the reports that list the chosen person's securities.
bool HarRaekke(const TVaerdiPapir& papir, std::uint8_t person);

/// A security's row of a movement overview: ISIN code, name and its
/// figures by market value (with the regulation) or by nominal value.
std::vector<ReportCell> BevaegelsesCeller(const TVaerdiPapir& papir,
                                          const TDekOvsKursOvsNomNoteOutput& oversigt, bool kurs);

/// Rows of a report whose worksheet rows are text rows: the cell texts as
/// printed, without the bold codes.
class TekstRaekker {
public:
    /// The summed columns give the totals' amount cells.
    TekstRaekker(ReportFrame& frame, const std::vector<ReportColumn>& kolonner);
    /// A "Body" row: amounts formatted and summed into their column.
    void AddRaekke(const std::vector<ReportCell>& celler);
    /// A blank of 0.5, then "I alt", an empty cell and the sums of the amount columns.
    void AddTotaler();

private:
    ReportFrame& frame_;
    std::vector<double> summer_;
    std::vector<bool> beloeb_;
};

/// The title, bold when printing, as one "EnkeltLinie" row.
void AddTitel(ReportFrame& frame, const std::string& titel);
/// The subgroup line when subgroups are chosen.
void AddUndergruppeLinie(ReportFrame& frame);

} // namespace kursvang::reports::papir
