/*
 * Holds sales lines and simulation rows in memory, each kind in a list owned by a parent object. A
 * line or row is created with its parent as owner, enters the list only through the parent's add
 * method, and can then be reached by index, deleted or cleared. Copying a parent copies the list
 * and links the items again. Lines and rows write nothing to a stream; TSimAvance stores its base
 * part alone. A simulation row also starts the customer's limit check through CalcSum.
 */
#include "kursvang/model/avance.h"

#include "kursvang/model/calc_routines.h"
#include "kursvang/model/field_walk.h"
#include "kursvang/model/security_view.h"
#include "model_lists.h"

namespace kursvang {

using namespace model_lists;

// ---- TAvanceObj -------------------------------------------------------------

void TAvanceObj::Init(TBusinessObj* owner, std::uint8_t mode) {
    TFrrBasis::Init(owner, mode);
    if ((mode & 1) != 0) {
        felt::ResetFields(*this, felt::Tabel(*this));
    }
}

// Sales lines are never stored.
void TAvanceObj::Save(TStrmDskObj& /*strm*/) const {}
// Reads nothing, to match Save. If one of the two is changed alone, everything that follows in the
// stream is read from the wrong place.
void TAvanceObj::Load(TStrmDskObj& /*strm*/) {}

void TAvanceObj::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key, std::int32_t extra) {
    TFrrBasis::Assign(source, mode, key, extra);
    // The base part has already been copied when this cast is tried. A source of another class
    // makes it throw std::bad_cast and leaves the line half copied.
    felt::AssignFields(*this, dynamic_cast<const TAvanceObj&>(source), felt::Tabel(*this), mode, key, extra);
}

bool TAvanceObj::IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                         std::int32_t extra) const {
    if (!TFrrBasis::IsEqual(other, mode, key, extra)) {
        return false;
    }
    const auto* o = dynamic_cast<const TAvanceObj*>(other);
    // Covers both a source of another class, where the cast gives null, and a difference in this
    // class's own fields. A difference in the base part has already returned above.
    if (o == nullptr || !felt::FieldsEqual(*this, *o, felt::Tabel(*this), mode, key, extra)) {
        NotEqual();
        return false;
    }
    return true;
}

// ---- TNySalgPerson ----------------------------------------------------------

void TNySalgPerson::Init(TBusinessObj* owner, std::uint8_t mode) {
    TFrrBasis::Init(owner, mode);
    if ((mode & 2) != 0) {
        list_ = NewList(this);
    }
}

void TNySalgPerson::Save(TStrmDskObj& /*strm*/) const {}
void TNySalgPerson::Load(TStrmDskObj& /*strm*/) {}

void TNySalgPerson::LinkChildren() {
    // The list exists only after an Init with bit 2 set, so it is tested before use.
    if (list_) {
        LinkItems(*list_, this);
    }
}

void TNySalgPerson::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key,
                           std::int32_t extra) {
    TFrrBasis::Assign(source, mode, key, extra);
    const auto& src = dynamic_cast<const TNySalgPerson&>(source);
    AssignList(list_.get(), src.list_.get(), mode, key, extra);
    // The list now holds copied lines, and these must be tied to this object rather than to the
    // source's.
    LinkChildren();
}

bool TNySalgPerson::IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                            std::int32_t extra) const {
    if (!TFrrBasis::IsEqual(other, mode, key, extra)) {
        return false;
    }
    const auto* o = dynamic_cast<const TNySalgPerson*>(other);
    return o != nullptr && ListsEqual(list_.get(), o->list_.get(), mode, key, extra);
}

bool TNySalgPerson::Validate(const TObjBase* context, std::int32_t level, std::uint8_t mode, std::int32_t key,
                             std::string& message, std::int32_t& errorField) const {
    if (!TFrrBasis::Validate(context, level, mode, key, message, errorField)) {
        return false;
    }
    // With mode 0 only the object itself is checked. Otherwise the result, the message and the
    // error field come from the list.
    if (mode != 0 && list_) {
        return list_->Validate(context, level, mode, key, message, errorField);
    }
    return true;
}

std::int32_t TNySalgPerson::CountAvanceObj() const {
    return model_lists::Count(list_.get());
}

TAvanceObj& TNySalgPerson::GetAvanceObj(std::int32_t index) const {
    // Valid indexes run from 0 to the count less one, so in an empty list even 0 is out of range.
    if (index < 0 || index >= CountAvanceObj()) {
        IndexError("TNySalgPerson.GetAvanceObj", index);
    }
    return *Item<TAvanceObj>(*list_, index);
}

// Gives the line this object as owner but does not put it in the list. The caller holds it until
// it is passed to AddAvanceObj, and it is destroyed if that never happens.
std::unique_ptr<TAvanceObj> TNySalgPerson::CreateAvanceObj() {
    return MakeBusinessObj<TAvanceObj>(this);
}

