#pragma once
// The customer's derived records: every security's modified prices, taken from its yearly records, and the
// shares' automatic change movements. A calculation hands them in with the securities and only reads the
// customer, so they are brought up to date in one step before a hand-in: taking the customer's calculation
// (KundeView::BundetBeregning) runs it. While the customer is held still (GenbrugteBeregninger) nothing
// but a calculation's applied result changes it, and every such result raises the customer's change count:
// the step then runs once per change count. Outside that, an edit may have changed anything, and every
// hand-in brings the records up to date.

#include <cstdint>
#include <optional>

namespace kursvang {

class TKunde;

class AfledteData {
public:
    explicit AfledteData(TKunde& kunde)
        : kunde_(kunde) {}

    // Every share's and every bond's with a movement, unless the customer is held still and they were
    // brought up to date at its present change count.
    void Opdater();
    // Every share's; every bond's with a movement (whether or not the customer is held still).
    void OpdaterAktier();
    void OpdaterObligationer();
    // Before the share gains and the sale simulation: a customer without limits first brings its shares'
    // yearly records up to date for the limit check those run first (a failure is shown and passed over);
    // then Opdater, so the derived records follow the yearly records. Held still, once per change count.
    void OpdaterFoerAvanceAktier();

    // While the customer is held still (GenbrugteBeregninger opens and closes it).
    bool HoldtStille() const { return holdt_ > 0; }
    void Hold() { ++holdt_; }
    void Slip();

private:
    TKunde& kunde_;
    int holdt_ = 0;
    // The change count the records were last brought up to date at while the customer was held still.
    std::optional<std::uint64_t> opdateretVed_;
    // The same for the preparation of the share gains.
    std::optional<std::uint64_t> foerAvanceVed_;
};

} // namespace kursvang
