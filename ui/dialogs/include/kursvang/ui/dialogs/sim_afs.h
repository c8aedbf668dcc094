#pragma once
// The rules of the share-split and partial-split dialogs without a window:
// the missing share split between two movements of a person (the proposed
// moment, the check of the entered one, the answer) and the checks of
// the partial split's percentage and new ISIN code.

#include "kursvang/model/aktie.h"
#include "kursvang/model/enums.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kursvang {

class TBevagelseAktie;
class TKunde;

// The user's choice in the share-split dialog.
enum class SplitValg : std::uint8_t { Opret = 0, Ignorer = 1, IgnorerAlle = 2 };

// What the model's split question answers for a dialog that ended with ok
// or not, the choice and the split entered (none when the entry was not
// accepted): the split only for OK with "Opret manglende aktiesplit", "ignore
// all from now on" only for OK with "Ignorer alle behov for aktiesplit".
AktieSplitSvar SplitSvar(bool ok, SplitValg valg, const std::optional<ManglendeAktiesplit>& split);

struct SplitForslag {
    double Moment = 0; // 0: none (no pair of movements to lie between)
    std::string Bilag;
};

class AktieSplitRegler {
public:
    // j: the position, among the person's movements, of the later of the two.
    AktieSplitRegler(const TAktie& aktie, TPersonNavn person, std::int32_t j);

    // 0 < j < the person's number of movements: the pair exists.
    bool HarPar() const;
    // Movement j's date when the two lie one minute apart in the same hour,
    // else the midpoint of their dates; the voucher of movement j.
    SplitForslag Forslag() const;
    // Empty when the moment lies between the two movements (both included),
    // else the refusal naming both dates.
    std::string KontrollerMoment(double moment) const;

private:
    const TBevagelseAktie* bev(std::int32_t i) const;
    const TAktie& aktie_;
    TPersonNavn person_;
    std::int32_t j_;
};

// The moment of a date and a "hh:mm" text (empty: midnight); false when the
// time cannot be read.
bool LaesKlokkeslet(const std::string& tekst, double& brok);

// Partial split: the refusal of a percentage, and of a new ISIN code (empty
// when accepted).
std::string KontrollerDelingsPct(double pct);
std::string KontrollerNyFondskode(const TKunde& kunde, const std::string& kode);

} // namespace kursvang
