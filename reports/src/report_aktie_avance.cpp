// The share gains reports: the plain one (one row per sale) and the detailed
// one with every gain line, the gains by income type and the remarks.

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/enums.h"
#include "kursvang/model/kunde.h"
#include "kursvang/reports/gains_notes_reports.h"
#include "report_run.h"

#include <cstdio>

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

/// Runs the customer's gains calculation of the report period; its errors are
/// shown inside it.
void RunKundeBeregning(TKunde& kunde, double fraDato, double tilDato, std::int32_t kind) {
    kunde.AvanceFraDato = fraDato;
    kunde.AvanceTilDato = tilDato;
    kunde.CheckGranserEnGang();
    kunde.Beregn(kind);
}

} // namespace

void BuildAvanceberegningAktier(const RapportKontekst& k, double fraDato, double tilDato) {
    ReportFrame frame(k.builder, k.excel, k.kunde, k.kundeFilSti);
    frame.RoundExcelAmounts = false;
    frame.DefineStandardLayouts({{"ISIN-kode", 2.5, 0, false, false},
                                 {"Navn", 5.0, 0, true, false},
                                 {"Salgs-/_ultimosum", 2.25, 2, false, true},
                                 {"Anskaffelses-/_primosum", 3.25, 2, false, true},
                                 {"Skattefrit_udbytte", 2.25, 2, false, true},
                                 {"Nedslag", 2.25, 2, false, true},
                                 {"Avance", 2.25, 2, false, true}});

    const std::string fra = AarTekst(fraDato), til = AarTekst(tilDato);
    std::string title = fra != til ? FillYears("Avanceoversigt for aktier for perioden %s til %s", fra, til)
                                   : FillYears("Avanceoversigt for aktier for året %s", fra);
    title += " for " + PersonNavn(k.kunde, k.person);
    frame.AddTitleRows(title);
    frame.AddColumnHeadings();

    BeregningsScope scope(k.kunde, k.person);
    RunKundeBeregning(k.kunde, fraDato, tilDato, 1);

    for (std::int32_t i = 0; i < k.kunde.CountAktier(true); ++i) {
        const TAktie* aktie = k.kunde.GetAktie(i);
        if (!aktie || !aktie->IsUndergruppeValgt())
            continue;
        const TNySalgPerson* salg = aktie->GetNySalgPerson(k.person);
        if (!salg)
            continue;
        for (std::int32_t l = 0; l < salg->CountAvanceObj(); ++l) {
            const TAvanceObj& line = salg->GetAvanceObj(l);
            if (line.Beskatning != kAfsluttendeLinie)
                continue;
            // The calculation keeps these three with the sign opposite to the sales sum.
            frame.AddSecurityRow({ReportCell::Text(aktie->Fondskode), ReportCell::Text(aktie->GetNavn()),
                                  ReportCell::Amount(line.SalgsSum), ReportCell::Amount(-line.AnskfSum),
                                  ReportCell::Amount(-line.SkattefriUdbytte),
                                  ReportCell::Amount(-line.Nedslag), ReportCell::Amount(line.Avance)});
        }
    }
    frame.AddTotalsRow();
    frame.AddReportFooter();
}

std::string GetIndkomstAarPeriodeTekst(const TKunde& kunde, const std::string& fraAar,
                                       const std::string& tilAar) {
    if (!kunde.IsIkkeAar2016())
        return {};
    const int fra = std::atoi(fraAar.c_str());
    const int til = std::atoi(tilAar.c_str());
    return " (" + DateToDanishText(MoveDateToYear(fra, kunde.GetStartDato())) + " - " +
           DateToDanishText(MoveDateToYear(til, kunde.GetSlutDato())) + ")";
}

void AddAvanceKommentarerAktier(print::THiPrintNT& builder, int beskatning, const print::PrintFont& font,
                                int& rowCounter, TMSExcel* excel) {
    print::PrintFont bold = font;
    bold.Style = print::fsBold;
    builder.DefineSection("AvanceKommLinie1", 1, 0.6, {30.0}, {0}, {bold}, {true}, {0}, {0}, {0}, {0});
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
    row("AvanceKommLinie2", {"-", "Feltnumrene ovenfor henviser til felterne i selvangivelsen/selvangivelsen "
                                  "for udenlandsk indkomst."});
    row("AvanceKommLinie2",
        {"-",
         "Opgørelsen viser udelukkende beregnede kursgevinster/-tab. Udbytter og udlodninger er således ikke "
         "medtaget. Hvis Dazeviruri benyttes sammen med Brimmel Skat vil overførslen til Brimmel Skat "
         "medregne udbytter/udlodninger."});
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
    if (excel) {
        row("AvanceKommLinie2", {"-", del1});
        row("AvanceKommLinie2", {"", del2});
        row("AvanceKommLinie2", {"", del3});
    } else {
        row("AvanceKommLinie2", {"-", del1 + del2 + del3});
    }
}

