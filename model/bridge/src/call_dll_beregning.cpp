// The bridge as the calculation the securities and the customer ask of (Beregning): binding a customer and
// hearing of its end. The methods that compute are with the bridge's operations.

#include "call_dll_detail.h"
#include "kursvang/model/kunde.h"

namespace kursvang {

void TCallDll::KundeDestroyed(const KundeView& kunde) {
    if (kunde_ && static_cast<const KundeView*>(kunde_) == &kunde)
        kunde_ = nullptr;
}

KundeView* TCallDll::BundetKunde() const {
    return kunde_;
}

Beregning& TCallDll::KundensBeregning() {
    if (Beregning* b = kunde_ ? kunde_->GetBeregning() : nullptr)
        return *b;
    return *this;
}

Beregning* TCallDll::BindKunde(KundeView& kunde) {
    SetKunde(dynamic_cast<TKunde*>(&kunde));
    return this;
}

} // namespace kursvang
