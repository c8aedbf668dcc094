/*
 * Holds the simulation form's choices and amounts and decides which fields are open, without
 * touching a widget. The Vaelg methods keep one target, price or gain, and one step, price or
 * nominal interval, and zero the amount that no longer applies. Indlaes sets the starting choice,
 * Kontroller checks the input and Skriv copies it to the share. The free functions pick the shares
 * to offer and word the result.
 */
#include "kursvang/ui/dialogs/simula_regler.h"

#include "kursvang/foundation/number_format.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/avance.h"

#include <cmath>

namespace kursvang {

// The gain is zeroed so that Skriv does not store an amount from the target left behind.
void SimulaRegler::VaelgForventetKurs() {
    ForventetKurs = true;
    OnsketAvance = false;
    KursSalgAktiv = true;
    AvanceAktiv = false;
    KursIntervalKnapAktiv = false;
    KursIntervalAktiv = false;
    // With an expected price the step is always a nominal interval.
    if (!NominelIntervalValgt)
        VaelgNominelInterval();
    Avance = 0;
}

// Opens the choice between the two steps but keeps the current one. Coming from an expected price
// that is the nominal interval, so the price interval's button opens while its field stays closed.
void SimulaRegler::VaelgOnsketAvance() {
    OnsketAvance = true;
    ForventetKurs = false;
    AvanceAktiv = true;
    KursSalgAktiv = false;
    KursIntervalKnapAktiv = true;
    KursIntervalAktiv = true;
    if (KursIntervalValgt)
        NominelIntervalAktiv = false;
    else
        KursIntervalAktiv = false;
    KursSalg = 0;
}

void SimulaRegler::VaelgKursInterval() {
    KursIntervalValgt = true;
    NominelIntervalValgt = false;
    KursIntervalAktiv = true;
    NominelInterval = 0;
    NominelIntervalAktiv = false;
}

void SimulaRegler::VaelgNominelInterval() {
    NominelIntervalValgt = true;
    KursIntervalValgt = false;
    NominelIntervalAktiv = true;
    KursInterval = 0;
    KursIntervalAktiv = false;
}

// Returns to an expected price with a nominal interval, even if a wanted gain was chosen before.
void SimulaRegler::Indlaes() {
    if (!ForventetKurs)
        VaelgForventetKurs();
    if (!NominelIntervalValgt)
        VaelgNominelInterval();
}

// Reports the first failure only, so the order decides which message is seen. Amounts are tested
// as not greater than zero, which also refuses NaN.
std::optional<SimFejl> SimulaRegler::Kontroller(const TAktie* aktie, double idag, bool testMode) const {
    // Without a share there is nothing to simulate, whatever else is typed.
    if (!aktie)
        return SimFejl{
            "Der findes ingen aktier med bevægelser for den valgte person. Derfor kan simulationen "
            "ikke udføres.",
            SimFelt::Aktie};
    if (ForventetKurs && !(KursSalg > 0))
        return SimFejl{"Forventet kurs ved salg skal udfyldes.", SimFelt::KursSalg};
    if (OnsketAvance && !(Avance > 0))
        return SimFejl{"Ønsket avance skal udfyldes med en værdi > 0.", SimFelt::Avance};
    if (DatoAktiv && SalgsDato == 0)
        return SimFejl{"Forventet salgsdato skal udfyldes.", SimFelt::Dato};
    // Whole days are compared: 45000.4 now and 45000.9 for the sale are the same day and refused.
    // Test mode skips this comparison but still requires a date.
    if (DatoAktiv && !testMode && std::floor(idag) >= std::floor(SalgsDato))
        return SimFejl{"Forventet salgsdato skal ligge efter dags dato.", SimFelt::Dato};
    if (KursIntervalAktiv && !(KursInterval > 0))
        return SimFejl{"Kursinterval skal udfyldes med en værdi > 0.", SimFelt::KursInterval};
    if (NominelIntervalAktiv && !(NominelInterval > 0))
        return SimFejl{"Nominelt interval skal udfyldes med en værdi > 0.", SimFelt::NominelInterval};
    if (!(aktie->SumNomBelobPersonValgt() > 0))
        return SimFejl{"Du kan ikke simulere et salg på den valgte aktie, da der ikke er nogen beholdning.",
                       SimFelt::NominelInterval};
    return std::nullopt;
}

// Amounts zeroed by the Vaelg methods are stored too, replacing what an earlier simulation left on
// the share.
void SimulaRegler::Skriv(TAktie& aktie) const {
    aktie.KursSalg = KursSalg;
    aktie.Avance = Avance;
    aktie.SimDato = SalgsDato;
    aktie.KursInterval = KursInterval;
    aktie.NominelInterval = NominelInterval;
}

// Keeps shares with at least one movement for a requested person. List order is preserved and a
// share matching both persons appears once; the pointers still refer to the list's own objects.
std::vector<TAktie*> SimulationsAktier(const TBusinessObjList& aktier, bool person1, bool person2) {
    std::vector<TAktie*> result;
    for (std::int32_t i = 0; i < aktier.Count(); ++i) {
        auto* a = dynamic_cast<TAktie*>(aktier.GetItem(i));
        if (!a)
            continue;
        if ((person1 && a->CountBevaegelserPerson(pPerson1) > 0) ||
            (person2 && a->CountBevaegelserPerson(pPerson2) > 0))
            result.push_back(a);
    }
    return result;
}

std::string SimulationsTekst(const std::string& isin, const std::string& navn) {
    return isin + ": " + navn;
}

// Tells which nominal step the result really used, and why if it differs from the one asked for.
// With 100 given and first rows of 1000 and 950, the step used is 50, so the text names both
// numbers.
std::string BrugtNominelIntervalTekst(double angivet, const TSimAvance& resultat) {
    // The step is the difference between two rows, so a shorter result gives no text.
    if (!(angivet > 0) || resultat.CountSingSimAvance() < 2)
        return {};
    // Row after row sells one step less of the holding.
    const double brugt =
        std::fabs(resultat.GetSingSimAvance(0).Interval - resultat.GetSingSimAvance(1).Interval);
    const std::string tekst = "Nominelt interval: " + FormatReal(0, 0, true, brugt);
    // Compared as rounded whole numbers, so tiny floating-point differences do not count as
    // another step.
    if (RoundDec(0, brugt) == RoundDec(0, angivet))
        return tekst;
    // The bracket opened here is closed by either of the endings below.
    const std::string angivetTekst = " (angivet " + FormatReal(0, 0, true, angivet);
    // A step that rounds to 0 means the rows do not differ, so each one sells the whole holding.
    if (RoundDec(0, brugt) == 0)
        return tekst + angivetTekst +
               ", men beholdningen er for lille til 20 rækker: hver række sælger hele beholdningen)";
    return tekst + angivetTekst + ", men beholdningen rummer ikke 20 rækker med det)";
}

} // namespace kursvang
