/*
 * Holds a currency code and its rate, with optional callbacks that tell an owner when either is
 * set. Storing, copying and comparing run the TBusinessObj part first and then a walk over the
 * field table. Changes made through the two setters fire the callbacks, while the defaults set by
 * Init do not.
 */
#include "kursvang/model/valuta.h"

#include "kursvang/foundation/strm_dsk_obj.h"
#include "kursvang/model/field_walk.h"
#include "kursvang/model/frr_basis.h"
#include "kursvang/model/xml_transformer.h"

#include <cmath>

namespace kursvang {

void TValuta::Init(TBusinessObj* owner, std::uint8_t mode) {
    TBusinessObj::Init(owner, mode);
    if ((mode & 1) != 0) {
        // Defaults fire no events.
        felt::ResetFields(*this, felt::Tabel(*this));
    }
}

void TValuta::Save(TStrmDskObj& strm) const {
    TBusinessObj::Save(strm);
    felt::SaveFields(*this, felt::Tabel(*this), strm);
}

void TValuta::Load(TStrmDskObj& strm) {
    TBusinessObj::Load(strm);
    const std::int32_t v = AnlaegFilVersion();
    felt::LoadFields(*this, felt::Tabel(*this), strm, v);
    // The flag is cleared after the field walk so that the walk cannot overwrite it, and files
    // before 716 are finished here.
    if (v < 716) {
        UsedAutoValutaKurs = false;
        return;
    }
    // "EUR ()" was stored by an older dialog for a code without a name.
    if (valutaKode_.size() > 3 && valutaKode_[3] == ' ' && valutaKode_.find("()") != std::string::npos) {
        // "EUR ()" has six characters, a blank at index 3 and an empty pair of brackets, so it is
        // cut to "EUR"; "EUR (Euro)" is left as it is. The setter is used, so a callback already
        // attached hears of the change.
        SetValutaKode(valutaKode_.substr(0, 3));
    }
}

void TValuta::SetValutaKode(const std::string& value) {
    valutaKode_ = value;
    // The value is stored before the callback runs, so the callback reads the new code. It also
    // fires when the code is unchanged. The test is needed because calling an empty std::function
    // throws.
    if (OnValutaKodeChange) {
        OnValutaKodeChange(*this);
    }
}

void TValuta::SetValutaKurs(double value) {
    valutaKurs_ = value;
    if (OnValutaKursChange) {
        OnValutaKursChange(*this);
    }
}

void TValuta::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key, std::int32_t extra) {
    TBusinessObj::Assign(source, mode, key, extra);
    felt::AssignFields(*this, dynamic_cast<const TValuta&>(source), felt::Tabel(*this), mode, key, extra);
}

bool TValuta::IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                      std::int32_t extra) const {
    if (!TBusinessObj::IsEqual(other, mode, key, extra)) {
        return false;
    }
    const auto* o = dynamic_cast<const TValuta*>(other);
    if (o == nullptr || !felt::FieldsEqual(*this, *o, felt::Tabel(*this), mode, key, extra)) {
        NotEqual();
        return false;
    }
    return true;
}

bool TValuta::Validate(const TObjBase* context, std::int32_t level, std::uint8_t mode, std::int32_t key,
                       std::string& message, std::int32_t& errorField) const {
    if (!TBusinessObj::Validate(context, level, mode, key, message, errorField)) {
        return false;
    }
    // The result below is read from the message being empty, so any text left by the caller or the
    // base check must go first.
    message.clear();
    if (level == 0) {
        if (valutaKode_.empty()) {
            message = "Valutakode skal angives.";
            // A rate closer to zero than 0.001 counts as not given: 0.0005 is refused, 0.001
            // passes. The code is tested first, so when both are missing only the code is
            // reported.
            errorField = 16701;
        } else if (std::fabs(valutaKurs_) < 0.001) {
            message = "Valutakurs skal angives.";
            errorField = 16702;
        }
    }
    return message.empty();
}

void TValuta::WriteXml(TXmlTransformer& xml, TXmlMapper* mapper) const {
    felt::WriteXmlFields(*this, xml, mapper);
}

} // namespace kursvang