namespace {

const char* const kIndkomstOverskrift = "Indkomsttype (selvangivelsesfelter for indkomståret %d)";

std::string IndkomstOverskrift() {
    char text[96];
    std::snprintf(text, sizeof text, kIndkomstOverskrift, kProgramAarRapport);
    return text;
}

void DefineDetaljeretAktieLayouts(print::THiPrintNT& b) {
    const TReportSettings& s = ReportSettings();
    const AllLines four = FourLines();
    const std::vector<double> widths{5.0, 2.45};
    const std::vector<bool> autoFirst{true, false};
    DefineLayout(b, "BodyHeader", 9, widths, {1}, print::fsBold, autoFirst, four.top, four.bottom, four.left,
                 four.right);
    ShadeLayout(b, "BodyHeader", s.Skygge1);
    DefineLayout(b, "BodyHeaderTotal", 2, widths, {1}, print::fsBold, autoFirst, four.top, four.bottom,
                 four.left, {0, s.LinieHoejre});
    ShadeLayout(b, "BodyHeaderTotal", s.Skygge1);
    DefineLayout(b, "PapirHeader", 1, {5.0}, {0}, print::fsBold, {true}, four.top, four.bottom, {0}, {0});
    DefineLayout(b, "Body", 9, widths, {0, 2}, 0, autoFirst, four.top, four.bottom, four.left, four.right);
    DefineLayout(b, "BodyRaster", 9, widths, {0, 2}, 0, autoFirst, four.top, four.bottom, four.left,
                 four.right);
    ShadeLayout(b, "BodyRaster", s.Skygge2);
    DefineLayout(b, "EnkeltLinie", 1, {30.0}, {0}, 0, {true}, {0}, {0}, {0}, {0});
    WrapWhiteLayout(b, "EnkeltLinie", 0);
    if (s.UdenGrafik)
        DefineLayout(b, "BodySum", 3, {20.0, 2.45}, {0, 2}, 0, {true, false}, {0}, {0}, {0}, {0});
    else
        DefineLayout(b, "BodySum", 3, {20.0, 2.45}, {0, 2}, 0, {true, false}, {s.LinieTop}, {s.LinieBund},
                     {s.LinieVenstre}, {0, 0, s.LinieHoejre});
    WrapWhiteLayout(b, "BodySum", 0.1);
}

/// One income-type row: its label and amount, and whether the print shows it.
struct IndkomstRaekke {
    bool vises;
    const char* label;
    double beloeb;
};

} // namespace