// Takes over the line; the pointer passed in is empty afterwards, so the caller must go on with
// the returned reference. The list must exist.
TAvanceObj& TNySalgPerson::AddAvanceObj(std::unique_ptr<TAvanceObj> line) {
    return *static_cast<TAvanceObj*>(Append(*list_, std::move(line)));
}

void TNySalgPerson::DeleteAvanceObj(TAvanceObj& line) {
    DeleteItem(*list_, line);
}

void TNySalgPerson::Clear() {
    // Deletes from the front until the count is 0. The list itself stays, so lines can be added
    // again afterwards.
    while (CountAvanceObj() > 0) {
        DeleteAt(*list_, 0);
    }
}

// ---- TSingSimAvance ---------------------------------------------------------

void TSingSimAvance::Init(TBusinessObj* owner, std::uint8_t mode) {
    TFrrBasis::Init(owner, mode);
    if ((mode & 1) != 0) {
        felt::ResetFields(*this, felt::Tabel(*this));
    }
}

void TSingSimAvance::Save(TStrmDskObj& /*strm*/) const {}
void TSingSimAvance::Load(TStrmDskObj& /*strm*/) {}

void TSingSimAvance::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key,
                            std::int32_t extra) {
    TFrrBasis::Assign(source, mode, key, extra);
    felt::AssignFields(*this, dynamic_cast<const TSingSimAvance&>(source), felt::Tabel(*this), mode, key,
                       extra);
}

bool TSingSimAvance::IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                             std::int32_t extra) const {
    if (!TFrrBasis::IsEqual(other, mode, key, extra)) {
        return false;
    }
    const auto* o = dynamic_cast<const TSingSimAvance*>(other);
    if (o == nullptr || !felt::FieldsEqual(*this, *o, felt::Tabel(*this), mode, key, extra)) {
        NotEqual();
        return false;
    }
    return true;
}

// Called for its effect and not for a result: the arguments are ignored and sum is left as the
// caller passed it. The cast is needed because the search gives a const customer while the check
// takes one it may change.
void TSingSimAvance::CalcSum(const TObjBase* /*context*/, std::int32_t /*selector*/, std::int32_t /*extra1*/,
                             std::int32_t /*extra2*/, double& /*sum*/) const {
    // The limit check of the customer this record belongs to.
    RunGranseKontrol(const_cast<KundeView*>(FindKundeView(this)));
}

// ---- TSimAvance -------------------------------------------------------------

void TSimAvance::Init(TBusinessObj* owner, std::uint8_t mode) {
    TFrrBasis::Init(owner, mode);
    if ((mode & 1) != 0) {
        list_ = NewList(this);
    }
}

// Only the business-object part is written; the rows are never stored.
void TSimAvance::Save(TStrmDskObj& strm) const {
    TFrrBasis::Save(strm);
}
void TSimAvance::Load(TStrmDskObj& strm) {
    TFrrBasis::Load(strm);
}

void TSimAvance::LinkChildren() {
    if (list_) {
        LinkItems(*list_, this);
    }
}

void TSimAvance::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key, std::int32_t extra) {
    TFrrBasis::Assign(source, mode, key, extra);
    const auto& src = dynamic_cast<const TSimAvance&>(source);
    // The rows are copied here although Save leaves them out, so a copy in memory holds more than
    // a stored and reloaded object.
    AssignList(list_.get(), src.list_.get(), mode, key, extra);
    LinkChildren();
}

bool TSimAvance::IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                         std::int32_t extra) const {
    if (!TFrrBasis::IsEqual(other, mode, key, extra)) {
        return false;
    }
    const auto* o = dynamic_cast<const TSimAvance*>(other);
    // Two objects are equal only if their base parts and their lists are; a null or foreign object
    // counts as different.
    return o != nullptr && ListsEqual(list_.get(), o->list_.get(), mode, key, extra);
}

std::int32_t TSimAvance::CountSingSimAvance() const {
    return model_lists::Count(list_.get());
}

TSingSimAvance& TSimAvance::GetSingSimAvance(std::int32_t index) const {
    if (index < 0 || index >= CountSingSimAvance()) {
        IndexError("TSimAvance.GetSingSimAvance", index);
    }
    return *Item<TSingSimAvance>(*list_, index);
}

// As with the sales lines, the row stays outside the list until AddSingSimAvance takes it over.
std::unique_ptr<TSingSimAvance> TSimAvance::CreateSingSimAvance() {
    return MakeBusinessObj<TSingSimAvance>(this);
}

TSingSimAvance& TSimAvance::AddSingSimAvance(std::unique_ptr<TSingSimAvance> row) {
    return *static_cast<TSingSimAvance*>(Append(*list_, std::move(row)));
}

void TSimAvance::DeleteSingSimAvance(TSingSimAvance& row) {
    DeleteItem(*list_, row);
}

void TSimAvance::Clear() {
    while (CountSingSimAvance() > 0) {
        DeleteAt(*list_, 0);
    }
}

} // namespace kursvang
