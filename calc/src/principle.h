// The calculation-principle record of a share or bond row: per person whether the
// security is taxed by realisation or by the mark-to-market principle, from which
// income year a change to mark-to-market applies, whether the modified variant
// with its own price table applies, and a few per-person flags of the share side.
#pragma once

#include "dates.h"
#include "kalkyle/kalkyle.h"

#include <cstdint>
#include <vector>

namespace kalkyle {

// One row of the modified mark-to-market price table, in the order handed in.
struct TLagerprincipKurs {
    char Dato[9]{};
    double Kurs = 0;    // price in percent
    double ValKurs = 0; // currency rate in percent
};

class TBeregningsprincip {
public:
    // Principle per person: 0 realisation, 1 mark-to-market, 2 the third kind
    // (any non-zero value means mark-to-market from the start).
    uint8_t BeregningsPrincip[2]{};
    uint8_t PrincipSkift[2]{}; // 1 when a change to mark-to-market is recorded
    Dato SkiftDato[2];         // first day of the income year of the change
    int32_t IndkomstAar[2]{};  // income year of the change
    Dato FraDato;              // period of the modified principle as handed in
    Dato TilDato;              // stored, never read
    std::vector<TLagerprincipKurs> ModificeretLagerprincipKurser;
    int32_t SelskabAktieTypeArbejde = 0; // shares: working copy, 0 portfolio, 1 group, 2 own
    int32_t SelskabAktieTypeIndlaestVaerdi = 0;
    uint8_t NaeringFlag[2]{};
    uint8_t Modificeret = 0;
    int32_t SkatteKode = 0; // shares of a company: 10 tax-free or 11 company income
    uint8_t Skattefri = 0;
    uint8_t IndbTilSkatFlag[2]{};

    // Records a change to mark-to-market from income year aar; startDato is the
    // session's StartDato, moved to that year.
    void SetPrincipSkift(int person, int aar, const char* startDato);
    void SetAntalKurser(int n);
    int AntalKurser() const { return static_cast<int>(ModificeretLagerprincipKurser.size()); }
    void SetKurs(int i, const TDekLagerprincipKursRec& row);

    // True when the person is under mark-to-market in income year aar (0: at all).
    bool LagerIAar(int person, int aar) const;
    // 1 from the change date on; otherwise the person's principle.
    int PrincipPaaDato(int person, const char* dato) const;
    bool LagerPaaDato(int person, const char* dato) const;
    bool HarPrincip2() const;

    bool Naering(int person) const { return NaeringFlag[person & 1] != 0; }
    bool IndbTilSkat(int person) const { return IndbTilSkatFlag[person & 1] != 0; }
    bool ErModificeret() const { return Modificeret != 0; }
    int SelskabAktieType() const { return SelskabAktieTypeArbejde; }
    void SetSelskabAktieType(int v) { SelskabAktieTypeArbejde = v; }
    int SelskabAktieTypeIndlaest() const { return SelskabAktieTypeIndlaestVaerdi; }
};

} // namespace kalkyle
