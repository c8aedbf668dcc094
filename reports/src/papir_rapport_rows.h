#pragma once
// What the share and bond reports of master data, status, movements and
// notes share beyond the report frame and the texts of report_run.h (person
// name, dates): the columns of an amount table and of a movement overview,
// a movement overview's row, and the title and subgroup lines.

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

/// The title, bold when printing, as one "EnkeltLinie" row.
void AddTitel(ReportFrame& frame, const std::string& titel);
/// The subgroup line when subgroups are chosen.
void AddUndergruppeLinie(ReportFrame& frame);

} // namespace kursvang::reports::papir
