#include "kursvang/model/person.h"

#include "kursvang/foundation/strm_dsk_obj.h"

namespace kursvang {
namespace {

std::string cprKey(const std::string& cpr) {
    return cpr == "0101000000" ? std::string() : cpr;
}

} // namespace

void TPerson::Init(TBusinessObj* owner, std::uint8_t mode) {
    TBusinessObj::Init(owner, mode);
    if ((mode & 1) != 0) {
        CprNr.clear();
        Navn.clear();
    }
}

void TPerson::Save(TStrmDskObj& strm) const {
    TBusinessObj::Save(strm);
    strm.WriteObjStringValue(Navn); // the name is stored first
    strm.WriteObjStringValue(CprNr);
}

void TPerson::Load(TStrmDskObj& strm) {
    TBusinessObj::Load(strm);
    Navn = strm.ReadObjStringValue();
    CprNr = strm.ReadObjStringValue();
}

void TPerson::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key, std::int32_t extra) {
    TBusinessObj::Assign(source, mode, key, extra);
    const auto& src = dynamic_cast<const TPerson&>(source);
    CprNr = src.CprNr;
    Navn = src.Navn;
}

// The comparison is symmetric: comparing only when this person's number was
// real let a cleared or newly entered CPR number go unseen, and the change was
// lost when the customer was closed without a save prompt.
bool TPerson::IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                      std::int32_t extra) const {
    if (!TBusinessObj::IsEqual(other, mode, key, extra)) {
        return false;
    }
    const auto* o = dynamic_cast<const TPerson*>(other);
    if (o == nullptr || Navn != o->Navn || cprKey(CprNr) != cprKey(o->CprNr)) {
        NotEqual();
        return false;
    }
    return true;
}

} // namespace kursvang
