/*
 * Opens the share and bond gains reports, picks the gain lines they show and writes the remark
 * rows below them. The plain report opens on a ReportFrame whose columns are put together here,
 * the detailed one on a RapportRaekker. Two walkers go through a person's sales and hand each line
 * that qualifies to a callback, so the calling report decides how a row looks. The remark class
 * sends its rows either to the print builder or to a worksheet.
 */
#include "report_avance_common.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/avance.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/vaerdi_papir.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kursvang::reports {

void AabnAvanceoversigt(ReportFrame& frame, const RapportKontekst& k, const std::string& papirer,
                        double fraDato, double tilDato, const std::vector<ReportColumn>& beloebKolonner,
                        const std::string& grundlag) {
    // The two fixed columns come first, so the caller's amount columns start at index 2. The list
    // must be complete before the layouts are defined from it.
    std::vector<ReportColumn> columns{{"ISIN-kode", 2.5, 0, false, false}, {"Navn", 5.0, 0, true, false}};
    columns.insert(columns.end(), beloebKolonner.begin(), beloebKolonner.end());
    frame.DefineStandardLayouts(columns);

    // The year texts are compared, not the dates: 2015 and 2016 give "for perioden 2015 til 2016",
    // while two dates in 2016 give "for året 2016".
    const std::string fra = AarTekst(fraDato), til = AarTekst(tilDato);
    const std::string art = "Avanceoversigt for " + papirer;
    const std::string title =
        (fra != til ? art + " for perioden " + fra + " til " + til : art + " for året " + fra) + " for " +
        PersonNavn(k.kunde, k.person);
    const bool printing = frame.Printing();
    frame.AddReportRow(print::skBody, "EnkeltLinie", {BoldIf(title, printing)});
    // The basis stands apart from the title, and before the subgroup line.
    if (!grundlag.empty()) {
        frame.AddBlank(0.2);
        frame.AddReportRow(print::skBody, "EnkeltLinie", {BoldIf(grundlag, printing)});
    }
    // An empty subgroup text adds no row, so the blank below follows the title directly.
    if (std::string sub = GetUndergruppeTekst(k.kunde); !sub.empty())
        frame.AddReportRow(print::skBody, "EnkeltLinie", {sub});
    frame.AddBlank(0.25);
    frame.AddColumnHeadings();
}

void AabnDetaljeretAvance(RapportRaekker& r, const std::string& papirer, double fraDato, double tilDato,
                          const std::vector<std::string>& headings) {
    const std::string fra = AarTekst(fraDato), til = AarTekst(tilDato);
    const std::string art = "Detaljeret avanceberegning for " + papirer;
    const std::string title =
        (fra != til ? art + " for indkomstår " + fra + " til " + til : art + " for indkomståret " + fra) +
        " " + GetIndkomstAarPeriodeTekst(r.Kunde(), fra, til) + " for " + PersonNavn(r.Kunde(), r.Person());
    r.Title(title);
    r.Blank(0.25);
    // No layout is defined in this function, so the caller must have defined "BodyHeader" first.
    r.Headings("BodyHeader", headings);
}

std::string GetIndkomstAarPeriodeTekst(const TKunde& kunde, const std::string& fraAar,
                                       const std::string& tilAar) {
    if (!kunde.IsIkkeAar2016())
        return {};
    const int fra = std::atoi(fraAar.c_str());
    const int til = std::atoi(tilAar.c_str());
    // The start date is moved to the first year and the end date to the last one, so the text
    // spans all the chosen years.
    return " (" + DateToDanishText(MoveDateToYear(fra, kunde.GetStartDato())) + " - " +
           DateToDanishText(MoveDateToYear(til, kunde.GetSlutDato())) + ")";
}

double FradragSomVist(double beloeb) {
    // fabs(-0.0) is +0.0, so a stored negative zero is shown and summed as 0.
    return std::fabs(beloeb);
}

void ForHverAfsluttendeLinie(const TNySalgPerson* salg, const std::function<void(const TAvanceObj&)>& row) {
    // The null test is part of the loop condition, so a person without sales gives no calls.
    for (std::int32_t l = 0; salg && l < salg->CountAvanceObj(); ++l) {
        const TAvanceObj& line = salg->GetAvanceObj(l);
        if (line.Beskatning == kAfsluttendeLinie)
            row(line);
    }
}

