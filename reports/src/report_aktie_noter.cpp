// The note figures of the customer's shares for the income year under a
// chosen accounting principle (report 13).

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/enums.h"
#include "kursvang/model/kunde.h"
#include "kursvang/reports/rapport_koersel.h"
#include "papir_rapport_rows.h"
#include "report_beregning.h"

namespace kursvang::reports {

using namespace papir;

namespace {

/// Without the regulation column the totals get one box of width 1 around
/// the whole row (with graphics; without them the standard lines stay).
void BoksOmTotaler(print::THiPrintNT& builder, const TReportSettings& s) {
    if (s.UdenGrafik)
        return;
    print::TSectionDef* sum = builder.FindSectionDef("BodySum");
    if (!sum)
        return;
    const std::size_t n = static_cast<std::size_t>(sum->CellCount());
    sum->TopLines.assign(n, 1);
    sum->BotLines.assign(n, 1);
    sum->LeftLines.assign(n, 0);
    sum->RightLines.assign(n, 0);
    if (n > 0) {
        sum->LeftLines.front() = 1;
        sum->RightLines.back() = 1;
    }
}

} // namespace

void BuildNoterAktier(const RapportMaal& maal, std::uint8_t person, int princip) {
    const TKunde& kunde = maal.kunde;
    // The principle chosen for the report, else the customer's own: the figures are asked under it. The
    // choice has become the customer's principle before the run began (AnvendNoterPrincip).
    const std::uint8_t noterPrincip = princip >= rpKursvardi && princip <= rpAnskafSumLifo
                                          ? static_cast<std::uint8_t>(princip)
                                          : kunde.RgnSkPrincip;
    const bool kursVaerdi = noterPrincip == rpKursvardi;

    ReportFrame frame(maal.builder, maal.excel, kunde, maal.kundeFilSti, maal.koersel.Indstillinger());
    frame.DefineStandardLayouts(BevaegelsesKolonner(kursVaerdi));
    frame.SumUnrounded();
    if (!kursVaerdi)
        BoksOmTotaler(maal.builder, frame.Settings());
    AddTitel(frame, "Noter for aktier for indkomståret 2016 for " + PersonNavn(kunde, person));
    frame.AddBlank(0.1);
    AddTitel(frame, "Oversigten er baseret på: " +
                        KundeRegnskabPrincipToStr(static_cast<TKundeRgnSkPrincip>(noterPrincip)));
    AddUndergruppeLinie(frame);
    frame.AddBlank(0.25);
    frame.AddColumnHeadings();

    // The figures are the report's person's, whoever is selected.
    BeregningsRamme ramme = NoteRamme(kunde, person);
    ramme.princip = noterPrincip;
    const AktieTal tal = BeregnAktieTal(kunde, maal.koersel.Beregner(), ramme, false);
    double skjultRegulering = 0;
    for (std::int32_t i = 0; i < kunde.CountAktier(true); ++i) {
        const TAktie* aktie = kunde.GetAktie(i);
        if (!HarRaekke(*aktie, person))
            continue;
        const TDekOvsKursOvsNomNoteOutput& t = tal.papirer[static_cast<std::size_t>(i)].oversigt;
        std::vector<ReportCell> celler{ReportCell::Text(aktie->Fondskode), ReportCell::Text(aktie->GetNavn()),
                                       ReportCell::Amount(t.NotePrimo), ReportCell::Amount(t.NoteTilgang),
                                       ReportCell::Amount(t.NoteAfgang)};
        if (kursVaerdi)
            celler.push_back(ReportCell::Amount(t.NoteKursReg));
        else
            AddAndFormatAmountSuppressZero(frame.Settings().Amounts(), skjultRegulering, t.NoteKursReg);
        celler.push_back(ReportCell::Amount(t.NoteUltimo));
        frame.AddSecurityRow(celler);
    }
    frame.AddTotalsRow();
    frame.AddReportFooter();
}

} // namespace kursvang::reports
