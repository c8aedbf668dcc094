#pragma once
// The customer's derived records: a security's modified prices, taken from its yearly records, and a
// share's automatic change movements. A calculation hands them in with the security and only reads the
// customer, so the customer's calculation (GenbrugtBeregning) brings up to date the records of the
// securities each question hands in, just before it asks: one share for one share's figures, every share
// for the gains, and so on. Nothing else is touched, so a question costs what its securities cost, not
// what the whole customer costs. While the customer is held still (GenbrugteBeregninger) nothing but a
// calculation's applied result changes it, and every such result raises the customer's change count: a
// security is then brought up to date once per change count. Outside that, an edit may have changed
// anything, and every hand-in brings its securities up to date.

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <utility>

namespace kursvang {

class TKunde;
class TVaerdiPapir;

class AfledteData {
public:
    explicit AfledteData(TKunde& kunde)
        : kunde_(kunde) {}

    // One security's, unless the customer is held still and it was brought up to date at the present
    // change count.
    void Opdater(TVaerdiPapir& papir);
    // Every share's; every bond's with a movement; both.
    void OpdaterAktier();
    void OpdaterObligationer();
    void Opdater();
    // Before the share gains and the sale simulation: a customer without limits first brings its shares'
    // yearly records up to date for the limit check those run first (a failure is shown and passed over);
    // then every share's derived records, so that they follow the yearly records. Held still, once per
    // change count.
    void OpdaterFoerAvanceAktier();
    // While the customer is held still: whether every share's yearly records were brought up to date at
    // the present change count (the pass reads only what a change raises the count for, so running it
    // again changes nothing); and the note that they were, just now.
    bool AarligOplOpdateret() const;
    void AarligOplOpdateretNu();

    // While the customer is held still (GenbrugteBeregninger opens and closes it).
    bool HoldtStille() const { return holdt_ > 0; }
    void Hold() { ++holdt_; }
    void Slip();

private:
    TKunde& kunde_;
    int holdt_ = 0;
    // While the customer is held still: the securities brought up to date at the change count opdateretVed_.
    std::optional<std::uint64_t> opdateretVed_;
    std::unordered_set<const TVaerdiPapir*> opdaterede_;
    // The change count and the limits' count the preparation of the share gains last ran at while the
    // customer was held still: it runs the yearly records' pass only for a customer without limits.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> foerAvanceVed_;
    // The change count the shares' yearly records were last brought up to date at while held still.
    std::optional<std::uint64_t> aarligOplVed_;
};

} // namespace kursvang
