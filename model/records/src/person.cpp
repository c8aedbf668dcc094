#include "kursvang/model/person.h"

#include "kursvang/foundation/strm_dsk_obj.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/model/field_walk.h"
#include "kursvang/model/frr_basis.h"

namespace kursvang {
namespace {

std::string cprKey(const std::string& cpr) {
    return cpr == "0101000000" ? std::string() : cpr;
}

} // namespace

bool TPerson::CprNrUkendt(const std::string& cpr) {
    return cprKey(TrimBoth(cpr)).empty();
}

bool TPerson::SammeCprNr(const std::string& a, const std::string& b) {
    return cprKey(a) == cprKey(b);
}

void TPerson::Init(TBusinessObj* owner, std::uint8_t mode) {
    TBusinessObj::Init(owner, mode);
    if ((mode & 1) != 0) {
        felt::ResetFields(*this, felt::Tabel(*this));
    }
}

void TPerson::Save(TStrmDskObj& strm) const {
    TBusinessObj::Save(strm);
    felt::SaveFields(*this, felt::Tabel(*this), strm);
}

void TPerson::Load(TStrmDskObj& strm) {
    TBusinessObj::Load(strm);
    felt::LoadFields(*this, felt::Tabel(*this), strm, AnlaegFilVersion());
}

void TPerson::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key, std::int32_t extra) {
    TBusinessObj::Assign(source, mode, key, extra);
    felt::AssignFields(*this, dynamic_cast<const TPerson&>(source), felt::Tabel(*this), mode, key, extra);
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
    if (o == nullptr || !felt::FieldsEqual(*this, *o, felt::Tabel(*this), mode, key, extra)) {
        NotEqual();
        return false;
    }
    return true;
}

} // namespace kursvang
