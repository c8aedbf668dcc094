// Bond master data (report 17) and the bonds' status at a date (report 18);
// their worksheet rows are text rows.

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/enums.h"
#include "kursvang/model/kunde.h"
#include "papir_rapport_rows.h"

namespace kursvang::reports {

using namespace papir;

void BuildStamoplysningerObligationer(const RapportMaal& maal, std::uint8_t person) {
    TKunde& kunde = maal.kunde;
    ReportFrame frame(maal.builder, maal.excel, kunde, maal.kundeFilSti);
    frame.DefineStandardLayouts({{"ISIN-kode", 2.5, 0, false, false},
                                 {"Navn", 5.0, 0, true, false},
                                 {"Rentesats", 2.25, 1, false, false},
                                 {"Tilskrivning", 2.25, 1, false, false}});
    frame.AddTitleRows("Stamoplysninger for obligationer for " + PersonNavn(kunde, person));
    frame.AddColumnHeadings();
    const int decimaler = ReportSettings().AntalDecimaler;
    for (std::int32_t i = 0; i < kunde.CountObligationer(2, true); ++i) {
        const TObligation* obl = kunde.GetObligation(i);
        if (!HarRaekke(*obl, person))
            continue;
        frame.AddReportRow(print::skBody, "Body",
                           {obl->Fondskode, obl->GetNavn(),
                            FormatAmountSuppressZero(decimaler, obl->RenteSats) + " %",
                            TilskrivTypeToStr(obl->Tilskriv)});
    }
    frame.AddReportFooter();
}

void BuildStatusoversigtObligationer(const RapportMaal& maal, std::uint8_t person, double statusDato) {
    TKunde& kunde = maal.kunde;
    ReportFrame frame(maal.builder, maal.excel, kunde, maal.kundeFilSti);
    const std::vector<ReportColumn> kolonner =
        BeloebsKolonner({"ISIN-kode", "Navn", "Nominelt_salg/værdi", "Beholdning_kursværdi",
                         "Anskaffelses-_sum", "Årets_renter", "Årets_udbytte, KI", "Årets udlodning,_AI",
                         "Årets udlodning,_ej skat", "Årets_udbytteskat"});
    frame.DefineStandardLayouts(kolonner);
    frame.AddTitleRows("Statusoversigt for obligationer pr. " + DatoMedPunktum(statusDato) + " for " +
                       PersonNavn(kunde, person));
    frame.AddColumnHeadings();

    // The calculation and the figures it leaves are the report's person's, whoever is selected.
    BeregningsScope scope(kunde, person);
    kunde.AvanceFraDato = statusDato;
    kunde.AvanceTilDato = statusDato;
    kunde.Beregn(2);
    const std::int32_t aar = YearOfDate(statusDato);
    TekstRaekker raekker(frame, kolonner);
    for (std::int32_t i = 0; i < kunde.CountObligationer(2, true); ++i) {
        const TObligation* obl = kunde.GetObligation(i);
        if (!HarRaekke(*obl, person))
            continue;
        raekker.AddRaekke({ReportCell::Text(obl->Fondskode), ReportCell::Text(obl->GetNavn()),
                           ReportCell::Amount(obl->StatusTal[0]), ReportCell::Amount(obl->StatusTal[1]),
                           ReportCell::Amount(obl->StatusTal[2]), ReportCell::Amount(obl->AarsRente),
                           ReportCell::Amount(obl->GetUdbytteUdlodningKI(aar)),
                           ReportCell::Amount(obl->GetUdbytteUdlodningAI(aar)),
                           ReportCell::Amount(obl->GetUdbytteUdlodningEjSkat(aar)),
                           ReportCell::Amount(obl->GetUdbytteUdlodningSkat(aar))});
    }
    raekker.AddTotaler();
    frame.AddReportFooter();
}

} // namespace kursvang::reports
