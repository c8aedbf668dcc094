// The accounting note on financial fixed assets: the calculation library's
// note figures of every share, bond or both, summed into one statement of
// acquisition sums, write-ups, write-downs and book values.

#include "kursvang/model/kunde.h"
#include "kursvang/model/library_fields.h"
#include "kursvang/reports/gains_notes_reports.h"
#include "kursvang/reports/rapport_koersel.h"
#include "report_note_papirer.h"

namespace kursvang::reports {

namespace {

// Defines the layouts named in the note's table of lines. All the two-column ones share the same
// widths, so the amounts stay in one column from the heading to the last row.
void DefineRegnskabsnoteLayouts(print::THiPrintNT& b, const TReportSettings& s) {
    const AllLines four = FourLines(s);
    const std::vector<double> widths{5.0, 3.0};
    const std::vector<bool> autoFirst{true, false};
    DefineLayout(b, s, "BodyHeader", 2, widths, {1}, print::fsBold, autoFirst, four.top, four.bottom,
                 four.left, {0, s.LinieHoejre});
    ShadeLayout(b, "BodyHeader", s.Skygge1);
    DefineLayout(b, s, "Body", 2, widths, {0, 2}, 0, autoFirst, four.top, four.bottom, four.left, four.right);
    DefineLayout(b, s, "EnkeltLinie", 1, {10.0}, {0}, 0, {true}, {0}, {0}, {0}, {0});
    // The closing lines keep their thick line above the amount, also without graphics.
    DefineLayout(b, s, "BodySum", 2, widths, {0, 2}, print::fsBold, autoFirst, {s.LinieTop, 4}, four.bottom,
                 four.left, four.right);
    // The two book value lines have layouts of their own, which differ from BodySum only in having
    // the ordinary line above the amount and not the thick one.
    DefineLayout(b, s, "BodySum1", 2, widths, {0, 2}, print::fsBold, autoFirst, four.top, four.bottom,
                 four.left, four.right);
    DefineLayout(b, s, "BodySum2", 2, widths, {0, 2}, print::fsBold, autoFirst, four.top, four.bottom,
                 four.left, four.right);
}

// Adds one security's figures to the running note, field by field through a list of member
// pointers. A field left out of the list would stay at zero in the printed note without any error,
// so a new line in the note needs its field here as well.
void AddNote(TDekRegnskabNoteVPOutput& s, const TDekRegnskabNoteVPOutput& r) {
    for (auto field : {&TDekRegnskabNoteVPOutput::AnsPrimo, &TDekRegnskabNoteVPOutput::AnsTilgang,
                       &TDekRegnskabNoteVPOutput::AnsAfgang, &TDekRegnskabNoteVPOutput::AnsUltimo,
                       &TDekRegnskabNoteVPOutput::VaerdiUnder3Aar, &TDekRegnskabNoteVPOutput::VaerdiOver3Aar,
                       &TDekRegnskabNoteVPOutput::OpsPrimo, &TDekRegnskabNoteVPOutput::OpsTilgang,
                       &TDekRegnskabNoteVPOutput::OpsAfgang, &TDekRegnskabNoteVPOutput::OpsUltimo,
                       &TDekRegnskabNoteVPOutput::NedsPrimo, &TDekRegnskabNoteVPOutput::NedsTilgang,
                       &TDekRegnskabNoteVPOutput::NedsAfgang, &TDekRegnskabNoteVPOutput::NedsUltimo,
                       &TDekRegnskabNoteVPOutput::VaerdiUltimo, &TDekRegnskabNoteVPOutput::VaerdiPrimo}) {
        // The record is packed: its fields are copied out and back rather than summed where they lie.
        double sum = convert::fields::getNumber(s, field);
        // Only the running note is written back; the security's own figures are just read.
        AddToSum(sum, convert::fields::getNumber(r, field));
        convert::fields::putNumber(s, field, sum);
    }
}

} // namespace

// Adds up the figures of all securities first and prints afterwards, so the note has a fixed set
// of lines however many securities the customer holds.
void BuildRegnskabsnote(const RapportKontekst& k, int reportNo) {
    RapportRaekker r(k);
    DefineRegnskabsnoteLayouts(k.builder, k.koersel.Indstillinger());
    r.Title(NoteTitel("Regnskabsnote", k, reportNo));
    r.Blank(0.2);
    r.Headings("BodyHeader", {"Tekst", "Beløb"});

    // Starts at zero, so a person without securities gets the full note with zero amounts.
    TDekRegnskabNoteVPOutput s{};
    // The security itself is ignored, as the note has no row for each. If a calculation fails
    // midway, the sums keep what was added before it.
    ForHverNotePapir(k, reportNo,
                     [&s](const TVaerdiPapir&, const TDekRegnskabNoteVPOutput& note) { AddNote(s, note); });

    const int dec = k.koersel.AntalDecimaler();
    struct Linie {
        const char* layout; // none: a blank of the height
        const char* label;
        double beloeb;
        double blank;
    };
    // The amounts are copied from the sums when the table is made, so it must come after the walk.
    // Closing amounts are sums of the library's own closing figures and are not worked out from
    // the lines above them: 100 at the start, 50 added and 30 disposed of does not force 120 here.
    const Linie linier[] = {
        {"Body", "Anskaffelsessum primo", s.AnsPrimo, 0},
        {"Body", "Årets tilgang", s.AnsTilgang, 0},
        {"Body", "Årets afgang", s.AnsAfgang, 0},
        {"BodySum", "Anskaffelsessum ultimo", s.AnsUltimo, 0},
        {nullptr, nullptr, 0, 1.0},
        {"Body", "Opskrivninger primo", s.OpsPrimo, 0},
        {"Body", "Årets opskrivninger", s.OpsTilgang, 0},
        {"Body", "Tilbageførte opskrivninger", s.OpsAfgang, 0},
        {"BodySum", "Opskrivninger ultimo", s.OpsUltimo, 0},
        {nullptr, nullptr, 0, 1.0},
        {"Body", "Nedskrivninger primo", s.NedsPrimo, 0},
        {"Body", "Årets nedskrivninger", s.NedsTilgang, 0},
        {"Body", "Tilbageførte nedskrivninger", s.NedsAfgang, 0},
        {"BodySum", "Nedskrivninger ultimo", s.NedsUltimo, 0},
        {nullptr, nullptr, 0, 1.0},
        {"BodySum1", "Regnskabsmæssig værdi ultimo", s.VaerdiUltimo, 0},
        {nullptr, nullptr, 0, 0.5},
        {"BodySum2", "Regnskabsmæssig værdi primo", s.VaerdiPrimo, 0},
        {nullptr, nullptr, 0, 1.0},
        {"Body", "Værdi over 3 år", s.VaerdiOver3Aar, 0},
        {"Body", "Værdi under 3 år", s.VaerdiUnder3Aar, 0},
    };
    // An entry without a layout has no label either, so it must be caught before the row is built
    // from its text; only its height is used.
    for (const Linie& l : linier) {
        if (!l.layout)
            r.Blank(l.blank);
        else
            r.Row(l.layout, {l.label, PrintedAmount(dec, l.beloeb)});
    }
    r.Footer();
}

} // namespace kursvang::reports
