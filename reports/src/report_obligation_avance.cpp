// The bond gains reports: the plain one (one row per sale, under the
// customer's accounting principle) and the detailed one with every gain
// line, the gains by income type and the remarks.

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/beregning.h"
#include "kursvang/model/calc_routines.h"
#include "kursvang/model/enums.h"
#include "kursvang/model/kunde.h"
#include "kursvang/reports/gains_notes_reports.h"
#include "kursvang/reports/rapport_koersel.h"
#include "report_avance_common.h"
#include "report_beregning.h"

#include <exception>

namespace kursvang::reports {

namespace {

/// The bond gains with the tax-return fields, asked of the report run. Without bonds, or when the
/// calculation fails (shown here), the result is empty.
AvanceObligationerResultat RunObligationsAvanceMedSkatFelter(const RapportKontekst& k,
                                                             const BeregningsRamme& ramme) {
    // A customer without bonds is answered before the calculator is asked, so no calculation error
    // can be shown for an empty list.
    if (k.kunde.CountObligationer(2, true) == 0)
        return {};
    try {
        return k.koersel.Beregner().AvanceObligationer(ramme, true, true);
    } catch (const std::exception& e) {
        ShowBeregningFejl(e);
    }
    return {};
}

} // namespace

// Works in two steps: the calculation first fills a local set of sales lines, and the loop then
// reads each bond's lines from that set and prints the closing ones. The calculated figures
// themselves are thrown away, since only the lines are needed.
void BuildAvanceberegningObligationer(const RapportKontekst& k, double fraDato, double tilDato) {
    ReportFrame frame(k.builder, k.excel, k.kunde, k.kundeFilSti, k.koersel.Indstillinger());
    // A principle outside 1..4 raises the conversion error, which ends the report.
    const std::string princip =
        KundeRegnskabPrincipToStr(static_cast<TKundeRgnSkPrincip>(k.kunde.RgnSkPrincip));
    AabnAvanceoversigt(frame, k, "obligationer", fraDato, tilDato,
                       {{"Salgs-/_ultimosum", 3.25, 2, false, true},
                        {"Anskaffelses-/_primosum", 3.25, 2, false, true},
                        {"Avance", 3.25, 2, false, true}},
                       "Oversigten er baseret på: " + princip);

    // The rows are the lines the calculation returned, never lines the customer kept from an earlier one.
    SalgsLinier salgsLinier;
    (void)BeregnObligationTal(k.kunde, k.koersel.Beregner(), RapportRamme(k.person, fraDato, tilDato),
                              &salgsLinier);

    // The worksheet holds the amounts and their totals as the print shows them.
    for (std::int32_t i = 0; i < k.kunde.CountObligationer(2, true); ++i) {
        const TObligation* obl = k.kunde.GetObligation(i);
        if (!obl || !obl->IsUndergruppeValgt())
            continue;
        // The lines are found by the bond's position as well as the bond, so the index must be the
        // one in the customer's full list, counted before any bond is skipped.
        const auto salg =
            k.koersel.LaesteSalgsLinier(*obl, static_cast<std::size_t>(i), k.person, salgsLinier);
        // One bond can give several rows or none, depending on how many closing lines it has; code
        // and name are repeated on each.
        ForHverAfsluttendeLinie(salg.get(), [&](const TAvanceObj& line) {
            frame.AddSecurityRow({ReportCell::Text(obl->Fondskode), ReportCell::Text(obl->GetNavn()),
                                  ReportCell::Amount(line.SalgsSum), ReportCell::Amount(line.AnskfSum),
                                  ReportCell::Amount(line.Avance)});
        });
    }
    frame.AddTotalsRow();
    frame.AddReportFooter();
}

// Writes the closing remarks, which only apply when the taxation code is 1. The row counter is
// taken by reference, so the caller's count and the one used for the remarks are the same.
void AddAvanceKommentarerObligationer(print::THiPrintNT& builder, int beskatning,
                                      const print::PrintFont& font, int& rowCounter, TMSExcel* excel) {
    AvanceKommentarer remarks(builder, font, font, rowCounter, excel);
    // For other codes the function ends before the heading, so no heading is left standing without
    // points under it.
    if (beskatning != 1)
        return;
    remarks.Overskrift();
    remarks.Punkt("Feltnumrene ovenfor henviser til felterne i selvangivelsen");
    remarks.Punkt("Opgørelsen viser udelukkende beregnede kursgevinster/-tab for danske obligationer og "
                  "obligationsbaserede investeringsinstitut(ter) med minimumsbeskatning (udenlandske "
                  "obligationer/investeringsbeviser håndteres ikke skattemæssigt af Dazeviruri).");
    remarks.Punkt("Udlodninger og renter er ikke medtaget i opgørelsen. Hvis Dazeviruri benyttes sammen med "
                  "Brimmel Skat vil overførslen til Brimmel Skat tage højde for udlodninger/renter.");
}

namespace {

// Defines the layouts that the detailed report refers to by name. BodyHeader, Body and BodyRaster
// share one list of widths, which keeps the headings above their columns; a changed column count
// must be carried through all three and the rows that use them.
void DefineDetaljeretObligationLayouts(print::THiPrintNT& b, const TReportSettings& s) {
    const AllLines four = FourLines(s);
    const std::vector<double> widths{5.0, 2.25, 2.25, 2.25, 2.25, 2.25, 3.25, 2.25};
    const std::vector<bool> autoFirst{true, false};
    DefineLayout(b, s, "BodyHeader", 8, widths, {1}, print::fsBold, autoFirst, four.top, four.bottom,
                 four.left, four.right);
    ShadeLayout(b, "BodyHeader", s.Skygge1);
    DefineLayout(b, s, "BodyHeaderTotal", 2, {5.0, 2.25}, {1}, print::fsBold, autoFirst, four.top,
                 four.bottom, four.left, {0, s.LinieHoejre});
    ShadeLayout(b, "BodyHeaderTotal", s.Skygge1);
    DefineLayout(b, s, "PapirHeader", 1, {5.0}, {0}, print::fsBold, {true}, four.top, four.bottom, {0}, {0});
    // Body and BodyRaster are the same apart from the shading, so a row can switch between them
    // without its columns moving.
    DefineLayout(b, s, "Body", 8, widths, {0, 2}, 0, autoFirst, four.top, four.bottom, four.left, four.right);
    DefineLayout(b, s, "BodyRaster", 8, widths, {0, 2}, 0, autoFirst, four.top, four.bottom, four.left,
                 four.right);
    ShadeLayout(b, "BodyRaster", s.Skygge2);
    DefineLayout(b, s, "EnkeltLinie", 1, {10.0}, {0}, 0, {true}, {0}, {0}, {0}, {0});
    // Without graphics the sum rows keep lines only above and below the amount, written as 0 for
    // the label and 1 for the amount. With graphics they use the line settings of the report.
    if (s.UdenGrafik)
        DefineLayout(b, s, "BodySum", 2, {20.0, 2.25}, {0, 2}, 0, {true, false}, {0, 1}, {0, 1}, {0}, {0});
    else
        DefineLayout(b, s, "BodySum", 2, {20.0, 2.25}, {0, 2}, 0, {true, false}, {s.LinieTop}, {s.LinieBund},
                     {s.LinieVenstre}, {0, s.LinieHoejre});
    WrapWhiteLayout(b, "BodySum", 0.1);
}

// Gives the enum's text function the plain integer parameter that the detail walk expects, so that
// it can be passed on by address.
std::string SalgSkatOblTekst(int beskatning) {
    return SalgSkatOblToStr(static_cast<TSalgSkatObl>(beskatning));
}

} // namespace

// Builds the report in a fixed course: layouts, title and headings, one calculation for all bonds,
// the detail rows, and finally the income summary with its remarks. The detail rows and the
// summary draw on the same calculation result, so they cannot come from different runs.
void BuildAvanceberegningDetaljeretObligationer(const RapportKontekst& k, double fraDato, double tilDato) {
    RapportRaekker r(k);
    print::THiPrintNT& b = k.builder;
    const TKunde& kunde = k.kunde;
    const bool selskab = kunde.Beskatning == 2;
    const int tilAar = YearOfDate(tilDato);
    // The layouts have to be in place before the opening and the rows below use them by name.
    DefineDetaljeretObligationLayouts(b, k.koersel.Indstillinger());
    AabnDetaljeretAvance(r, "obligationer", fraDato, tilDato,
                         {"ISIN-kode / Navn", "Købsdato", "Nominelt_salg/værdi", "Kursdato", "Kurs",
                          "Salgs-/_ultimosum", "Anskaffelses-/_primosum", "Avance"});

    // The result is empty when there are no bonds or the calculation fails. The report still runs
    // to its footer then, with zeros in the summary if that is printed.
    const AvanceObligationerResultat avance =
        RunObligationsAvanceMedSkatFelter(k, RapportRamme(k.person, fraDato, tilDato));

    const AmountStyle dec = r.Indstillinger().Amounts();
    for (std::int32_t i = 0; i < kunde.CountObligationer(2, true); ++i) {
        const TObligation* obl = kunde.GetObligation(i);
        if (!obl || !obl->IsUndergruppeValgt())
            continue;
        // The sales lines are optional in the result and are dereferenced only when present;
        // otherwise the walk receives a null pointer for the bond.
        const auto salg = avance.salgsLinier ? k.koersel.LaesteSalgsLinier(*obl, static_cast<std::size_t>(i),
                                                                           k.person, *avance.salgsLinier)
                                             : nullptr;
        // The walk decides which lines are shown, with what label, date and shading; the function
        // given to it only turns each one into a row of eight cells.
        ForHverDetaljeLinie(r, *obl, salg.get(), &SalgSkatOblTekst, [&](const DetaljeLinie& shown) {
            const TAvanceObj& line = shown.line;
            r.Row(shown.raster ? "BodyRaster" : "Body",
                  {shown.label, shown.dato, ShownAmount(dec, line.NomSalg), DatoMedPunktum(line.KursDato),
                   ShownAmount(dec, line.Kurs), ShownAmount(dec, line.SalgsSum),
                   ShownAmount(dec, line.AnskfSum), ShownAmount(dec, line.Avance)});
        });
    }

    // The summary and the remarks appear only when the period ends in the program's report year. A
    // period ending in any other year goes straight from the detail rows to the footer.
    if (tilAar == kProgramAarRapport) {
        {
            // Lives until the inner closing brace, so the heading and all the sum rows fall within
            // the block while the remarks come after it.
            BlockProtect block(b);
            r.Blank(0.5);
            r.Row("BodyHeaderTotal", {IndkomstOverskrift(), "Beløb"});
            // The tax fields hold an amount for each person, and this picks the one belonging to
            // the report's person.
            auto felt = [&k](const TPersonDouble& v) { return PersonFelt(v, k.person); };
            // Without a computed result the fields and sums show zero.
            const TDekObligationAvanceUdskrift f = avance.skatFelter.value_or(TDekObligationAvanceUdskrift{});
            const TDekSalgsLinieSummer sum =
                avance.salgsLinier ? avance.salgsLinier->summer : TDekSalgsLinieSummer{};
            // The amount helper needs a variable for its running sum. The summary prints no total,
            // so the value is not read afterwards.
            double ignoreret = 0;
            auto raekke = [&](const char* label, double beloeb) {
                r.Row("BodySum", {label, SummedAmount(dec, ignoreret, beloeb)});
            };
            // Companies get two rows taken from the sums of the sales lines. Others get five rows
            // from the tax fields and one for personal income from the sums. With the tax-free row
            // that makes three rows for code 2, and eight for code 1, which also has the row of
            // non-deductible losses.
            if (selskab) {
                raekke("Selskabsindkomst (gevinst/tab for lagerbeskattede papirer)",
                       sum.SumAvanceSelskabLager);
                raekke("Selskabsindkomst (gevinst/tab for realisationsbeskattede papirer)",
                       sum.SumAvanceSelskabRealisation);
            } else {
                raekke("Kapitalindkomst (gevinst/tab) fra danske obligationer, som er noterede (felt 327)",
                       felt(f.Felt327Udskrift));
                raekke("Kapitalindkomst (gevinst/tab) fra danske obligationer, som er unoterede (felt 328)",
                       felt(f.Felt328Udskrift));
                raekke("Kapitalindkomst (gevinst/tab) fra danske §19-selskaber (felt 239)",
                       felt(f.Felt239Udskrift));
                raekke("Kapitalindkomst (gevinst/tab) fra danske obligationsbaserede investeringsbeviser "
                       "(felt 330)",
                       felt(f.Felt330Udskrift));
                raekke("Kapitalindkomst (gevinst/tab), som er udenlandsk indkomst, fra obligationer, "
                       "obligationsbaserede investeringsbeviser samt §19-selskaber (rubrik 434)",
                       felt(f.Felt434Udskrift));
                raekke("Personlig indkomst (gevinst/tab)", sum.SumAvancePersIndk);
            }
            // Stands outside the branches because companies and persons alike have this row.
            raekke("Skattefri indkomst (gevinst/tab)", sum.SumAvanceSkatfriIndk);
            if (kunde.Beskatning == 1)
                raekke("Tab fra noterede obligationer/investeringsbeviser som ikke kan fradrages på grund af "
                       "manglende indberetning til SKAT",
                       felt(f.FeltTabUdskrift));
        }
        // The report's own row counter is handed over, so that the remarks carry on from the rows
        // already written.
        AddAvanceKommentarerObligationer(b, kunde.Beskatning, r.Indstillinger().SkriftMed(0), r.RowCounter(),
                                         k.excel);
    }
    r.Footer();
}

} // namespace kursvang::reports
