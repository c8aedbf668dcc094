/*
 * Builds the parts that security reports share: the column layout, the cells of a movement row,
 * and the title and subgroup lines put into a report frame. Columns and cells are matched by
 * position alone, so a report has to ask for both with the same choice: medRegulering together
 * with kurs, or neither.
 */
#include "papir_rapport_rows.h"

#include "kursvang/model/kunde.h"
#include "kursvang/model/vaerdi_papir.h"
#include "kursvang/reports/rapport_koersel.h"

namespace kursvang::reports::papir {

// The place of a heading decides its column, not its text: index 0 and 1 have layouts of their
// own, and every later one becomes an amount column with the same settings. An empty list gives no
// columns.
std::vector<ReportColumn> BeloebsKolonner(const std::vector<std::string>& headings) {
    std::vector<ReportColumn> kolonner;
    for (std::size_t i = 0; i < headings.size(); ++i) {
        if (i == 0)
            kolonner.push_back({headings[i], 2.5, 0, false, false});
        else if (i == 1)
            kolonner.push_back({headings[i], 5.0, 0, true, false});
        else
            kolonner.push_back({headings[i], 2.25, 2, false, true});
    }
    return kolonner;
}

std::vector<ReportColumn> BevaegelsesKolonner(bool medRegulering) {
    return medRegulering
               ? BeloebsKolonner({"ISIN-kode", "Navn", "Primo", "Tilgang", "Afgang", "Regulering", "Ultimo"})
               : BeloebsKolonner({"ISIN-kode", "Navn", "Primo", "Tilgang", "Afgang", "Ultimo"});
}

bool HarRaekke(const TVaerdiPapir& papir, std::uint8_t person) {
    return ReportFrame::HasRow(papir, person);
}

// The amounts follow the heading order of BevaegelsesKolonner. With kurs there are 2 + 5 = 7
// cells, the fourth amount being the regulation; without it 2 + 4 = 6, as the nominal figures have
// none.
std::vector<ReportCell> BevaegelsesCeller(const TVaerdiPapir& papir, const TDekOvsKursOvsNomNoteOutput& t,
                                          bool kurs) {
    std::vector<ReportCell> celler{ReportCell::Text(papir.Fondskode), ReportCell::Text(papir.GetNavn())};
    if (kurs)
        for (double v :
             {t.OvsKursPrimo, t.OvsKursTilgang, t.OvsKursAfgang, t.OvsKursKursReg, t.OvsKursUltimo})
            celler.push_back(ReportCell::Amount(v));
    else
        for (double v : {t.OvsNomPrimo, t.OvsNomTilgang, t.OvsNomAfgang, t.OvsNomUltimo})
            celler.push_back(ReportCell::Amount(v));
    return celler;
}

void AddTitel(ReportFrame& frame, const std::string& titel) {
    frame.AddReportRow(print::skBody, "EnkeltLinie", {BoldIf(titel, frame.Printing())});
}

void AddUndergruppeLinie(ReportFrame& frame) {
    // An empty text adds no row at all, so no blank line is left in the report.
    if (std::string linie = GetUndergruppeTekst(frame.Kunde()); !linie.empty())
        frame.AddReportRow(print::skBody, "EnkeltLinie", {linie});
}

} // namespace kursvang::reports::papir
