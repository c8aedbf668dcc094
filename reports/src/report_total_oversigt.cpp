// The total overview of shares, bonds or both: per security its nominal
// values, market values and two acquisition sums of the income year, each
// computed by the calculation library, and four totals rows.

#include "kursvang/model/beregning.h"
#include "kursvang/model/calc_routines.h"
#include "kursvang/model/kunde.h"
#include "kursvang/reports/gains_notes_reports.h"
#include "kursvang/reports/rapport_koersel.h"
#include "report_beregning.h"
#include "report_run.h"

#include <exception>

namespace kursvang::reports {

namespace {

// Must run before the first row, since the rows name these layouts. All but "EnkeltLinie" have 12
// cells, matching the 12 headings.
void DefineTotalOversigtLayouts(print::THiPrintNT& b, const TReportSettings& s) {
    const AllLines four = FourLines(s);
    // Ten widths for 12 cells: DefineLayout repeats the last one, so cells 11 and 12 are also 2.1.
    // The narrower 1.5 is cell 9, the average price.
    const std::vector<double> widths{5.0, 2.1, 2.1, 2.1, 2.1, 2.1, 2.1, 2.1, 1.5, 2.1};
    // Only the first cell, which holds the label or name, gets true; the false is repeated for the
    // rest.
    const std::vector<bool> autoFirst{true, false};
    DefineLayout(b, s, "BodyHeader", 12, widths, {1}, print::fsBold, autoFirst, four.top, four.bottom,
                 four.left, four.right);
    ShadeLayout(b, "BodyHeader", s.Skygge1);
    DefineLayout(b, s, "Body", 12, widths, {0, 2}, 0, autoFirst, four.top, four.bottom, four.left,
                 four.right);
    DefineLayout(b, s, "BodyRaster", 12, widths, {0, 2}, 0, autoFirst, four.top, four.bottom, four.left,
                 four.right);
    ShadeLayout(b, "BodyRaster", s.Skygge2);
    // Without graphics the first cell has no lines and the others have 1 at top and bottom. With
    // graphics the settings' widths are used, except that the first cell has no right line.
    if (s.UdenGrafik)
        DefineLayout(b, s, "BodySum", 12, widths, {0, 2}, 0, autoFirst, {0, 1}, {0, 1}, {0}, {0});
    else
        DefineLayout(b, s, "BodySum", 12, widths, {0, 2}, 0, autoFirst, {s.LinieTop}, {s.LinieBund},
                     {s.LinieVenstre}, {0, s.LinieHoejre});
    DefineLayout(b, s, "EnkeltLinie", 1, {10.0}, {0}, 0, {true}, {0}, {0}, {0}, {0});
}

/// Any of the four nominal values that is not 0 as an integer (halves to even).
bool HarNominelVaerdi(const TDekTotalOvsOutput& r) {
    // The values are tested one by one and not as a sum, so 100 in and -100 out cannot cancel each
    // other.
    for (double v : {r.NominelPrimo, r.NominelTilgang, r.NominelAfgang, r.NominelUltimo})
        if (RoundHalfEven(0, v) != 0)
            return true;
    return false;
}

/// One loop over shares or bonds; the first failure ends the loop and is shown once.
template <class Papir, class Beregn>
void TotalOversigtLoop(RapportRaekker& r, std::int32_t count, Papir* (TKunde::*get)(std::int32_t) const,
                       Beregn beregn, TotalOversigtSummer& summer) {
    const TKunde& kunde = r.Kunde();
    // The try surrounds the whole loop, so rows and sums added before a failure stay, and the
    // builder goes on to the next loop and the totals.
    try {
        for (std::int32_t i = 0; i < count; ++i) {
            Papir* papir = (kunde.*get)(i);
            if (!papir || !ReportFrame::HasRow(*papir, r.Person()))
                continue;
            // A fresh result for each security, so that no value carries over from the one before.
            TDekTotalOvsOutput result{};
            beregn(*papir, result);
            // A security left out here adds nothing to the sums either, so the totals agree with
            // the rows shown.
            if (HarNominelVaerdi(result))
                AddTotalOversigtPapir(r.Builder(), r.Excel(), r.RowCounter(), r.Indstillinger().Amounts(),
                                      papir->GetNavn(), result, summer);
        }
    } catch (const std::exception& e) {
        ShowBeregningFejl(e);
    }
}

} // namespace

void AddTotalOversigtPapir(print::THiPrintNT& builder, TMSExcel* excel, int& rowCounter, AmountStyle dec,
                           const std::string& navn, const TDekTotalOvsOutput& r,
                           TotalOversigtSummer& summer) {
    // The sums are changed while the rows below are built, so each call adds the security to the
    // totals once.
    TDekTotalOvsOutput& s = summer.sum;
    // Makes the cell and brings the sum up to date in one step, so it must be called exactly once
    // for each figure. The last argument is true when printing.
    auto a = [dec, excel](double& sum, double value) { return SummedAmount(dec, sum, value, !excel); };
    auto row = [&](const char* layout, const std::vector<RowCell>& cells) {
        AddReportRow(builder, excel, rowCounter, print::skBody, layout, cells);
    };
    // Keeps the name row and its four figure rows on one page; the block closes when the function
    // returns.
    BlockProtect block(builder);
    row("BodyRaster", {navn});
    // The empty texts hold the places of the three "Reg." columns, so that the closing value lands
    // in cell 8 under "Ultimo".
    row("Body", {"Nominel", a(s.NominelPrimo, r.NominelPrimo), a(s.NominelTilgang, r.NominelTilgang),
                 a(s.NominelAfgang, r.NominelAfgang), "", "", "", a(s.NominelUltimo, r.NominelUltimo)});
    // Cell 9 is empty because a market value has no average price here. The unrealised amount is
    // cell 11, "Urealiseret_året".
    row("Body", {"Kursværdi", a(s.KursPrimo, r.KursPrimo), a(s.KursTilgang, r.KursTilgang),
                 a(s.KursAfgang, r.KursAfgang), a(s.KursRegPrimo, r.KursRegPrimo),
                 a(s.KursRegTilgang, r.KursRegTilgang), a(s.KursRegAfgang, r.KursRegAfgang),
                 a(s.KursUltimo, r.KursUltimo), "", a(s.KursRealiseret, r.KursRealiseret),
                 a(s.KursUrealiseret, r.KursUrealiseret)});
    // Here cell 9 holds the average price and cell 11 is empty, so the unrealised amount stands in
    // cell 12, "Urealiseret_akk.".
    row("Body",
        {"Anskaffelsessum, Gns.", a(s.AnskGnsPrimo, r.AnskGnsPrimo), a(s.AnskGnsTilgang, r.AnskGnsTilgang),
         a(s.AnskGnsAfgang, r.AnskGnsAfgang), "", "", "", a(s.AnskGnsUltimo, r.AnskGnsUltimo),
         a(s.AnskGnsGns, r.AnskGnsGns), a(s.AnskGnsRealiseret, r.AnskGnsRealiseret), "",
         a(s.AnskGnsUrealiseret, r.AnskGnsUrealiseret)});
    row("Body",
        {"Anskaffelsessum, Fifo", a(s.AnskLifoPrimo, r.AnskLifoPrimo),
         a(s.AnskLifoTilgang, r.AnskLifoTilgang), a(s.AnskLifoAfgang, r.AnskLifoAfgang), "", "", "",
         a(s.AnskLifoUltimo, r.AnskLifoUltimo), a(s.AnskLifoGnsKurs, r.AnskLifoGnsKurs),
         a(s.AnskLifoRealiseret, r.AnskLifoRealiseret), "", a(s.AnskLifoUrealiseret, r.AnskLifoUrealiseret)});
}

// The order matters: layouts, title and headings first, then the securities, which also build up
// the sums, and the totals rows last, when the sums are complete.
void BuildTotaloversigt(const RapportKontekst& k, int reportNo) {
    RapportRaekker r(k);
    print::THiPrintNT& b = k.builder;
    DefineTotalOversigtLayouts(b, k.koersel.Indstillinger());
    r.Title("Totaloversigt for " + PapirArtTekst(reportNo) + " for " + "2016" + " for " +
            PersonNavn(k.kunde, k.person));
    r.Blank(0.2);
    r.Headings("BodyHeader", {"", "Primo", "Tilgang", "Afgang", "Reg._primo", "Reg._tilgang", "Reg._afgang",
                              "Ultimo", "Gns._kurs", "Realiseret", "Urealiseret_året", "Urealiseret_akk."});

    // Made once and captured by reference in both calculations, so shares and bonds are computed
    // on the same basis.
    const BeregningsRamme ramme = RapportRamme(k.kunde, k.person);
    // Shared by both loops, so in a report of both kinds the totals cover shares and bonds
    // together.
    TotalOversigtSummer summer;
    // Report 6 runs only this loop, report 23 only the one for bonds, and a number in neither list
    // runs both. A failure among the shares is shown by the loop itself and does not keep the
    // bonds from being tried.
    if (MedAktier(reportNo))
        TotalOversigtLoop(
            r, k.kunde.CountAktier(true), &TKunde::GetAktie,
            [&k, &ramme](TAktie& a, TDekTotalOvsOutput& out) {
                out = k.koersel.Beregner().TotalOvsAktie(a, ramme);
            },
            summer);
    if (MedObligationer(reportNo))
        TotalOversigtLoop(
            r, k.kunde.CountObligationer(2, true), &TKunde::GetObligation,
            [&k, &ramme](TObligation& o, TDekTotalOvsOutput& out) {
                out = k.koersel.Beregner().TotalOvsObligation(o, ramme);
            },
            summer);

    r.Blank(0.5);
    {
        // The inner braces end this block before the footer is added, so the footer is not part of
        // the protected rows.
        BlockProtect block(b);
        const AmountStyle dec = r.Indstillinger().Amounts();
        // The bold codes are for the printer only; in a worksheet they would become part of the
        // text.
        const bool bold = r.Printing();
        const TDekTotalOvsOutput& s = summer.sum;
        // Only formats a finished sum. The adding was done in AddTotalOversigtPapir, so a total
        // can be shown here without changing it.
        auto f = [dec, bold](double sum) { return BoldWhen(ShownAmount(dec, sum), bold); };
        auto label = [bold](const std::string& text) { return BoldIf(text, bold); };
        // The cells must keep the same places as in the rows for each security, with empty texts
        // where a column has no figure.
        r.Row("BodySum", {label("I alt nominel"), f(s.NominelPrimo), f(s.NominelTilgang), f(s.NominelAfgang),
                          "", "", "", f(s.NominelUltimo)});
        r.Row("BodySum", {label("I alt kursværdi"), f(s.KursPrimo), f(s.KursTilgang), f(s.KursAfgang),
                          f(s.KursRegPrimo), f(s.KursRegTilgang), f(s.KursRegAfgang), f(s.KursUltimo), "",
                          f(s.KursRealiseret), f(s.KursUrealiseret)});
        // The average prices are summed but their total means nothing: cell 9 stays empty.
        r.Row("BodySum",
              {label("I alt ansk.sum, Gns."), f(s.AnskGnsPrimo), f(s.AnskGnsTilgang), f(s.AnskGnsAfgang), "",
               "", "", f(s.AnskGnsUltimo), "", f(s.AnskGnsRealiseret), "", f(s.AnskGnsUrealiseret)});
        r.Row("BodySum",
              {label("I alt ansk.sum, Fifo"), f(s.AnskLifoPrimo), f(s.AnskLifoTilgang), f(s.AnskLifoAfgang),
               "", "", "", f(s.AnskLifoUltimo), "", f(s.AnskLifoRealiseret), "", f(s.AnskLifoUrealiseret)});
    }
    r.Footer();
}

} // namespace kursvang::reports
