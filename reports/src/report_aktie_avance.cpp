// The share gains reports: the plain one (one row per sale) and the detailed
// one with every gain line, the gains by income type and the remarks.

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/enums.h"
#include "kursvang/model/kunde.h"
#include "kursvang/reports/gains_notes_reports.h"
#include "kursvang/reports/rapport_koersel.h"
#include "report_avance_common.h"
#include "report_beregning.h"

namespace kursvang::reports {

namespace {

/// Runs the run's share calculation of the report's person and period, the gains with the tax fields when
/// asked, with the limits the run checked for the period; its errors are shown inside it.
AktieTal RunKundeBeregning(const RapportKontekst& k, const BeregningsRamme& ramme, bool medSkatFelter) {
    return BeregnAktieTal(k.kunde, k.koersel.Beregner(), ramme, medSkatFelter);
}

} // namespace

// Runs one calculation for the person and the whole period, then goes through the shares in the
// customer's order and adds a row for each closing sales line. A share without such lines gives no
// row, and the totals row follows the last share.
void BuildAvanceberegningAktier(const RapportKontekst& k, double fraDato, double tilDato) {
    ReportFrame frame(k.builder, k.excel, k.kunde, k.kundeFilSti, k.koersel.Indstillinger());
    AabnAvanceoversigt(frame, k, "aktier", fraDato, tilDato,
                       {{"Salgs-/_ultimosum", 2.25, 2, false, true},
                        {"Anskaffelses-/_primosum", 3.25, 2, false, true},
                        {"Skattefrit_udbytte", 2.25, 2, false, true},
                        {"Nedslag", 2.25, 2, false, true},
                        {"Avance", 2.25, 2, false, true}});
    frame.SumUnrounded();

    // The rows are the lines the calculation returned, never lines the customer kept from an earlier one.
    const AktieTal tal = RunKundeBeregning(k, RapportRamme(k.person, fraDato, tilDato), false);

    // The index is more than a loop counter: it is handed on with the share to find that share's
    // lines in the calculation's result. Skipped shares must therefore still use up their number.
    for (std::int32_t i = 0; i < k.kunde.CountAktier(true); ++i) {
        const TAktie* aktie = k.kunde.GetAktie(i);
        if (!aktie || !aktie->IsUndergruppeValgt())
            continue;
        // The holder has to stay in scope while the lines are visited, since the call below gets
        // only its raw pointer.
        const auto salg =
            k.koersel.LaesteSalgsLinier(*aktie, static_cast<std::size_t>(i), k.person, tal.salgsLinier);
        ForHverAfsluttendeLinie(salg.get(), [&](const TAvanceObj& line) {
            // Two texts and five amounts, in the order of the headings given to
            // AabnAvanceoversigt. The three deductions pass through FradragSomVist, while the
            // sales sum and the gain are shown as calculated.
            frame.AddSecurityRow(
                {ReportCell::Text(aktie->Fondskode), ReportCell::Text(aktie->GetNavn()),
                 ReportCell::Amount(line.SalgsSum), ReportCell::Amount(FradragSomVist(line.AnskfSum)),
                 ReportCell::Amount(FradragSomVist(line.SkattefriUdbytte)),
                 ReportCell::Amount(FradragSomVist(line.Nedslag)), ReportCell::Amount(line.Avance)});
        });
    }
    frame.AddTotalsRow();
    frame.AddReportFooter();
}

// Writes nothing unless the customer's taxation is 1, not even the heading. With a worksheet the
// remarks are laid out for its cells, otherwise for the print. The row counter is the caller's own
// variable, taken by reference, so it must be the one the report's other rows use.
void AddAvanceKommentarerAktier(print::THiPrintNT& builder, int beskatning, const print::PrintFont& font,
                                int& rowCounter, TMSExcel* excel) {
    print::PrintFont bold = font;
    bold.Style = print::fsBold;
    AvanceKommentarer remarks(builder, bold, font, rowCounter, excel);
    if (beskatning != 1)
        return;
    remarks.Overskrift();
    remarks.Punkt("Feltnumrene ovenfor henviser til felterne i selvangivelsen/selvangivelsen "
                  "for udenlandsk indkomst.");
    remarks.Punkt("Opgørelsen viser udelukkende beregnede kursgevinster/-tab. Udbytter og udlodninger er "
                  "således ikke medtaget. Hvis Dazeviruri benyttes sammen med Brimmel Skat vil overførslen "
                  "til Brimmel Skat medregne udbytter/udlodninger.");
    // The three parts are one running text: the first two end in a space because the print joins
    // them directly. A change to the wording must keep those spaces and still break sensibly, as
    // the worksheet shows each part on its own row.
    const std::string del1 =
        "Sondringen mellem danske og udenlandske aktier/investeringsbeviser, og dermed om det "
        "er dansk eller udenlandsk indkomst, foretages på baggrund af ISIN-koden. ";
    const std::string del2 =
        "Hvis ISIN-koden starter med DK betragter programmet gevinst/tab som værende dansk "
        "indkomst. Man skal i denne forbindelse være opmærksom på, at ISIN-koden ikke i alle "
        "situationer er en rigtig indikator for, ";
    const std::string del3 =
        "om det er dansk eller udenlandsk indkomst. Fordelingen af gevinst/tab på "
        "selvangivelsen mellem dansk og udenlandsk indkomst har dog ingen betydning for den "
        "endelige skatteberegning.";
    // A worksheet cell would hold the long remark on one line; it gets a row per part.
    if (excel) {
        remarks.Punkt(del1);
        remarks.Fortsat(del2);
        remarks.Fortsat(del3);
    } else {
        remarks.Punkt(del1 + del2 + del3);
    }
}

namespace {

// Defines the sections that the detailed report's rows name, so it has to run before the first row
// is added. The cell counts must match the rows: nine for the heading and the gain lines, two for
// the income heading and three for an income row.
void DefineDetaljeretAktieLayouts(print::THiPrintNT& b, const TReportSettings& s) {
    const AllLines four = FourLines(s);
    const std::vector<double> widths{5.0, 2.45};
    const std::vector<bool> autoFirst{true, false};
    DefineLayout(b, s, "BodyHeader", 9, widths, {1}, print::fsBold, autoFirst, four.top, four.bottom,
                 four.left, four.right);
    // Shading refers to the layout by name and so follows its definition. Headings use Skygge1 and
    // the raster lines Skygge2, which keeps the two apart in the print.
    ShadeLayout(b, "BodyHeader", s.Skygge1);
    DefineLayout(b, s, "BodyHeaderTotal", 2, widths, {1}, print::fsBold, autoFirst, four.top, four.bottom,
                 four.left, {0, s.LinieHoejre});
    ShadeLayout(b, "BodyHeaderTotal", s.Skygge1);
    DefineLayout(b, s, "PapirHeader", 1, {5.0}, {0}, print::fsBold, {true}, four.top, four.bottom, {0}, {0});
    DefineLayout(b, s, "Body", 9, widths, {0, 2}, 0, autoFirst, four.top, four.bottom, four.left, four.right);
    DefineLayout(b, s, "BodyRaster", 9, widths, {0, 2}, 0, autoFirst, four.top, four.bottom, four.left,
                 four.right);
    ShadeLayout(b, "BodyRaster", s.Skygge2);
    DefineLayout(b, s, "EnkeltLinie", 1, {30.0}, {0}, 0, {true}, {0}, {0}, {0}, {0});
    WrapWhiteLayout(b, "EnkeltLinie", 0);
    // Without graphics the income rows have no lines at all. With graphics the right-hand line is
    // set on the last of the three cells only, so that label, empty cell and amount read as one
    // box.
    if (s.UdenGrafik)
        DefineLayout(b, s, "BodySum", 3, {20.0, 2.45}, {0, 2}, 0, {true, false}, {0}, {0}, {0}, {0});
    else
        DefineLayout(b, s, "BodySum", 3, {20.0, 2.45}, {0, 2}, 0, {true, false}, {s.LinieTop}, {s.LinieBund},
                     {s.LinieVenstre}, {0, 0, s.LinieHoejre});
    WrapWhiteLayout(b, "BodySum", 0.1);
}

// Turns the plain number into the enum that the text lookup takes. It is passed as a function to
// ForHverDetaljeLinie, so its signature has to fit that parameter.
std::string SalgSkatTekst(int beskatning) {
    return SalgSkatToStr(static_cast<TSalgSkat>(beskatning));
}

/// One gain line's rows: a company's tax-free dividend gets a row of its own
/// under the shaded line; the worksheet has every figure as a number, as it is.
void DetaljeRaekker(RapportRaekker& r, const DetaljeLinie& shown, bool selskab, AmountStyle dec) {
    const TAvanceObj& line = shown.line;
    // The worksheet row has ten values, with dividend and reduction side by side, while the print
    // has nine cells and must choose between the two. That is why the worksheet is finished here,
    // before the print's choice of layout.
    if (!r.Printing()) {
        // Each amount without rounding, in the format of the print's decimals.
        auto amount = [dec](double value) { return AmountValue(dec.decimals, value); };
        r.VariantRow({ExcelValue::OfText(shown.label), ExcelValue::OfText(shown.dato), amount(line.NomSalg),
                      ExcelValue::OfText(DatoMedPunktum(line.KursDato)), amount(line.Kurs),
                      amount(line.SalgsSum), amount(FradragSomVist(line.AnskfSum)),
                      amount(FradragSomVist(line.SkattefriUdbytte)), amount(FradragSomVist(line.Nedslag)),
                      amount(line.Avance)});
        return;
    }
    // From here the amounts are texts, and a zero becomes an empty one. The test for a tax-free
    // dividend further down relies on this: it asks whether the text is empty, not whether the
    // number is zero.
    const std::string nom = FormatAmountSuppressZero(dec, line.NomSalg);
    const std::string kurs = FormatAmountSuppressZero(dec, line.Kurs);
    const std::string salgsSum = FormatAmountSuppressZero(dec, line.SalgsSum);
    const std::string anskf = FormatAmountSuppressZero(dec, FradragSomVist(line.AnskfSum));
    const std::string udbytte = FormatAmountSuppressZero(dec, FradragSomVist(line.SkattefriUdbytte));
    const std::string nedslag = FormatAmountSuppressZero(dec, FradragSomVist(line.Nedslag));
    const std::string avance = FormatAmountSuppressZero(dec, line.Avance);
    const std::string kursDato = DatoMedPunktum(line.KursDato);
    // A line without raster takes the unshaded layout. Its eighth cell stays blank for a company,
    // whose heading there is the tax-free dividend; other customers get the reduction.
    if (!shown.raster) {
        r.Row("Body", {shown.label, shown.dato, nom, kursDato, kurs, salgsSum, anskf,
                       selskab ? std::string() : nedslag, avance});
    } else if (selskab && !udbytte.empty()) {
        // The shaded line shows the dividend in the eighth cell beside the gain. The extra row
        // repeats it in the eighth and the last cell, so a dividend of 500 appears there both as
        // dividend and as an amount in the gain column.
        r.Row("BodyRaster", {shown.label, shown.dato, nom, kursDato, kurs, salgsSum, anskf, udbytte, avance});
        r.Row("Body", {"Skattefrit udbytte", "", "", "", "", "", "", udbytte, udbytte});
    } else {
        r.Row("BodyRaster", {shown.label, shown.dato, nom, kursDato, kurs, salgsSum, anskf, nedslag, avance});
    }
}

/// One income-type row: its label and amount, and whether the print shows it.
struct IndkomstRaekke {
    // Read by the print only; the worksheet writes every row whatever this says.
    bool vises;
    const char* label;
    double beloeb;
};

} // namespace

// Defines the layouts, opens the report with its headings, runs the calculation once and writes
// each chosen share's gain lines. When the period ends in the program's report year, the income
// types and the remarks follow. The same calculation feeds both the lines and the income types, so
// they cannot stem from different runs.
void BuildAvanceberegningDetaljeretAktier(const RapportKontekst& k, double fraDato, double tilDato) {
    RapportRaekker r(k);
    print::THiPrintNT& b = k.builder;
    const TKunde& kunde = k.kunde;
    // Taxation 2 means a company here. It decides the print's eighth column, the extra dividend
    // row and which income types are shown.
    const bool selskab = kunde.Beskatning == 2;
    const int tilAar = YearOfDate(tilDato);
    DefineDetaljeretAktieLayouts(b, k.koersel.Indstillinger());

    // The worksheet heads both the tax-free dividend and the reduction, as every line row holds both.
    if (r.Printing())
        AabnDetaljeretAvance(r, "aktier", fraDato, tilDato,
                             {"ISIN-kode / Navn", "Købsdato", "Nominelt_salg/værdi", "Kursdato", "Kurs",
                              "Salgs-/_ultimosum", "Anskaffelses-/_primosum",
                              selskab ? "Skattefrit_udbytte" : "Nedslag", "Avance"});
    else
        AabnDetaljeretAvance(r, "aktier", fraDato, tilDato,
                             {"ISIN-kode / Navn", "Købsdato", "Nominelt_salg/værdi", "Kursdato", "Kurs",
                              "Salgs-/_ultimosum", "Anskaffelses-/_primosum", "Skattefrit_udbytte", "Nedslag",
                              "Avance"});

    // The last argument asks for the tax fields as well, which the income-type rows below read
    // from skatFelter; the plain report does without them.
    const AktieTal tal = RunKundeBeregning(k, RapportRamme(k.person, fraDato, tilDato), true);

    // The bare number of decimals serves the worksheet's rounding and the style serves the
    // formatted amounts.
    const int dec = k.koersel.AntalDecimaler();
    const AmountStyle beloeb = r.Indstillinger().Amounts();
    for (std::int32_t i = 0; i < kunde.CountAktier(true); ++i) {
        const TAktie* aktie = kunde.GetAktie(i);
        if (!aktie || !aktie->IsUndergruppeValgt())
            continue;
        // A share's rows stay on one page.
        BlockProtect block(b);
        // The share's position in the customer's list selects its lines, so it must be the
        // unfiltered index. The result is kept in a variable because only its raw pointer is
        // passed on.
        const auto salg =
            k.koersel.LaesteSalgsLinier(*aktie, static_cast<std::size_t>(i), k.person, tal.salgsLinier);
        // Each detail line comes back through the callback, which alone decides how many rows it
        // takes: one in the worksheet, one or two in the print.
        ForHverDetaljeLinie(r, *aktie, salg.get(), &SalgSkatTekst,
                            [&](const DetaljeLinie& shown) { DetaljeRaekker(r, shown, selskab, beloeb); });
    }

    // Only the end of the period counts. A period from 2015 into the report year gets this
    // section, while one that ends in another year goes straight to the footer.
    if (tilAar == kProgramAarRapport) {
        {
            // The surrounding braces end this block before the remarks are added, so the income
            // types are kept together without the long remarks being tied to the same page.
            BlockProtect block(b);
            r.Blank(0.5);
            auto felt = [&k](const TPersonDouble& v) { return PersonFelt(v, k.person); };
            // Without computed gains (no shares, or their calculation failed) the fields and sums show zero.
            const TDekAktieAvanceUdskrift f = tal.skatFelter.value_or(TDekAktieAvanceUdskrift{});
            // Company, personal and tax-free income come from these sums, and the numbered fields
            // come from the tax fields above. The two sources are mixed in the table below.
            const TDekSalgsLinieSummer sum = tal.salgsLinier.summer;
            // The order here is the order in both print and worksheet. Of the ten rows a company's
            // print shows three, the two company rows and the tax-free one, and any other
            // customer's print shows the remaining eight. A new row needs its own condition in the
            // first field.
            const IndkomstRaekke raekker[] = {
                {selskab, "Selskabsindkomst (gevinst/tab for lagerbeskattede papirer)",
                 sum.SumAvanceSelskabLager},
                {selskab, "Selskabsindkomst (gevinst/tab for realisationsbeskattede papirer)",
                 sum.SumAvanceSelskabRealisation},
                {!selskab,
                 "Aktieindkomst (gevinst/tab) fra danske noterede aktier/investeringsbeviser samt tab fra "
                 "danske "
                 "unoterede investeringsbeviser (felt 502)",
                 felt(f.Felt502Udskrift)},
                {!selskab,
                 "Aktieindkomst (gevinst/tab) fra danske unoterede aktier samt gevinst fra danske unoterede "
                 "investeringsbeviser (felt 312)",
                 felt(f.Felt312Udskrift)},
                {!selskab,
                 "Aktieindkomst (gevinst/tab), som er udenlandsk indkomst, fra noterede "
                 "aktier/investeringsbeviser "
                 "samt tab fra unoterede investeringsbeviser (felt 504)",
                 felt(f.Felt504Udskrift)},
                {!selskab,
                 "Aktieindkomst (gevinst/tab), som er udenlandsk indkomst, fra unoterede aktier samt gevinst "
                 "fra "
                 "unoterede investeringsbeviser (felt 314)",
                 felt(f.Felt314Udskrift)},
                {!selskab,
                 "Kapitalindkomst (gevinst/tab) fra §19-selskaber (investeringsselskaber) (felt 239)",
                 felt(f.Felt239Udskrift)},
                {!selskab,
                 "Kapitalindkomst (gevinst/tab), som er udenlandsk indkomst, fra §19-selskaber "
                 "(investeringsselskaber) (rubrik 434)",
                 felt(f.Felt434Udskrift)},
                {!selskab, "Personlig indkomst (gevinst/tab)", sum.SumAvancePersIndk},
                {true, "Skattefri indkomst (gevinst/tab)", sum.SumAvanceSkatfriIndk},
            };
            if (r.Printing()) {
                r.Row("BodyHeaderTotal", {IndkomstOverskrift(), "Beløb"});
                // The formatting call needs a sum to add to, but the print has no total row here,
                // so the sum is never read.
                double ignoreret = 0;
                for (const IndkomstRaekke& raekke : raekker)
                    if (raekke.vises)
                        r.Row("BodySum", {raekke.label, "",
                                          AddAndFormatAmountSuppressZero(beloeb, ignoreret, raekke.beloeb)});
                if (kunde.Beskatning == 1)
                    r.Row("BodySum",
                          {"Tab fra noterede aktier/investeringsbeviser som ikke kan fradrages på grund af "
                           "manglende indberetning til SKAT",
                           "", AddAndFormatAmountSuppressZero(beloeb, ignoreret, felt(f.FeltTabUdskrift))});
            } else {
                r.VariantRow({ExcelValue::OfText("Tekst"), ExcelValue::OfText("Beløb")});
                // Each amount rounded to the decimals (halves to the even neighbour), and "I alt" the sum of
                // the unrounded amounts, rounded the same way.
                double iAlt = 0;
                // AddToSum adds the raw amount to the total before the shown value is rounded.
                // With two decimals, two amounts of 0.125 are each written as 0.12, while the
                // total becomes 0.25 and not 0.24.
                for (const IndkomstRaekke& raekke : raekker)
                    r.VariantRow({ExcelValue::OfText(raekke.label),
                                  AmountValue(dec, RoundHalfEven(dec, AddToSum(iAlt, raekke.beloeb)))});
                r.VariantRow({ExcelValue::OfText("I alt"), AmountValue(dec, RoundHalfEven(dec, iAlt))});
            }
        }
        // The remarks continue from the report's own row counter, so in the worksheet they follow
        // the income rows instead of overwriting them.
        AddAvanceKommentarerAktier(b, kunde.Beskatning, r.Indstillinger().SkriftMed(0), r.RowCounter(),
                                   k.excel);
    }
    r.Footer();
}

} // namespace kursvang::reports
