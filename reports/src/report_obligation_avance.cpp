// The bond gains reports: the plain one (one row per sale, under the
// customer's accounting principle) and the detailed one with every gain
// line, the gains by income type and the remarks. Every worksheet row is text.

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/call_dll.h"
#include "kursvang/model/enums.h"
#include "kursvang/model/kunde.h"
#include "kursvang/reports/gains_notes_reports.h"
#include "report_run.h"

#include <cstdio>
#include <exception>

namespace kursvang::reports {

namespace {

constexpr int kAfsluttendeLinie = 20;
constexpr int kProgramAarRapport = 2016;

std::string FillYears(const char* format, const std::string& a, const std::string& b = {}) {
    std::string out = format;
    for (const std::string* arg : {&a, &b}) {
        if (auto at = out.find("%s"); at != std::string::npos)
            out.replace(at, 2, *arg);
    }
    return out;
}

void RunObligationBeregning(TKunde& kunde, double fraDato, double tilDato, std::int32_t kind) {
    kunde.AvanceFraDato = fraDato;
    kunde.AvanceTilDato = tilDato;
    kunde.Beregn(kind);
}

/// The bond gains with the tax-return fields, as the customer's calculation of kind 11 leaves them.
/// That calculation runs the same whole-customer operation once per bond, each run replacing the
/// previous one's results; one run gives the same lines, fields and sums.
void RunObligationsAvanceMedSkatFelter(TKunde& kunde, double fraDato, double tilDato) {
    kunde.AvanceFraDato = fraDato;
    kunde.AvanceTilDato = tilDato;
    if (kunde.CountObligationer(2, true) == 0)
        return;
    try {
        CallDll().BeregnAvanceObligation(true, true);
    } catch (const std::exception& e) {
        ShowBeregningFejl(e);
    }
}

} // namespace

void BuildAvanceberegningObligationer(const RapportKontekst& k, double fraDato, double tilDato) {
    ReportFrame frame(k.builder, k.excel, k.kunde, k.kundeFilSti);
    frame.DefineStandardLayouts({{"ISIN-kode", 2.5, 0, false, false},
                                 {"Navn", 5.0, 0, true, false},
                                 {"Salgs-/_ultimosum", 3.25, 2, false, true},
                                 {"Anskaffelses-/_primosum", 3.25, 2, false, true},
                                 {"Avance", 3.25, 2, false, true}});
    const bool printing = frame.Printing();
    const std::string fra = AarTekst(fraDato), til = AarTekst(tilDato);
    std::string title = fra != til
                            ? FillYears("Avanceoversigt for obligationer for perioden %s til %s", fra, til)
                            : FillYears("Avanceoversigt for obligationer for året %s", fra);
    title += " for " + PersonNavn(k.kunde, k.person);
    frame.AddReportRow(print::skBody, "EnkeltLinie", {BoldIf(title, printing)});
    frame.AddBlank(0.2);
    // A principle outside 1..4 raises the conversion error, which ends the report.
    const std::string princip =
        KundeRegnskabPrincipToStr(static_cast<TKundeRgnSkPrincip>(k.kunde.RgnSkPrincip));
    frame.AddReportRow(print::skBody, "EnkeltLinie",
                       {BoldIf("Oversigten er baseret på: " + princip, printing)});
    if (std::string sub = GetUndergruppeTekst(k.kunde); !sub.empty())
        frame.AddReportRow(print::skBody, "EnkeltLinie", {sub});
    frame.AddBlank(0.25);
    frame.AddColumnHeadings();

    BeregningsScope scope(k.kunde, k.person);
    RunObligationBeregning(k.kunde, fraDato, tilDato, 2);

    const int dec = ReportSettings().AntalDecimaler;
    double sumSalg = 0, sumAnskf = 0, sumAvance = 0;
    for (std::int32_t i = 0; i < k.kunde.CountObligationer(2, true); ++i) {
        const TObligation* obl = k.kunde.GetObligation(i);
        if (!obl || !obl->IsUndergruppeValgt())
            continue;
        const TNySalgPerson* salg = obl->GetNySalgPerson(k.person);
        for (std::int32_t l = 0; salg && l < salg->CountAvanceObj(); ++l) {
            const TAvanceObj& line = salg->GetAvanceObj(l);
            if (line.Beskatning != kAfsluttendeLinie)
                continue;
            frame.AddReportRow(print::skBody, "Body",
                               {obl->Fondskode, obl->GetNavn(),
                                AddAndFormatAmountSuppressZero(dec, sumSalg, line.SalgsSum),
                                AddAndFormatAmountSuppressZero(dec, sumAnskf, line.AnskfSum),
                                AddAndFormatAmountSuppressZero(dec, sumAvance, line.Avance)});
        }
    }
    frame.AddBlank(0.5);
    frame.AddReportRow(print::skBody, "BodySum",
                       {BoldIfText("I alt", printing), "",
                        BoldIfText(FormatAmountSuppressZero(dec, sumSalg), printing),
                        BoldIfText(FormatAmountSuppressZero(dec, sumAnskf), printing),
                        BoldIfText(FormatAmountSuppressZero(dec, sumAvance), printing)});
    frame.AddReportFooter();
}

void AddAvanceKommentarerObligationer(print::THiPrintNT& builder, int beskatning,
                                      const print::PrintFont& font, int& rowCounter, TMSExcel* excel) {
    builder.DefineSection("AvanceKommLinie1", 1, 0.6, {30.0}, {0}, {font}, {true}, {0}, {0}, {0}, {0});
    builder.DefineSection("AvanceKommLinie2", 2, 0.6, {1.0, 29.0}, {0, 0}, {font}, {true, true}, {0, 0},
                          {0, 0}, {0, 0}, {0, 0});
    WrapWhiteLayout(builder, "AvanceKommLinie2", 0);
    if (beskatning != 1)
        return;
    auto row = [&](const std::string& layout, const std::vector<std::string>& texts) {
        if (excel) {
            WriteTextRow(rowCounter++, *excel, texts);
            return;
        }
        builder.AddSection(print::skBody, layout, texts);
    };
    builder.AddBlankSection(print::skBody, 0.25);
    row("AvanceKommLinie1", {"Bemærkninger til opgørelsen:"});
    row("AvanceKommLinie2", {"-", "Feltnumrene ovenfor henviser til felterne i selvangivelsen"});
    row("AvanceKommLinie2",
        {"-", "Opgørelsen viser udelukkende beregnede kursgevinster/-tab for danske obligationer og "
              "obligationsbaserede investeringsinstitut(ter) med minimumsbeskatning (udenlandske "
              "obligationer/investeringsbeviser håndteres ikke skattemæssigt af Dazeviruri)."});
    row("AvanceKommLinie2",
        {"-",
         "Udlodninger og renter er ikke medtaget i opgørelsen. Hvis Dazeviruri benyttes sammen med Brimmel "
         "Skat vil overførslen til Brimmel Skat tage højde for udlodninger/renter."});
}

namespace {

void DefineDetaljeretObligationLayouts(print::THiPrintNT& b) {
    const TReportSettings& s = ReportSettings();
    const AllLines four = FourLines();
    const std::vector<double> widths{5.0, 2.25, 2.25, 2.25, 2.25, 2.25, 3.25, 2.25};
    const std::vector<bool> autoFirst{true, false};
    DefineLayout(b, "BodyHeader", 8, widths, {1}, print::fsBold, autoFirst, four.top, four.bottom, four.left,
                 four.right);
    ShadeLayout(b, "BodyHeader", s.Skygge1);
    DefineLayout(b, "BodyHeaderTotal", 2, {5.0, 2.25}, {1}, print::fsBold, autoFirst, four.top, four.bottom,
                 four.left, {0, s.LinieHoejre});
    ShadeLayout(b, "BodyHeaderTotal", s.Skygge1);
    DefineLayout(b, "PapirHeader", 1, {5.0}, {0}, print::fsBold, {true}, four.top, four.bottom, {0}, {0});
    DefineLayout(b, "Body", 8, widths, {0, 2}, 0, autoFirst, four.top, four.bottom, four.left, four.right);
    DefineLayout(b, "BodyRaster", 8, widths, {0, 2}, 0, autoFirst, four.top, four.bottom, four.left,
                 four.right);
    ShadeLayout(b, "BodyRaster", s.Skygge2);
    DefineLayout(b, "EnkeltLinie", 1, {10.0}, {0}, 0, {true}, {0}, {0}, {0}, {0});
    if (s.UdenGrafik)
        DefineLayout(b, "BodySum", 2, {20.0, 2.25}, {0, 2}, 0, {true, false}, {0, 1}, {0, 1}, {0}, {0});
    else
        DefineLayout(b, "BodySum", 2, {20.0, 2.25}, {0, 2}, 0, {true, false}, {s.LinieTop}, {s.LinieBund},
                     {s.LinieVenstre}, {0, s.LinieHoejre});
    WrapWhiteLayout(b, "BodySum", 0.1);
}

} // namespace

void BuildAvanceberegningDetaljeretObligationer(const RapportKontekst& k, double fraDato, double tilDato) {
    RapportRaekker r(k);
    print::THiPrintNT& b = k.builder;
    TKunde& kunde = k.kunde;
    const bool selskab = kunde.Beskatning == 2;
    const int tilAar = YearOfDate(tilDato);
    DefineDetaljeretObligationLayouts(b);

    const std::string fra = AarTekst(fraDato), til = AarTekst(tilDato);
    std::string title =
        fra != til
            ? FillYears("Detaljeret avanceberegning for obligationer for indkomstår %s til %s", fra, til)
            : FillYears("Detaljeret avanceberegning for obligationer for indkomståret %s", fra);
    title += " " + GetIndkomstAarPeriodeTekst(kunde, fra, til) + " for " + PersonNavn(kunde, k.person);
    r.Title(title);
    r.Blank(0.25);
    r.Headings("BodyHeader", {"ISIN-kode / Navn", "Købsdato", "Nominelt_salg/værdi", "Kursdato", "Kurs",
                              "Salgs-/_ultimosum", "Anskaffelses-/_primosum", "Avance"});

    BeregningsScope scope(kunde, k.person);
    RunObligationsAvanceMedSkatFelter(kunde, fraDato, tilDato);

    const int dec = ReportSettings().AntalDecimaler;
    bool foersteRaekke = false;
    for (std::int32_t i = 0; i < kunde.CountObligationer(2, true); ++i) {
        const TObligation* obl = kunde.GetObligation(i);
        if (!obl || !obl->IsUndergruppeValgt())
            continue;
        const TNySalgPerson* salg = obl->GetNySalgPerson(k.person);
        bool overskrift = false;
        for (std::int32_t l = 0; salg && l < salg->CountAvanceObj(); ++l) {
            const TAvanceObj& line = salg->GetAvanceObj(l);
            if (!overskrift) {
                r.Row("PapirHeader", {obl->Fondskode + " :  " + obl->GetNavn()});
                overskrift = true;
                foersteRaekke = true;
            }
            std::string label, dato;
            if (line.Beskatning == kAfsluttendeLinie) {
                foersteRaekke = true;
                label = "Salgs-/ultimodato: " + DatoMedPunktum(line.BevDato);
            } else {
                label = SalgSkatOblToStr(static_cast<TSalgSkatObl>(line.Beskatning));
                dato = DatoMedPunktum(line.BevDato);
            }
            if (line.NomSalg == 0)
                continue;
            r.Row(foersteRaekke ? "BodyRaster" : "Body",
                  {label, dato, FormatAmountSuppressZero(dec, line.NomSalg), DatoMedPunktum(line.KursDato),
                   FormatAmountSuppressZero(dec, line.Kurs), FormatAmountSuppressZero(dec, line.SalgsSum),
                   FormatAmountSuppressZero(dec, line.AnskfSum), FormatAmountSuppressZero(dec, line.Avance)});
            foersteRaekke = false;
        }
    }

    if (tilAar == kProgramAarRapport) {
        {
            BlockProtect block(b);
            r.Blank(0.5);
            char heading[96];
            std::snprintf(heading, sizeof heading, "Indkomsttype (selvangivelsesfelter for indkomståret %d)",
                          kProgramAarRapport);
            r.Row("BodyHeaderTotal", {heading, "Beløb"});
            const int p = k.person;
            auto felt = [p](const TPersonDouble& v) { return p == 0 ? v.P1 : v.P2; };
            const TDekObligationAvanceUdskrift& f = kunde.ObligationSkatFelter;
            const TDekSalgsLinieSummer& sum = kunde.SalgsLinieSummer;
            double ignoreret = 0;
            auto raekke = [&](const char* label, double beloeb) {
                r.Row("BodySum", {label, AddAndFormatAmountSuppressZero(dec, ignoreret, beloeb)});
            };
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
            raekke("Skattefri indkomst (gevinst/tab)", sum.SumAvanceSkatfriIndk);
            if (kunde.Beskatning == 1)
                raekke("Tab fra noterede obligationer/investeringsbeviser som ikke kan fradrages på grund af "
                       "manglende indberetning til SKAT",
                       felt(f.FeltTabUdskrift));
        }
        AddAvanceKommentarerObligationer(b, kunde.Beskatning, PrintFontWith(0), r.RowCounter(), k.excel);
    }
    r.Footer();
}

} // namespace kursvang::reports
