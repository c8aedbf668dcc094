#pragma once
// The division of a share's movements into the share that remains and a new
// share: per movement of the selected person the number of shares, the
// corrected number and the trading costs before, in the new part and after.
// The division is computed at every load and written into the two shares only
// when the host accepts it.

#include "kursvang/model/enums.h"
#include "kursvang/ui/tables/table_data.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kursvang {

class TAktie;

struct DeltVaerdi {
    double Foer = 0;
    double Ny = 0;
    double Efter = 0;
};

// One movement being divided.
struct TAktieDelSalgPost : TTableData {
    std::string Tekst;
    std::string DatoTekst;
    DeltVaerdi Antal;
    DeltVaerdi AntalKorr;
    DeltVaerdi TransOmk;
    std::int32_t BevaegelseIndex = -1; // the movement's position in the share
};

class AktieDeling {
public:
    // One row per movement of the person, in the share's order. The new part
    // is pct / 100 of each value rounded to 2 decimals; the rest stays.
    void Indlaes(const TAktie& aktie, TPersonNavn person, double pct);

    // Makes nyAktie a copy of the share holding only the divided movements,
    // each with its new part, named with ", opdelt" and without dividends,
    // and leaves the rest in the share's movements. The other person's
    // movements stay in the share alone.
    void Skriv(TAktie& aktie, TAktie& nyAktie) const;

    const std::vector<std::unique_ptr<TAktieDelSalgPost>>& Poster() const { return poster_; }

private:
    std::vector<std::unique_ptr<TAktieDelSalgPost>> poster_;
};

// Gives each movement of `aktie` the numbers and trading costs of the
// movement at the same place in `delt`, a copy of `aktie` (made with its
// lists) that a division was written into: the division reaches the share
// while its movements stay the same objects.
void OverfoerDeling(const TAktie& delt, TAktie& aktie);

} // namespace kursvang
