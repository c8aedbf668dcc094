// The bond family of mark-to-market objects: the person's holding is valued at
// every valuation point as if sold and bought back at the point's price, real
// sales are matched first in, first out against the remaining parcels, and the
// gains are booked into the person's tax lines of the bond row.
#pragma once

#include "session_state.h"

#include <memory>
#include <vector>

namespace kalkyle {

// Lists a mark-to-market object works in. A gains computation that runs many
// objects hands them one work area, so the lists are not allocated anew for
// every bond and person.
struct TLagerprincipArbejde {
    std::vector<TBevagelseOblRec> bevaegelser;
    std::vector<TBevagelseOblRec> beholdning;
    std::vector<TBevagelseOblRec> buffer;
};

class TLagerprincipOblAbs {
public:
    TLagerprincipOblAbs(int beskatning, int person, const Dato& slutDato, TObligationRec& bond,
                        TLagerprincipArbejde* arbejde = nullptr);
    virtual ~TLagerprincipOblAbs() = default;
    TLagerprincipOblAbs(const TLagerprincipOblAbs&) = delete;
    TLagerprincipOblAbs& operator=(const TLagerprincipOblAbs&) = delete;

    // The tax class of one gain; the same in every variant.
    virtual int Skattetype(const TObligationRec& bond, double gain, int beskatning, const char* acquired,
                           int person);
    // Collects the person's open purchases and the sales under mark-to-market.
    virtual void IndsamlBevaegelser(const TObligationRec& bond, int count);
    // Whether a processed movement belongs to the income years asked for.
    virtual bool IPeriode(const TBevagelseOblRec& m, int fraAar, int tilAar);
    // Books one gain line into the person's tax lines.
    virtual void BogfoerAvance(TObligationRec& bond, int person, const TSalgLinie& line,
                               const TBevagelseOblRec& m) = 0;

    // Runs the object once; true when a sale or valuation point was processed.
    bool Beregn(int fraAar, int tilAar, TSalgRec& rec);

protected:
    void SalgsTrin(TBevagelseOblRec& m, std::vector<TBevagelseOblRec>& holdings,
                   std::vector<TSalgLinie>& lines);
    TBevagelseOblRec Vaerdipunkt(const Dato& dato, double kurs) const;

    TLagerprincipArbejde egetArbejde_;
    TLagerprincipArbejde& arbejde_;
    std::vector<TBevagelseOblRec>& Bevaegelser_;
    int beskatning_;
    int person_;
    Dato slutDato_;
    TObligationRec& bond_;
};

// Values at every income-year end from the person's yearly statements.
class TLagerprincipObligation : public TLagerprincipOblAbs {
public:
    using TLagerprincipOblAbs::TLagerprincipOblAbs;
    void IndsamlBevaegelser(const TObligationRec& bond, int count) override;
    void BogfoerAvance(TObligationRec& bond, int person, const TSalgLinie& line,
                       const TBevagelseOblRec& m) override;
};

// Values at the dates of the bond's modified price table.
class TLagerprincipObligationModificeret : public TLagerprincipOblAbs {
public:
    using TLagerprincipOblAbs::TLagerprincipOblAbs;
    void IndsamlBevaegelser(const TObligationRec& bond, int count) override;
    bool IPeriode(const TBevagelseOblRec& m, int fraAar, int tilAar) override;
    void BogfoerAvance(TObligationRec& bond, int person, const TSalgLinie& line,
                       const TBevagelseOblRec& m) override;
};

// The variant for a bond: modified when the principle is marked modified and the
// bond's FraDato differs from the session's StartDato, plain otherwise.
std::unique_ptr<TLagerprincipOblAbs> LavLagerprincipObligation(int beskatning, int person,
                                                               TObligationRec& bond,
                                                               TLagerprincipArbejde* arbejde = nullptr);

} // namespace kalkyle