void ForHverDetaljeLinie(RapportRaekker& r, const TVaerdiPapir& papir, const TNySalgPerson* salg,
                         std::string (*beskatningTekst)(int),
                         const std::function<void(const DetaljeLinie&)>& row) {
    // Shaded are a security's first line and each closing line; a line without
    // a nominal amount is left out and hands the shading on to the next.
    bool raster = true;
    for (std::int32_t l = 0; salg && l < salg->CountAvanceObj(); ++l) {
        const TAvanceObj& line = salg->GetAvanceObj(l);
        // The heading row hangs on the first line's index, before the test on the nominal amount.
        // A security whose lines are all left out therefore still gets its heading, and one
        // without lines gets none.
        if (l == 0)
            r.Row("PapirHeader", {papir.Fondskode + " :  " + papir.GetNavn()});
        // Holds a reference to the gain line and lives for one turn of the loop, so the callback
        // must copy what it wants to keep.
        DetaljeLinie shown{line, {}, {}, raster};
        if (line.Beskatning == kAfsluttendeLinie) {
            shown.raster = true;
            shown.label = "Salgs-/ultimodato: " + DatoMedPunktum(line.BevDato);
        } else {
            shown.label = beskatningTekst(line.Beskatning);
            shown.dato = DatoMedPunktum(line.BevDato);
        }
        // Saved before the skip, so that a closing line left out also passes its shading on. With
        // nominal amounts 0, 100 and 50 and then a closing line of 150, the first is skipped, 100
        // is shaded, 50 is plain and 150 is shaded.
        raster = shown.raster;
        if (line.NomSalg == 0)
            continue;
        row(shown);
        raster = false;
    }
}

std::string IndkomstOverskrift() {
    char text[96];
    std::snprintf(text, sizeof text, "Indkomsttype (selvangivelsesfelter for indkomståret %d)",
                  kProgramAarRapport);
    return text;
}

// Person 0 reads P1 and every other value reads P2.
double PersonFelt(const TPersonDouble& felt, std::uint8_t person) {
    return person == 0 ? felt.P1 : felt.P2;
}

// The builder and the row counter are kept by reference and must outlive this object.
AvanceKommentarer::AvanceKommentarer(print::THiPrintNT& builder, const print::PrintFont& overskriftFont,
                                     const print::PrintFont& font, int& rowCounter, TMSExcel* excel)
    : builder_(builder)
    , rowCounter_(rowCounter)
    , excel_(excel) {
    builder_.DefineSection("AvanceKommLinie1", 1, 0.6, {30.0}, {0}, {overskriftFont}, {true}, {0}, {0}, {0},
                           {0});
    // The dash column of 1.0 and the text column of 29.0 add up to the heading's 30.0.
    builder_.DefineSection("AvanceKommLinie2", 2, 0.6, {1.0, 29.0}, {0, 0}, {font}, {true, true}, {0, 0},
                           {0, 0}, {0, 0}, {0, 0});
    WrapWhiteLayout(builder_, "AvanceKommLinie2", 0);
}

void AvanceKommentarer::Overskrift() {
    builder_.AddBlankSection(print::skBody, 0.25);
    Row("AvanceKommLinie1", {"Bemærkninger til opgørelsen:"});
}

void AvanceKommentarer::Punkt(const std::string& text) {
    Row("AvanceKommLinie2", {"-", text});
}

// The empty first cell keeps the text in the remark's own column, without a new dash.
void AvanceKommentarer::Fortsat(const std::string& text) {
    Row("AvanceKommLinie2", {"", text});
}

void AvanceKommentarer::Row(const std::string& layout, const std::vector<std::string>& texts) {
    if (excel_) {
        // The counter names the next free worksheet row. It is the caller's own variable, so rows
        // the caller writes afterwards continue below the remarks.
        WriteTextRow(rowCounter_++, *excel_, texts);
        return;
    }
    builder_.AddSection(print::skBody, layout, texts);
}

} // namespace kursvang::reports
