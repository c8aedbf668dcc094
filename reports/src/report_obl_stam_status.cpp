// Bond master data (report 17) and the bonds' status at a date (report 18).

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/enums.h"
#include "kursvang/model/kunde.h"
#include "kursvang/reports/rapport_koersel.h"
#include "papir_rapport_rows.h"
#include "report_beregning.h"

namespace kursvang::reports {

using namespace papir;

namespace {

/// The interest of the bond's yearly record of the year for the person; zero without one.
double AarsRente(const TObligation& obl, std::int32_t aar, TPersonNavn person) {
    // Years up to and including 1899 give zero without a search; 1900 is the first year that is
    // looked up.
    if (aar <= 1899)
        return 0;
    // A negative index means that the bond has no record for this year and person, and it must not
    // be used to fetch one.
    const std::int32_t i = obl.IndexOfAarligOpl(aar, person);
    return i >= 0 ? obl.GetAarligOpl(i)->Rente : 0;
}

} // namespace

// Lists fixed data read directly from each bond, so no calculation is run, and there is no totals
// row because rates cannot sensibly be added.
void BuildStamoplysningerObligationer(const RapportMaal& maal, std::uint8_t person) {
    const TKunde& kunde = maal.kunde;
    ReportFrame frame(maal.builder, maal.excel, kunde, maal.kundeFilSti, maal.koersel.Indstillinger());
    frame.DefineStandardLayouts({{"ISIN-kode", 2.5, 0, false, false},
                                 {"Navn", 5.0, 0, true, false},
                                 {"Rentesats", 2.25, 1, false, false},
                                 {"Tilskrivning", 2.25, 1, false, false}});
    frame.AddTitleRows("Stamoplysninger for obligationer for " + PersonNavn(kunde, person));
    frame.AddColumnHeadings();
    const AmountStyle beloeb = frame.Settings().Amounts();
    for (std::int32_t i = 0; i < kunde.CountObligationer(2, true); ++i) {
        const TObligation* obl = kunde.GetObligation(i);
        if (!HarRaekke(*obl, person))
            continue;
        // The rate is formatted like the report's other amounts first, and the percent sign is
        // then added to the finished text.
        RowCell sats = ShownAmount(beloeb, obl->RenteSats);
        sats.text += " %";
        frame.AddReportRow(print::skBody, "Body",
                           {obl->Fondskode, obl->GetNavn(), sats, TilskrivTypeToStr(obl->Tilskriv)});
    }
    frame.AddReportFooter();
}

// Combines calculated holdings with amounts recorded per year. The calculation gets the status
// date as both start and end of its period, so the holdings are those of that one day.
void BuildStatusoversigtObligationer(const RapportMaal& maal, std::uint8_t person, double statusDato) {
    const TKunde& kunde = maal.kunde;
    ReportFrame frame(maal.builder, maal.excel, kunde, maal.kundeFilSti, maal.koersel.Indstillinger());
    const std::vector<ReportColumn> kolonner =
        BeloebsKolonner({"ISIN-kode", "Navn", "Nominelt_salg/værdi", "Beholdning_kursværdi",
                         "Anskaffelses-_sum", "Årets_renter", "Årets_udbytte, KI", "Årets udlodning,_AI",
                         "Årets udlodning,_ej skat", "Årets_udbytteskat"});
    frame.DefineStandardLayouts(kolonner);
    frame.AddTitleRows("Statusoversigt for obligationer pr. " + DatoMedPunktum(statusDato) + " for " +
                       PersonNavn(kunde, person));
    frame.AddColumnHeadings();

    // The figures are the report's person's, whoever is selected.
    const std::vector<PapirTal> tal =
        BeregnObligationTal(kunde, maal.koersel.Beregner(), RapportRamme(person, statusDato, statusDato));
    // Interest and distributions are fetched by calendar year, not up to the status date: with a
    // status at 30 June 2016 the whole record of 2016 is shown.
    const std::int32_t aar = YearOfDate(statusDato);
    const TPersonNavn p = person == 0 ? pPerson1 : pPerson2;
    // The position in the customer's list also picks the entry in the calculated figures, so both
    // must be numbered alike, and bonds without a row are skipped without moving the later ones.
    for (std::int32_t i = 0; i < kunde.CountObligationer(2, true); ++i) {
        const TObligation* obl = kunde.GetObligation(i);
        if (!HarRaekke(*obl, person))
            continue;
        const PapirTal& t = tal[static_cast<std::size_t>(i)];
        // The cells must stand in the order of the ten columns defined above. Nominal value,
        // market value and acquisition sum come from the calculation, the last five amounts from
        // the bond itself.
        frame.AddSecurityRow({ReportCell::Text(obl->Fondskode), ReportCell::Text(obl->GetNavn()),
                              ReportCell::Amount(t.nominel), ReportCell::Amount(t.kursVaerdi),
                              ReportCell::Amount(t.anskSum), ReportCell::Amount(AarsRente(*obl, aar, p)),
                              ReportCell::Amount(obl->GetUdbytteUdlodningKI(aar)),
                              ReportCell::Amount(obl->GetUdbytteUdlodningAI(aar)),
                              ReportCell::Amount(obl->GetUdbytteUdlodningEjSkat(aar)),
                              ReportCell::Amount(obl->GetUdbytteUdlodningSkat(aar))});
    }
    frame.AddTotalsRow();
    frame.AddReportFooter();
}

} // namespace kursvang::reports
