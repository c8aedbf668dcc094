// The bridge as the calculation the securities and the customer ask of (Beregning): hearing of its
// customer's end. The methods that compute are with the bridge's operations.

#include "call_dll_detail.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/xml_log.h"

namespace kursvang {

void TCallDll::KundeDestroyed(const KundeView& kunde) {
    if (kunde_ && static_cast<const KundeView*>(kunde_) == &kunde)
        kunde_ = nullptr;
}

bool TCallDll::Genbrugelig() const {
    return !log_.IsEnabled() && !log_.TextLog;
}

} // namespace kursvang
