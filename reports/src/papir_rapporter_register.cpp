// The master-data, status, movement, detail and notes reports in the report
// choice's table of builders, with the dates and principle of each choice.

#include "kursvang/model/kunde.h"
#include "kursvang/reports/papir_rapporter.h"
#include "kursvang/reports/report_choices.h"

namespace kursvang::reports {

namespace {

RapportMaal MaalAf(const BuildArgs& a) {
    return {a.builder, a.excel, a.kunde, a.kundeFilSti, a.koersel};
}

/// The dates of the choice; without one the customer's accounting period.
double Fra(const BuildArgs& a) {
    return a.choice ? a.choice->FraDato : a.kunde.GetStartDato();
}
double Til(const BuildArgs& a) {
    return a.choice ? a.choice->TilDato : a.kunde.GetSlutDato();
}
/// The notes' principle of the choice; without one the customer's own (0).
int Princip(const BuildArgs& a) {
    return a.choice ? a.choice->Princip : 0;
}
/// The status reports keep their status date in the choice's from-date.
double StatusDato(const BuildArgs& a) {
    return a.choice ? a.choice->FraDato : a.kunde.GetSlutDato();
}

} // namespace

void RegisterPapirRapporter() {
    ReportBuilderTable& table = ReportBuilderTable::Instance();
    table.Register(1, [](const BuildArgs& a) { BuildStamoplysningerAktier(MaalAf(a), a.person); });
    table.Register(2,
                   [](const BuildArgs& a) { BuildStatusoversigtAktier(MaalAf(a), a.person, StatusDato(a)); });
    for (int nr : {3, 4})
        table.Register(nr, [](const BuildArgs& a) {
            BuildBevaegelsesoversigtAktier(MaalAf(a), a.nr, a.person, Fra(a), Til(a));
        });
    table.Register(
        7, [](const BuildArgs& a) { BuildDetailoversigtAktier(MaalAf(a), a.person, Fra(a), Til(a)); });
    table.Register(13, [](const BuildArgs& a) { BuildNoterAktier(MaalAf(a), a.person, Princip(a)); });
    table.Register(17, [](const BuildArgs& a) { BuildStamoplysningerObligationer(MaalAf(a), a.person); });
    table.Register(
        18, [](const BuildArgs& a) { BuildStatusoversigtObligationer(MaalAf(a), a.person, StatusDato(a)); });
    table.Register(
        19, [](const BuildArgs& a) { BuildDetailoversigtObligationer(MaalAf(a), a.person, Fra(a), Til(a)); });
    for (int nr : {20, 21})
        table.Register(nr, [](const BuildArgs& a) {
            BuildBevaegelsesoversigtObligationer(MaalAf(a), a.nr, a.person, Fra(a), Til(a));
        });
    table.Register(28, [](const BuildArgs& a) { BuildNoterObligationer(MaalAf(a), a.person, Princip(a)); });
}

} // namespace kursvang::reports
