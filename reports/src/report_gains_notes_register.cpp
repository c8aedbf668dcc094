// The report choice's table entries of the gains reports, the total overview
// and the two notes.

#include "kursvang/model/kunde.h"
#include "kursvang/reports/gains_notes_reports.h"
#include "kursvang/reports/report_choices.h"

namespace kursvang::reports {

namespace {

// The braces fill the context by position, so this order has to follow the order of its fields.
RapportKontekst KontekstOf(const BuildArgs& a) {
    return {a.builder, a.kunde, a.kundeFilSti, a.person, a.excel, a.koersel};
}

// Without a choice both ends of the period become the date number 2, a single day, and the null
// pointer is not read.
double FraDato(const BuildArgs& a) {
    return a.choice ? a.choice->FraDato : 2;
}

double TilDato(const BuildArgs& a) {
    return a.choice ? a.choice->TilDato : 2;
}

} // namespace

void RegisterGevinstOgNoteRapporter() {
    ReportBuilderTable& table = ReportBuilderTable::Instance();
    table.Register(
        10, [](const BuildArgs& a) { BuildAvanceberegningAktier(KontekstOf(a), FraDato(a), TilDato(a)); });
    table.Register(11, [](const BuildArgs& a) {
        BuildAvanceberegningDetaljeretAktier(KontekstOf(a), FraDato(a), TilDato(a));
    });
    table.Register(26, [](const BuildArgs& a) {
        BuildAvanceberegningObligationer(KontekstOf(a), FraDato(a), TilDato(a));
    });
    table.Register(27, [](const BuildArgs& a) {
        BuildAvanceberegningDetaljeretObligationer(KontekstOf(a), FraDato(a), TilDato(a));
    });
    // Three report numbers share one builder. The lambda captures nothing, so the number reaches
    // the builder through the arguments and not from the loop variable.
    for (int nr : {6, 14, 23})
        table.Register(nr, [](const BuildArgs& a) { BuildTotaloversigt(KontekstOf(a), a.nr); });
    // Here the number also settles whether shares, bonds or both are summed, because the note
    // passes it on to ForHverNotePapir.
    for (int nr : {8, 15, 24})
        table.Register(nr, [](const BuildArgs& a) { BuildRegnskabsnote(KontekstOf(a), a.nr); });
    for (int nr : {9, 16, 25})
        table.Register(nr, [](const BuildArgs& a) { BuildAnlaegsnote(KontekstOf(a), a.nr); });
}

} // namespace kursvang::reports
