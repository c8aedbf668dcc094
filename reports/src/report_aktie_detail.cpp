// Every movement of the chosen person on the customer's shares within a
// period of days, grouped by share (report 7).

#include "kursvang/model/kunde.h"
#include "kursvang/reports/rapport_koersel.h"
#include "kursvang/reports/report_periode.h"
#include "papir_rapport_rows.h"
#include "report_beregning.h"

namespace kursvang::reports {

using namespace papir;

void BuildDetailoversigtAktier(const RapportMaal& maal, std::uint8_t person, double fraDato, double tilDato) {
    const TKunde& kunde = maal.kunde;
    ReportFrame frame(maal.builder, maal.excel, kunde, maal.kundeFilSti, maal.koersel.Indstillinger());
    std::vector<ReportColumn> kolonner{
        {"ISIN-kode", 2.5, 0, false, false},    {"Bilags-_nr.", 1.5, 0, false, false},
        {"Navn", 5.0, 0, true, false},          {"Dato", 2.0, 2, false, false},
        {"Antal_styk", 2.25, 2, false, false},  {"Stykstr.", 2.25, 2, false, false},
        {"Valuta_kode", 2.25, 2, false, false}, {"Valuta_kurs", 2.25, 2, false, false},
        {"Kurs", 2.25, 2, false, false},        {"Omkostning", 2.25, 2, false, false}};
    frame.DefineStandardLayouts(kolonner);
    frame.AddTitleRows("Detailoversigt for aktier for perioden " + DatoMedPunktum(fraDato) + "  -  " +
                       DatoMedPunktum(tilDato) + " for " + PersonNavn(kunde, person));
    frame.AddColumnHeadings();

    // The report shows no figures, but it runs the shares' calculation of the period for the report's
    // person as the other share reports do, and the customer keeps the gains' sales lines.
    (void)BeregnAktieTal(kunde, maal.koersel.Beregner(), RapportRamme(person, fraDato, tilDato), false);
    const RapportPeriode periode{fraDato, tilDato};
    const int decimaler = maal.koersel.AntalDecimaler();
    const AmountStyle beloeb = frame.Settings().Amounts();
    const AmountStyle hele = frame.Settings().AmountsWith(0);
    const TPersonNavn p = person == 0 ? pPerson1 : pPerson2;
    // The movement rows follow the headings in the worksheet; nothing after them goes there.
    int raekke = frame.RowCounter();
    for (std::int32_t i = 0; i < kunde.CountAktier(true); ++i) {
        const TAktie* aktie = kunde.GetAktie(i);
        if (!aktie->IsUndergruppeValgt() || !HarBevaegelserIPeriode(*aktie, periode))
            continue;
        bool foerste = true;
        for (std::int32_t j = 0; j < aktie->Bevaegelser().Count(); ++j) {
            const TBevagelseAktie* bev = aktie->GetBevaegelse(j);
            if (bev->Person != p || !DatoIPeriode(bev->Dato, periode) || bev->NomBelob == 0)
                continue;
            const std::string isin = foerste ? aktie->Fondskode : " ";
            const std::string navn = foerste ? aktie->GetNavn() : " ";
            foerste = false;
            const std::string bilag = ZeroTextToEmpty(bev->BilagNr);
            const double valutaKurs = bev->Valuta().GetValutaKurs();
            if (frame.Printing()) {
                frame.AddReportRow(
                    print::skBody, "Body",
                    {isin, bilag, navn, DatoMedPunktum(bev->Dato), FormatAmountSuppressZero(hele, bev->Antal),
                     FormatAmountSuppressZero(hele, bev->StykStr), bev->Valuta().GetValutaKode(),
                     FormatAmountSuppressZero(beloeb, valutaKurs),
                     FormatAmountSuppressZero(beloeb, bev->Kurs),
                     FormatAmountSuppressZero(beloeb, bev->TransOmk)});
                continue;
            }
            // The number of shares and the unit size go to the worksheet as they are, fractions
            // included, so that a fractional holding is not lost in the export.
            WriteVariantRow(raekke++, *frame.Excel(),
                            {ExcelValue::OfText(isin), ExcelValue::OfText(bilag), ExcelValue::OfText(navn),
                             ExcelValue::OfText(DatoMedPunktum(bev->Dato)), ExcelValue::OfNumber(bev->Antal),
                             ExcelValue::OfNumber(bev->StykStr),
                             ExcelValue::OfText(bev->Valuta().GetValutaKode()),
                             AmountValue(decimaler, RoundHalfEven(decimaler, valutaKurs)),
                             AmountValue(decimaler, RoundHalfEven(decimaler, bev->Kurs)),
                             AmountValue(decimaler, RoundHalfEven(decimaler, bev->TransOmk))});
        }
    }
    frame.AddReportFooter();
}

} // namespace kursvang::reports
