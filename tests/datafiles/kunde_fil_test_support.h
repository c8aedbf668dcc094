#pragma once
// A customer stand-in of class 12600 for the customer-file frame's tests: a
// name, some amounts, master data and two persons, and a model that serves
// the frame from it with a scripted transfer calculation.

#include "kursvang/datafiles/anlaeg_block.h"
#include "kursvang/datafiles/kunde_fil_data.h"
#include "kursvang/foundation/strm_dsk_obj.h"
#include "kursvang/model/xml_transformer.h"

#include <memory>
#include <string>
#include <vector>

namespace kursvang::test {

class StandInKunde : public TObjStrmBase {
public:
    const char* ClassName() const override { return "StandInKunde"; }
    std::uint16_t RegId() const override { return kKundeClassId; }
    std::unique_ptr<TObjBase> Clone() const override {
        auto c = std::make_unique<StandInKunde>();
        c->Navn = Navn;
        c->Beloeb = Beloeb;
        c->Stamdata = Stamdata;
        c->Personer = Personer;
        return c;
    }
    bool IsEqual(const TObjBase* other) const override {
        const auto* o = dynamic_cast<const StandInKunde*>(other);
        return o != nullptr && o->Navn == Navn && o->Beloeb == Beloeb;
    }
    void Save(TStrmDskObj& s) const override {
        TObjStrmBase::Save(s);
        s.WriteShortStr(Navn);
        s.WriteI32(static_cast<std::int32_t>(Beloeb.size()));
        for (double d : Beloeb) {
            s.WriteDouble(d);
        }
    }
    void Load(TStrmDskObj& s) override {
        TObjStrmBase::Load(s);
        Navn = s.ReadShortStr();
        const std::int32_t n = s.ReadI32();
        s.CheckAvailable(static_cast<std::int64_t>(n) * 8);
        Beloeb.resize(static_cast<std::size_t>(n));
        for (double& d : Beloeb) {
            d = s.ReadDouble();
        }
    }
    std::string Navn;
    std::vector<double> Beloeb;
    TKundeStamdata Stamdata;
    KundePersoner Personer;
};

inline std::unique_ptr<StandInKunde> Kunde(const std::string& navn, int amounts) {
    auto k = std::make_unique<StandInKunde>();
    k->Navn = navn;
    for (int i = 0; i < amounts; ++i) {
        k->Beloeb.push_back(i * 1.25);
    }
    k->Stamdata.KundeNr = "12345";
    k->Stamdata.Beskatning = 1;
    return k;
}

// Serves the frame from a StandInKunde, and stands in for the customer's
// transfer calculation: it puts the customer's last amount into field 214 of
// person 1, or fails when told to.
class StandInModel : public KundeFilModel {
public:
    void GetStamdata(const TObjStrmBase& kunde, TKundeStamdata& data,
                     KundePersoner& personer) const override {
        const auto& k = dynamic_cast<const StandInKunde&>(kunde);
        data = k.Stamdata;
        personer = k.Personer;
    }
    void SetStamdata(TObjStrmBase& kunde, const TKundeStamdata& data,
                     const KundePersoner& personer) const override {
        auto& k = dynamic_cast<StandInKunde&>(kunde);
        k.Stamdata = data;
        k.Personer = personer;
    }
    void WriteKundeXml(TObjStrmBase& kunde, TXmlTransformer& t, const TAPData2PrObj* pr) const override {
        const auto& k = dynamic_cast<const StandInKunde&>(kunde);
        t.BeginSection("StandInKunde");
        t.AddString("Navn", k.Navn);
        t.AddInteger("Overfoersel", pr != nullptr ? 1 : 0, true);
        t.EndSection();
    }
    /// The transfer calculation of `kunde`.
    OverfoerselBeregning Overfoersel(const StandInKunde& kunde) {
        return [this, &kunde](TAPData2PrObj&, TASData2SkObj& sk) {
            ++calls;
            if (failTransfer) {
                throw Exception("beregningen fejlede");
            }
            sk.P1.Felt214 = kunde.Beloeb.empty() ? 0.0 : kunde.Beloeb.back();
        };
    }
    int calls = 0;
    bool failTransfer = false;
};

} // namespace kursvang::test
