// The shares' movement overview of whole income years by nominal value
// (report 3) or market value (report 4).

#include "kursvang/model/kunde.h"
#include "kursvang/reports/rapport_koersel.h"
#include "papir_rapport_rows.h"
#include "report_beregning.h"

namespace kursvang::reports {

using namespace papir;

// Builds the headings first, then calculates the whole period once and adds one row for each share
// that HarRaekke accepts for the person.
void BuildBevaegelsesoversigtAktier(const RapportMaal& maal, int nr, std::uint8_t person, double fraDato,
                                    double tilDato) {
    const TKunde& kunde = maal.kunde;
    // Only report 4 shows market values; any other number gives nominal values. The same flag must
    // go to the columns, the subtitle and the cells, because the regulation column exists only
    // with market values and the amounts would otherwise stand under the wrong headings.
    const bool kurs = nr == 4;
    ReportFrame frame(maal.builder, maal.excel, kunde, maal.kundeFilSti, maal.koersel.Indstillinger());
    frame.DefineStandardLayouts(BevaegelsesKolonner(kurs));
    frame.SumUnrounded();
    AddTitel(frame, "Bevægelsesoversigt for aktier for perioden  primo " + AarTekst(fraDato) + " -  ultimo " +
                        AarTekst(tilDato) + " for " + PersonNavn(kunde, person));
    frame.AddBlank(0.2);
    AddTitel(frame, std::string("Oversigten er baseret på: ") + (kurs ? "kursværdier" : "nominelle værdier"));
    AddUndergruppeLinie(frame);
    frame.AddBlank(0.25);
    frame.AddColumnHeadings();

    // The figures are the report's person's, whoever is selected.
    const AktieTal tal =
        BeregnAktieTal(kunde, maal.koersel.Beregner(), RapportRamme(person, fraDato, tilDato), false);
    for (std::int32_t i = 0; i < kunde.CountAktier(true); ++i) {
        const TAktie* aktie = kunde.GetAktie(i);
        if (!HarRaekke(*aktie, person))
            continue;
        // The results are indexed by the share's place in the customer's list, so a skipped share
        // must still count.
        frame.AddSecurityRow(
            BevaegelsesCeller(*aktie, tal.papirer[static_cast<std::size_t>(i)].oversigt, kurs));
    }
    frame.AddTotalsRow();
    frame.AddReportFooter();
}

} // namespace kursvang::reports
