// Share master data (report 1) and the shares' status at a date (report 2).

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/enums.h"
#include "kursvang/model/kunde.h"
#include "kursvang/reports/rapport_koersel.h"
#include "papir_rapport_rows.h"
#include "report_beregning.h"

namespace kursvang::reports {

using namespace papir;

// Needs no calculation: name, code and listing are read from the share itself and the shareholder
// status from the person's movements.
void BuildStamoplysningerAktier(const RapportMaal& maal, std::uint8_t person) {
    const TKunde& kunde = maal.kunde;
    ReportFrame frame(maal.builder, maal.excel, kunde, maal.kundeFilSti, maal.koersel.Indstillinger());
    frame.DefineStandardLayouts({{"ISIN-kode", 2.5, 0, false, false},
                                 {"Navn", 5.0, 0, true, false},
                                 {"Noteret", 3.0, 1, false, false},
                                 {"Hovedaktionær", 3.0, 1, false, false}});
    frame.AddTitleRows("Stamoplysninger for aktier " + PersonNavn(kunde, person));
    frame.AddColumnHeadings();
    // Person 0 is the first person and any other value the second.
    const TPersonNavn p = person == 0 ? pPerson1 : pPerson2;
    for (std::int32_t i = 0; i < kunde.CountAktier(true); ++i) {
        const TAktie* aktie = kunde.GetAktie(i);
        if (!HarRaekke(*aktie, person))
            continue;
        // The lookup is shared by the security types, so the movement is cast to the share's own
        // kind to reach the shareholder status. The cast is unchecked and holds only because a
        // share's movements are share movements.
        const auto* sidste = static_cast<const TBevagelseAktie*>(aktie->GetSidsteBevaegelse(p));
        // The latest movement decides the status. A person without movements on the share has none
        // to read, and asNoStat is used instead.
        const int status = sidste ? sidste->HovedAktienar : asNoStat;
        frame.AddReportRow(print::skBody, "Body",
                           {aktie->Fondskode, aktie->GetNavn(), aktie->Noteret ? "Ja" : "Nej",
                            AktionarStatOrdToStr(status)});
    }
    frame.AddReportFooter();
}

// Combines two sources in each row: holding, market value and acquisition sum come from a
// calculation at the status date, while the dividends are read from the share by year and person.
void BuildStatusoversigtAktier(const RapportMaal& maal, std::uint8_t person, double statusDato) {
    const TKunde& kunde = maal.kunde;
    ReportFrame frame(maal.builder, maal.excel, kunde, maal.kundeFilSti, maal.koersel.Indstillinger());
    // Nine headings, the first two for code and name and the other seven for summed amounts. The
    // row further down must give its cells in this same order.
    frame.DefineStandardLayouts(BeloebsKolonner(
        {"ISIN-kode", "Navn", "Antal styk", "Beholdning_kursværdi", "Anskaffelses-_sum", "Årets_udbytte, AI",
         "Årets_udbytte, KI", "Årets udbytte,_ej skat", "Årets_udbytteskat"}));
    frame.AddTitleRows("Statusoversigt for aktier pr. " + DatoMedPunktum(statusDato) + " for " +
                           PersonNavn(kunde, person),
                       {"Gennemsnitsmetoden er anvendt"});
    frame.AddColumnHeadings();

    // The figures are the report's person's, whoever is selected.
    const AktieTal tal =
        BeregnAktieTal(kunde, maal.koersel.Beregner(), RapportRamme(person, statusDato, statusDato), false);
    // The dividends are looked up by year alone, so a status date of 30 June 2016 asks for the
    // dividends of 2016.
    const std::int32_t aar = YearOfDate(statusDato);
    const TPersonNavn p = person == 0 ? pPerson1 : pPerson2;
    for (std::int32_t i = 0; i < kunde.CountAktier(true); ++i) {
        const TAktie* aktie = kunde.GetAktie(i);
        if (!HarRaekke(*aktie, person))
            continue;
        // Results stand in the order of the customer's shares, which is why the list index is used
        // and not a count of the rows shown.
        const PapirTal& t = tal.papirer[static_cast<std::size_t>(i)];
        frame.AddSecurityRow({ReportCell::Text(aktie->Fondskode), ReportCell::Text(aktie->GetNavn()),
                              ReportCell::Amount(t.nominel), ReportCell::Amount(t.kursVaerdi),
                              ReportCell::Amount(t.anskSum),
                              ReportCell::Amount(aktie->GetUdbytteUdlodningAI(aar, p)),
                              ReportCell::Amount(aktie->GetUdbytteUdlodningKI(aar, p)),
                              ReportCell::Amount(aktie->GetUdbytteUdlodningEjSkat(aar, p)),
                              ReportCell::Amount(aktie->GetUdbytteUdlodningSkat(aar, p))});
    }
    frame.AddTotalsRow();
    frame.AddReportFooter();
}

} // namespace kursvang::reports
