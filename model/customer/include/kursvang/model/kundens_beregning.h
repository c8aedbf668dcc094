#pragma once
// A customer's calculation: made for one customer and owned beside it by whoever owns the customer (the
// session for the open customer; a loader, the converter, a tool or a test for the customers they build).
// While this lives the customer answers the calculation as its own (TKunde::GetBeregning, which runs the
// customer's upkeep in front of it); it is never bound to another customer, and a customer has one at a
// time. It goes before its customer; should the customer go first, the calculation is told and calculates
// nothing more.

#include <memory>

namespace kursvang {

class Beregning;
class TKunde;

class KundensBeregning {
public:
    // Takes the calculation made for kunde. Raises when kunde has a calculation already.
    KundensBeregning(TKunde& kunde, std::unique_ptr<Beregning> beregning);
    ~KundensBeregning();
    KundensBeregning(const KundensBeregning&) = delete;
    KundensBeregning& operator=(const KundensBeregning&) = delete;

    // The customer; nullptr once it is gone.
    TKunde* Kunde() const { return kunde_; }
    // The calculation as it was made, the bridge to the calculation library (a stand-in in tests): it reads
    // the customer and changes nothing in it.
    Beregning& Bro() const { return *beregning_; }

private:
    friend class TKunde;
    TKunde* kunde_;
    std::unique_ptr<Beregning> beregning_;
};

} // namespace kursvang
