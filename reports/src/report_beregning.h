#pragma once
// What the reports of figures ask of the customer's calculation: the status and overview figures of every
// share or bond for the report's person and period, and the gains that go with them. The calculation reads
// the person and the period from the customer, so a report sets both before it asks.

#include "kursvang/model/beregning_resultat.h"
#include "kursvang/model/kalkyle_records.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kursvang {
class TKunde;
} // namespace kursvang

namespace kursvang::reports {

/// For one report run the customer's chosen person is the report's person; afterwards it is the one it
/// was, so the customer keeps the person its user chose.
class RapportPersonScope {
public:
    RapportPersonScope(TKunde& kunde, std::uint8_t person);
    ~RapportPersonScope();
    RapportPersonScope(const RapportPersonScope&) = delete;
    RapportPersonScope& operator=(const RapportPersonScope&) = delete;

private:
    TKunde& kunde_;
    std::uint8_t previous_;
};

/// The figures of one share or bond for the chosen person and the report period.
struct PapirTal {
    double nominel = 0;
    double kursVaerdi = 0;
    double anskSum = 0;
    TDekOvsKursOvsNomNoteOutput oversigt{};
};

/// The figures of the customer's shares, one per share in list order, the sums of the gains' sales lines
/// (zero when not computed), and the gains' tax fields when they were asked for and computed.
struct AktieTal {
    std::vector<PapirTal> papirer;
    TDekSalgsLinieSummer summer{};
    std::optional<TDekAktieAvanceUdskrift> skatFelter;
};

/// Every share's status and overview, then the gains of all shares (when there are any), whose sales lines
/// (and the limits of a first limit check) the customer keeps through its own step, as the panels compute
/// them. A failure is shown and ends the run: the shares it did not reach have zero figures.
AktieTal BeregnAktieTal(TKunde& kunde, bool medSkatFelter);
/// Likewise for the bonds: each bond's status and overview, then the gains of all bonds with their sales
/// lines, kept by the customer.
std::vector<PapirTal> BeregnObligationTal(TKunde& kunde);

} // namespace kursvang::reports
