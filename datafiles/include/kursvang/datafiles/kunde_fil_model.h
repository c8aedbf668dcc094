#pragma once
// The customer-file frame served by the model: the adapter that lets the frame
// read and write the program's customer (TKunde), the customer's transfer
// figures computed by the calculation bound to it, and the frame's routines
// for TKunde.

#include "kursvang/datafiles/kunde_fil_data.h"
#include "kursvang/model/kunde.h"

#include <memory>
#include <string>

namespace kursvang {

/// The frame's view of a TKunde (it holds nothing of its own).
class TKundeFilModel : public KundeFilModel {
public:
    void GetStamdata(const TObjStrmBase& kunde, TKundeStamdata& data, KundePersoner& personer) const override;
    void SetStamdata(TObjStrmBase& kunde, const TKundeStamdata& data,
                     const KundePersoner& personer) const override;
    void WriteKundeXml(TObjStrmBase& kunde, TXmlTransformer& transformer,
                       const TAPData2PrObj* pr) const override;
};

/// The customer's figures for the sibling tax program, computed by the
/// calculation the customer is bound to (see BeregnOverfoerselTal: a failure
/// is shown and noted in `tal`).
void BeregnOverfoerselTal(TKunde& kunde, OverfoerselTal& tal);
/// The figures a save of the customer hands over (see BeregnOverfoerselTalTilGem).
void BeregnOverfoerselTalTilGem(TKunde& kunde, OverfoerselTal& tal);

/// The customer of a customer file (owned by the caller), or nullptr when
/// the file has no customer block; a refused block raises EAnlaegBlockRefused.
std::unique_ptr<TKunde> LoadAnlaegData(const std::string& fileName);

/// Master data of the block into the customer (see CopyStamdataToKunde).
void CopyStamdataToKunde(const TPrvdStamdataObj& block, TKunde& kunde);
/// The customer into the block (see CopyKundeToStamdata).
void CopyKundeToStamdata(const TKunde& kunde, TPrvdStamdataObj& block);

} // namespace kursvang
