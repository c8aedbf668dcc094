#pragma once
// The status and overview figures of every share or bond of a customer for a person and a period, and the
// gains that go with them, as the panels compute them: what the reports print and the diagnostics view
// runs.

#include "kursvang/model/beregning_resultat.h"
#include "kursvang/model/beregnings_ramme.h"
#include "kursvang/model/kalkyle_records.h"

#include <optional>
#include <vector>

namespace kursvang {

class Beregning;
class TKunde;

/// The figures of one share or bond for the person and the period asked about.
struct PapirTal {
    double nominel = 0;
    double kursVaerdi = 0;
    double anskSum = 0;
    TDekOvsKursOvsNomNoteOutput oversigt{};
};

/// The figures of the customer's shares, one per share in list order, the gains' sales lines with their
/// sums (none when not computed), and the gains' tax fields when they were asked for and computed.
struct AktieTal {
    std::vector<PapirTal> papirer;
    SalgsLinier salgsLinier;
    std::optional<TDekAktieAvanceUdskrift> skatFelter;
};

/// Every share's status and overview, then the gains of all shares (when there are any), whose sales lines
/// (and the limits of a first limit check) the customer keeps through its own step, as the panels compute
/// them. A failure is shown and ends the run: the shares it did not reach have zero figures.
AktieTal BeregnAktieTal(TKunde& kunde, const BeregningsRamme& ramme, bool medSkatFelter);
/// The same figures asked of `beregning` (a report run's), the customer left as it is: the gains' sales
/// lines come back in the figures only.
AktieTal BeregnAktieTal(const TKunde& kunde, Beregning& beregning, const BeregningsRamme& ramme,
                        bool medSkatFelter);
/// Likewise for the bonds: each bond's status and overview, then the gains of all bonds with their sales
/// lines, kept by the customer and, when asked for, handed back in `salgsLinier` (left as it is when the
/// gains were not computed).
std::vector<PapirTal> BeregnObligationTal(TKunde& kunde, const BeregningsRamme& ramme,
                                          SalgsLinier* salgsLinier = nullptr);
/// The same figures asked of `beregning` (a report run's), the customer left as it is.
std::vector<PapirTal> BeregnObligationTal(const TKunde& kunde, Beregning& beregning,
                                          const BeregningsRamme& ramme, SalgsLinier* salgsLinier = nullptr);

} // namespace kursvang
