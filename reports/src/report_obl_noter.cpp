// The note figures of the customer's bonds for the income year under a
// chosen accounting principle (report 28).

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/enums.h"
#include "kursvang/model/kunde.h"
#include "papir_rapport_rows.h"
#include "report_beregning.h"

namespace kursvang::reports {

using namespace papir;

void BuildNoterObligationer(const RapportMaal& maal, std::uint8_t person, int princip) {
    TKunde& kunde = maal.kunde;
    if (princip >= rpKursvardi && princip <= rpAnskafSumLifo)
        kunde.RgnSkPrincip = static_cast<std::uint8_t>(princip);

    ReportFrame frame(maal.builder, maal.excel, kunde, maal.kundeFilSti);
    const std::vector<ReportColumn> kolonner = BevaegelsesKolonner(true);
    frame.DefineStandardLayouts(kolonner);
    maal.builder.SetSectionCellAttributes("EnkeltLinie", {true}, {true}, {GreyColor(255)}, {0.1}, {0.1});
    frame.AddTitleRows("Noter for obligationer for indkomståret 2016 for " + PersonNavn(kunde, person) +
                       " baseret på " +
                       KundeRegnskabPrincipToStr(static_cast<TKundeRgnSkPrincip>(kunde.RgnSkPrincip)));
    frame.AddColumnHeadings();

    // The figures are the report's person's, whoever is selected.
    const std::vector<PapirTal> tal = BeregnObligationTal(kunde, NoteRamme(kunde, person));
    for (std::int32_t i = 0; i < kunde.CountObligationer(2, true); ++i) {
        const TObligation* obl = kunde.GetObligation(i);
        if (!HarRaekke(*obl, person))
            continue;
        const TDekOvsKursOvsNomNoteOutput& t = tal[static_cast<std::size_t>(i)].oversigt;
        frame.AddSecurityRow({ReportCell::Text(obl->Fondskode), ReportCell::Text(obl->GetNavn()),
                              ReportCell::Amount(t.NotePrimo), ReportCell::Amount(t.NoteTilgang),
                              ReportCell::Amount(t.NoteAfgang), ReportCell::Amount(t.NoteKursReg),
                              ReportCell::Amount(t.NoteUltimo)});
    }
    frame.AddTotalsRow();
    frame.AddReportFooter();
}

} // namespace kursvang::reports
