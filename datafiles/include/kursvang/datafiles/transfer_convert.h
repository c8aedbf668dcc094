#pragma once
// The calculation library's transfer results as the transfer blocks store
// them: each transfer row becomes a new row object of ANLAEG2PR, and the
// fifteen tax-return fields of both persons go into ANLAEG2SK.

#include "kursvang/datafiles/transfer_pr.h"
#include "kursvang/datafiles/transfer_sk.h"
#include "kursvang/model/beregning.h"

namespace kursvang {

std::unique_ptr<TAPAktieObj> AktieRowFromRecord(const TDekAktRec& rec);
std::unique_ptr<TAPInvBevisObj> InvBevisRowFromRecord(const TDekInvRec& rec);
std::unique_ptr<TAPObligationObj> ObligationRowFromRecord(const TDekOblRec& rec);
void SkatFelterFromRecord(const TDekGenerelSkat& rec, TASData2SkObj& sk);

/// Appends the rows in the library's order (share rows, share-side
/// certificates, bond rows, bond-side certificates) and sets the tax fields.
void FillTransferBlocks(const OverfoerselResultat& result, TAPData2PrObj& pr, TASData2SkObj& sk);

} // namespace kursvang
