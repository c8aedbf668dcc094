// The note figures of the customer's bonds for the income year under a
// chosen accounting principle (report 28).

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/enums.h"
#include "kursvang/model/kunde.h"
#include "kursvang/reports/rapport_koersel.h"
#include "papir_rapport_rows.h"
#include "report_beregning.h"

namespace kursvang::reports {

using namespace papir;

void BuildNoterObligationer(const RapportMaal& maal, std::uint8_t person, int princip) {
    const TKunde& kunde = maal.kunde;
    // The principle chosen for the report, else the customer's own: the figures are asked under it. The
    // choice has become the customer's principle before the run began (AnvendNoterPrincip).
    const std::uint8_t noterPrincip = princip >= rpKursvardi && princip <= rpAnskafSumLifo
                                          ? static_cast<std::uint8_t>(princip)
                                          : kunde.RgnSkPrincip;

    ReportFrame frame(maal.builder, maal.excel, kunde, maal.kundeFilSti, maal.koersel.Indstillinger());
    const std::vector<ReportColumn> kolonner = BevaegelsesKolonner(true);
    frame.DefineStandardLayouts(kolonner);
    maal.builder.SetSectionCellAttributes("EnkeltLinie", {true}, {true}, {GreyColor(255)}, {0.1}, {0.1});
    frame.AddTitleRows("Noter for obligationer for indkomståret 2016 for " + PersonNavn(kunde, person) +
                       " baseret på " +
                       KundeRegnskabPrincipToStr(static_cast<TKundeRgnSkPrincip>(noterPrincip)));
    frame.AddColumnHeadings();

    // The figures are the report's person's, whoever is selected.
    BeregningsRamme ramme = NoteRamme(kunde, person);
    ramme.princip = noterPrincip;
    const std::vector<PapirTal> tal = BeregnObligationTal(kunde, maal.koersel.Beregner(), ramme);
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
