#pragma once
// The customer's derived records: a security's modified prices, taken from its yearly records, and a
// share's automatic change movements. A calculation hands them in with the security and only reads the
// customer, so the customer's calculation (GenbrugtBeregning) brings up to date the records of the
// securities each question hands in, just before it asks: one share for one share's figures, every share
// for the gains, and so on. Nothing else is touched, so a question costs what its securities cost, not
// what the whole customer costs. While the customer is held still (GenbrugteBeregninger) nothing but a
// calculation's applied result changes it, and every such result raises the customer's change count: a
// security is then brought up to date once per change count. Outside that, an edit may have changed
// anything, and every hand-in brings its securities up to date. What was brought up to date is marked on
// the security itself (TVaerdiPapir::AfledtVed) with the hold and the change count, so that the held-still
// path answers it without a search: a new hold counts nothing from an earlier one.

#include <cstdint>
#include <optional>

namespace kursvang {

class TKunde;
class TVaerdiPapir;
class VaerdiPapirView;

class AfledteData {
public:
    explicit AfledteData(TKunde& kunde)
        : kunde_(kunde) {}

    // One security's, unless the customer is held still and it was brought up to date at the present
    // change count.
    void Opdater(TVaerdiPapir& papir);
    // The same for the security the customer's search by its code found: held still, that security then
    // stands for its code until the change count moves.
    void OpdaterFundet(TVaerdiPapir& papir);
    // Held still: whether the security of this code was found by its code and brought up to date at the
    // present change count, so that bringing it up to date again would do nothing.
    bool FundetOgOpdateret(const VaerdiPapirView& papir) const;
    // Every share's; every bond's with a movement; both.
    void OpdaterAktier();
    void OpdaterObligationer();
    void Opdater();
    // Before the share gains and the sale simulation: a customer without limits first brings its shares'
    // yearly records up to date for the limit check those run first (a failure is shown and passed over);
    // then every share's derived records, so that they follow the yearly records. Held still, once per
    // change count.
    void OpdaterFoerAvanceAktier();

    // While the customer is held still (GenbrugteBeregninger opens and closes it).
    bool HoldtStille() const { return holdt_ > 0; }
    void Hold();
    void Slip();

private:
    // Whether the security was brought up to date in this hold at the present change count.
    bool opdateret(const TVaerdiPapir& papir) const;

    TKunde& kunde_;
    int holdt_ = 0;
    // The present hold's number, unique in the process, so that no mark of an earlier hold counts.
    std::uint64_t hold_ = 0;
    // The change count the preparation of the share gains last ran at while the customer was held still.
    std::optional<std::uint64_t> foerAvanceVed_;
};

} // namespace kursvang
