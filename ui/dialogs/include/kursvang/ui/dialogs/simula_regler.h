#pragma once
// The rules of the gain simulation dialog without a window: which shares are
// offered, the two radio groups (the kind of target and the kind of step)
// with the fields they enable and clear, the checks of OK, and what is
// written into the chosen share.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kursvang {

class TAktie;
class TBusinessObjList;
class TSimAvance;

// The fields of the dialog a check can point at.
enum class SimFelt { Aktie, KursSalg, Avance, Dato, KursInterval, NominelInterval };

struct SimFejl {
    std::string Tekst;
    SimFelt Felt;
};

class SimulaRegler {
public:
    // The choices: "Forventet kurs ved salg" or "Ønsket avance", and
    // "Kurs interval" or "Nominel interval". None is chosen before the first load.
    bool ForventetKurs = false;
    bool OnsketAvance = false;
    bool KursIntervalValgt = false;
    bool NominelIntervalValgt = false;

    // Which fields are enabled.
    bool KursSalgAktiv = true;
    bool AvanceAktiv = true;
    bool KursIntervalKnapAktiv = true;
    bool KursIntervalAktiv = true;
    bool NominelIntervalAktiv = true;
    bool DatoAktiv = true;

    // The values of the fields; the date is a day number, 0 when none.
    double KursSalg = 0;
    double Avance = 0;
    double SalgsDato = 0;
    double KursInterval = 0;
    double NominelInterval = 0;

    // The radio buttons' rules; a choice that is made runs its rule only when
    // it was not made before (as a radio button's click does).
    void VaelgForventetKurs();
    void VaelgOnsketAvance();
    void VaelgKursInterval();
    void VaelgNominelInterval();
    // Each showing: "Forventet kurs ved salg" and "Nominel interval" are
    // chosen again; typed values of the kept choices stay.
    void Indlaes();

    // The checks of OK in order; none when all pass. `aktie` is the share of
    // the selected ISIN code (nullptr when none is offered).
    std::optional<SimFejl> Kontroller(const TAktie* aktie, double idag, bool testMode) const;

    // Writes the five simulation settings into the share.
    void Skriv(TAktie& aktie) const;
};

// The shares offered: those with movements of a person whose menu item is ticked.
std::vector<TAktie*> SimulationsAktier(const TBusinessObjList& aktier, bool person1, bool person2);

// "ISIN: name", the text of the selection.
std::string SimulationsTekst(const std::string& isin, const std::string& navn);

// The nominal step the simulation's rows took, as its result shows it: "Nominelt interval: 500"; when
// the simulation made the typed step `angivet` smaller so that its twenty rows fit in the holding,
// the line says so. Empty when no nominal step was typed (a price step) or there are no rows.
std::string BrugtNominelIntervalTekst(double angivet, const TSimAvance& resultat);

} // namespace kursvang
