#pragma once
// The run's calculation library and its log, from which each customer gets the calculation made for it: a
// bridge bound to that customer for its whole life (kundens_beregning.h), owned beside the customer by
// whoever owns the customer. Nothing is installed anywhere: whoever needs a customer's figures asks that
// customer.

#include "kursvang/model/calc_routines.h"
#include "kursvang/model/call_dll.h"
#include "kursvang/model/kundens_beregning.h"

#include <memory>

namespace kursvang {

class TKunde;

// A calculation made for kunde over library and log; the customer answers it as its own while it lives.
std::unique_ptr<KundensBeregning> NyBeregning(TKunde& kunde, IKalkyle& library, TXMLLog& log);
// The bridge of a calculation made by NyBeregning.
TCallDll& Bro(const KundensBeregning& beregning);

class KalkyleForbindelse : public CalcBridgeAccess {
public:
    KalkyleForbindelse(IKalkyle& library, TXMLLog& log);

    // A calculation made for kunde (see NyBeregning).
    std::unique_ptr<KundensBeregning> BeregningFor(TKunde& kunde) const;
    // The library's version, through a bridge of no customer.
    double Modtag_VersionsNummer() override { return uden_.Modtag_VersionsNummer(); }
    TXMLLog& Log() const { return log_; }

private:
    IKalkyle& lib_;
    TXMLLog& log_;
    TCallDll uden_;
};

} // namespace kursvang
