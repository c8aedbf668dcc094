/*
 * Pairs each customer's calculation with a newly made TCallDll bridge, built on the one library
 * and log held by the connection.
 */
#include "kursvang/model/kalkyle_forbindelse.h"

#include "kursvang/model/kunde.h"

namespace kursvang {

std::unique_ptr<KundensBeregning> NyBeregning(TKunde& kunde, IKalkyle& library, TXMLLog& log) {
    return std::make_unique<KundensBeregning>(kunde, std::make_unique<TCallDll>(library, log, &kunde));
}

TCallDll& Bro(const KundensBeregning& beregning) {
    // Throws std::bad_cast when the calculation was built with another kind of bridge.
    return dynamic_cast<TCallDll&>(beregning.Bro());
}

KalkyleForbindelse::KalkyleForbindelse(IKalkyle& library, TXMLLog& log)
    : lib_(library)
    , log_(log)
    , uden_(library, log) {}

std::unique_ptr<KundensBeregning> KalkyleForbindelse::BeregningFor(TKunde& kunde) const {
    return NyBeregning(kunde, lib_, log_);
}

} // namespace kursvang