void BuildAvanceberegningDetaljeretAktier(const RapportKontekst& k, double fraDato, double tilDato) {
    RapportRaekker r(k);
    print::THiPrintNT& b = k.builder;
    TKunde& kunde = k.kunde;
    const bool selskab = kunde.Beskatning == 2;
    const int tilAar = YearOfDate(tilDato);
    DefineDetaljeretAktieLayouts(b);

    const std::string fra = AarTekst(fraDato), til = AarTekst(tilDato);
    std::string title =
        fra != til ? FillYears("Detaljeret avanceberegning for aktier for indkomstår %s til %s", fra, til)
                   : FillYears("Detaljeret avanceberegning for aktier for indkomståret %s", fra);
    title += " " + GetIndkomstAarPeriodeTekst(kunde, fra, til) + " for " + PersonNavn(kunde, k.person);
    r.Title(title);
    r.Blank(0.25);

    // The worksheet heads both the tax-free dividend and the reduction, as every line row holds both.
    if (r.Printing())
        r.Headings("BodyHeader", {"ISIN-kode / Navn", "Købsdato", "Nominelt_salg/værdi", "Kursdato", "Kurs",
                                  "Salgs-/_ultimosum", "Anskaffelses-/_primosum",
                                  selskab ? "Skattefrit_udbytte" : "Nedslag", "Avance"});
    else
        r.Headings("BodyHeader", {"ISIN-kode / Navn", "Købsdato", "Nominelt_salg/værdi", "Kursdato", "Kurs",
                                  "Salgs-/_ultimosum", "Anskaffelses-/_primosum", "Skattefrit_udbytte",
                                  "Nedslag", "Avance"});

    BeregningsScope scope(kunde, k.person);
    RunKundeBeregning(kunde, fraDato, tilDato, 10);

    const int dec = ReportSettings().AntalDecimaler;
    bool foersteRaekke = false;
    for (std::int32_t i = 0; i < kunde.CountAktier(true); ++i) {
        const TAktie* aktie = kunde.GetAktie(i);
        if (!aktie || !aktie->IsUndergruppeValgt())
            continue;
        BlockProtect block(b);
        const TNySalgPerson* salg = aktie->GetNySalgPerson(k.person);
        bool overskrift = false;
        for (std::int32_t l = 0; salg && l < salg->CountAvanceObj(); ++l) {
            const TAvanceObj& line = salg->GetAvanceObj(l);
            if (!overskrift) {
                r.Row("PapirHeader", {aktie->Fondskode + " :  " + aktie->GetNavn()});
                overskrift = true;
                foersteRaekke = true;
            }
            std::string label, dato;
            if (line.Beskatning == kAfsluttendeLinie) {
                foersteRaekke = true;
                label = "Salgs-/ultimodato: " + DatoMedPunktum(line.BevDato);
            } else {
                label = SalgSkatToStr(static_cast<TSalgSkat>(line.Beskatning));
                dato = DatoMedPunktum(line.BevDato);
            }
            const std::string nom = FormatAmountSuppressZero(dec, line.NomSalg);
            const std::string kurs = FormatAmountSuppressZero(dec, line.Kurs);
            const std::string salgsSum = FormatAmountSuppressZero(dec, line.SalgsSum);
            const std::string anskf = FormatAmountSuppressZero(dec, line.AnskfSum);
            const std::string udbytte = FormatAmountSuppressZero(dec, line.SkattefriUdbytte);
            const std::string nedslag = FormatAmountSuppressZero(dec, line.Nedslag);
            const std::string avance = FormatAmountSuppressZero(dec, line.Avance);
            const std::string kursDato = DatoMedPunktum(line.KursDato);
            if (line.NomSalg == 0)
                continue;
            if (!r.Printing()) {
                r.VariantRow({ExcelValue::OfText(label), ExcelValue::OfText(dato),
                              ExcelValue::OfNumber(line.NomSalg), ExcelValue::OfText(kursDato),
                              ExcelValue::OfNumber(line.Kurs), ExcelValue::OfNumber(line.SalgsSum),
                              ExcelValue::OfNumber(line.AnskfSum),
                              ExcelValue::OfNumber(line.SkattefriUdbytte), ExcelValue::OfNumber(line.Nedslag),
                              ExcelValue::OfNumber(line.Avance)});
            } else if (foersteRaekke) {
                if (selskab && !udbytte.empty()) {
                    r.Row("BodyRaster", {label, dato, nom, kursDato, kurs, salgsSum, anskf, udbytte, avance});
                    r.Row("Body", {"Skattefrit udbytte", "", "", "", "", "", "", udbytte, udbytte});
                } else {
                    r.Row("BodyRaster", {label, dato, nom, kursDato, kurs, salgsSum, anskf, nedslag, avance});
                }
            } else {
                r.Row("Body", {label, dato, nom, kursDato, kurs, salgsSum, anskf,
                               selskab ? std::string() : nedslag, avance});
            }
            foersteRaekke = false;
        }
    }

    if (tilAar == kProgramAarRapport) {
        {
            BlockProtect block(b);
            r.Blank(0.5);
            const int p = k.person;
            auto felt = [p](const TPersonDouble& v) { return p == 0 ? v.P1 : v.P2; };
            const TDekAktieAvanceUdskrift& f = kunde.AktieSkatFelter;
            const TDekSalgsLinieSummer& sum = kunde.SalgsLinieSummer;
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
                double ignoreret = 0;
                for (const IndkomstRaekke& raekke : raekker)
                    if (raekke.vises)
                        r.Row("BodySum", {raekke.label, "",
                                          AddAndFormatAmountSuppressZero(dec, ignoreret, raekke.beloeb)});
                if (kunde.Beskatning == 1)
                    r.Row("BodySum",
                          {"Tab fra noterede aktier/investeringsbeviser som ikke kan fradrages på grund af "
                           "manglende indberetning til SKAT",
                           "", AddAndFormatAmountSuppressZero(dec, ignoreret, felt(f.FeltTabUdskrift))});
            } else {
                r.VariantRow({ExcelValue::OfText("Tekst"), ExcelValue::OfText("Beløb")});
                double iAlt = 0;
                for (const IndkomstRaekke& raekke : raekker) {
                    r.VariantRow({ExcelValue::OfText(raekke.label),
                                  ExcelValue::OfNumber(RoundHalfEven(dec, raekke.beloeb))});
                    iAlt += raekke.beloeb;
                }
                r.VariantRow({ExcelValue::OfText("I alt"), ExcelValue::OfNumber(RoundHalfEven(dec, iAlt))});
            }
        }
        AddAvanceKommentarerAktier(b, kunde.Beskatning, PrintFontWith(0), r.RowCounter(), k.excel);
    }
    r.Footer();
}

} // namespace kursvang::reports
