// The calculation made for a customer, registered with it while both live.

#include "kursvang/model/kundens_beregning.h"

#include "kursvang/model/kunde.h"

namespace kursvang {

KundensBeregning::KundensBeregning(TKunde& kunde, std::unique_ptr<Beregning> beregning)
    : kunde_(&kunde)
    , beregning_(std::move(beregning)) {
    // Checked before anything is registered: a constructor that throws runs no destructor, so the
    // calculation already registered stays in place.
    if (kunde.beregning_)
        throw Exception("Kunden har allerede en beregning.");
    kunde.beregning_ = this;
    kunde.front_ = std::make_unique<OpdateretBeregning>(kunde);
}

Beregning& TKunde::Bro() const {
    if (!beregning_)
        throw Exception("Beregningsmodulet er ikke startet.");
    return beregning_->Bro();
}

KundensBeregning::~KundensBeregning() {
    // Only the registered calculation clears the registration and drops the front, which would
    // otherwise have no bridge to ask.
    if (kunde_ && kunde_->beregning_ == this) {
        kunde_->beregning_ = nullptr;
        kunde_->front_.reset();
    }
}

} // namespace kursvang
