#pragma once
// The customer-file frame served by the model: the customer (TKunde) and the
// calculation bridge. The program installs one at start-up
// (SetKundeFilModel); the frame's routines for TKunde are below.

#include "kursvang/datafiles/kunde_fil_data.h"
#include "kursvang/model/kunde.h"

#include <memory>
#include <string>

namespace kursvang {

class TKundeFilModel : public KundeFilModel {
public:
    void GetStamdata(const TObjStrmBase& kunde, TKundeStamdata& data, KundePersoner& personer) const override;
    void SetStamdata(TObjStrmBase& kunde, const TKundeStamdata& data,
                     const KundePersoner& personer) const override;
    /// Binds the installed bridge to the customer, runs its transfer
    /// calculation and appends the rows and fields to the blocks.
    void BeregnOverfoerPRSkat(TObjStrmBase& kunde, TAPData2PrObj& pr, TASData2SkObj& sk) override;
    void WriteKundeXml(TObjStrmBase& kunde, TXmlTransformer& transformer, const TAPData2PrObj* pr) override;
};

/// Installs one program-wide TKundeFilModel (idempotent).
void InstallKundeFilModel();

/// The customer of a customer file (owned by the caller), or nullptr when
/// the file has no customer block; a refused block raises EAnlaegBlockRefused.
std::unique_ptr<TKunde> LoadAnlaegData(const std::string& fileName);

/// Master data of the block into the customer (see CopyStamdataToKunde).
void CopyStamdataToKunde(const TPrvdStamdataObj& block, TKunde& kunde);
/// The customer into the block (see CopyKundeToStamdata).
void CopyKundeToStamdata(const TKunde& kunde, TPrvdStamdataObj& block);

} // namespace kursvang
