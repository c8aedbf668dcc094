/*
 * Connects TKunde objects, which callers may hold as plain TObjStrmBase references, to the
 * customer-file operations. Master data and the two persons' names and CPR numbers travel as
 * separate structures, read out of the customer and written back into it. The XML export and the
 * transfer calculations instead lend the customer a callback, or bind one to it, so the customer
 * must stay alive while they run.
 */
#include "kursvang/datafiles/kunde_fil_model.h"

#include "kursvang/datafiles/transfer_convert.h"
#include "kursvang/model/beregning.h"
#include "kursvang/model/xml_transformer.h"

#include <optional>

namespace kursvang {
namespace {

TKunde& AsKunde(TObjStrmBase& kunde) {
    auto* k = dynamic_cast<TKunde*>(&kunde);
    if (k == nullptr) {
        throw EInvalidCast();
    }
    return *k;
}

const TKunde& AsKunde(const TObjStrmBase& kunde) {
    // The const_cast only lets both overloads share one type check; the result is const again and
    // nothing is modified.
    return AsKunde(const_cast<TObjStrmBase&>(kunde));
}

KundePersoner PersonerOf(const TKunde& k) {
    return {k.Person1().Navn, k.Person1().CprNr, k.Person2().Navn, k.Person2().CprNr};
}

// Clears the customer's reference to the transfer rows however the export ends.
struct TransferRowsScope {
    TKunde& kunde;
    ~TransferRowsScope() { kunde.AnlaegPrXml = nullptr; }
};

} // namespace

void TKundeFilModel::GetStamdata(const TObjStrmBase& kunde, TKundeStamdata& data,
                                 KundePersoner& personer) const {
    const TKunde& k = AsKunde(kunde);
    data = static_cast<const TKundeStamdata&>(k);
    personer = PersonerOf(k);
}

void TKundeFilModel::SetStamdata(TObjStrmBase& kunde, const TKundeStamdata& data,
                                 const KundePersoner& personer) const {
    TKunde& k = AsKunde(kunde);
    // Assigns just the TKundeStamdata part of the customer. That copies the two dates as plain
    // fields, so they are afterwards set again through TKunde's own setters.
    static_cast<TKundeStamdata&>(k) = data;
    k.SetStartDato(data.StartDato);
    k.SetSlutDato(data.SlutDato);
    k.Person1().Navn = personer.navn1;
    k.Person1().CprNr = personer.cprNr1;
    k.Person2().Navn = personer.navn2;
    k.Person2().CprNr = personer.cprNr2;
}

void TKundeFilModel::WriteKundeXml(TObjStrmBase& kunde, TXmlTransformer& transformer,
                                   const TAPData2PrObj* pr) const {
    TKunde& k = AsKunde(kunde);
    const std::optional<TAPData2PrObj::RowsByFondsKode> rows =
        pr != nullptr ? std::optional(TAPData2PrObj::RowsByFondsKode(*pr)) : std::nullopt;
    // Declared after `rows` and so destroyed before it: the callback, which refers to `rows`, is
    // gone before the rows are, also when WriteXml throws.
    TransferRowsScope scope{k};
    if (rows) {
        k.AnlaegPrXml = [&rows](const std::string& fondsKode, TXmlTransformer& xml) {
            rows->WriteXml(fondsKode, xml);
        };
    }
    TXmlMapper mapper;
    k.WriteXml(transformer, &mapper);
}

namespace {

OverfoerselBeregning BundetOverfoersel(TKunde& kunde) {
    // BeregnOverfoersel runs when the callback is called, not when it is made.
    return [&kunde](TAPData2PrObj& pr, TASData2SkObj& sk) {
        FillTransferBlocks(kunde.BeregnOverfoersel(), pr, sk);
    };
}

} // namespace

void BeregnOverfoerselTal(TKunde& kunde, OverfoerselTal& tal) {
    BeregnOverfoerselTal(tal, BundetOverfoersel(kunde));
}

void BeregnOverfoerselTalTilGem(TKunde& kunde, OverfoerselTal& tal) {
    BeregnOverfoerselTalTilGem(kunde, TKundeFilModel{}, tal, BundetOverfoersel(kunde));
}

std::unique_ptr<TKunde> LoadAnlaegData(const std::string& fileName) {
    std::unique_ptr<TObjStrmBase> obj = LoadAnlaegDataObj(fileName);
    if (!obj) {
        return nullptr;
    }
    auto* k = dynamic_cast<TKunde*>(obj.get());
    if (k == nullptr) {
        throw EInvalidCast();
    }
    // Ownership is given up only after the cast has succeeded; on a wrong type `obj` still frees
    // the object.
    obj.release();
    return std::unique_ptr<TKunde>(k);
}

void CopyStamdataToKunde(const TPrvdStamdataObj& block, TKunde& kunde) {
    TKundeFilModel model;
    TKundeStamdata data;
    KundePersoner personer;
    // The current values are fetched first because SetStamdata writes back every field, including
    // those the block leaves alone.
    model.GetStamdata(kunde, data, personer);
    CopyStamdataToKunde(block, data, personer, CurrentKundeFilContext());
    model.SetStamdata(kunde, data, personer);
}

void CopyKundeToStamdata(const TKunde& kunde, TPrvdStamdataObj& block) {
    CopyKundeToStamdata(kunde, PersonerOf(kunde), CurrentKundeFilContext(), block);
}

} // namespace kursvang
