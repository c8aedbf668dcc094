// Every movement of the chosen person on the customer's bonds within a
// period (report 19) and the bonds' movement overview by nominal value (20)
// or market value (21).

#include "kursvang/model/kunde.h"
#include "kursvang/reports/rapport_koersel.h"
#include "kursvang/reports/report_periode.h"
#include "papir_rapport_rows.h"
#include "report_beregning.h"

namespace kursvang::reports {

using namespace papir;

// Prints one row per movement that belongs to the person and lies in the period, straight from the
// bonds' own records. Nothing is added up, so the report closes with the footer and has no totals
// row.
void BuildDetailoversigtObligationer(const RapportMaal& maal, std::uint8_t person, double fraDato,
                                     double tilDato) {
    const TKunde& kunde = maal.kunde;
    ReportFrame frame(maal.builder, maal.excel, kunde, maal.kundeFilSti, maal.koersel.Indstillinger());
    frame.DefineStandardLayouts({{"ISIN-kode", 2.5, 0, false, false},
                                 {"Bilags-_nr.", 1.5, 0, false, false},
                                 {"Navn", 5.0, 0, true, false},
                                 {"Dato", 2.0, 0, false, false},
                                 {"Nominelt_salg/værdi", 2.45, 2, false, false},
                                 {"Valuta_kode", 1.75, 0, false, false},
                                 {"Valuta_kurs", 1.75, 2, false, false},
                                 {"Kurs", 1.75, 2, false, false},
                                 {"Omkostning", 2.0, 2, false, false}});
    frame.AddTitleRows("Detailoversigt for obligationer for perioden " + DatoMedPunktum(fraDato) + "  -  " +
                       DatoMedPunktum(tilDato) + " for " + PersonNavn(kunde, person));
    frame.AddColumnHeadings();

    // The report shows no figures, but it runs the bonds' calculation of the period for the report's
    // person as the other bond reports do, and the customer keeps the gains' sales lines.
    (void)BeregnObligationTal(kunde, maal.koersel.Beregner(), RapportRamme(person, fraDato, tilDato));
    const RapportPeriode periode{fraDato, tilDato};
    const AmountStyle beloeb = frame.Settings().Amounts();
    // Movements carry the person as an enum, while the report gets a number: 0 becomes pPerson1
    // and every other value pPerson2.
    const TPersonNavn p = person == 0 ? pPerson1 : pPerson2;
    for (std::int32_t i = 0; i < kunde.CountObligationer(2, true); ++i) {
        const TObligation* obl = kunde.GetObligation(i);
        // This test looks at the movements of both persons. A bond where only the other person
        // traded in the period therefore passes here, and the test inside the loop then leaves it
        // without rows.
        if (!HarBevaegelserIPeriode(*obl, periode) || !obl->IsUndergruppeValgt())
            continue;
        // Marks that the bond's code and name are still to be printed. It is cleared only after a
        // printed row, so if the first movement is skipped and the second is shown, the second one
        // carries the name.
        bool foerste = true;
        for (std::int32_t j = 0; j < obl->Bevaegelser().Count(); ++j) {
            const TBevagelseObligation* bev = obl->GetBevaegelse(j);
            if (bev->Person != p || !DatoIPeriode(bev->Dato, periode))
                continue;
            frame.AddReportRow(print::skBody, "Body",
                               {foerste ? obl->Fondskode : " ", ZeroTextToEmpty(bev->BilagNr),
                                foerste ? obl->GetNavn() : " ", DatoMedPunktum(bev->Dato),
                                ShownAmount(beloeb, bev->NomBelob), bev->Valuta().GetValutaKode(),
                                ShownAmount(beloeb, bev->Valuta().GetValutaKurs()),
                                ShownAmount(beloeb, bev->Kurs), ShownAmount(beloeb, bev->TransOmk)});
            foerste = false;
        }
    }
    frame.AddReportFooter();
}

// Report 21 shows market values, and any other number shows nominal values. The one flag steers
// the columns, the subtitle and the cells, which keeps the headings in step with the amounts below
// them.
void BuildBevaegelsesoversigtObligationer(const RapportMaal& maal, int nr, std::uint8_t person,
                                          double fraDato, double tilDato) {
    const TKunde& kunde = maal.kunde;
    const bool kurs = nr == 21;
    ReportFrame frame(maal.builder, maal.excel, kunde, maal.kundeFilSti, maal.koersel.Indstillinger());
    const std::vector<ReportColumn> kolonner = BevaegelsesKolonner(kurs);
    frame.DefineStandardLayouts(kolonner);
    // The title speaks of whole years, while the calculation further down is given the exact
    // dates.
    AddTitel(frame, "Bevægelsesoversigt for obligationer for perioden primo " + AarTekst(fraDato) +
                        " - ultimo " + AarTekst(tilDato) + " for " + PersonNavn(kunde, person));
    frame.AddBlank(0.2);
    AddTitel(frame, kurs ? "kursværdier" : "nominelle værdier");
    AddUndergruppeLinie(frame);
    frame.AddBlank(0.25);
    frame.AddColumnHeadings();

    // The figures are the report's person's, whoever is selected.
    const std::vector<PapirTal> tal =
        BeregnObligationTal(kunde, maal.koersel.Beregner(), RapportRamme(person, fraDato, tilDato));
    // The figures are looked up by the bond's position in the customer's list, so the loop has to
    // use the same count and numbering as the calculation. Skipped bonds still take up their
    // place: if bond 1 has no row, bond 2 reads entry 2 all the same.
    for (std::int32_t i = 0; i < kunde.CountObligationer(2, true); ++i) {
        const TObligation* obl = kunde.GetObligation(i);
        if (!HarRaekke(*obl, person))
            continue;
        frame.AddSecurityRow(BevaegelsesCeller(*obl, tal[static_cast<std::size_t>(i)].oversigt, kurs));
    }
    frame.AddTotalsRow();
    frame.AddReportFooter();
}

} // namespace kursvang::reports
