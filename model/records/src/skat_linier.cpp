/*
 * Gives the tax-line and loss records their set-up, storage, copying and comparison. Plain records
 * leave this to a field table that the felt functions walk; holders pass it on to their child list
 * through model_lists. In Init, bit 1 of the mode resets the record's own fields and bit 2 creates
 * its list. Load has to read in the order Save writes, base part first, and holders link their
 * children to themselves again after Load and Assign. TOSkatObj holds TOvfSkatObj items, which in
 * turn hold TSkatLinieObj items.
 */
#include "kursvang/model/skat_linier.h"

#include "kursvang/model/calc_routines.h"
#include "kursvang/model/field_walk.h"
#include "kursvang/model/security_view.h"
#include "model_lists.h"

namespace kursvang {

using namespace model_lists;

// ---- TSkatLinieObj ----------------------------------------------------------

void TSkatLinieObj::Init(TBusinessObj* owner, std::uint8_t mode) {
    TFrrBasis::Init(owner, mode);
    // Bit 1 covers the object's own fields. With mode 2 alone they keep their values.
    if ((mode & 1) != 0) {
        felt::ResetFields(*this, felt::Tabel(*this));
    }
}

// The table that resets the fields also drives saving, loading, copying and comparing, so a change
// to it affects all five and the stored record with them.
void TSkatLinieObj::Save(TStrmDskObj& strm) const {
    TFrrBasis::Save(strm);
    felt::SaveFields(*this, felt::Tabel(*this), strm);
}

void TSkatLinieObj::Load(TStrmDskObj& strm) {
    TFrrBasis::Load(strm);
    // The file version goes along on loading only, so the table walk can be fitted to an older
    // file; saving takes no version.
    felt::LoadFields(*this, felt::Tabel(*this), strm, AnlaegFilVersion());
}

void TSkatLinieObj::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key,
                           std::int32_t extra) {
    TFrrBasis::Assign(source, mode, key, extra);
    // The cast to a reference throws std::bad_cast when the source is of another class. The base
    // part has been copied by then.
    felt::AssignFields(*this, dynamic_cast<const TSkatLinieObj&>(source), felt::Tabel(*this), mode, key,
                       extra);
}

bool TSkatLinieObj::IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                            std::int32_t extra) const {
    if (!TFrrBasis::IsEqual(other, mode, key, extra)) {
        return false;
    }
    // The pointer cast gives null for another class, which counts as a difference rather than an
    // error. NotEqual() is called before false is returned, both for that and for differing
    // fields.
    const auto* o = dynamic_cast<const TSkatLinieObj*>(other);
    if (o == nullptr || !felt::FieldsEqual(*this, *o, felt::Tabel(*this), mode, key, extra)) {
        NotEqual();
        return false;
    }
    return true;
}

// ---- TOvfSkatObj ------------------------------------------------------------

void TOvfSkatObj::Init(TBusinessObj* owner, std::uint8_t mode) {
    TFrrBasis::Init(owner, mode);
    // Without bit 2 no list is made. Save, Load's linking and Assign's linking use the list
    // without a test, so an object must have been set up with bit 2 or loaded before it is saved
    // or assigned to.
    if ((mode & 2) != 0) {
        list_ = NewList(this);
        for (int i = 0; i < 2; ++i) {
            // The holder, not the list, is given as the owner of each line. A fresh holder has
            // exactly two lines, at index 0 and 1.
            Append(*list_, MakeBusinessObj<TSkatLinieObj>(this));
        }
    }
}

void TOvfSkatObj::Save(TStrmDskObj& strm) const {
    TFrrBasis::Save(strm);
    // The list is written as a record of its own after the base part, which is where Load expects
    // it.
    list_->Save(strm);
}

void TOvfSkatObj::Load(TStrmDskObj& strm) {
    TFrrBasis::Load(strm);
    // An item of another class stops the load here, so the cast in GetSkatLinieObj can rely on
    // what was read.
    list_ = ReadListOf<TSkatLinieObj>(strm, this);
    LinkChildren();
}

// Makes the items children of this holder instead of the list, so their owner is the same after
// loading or copying as after Init.
void TOvfSkatObj::LinkChildren() {
    LinkItems(*list_, this);
}

void TOvfSkatObj::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key,
                         std::int32_t extra) {
    TFrrBasis::Assign(source, mode, key, extra);
    // With mode 0 the items stay as they are and only the base part has been copied. The linking
    // afterwards runs in either case and changes nothing for items that already have the right
    // owner.
    AssignList(list_.get(), dynamic_cast<const TOvfSkatObj&>(source).list_.get(), mode, key, extra);
    LinkChildren();
}

bool TOvfSkatObj::IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                          std::int32_t extra) const {
    if (!TFrrBasis::IsEqual(other, mode, key, extra)) {
        return false;
    }
    const auto* o = dynamic_cast<const TOvfSkatObj*>(other);
    // With mode 0 the lists are not looked at, and two holders with equal base parts are equal
    // whatever lines they hold.
    return o != nullptr && ListsEqual(list_.get(), o->list_.get(), mode, key, extra);
}

std::int32_t TOvfSkatObj::Count() const {
    // The qualified name is needed: a plain Count would find this member instead of the helper. A
    // holder without a list counts 0.
    return model_lists::Count(list_.get());
}

TSkatLinieObj& TOvfSkatObj::GetSkatLinieObj(std::int32_t index) const {
    // A missing list counts as empty, so any index is refused here before the list is
    // dereferenced. With two lines, 0 and 1 pass, and -1 and 2 raise the error.
    if (index < 0 || index >= Count()) {
        IndexError("TOvfSkatObj.GetSkatLinieObj", index);
    }
    return *Item<TSkatLinieObj>(*list_, index);
}

// ---- TOSkatObj --------------------------------------------------------------

void TOSkatObj::Init(TBusinessObj* owner, std::uint8_t mode) {
    TFrrBasis::Init(owner, mode);
    // The same pattern one level up: two TOvfSkatObj items, each of which has its own list of
    // lines.
    if ((mode & 2) != 0) {
        list_ = NewList(this);
        for (int i = 0; i < 2; ++i) {
            Append(*list_, MakeBusinessObj<TOvfSkatObj>(this));
        }
    }
}

void TOSkatObj::Save(TStrmDskObj& strm) const {
    TFrrBasis::Save(strm);
    // Saving the list is enough for the whole tree, as the nested holders write their own lists in
    // turn.
    list_->Save(strm);
}

void TOSkatObj::Load(TStrmDskObj& strm) {
    TFrrBasis::Load(strm);
    // Only the direct items are checked to be TOvfSkatObj; each of those checks its own lines when
    // it is loaded.
    list_ = ReadListOf<TOvfSkatObj>(strm, this);
    LinkChildren();
}

// Links one level only. The lines further down belong to their own TOvfSkatObj, which links them
// itself.
void TOSkatObj::LinkChildren() {
    LinkItems(*list_, this);
}

void TOSkatObj::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key, std::int32_t extra) {
    TFrrBasis::Assign(source, mode, key, extra);
    // Only the list is handed on; the items below are copied by the list's own Assign.
    AssignList(list_.get(), dynamic_cast<const TOSkatObj&>(source).list_.get(), mode, key, extra);
    LinkChildren();
}

bool TOSkatObj::IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                        std::int32_t extra) const {
    if (!TFrrBasis::IsEqual(other, mode, key, extra)) {
        return false;
    }
    const auto* o = dynamic_cast<const TOSkatObj*>(other);
    // A different class gives false before its list is touched, because the right side of && is
    // then not evaluated.
    return o != nullptr && ListsEqual(list_.get(), o->list_.get(), mode, key, extra);
}

std::int32_t TOSkatObj::Count() const {
    return model_lists::Count(list_.get());
}

TOvfSkatObj& TOSkatObj::GetOvfSkatObj(std::int32_t index) const {
    // The range test also covers a holder without a list, whose count is 0.
    if (index < 0 || index >= Count()) {
        IndexError("TOSkat.GetOvfSkatObj", index);
    }
    return *Item<TOvfSkatObj>(*list_, index);
}

// ---- TSingFremFUndSkudObj ---------------------------------------------------

void TSingFremFUndSkudObj::Init(TBusinessObj* owner, std::uint8_t mode) {
    TFrrBasis::Init(owner, mode);
    // This class has no list, so bit 2 of the mode has no effect at this level.
    if ((mode & 1) != 0) {
        felt::ResetFields(*this, felt::Tabel(*this));
    }
}

void TSingFremFUndSkudObj::Save(TStrmDskObj& strm) const {
    TFrrBasis::Save(strm);
    felt::SaveFields(*this, felt::Tabel(*this), strm);
}

void TSingFremFUndSkudObj::Load(TStrmDskObj& strm) {
    TFrrBasis::Load(strm);
    // The base part must have been read first, since the table's fields follow it in the stream.
    felt::LoadFields(*this, felt::Tabel(*this), strm, AnlaegFilVersion());
}

void TSingFremFUndSkudObj::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key,
                                  std::int32_t extra) {
    TFrrBasis::Assign(source, mode, key, extra);
    // Mode, key and extra go on to the table walk, so they can bear on which fields are copied,
    // and IsEqual hands the same three to its comparison.
    felt::AssignFields(*this, dynamic_cast<const TSingFremFUndSkudObj&>(source), felt::Tabel(*this), mode,
                       key, extra);
}

bool TSingFremFUndSkudObj::IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                                   std::int32_t extra) const {
    if (!TFrrBasis::IsEqual(other, mode, key, extra)) {
        return false;
    }
    const auto* o = dynamic_cast<const TSingFremFUndSkudObj*>(other);
    // The null test has to come first: the comparison after it dereferences the pointer.
    if (o == nullptr || !felt::FieldsEqual(*this, *o, felt::Tabel(*this), mode, key, extra)) {
        NotEqual();
        return false;
    }
    return true;
}

// Calculates no sum: the arguments are ignored and the caller's sum is left as it was. The call
// serves to start the limit check. This method is const and the view it finds is const as well, so
// the const is cast away for a check that takes a changeable view.
void TSingFremFUndSkudObj::CalcSum(const TObjBase* /*context*/, std::int32_t /*selector*/,
                                   std::int32_t /*extra1*/, std::int32_t /*extra2*/, double& /*sum*/) const {
    // The limit check of the customer this record belongs to.
    RunGranseKontrol(const_cast<KundeView*>(FindKundeView(this)));
}

// ---- TFremFortUndSkudObj ----------------------------------------------------

void TFremFortUndSkudObj::Init(TBusinessObj* owner, std::uint8_t mode) {
    TFrrBasis::Init(owner, mode);
    if ((mode & 2) != 0) {
        // The list starts empty, unlike in the two tax holders above, which are created with two
        // items each.
        list_ = NewList(this);
    }
}

void TFremFortUndSkudObj::Save(TStrmDskObj& strm) const {
    TFrrBasis::Save(strm);
    list_->Save(strm);
}

void TFremFortUndSkudObj::Load(TStrmDskObj& strm) {
    TFrrBasis::Load(strm);
    // The class of the items is not checked here, as it is in the tax holders. Code that takes an
    // item through Item<T> must be ready for null.
    list_ = ReadList(strm, this);
    LinkChildren();
}

void TFremFortUndSkudObj::LinkChildren() {
    LinkItems(*list_, this);
}

void TFremFortUndSkudObj::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key,
                                 std::int32_t extra) {
    TFrrBasis::Assign(source, mode, key, extra);
    // Both lists must exist for the items to be copied. The linking after it needs this object's
    // own list in every mode.
    AssignList(list_.get(), dynamic_cast<const TFremFortUndSkudObj&>(source).list_.get(), mode, key, extra);
    LinkChildren();
}

bool TFremFortUndSkudObj::IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                                  std::int32_t extra) const {
    if (!TFrrBasis::IsEqual(other, mode, key, extra)) {
        return false;
    }
    const auto* o = dynamic_cast<const TFremFortUndSkudObj*>(other);
    return o != nullptr && ListsEqual(list_.get(), o->list_.get(), mode, key, extra);
}

std::int32_t TFremFortUndSkudObj::Count() const {
    return model_lists::Count(list_.get());
}

// ---- TSingUudnytUndSkudObj --------------------------------------------------

void TSingUudnytUndSkudObj::Init(TBusinessObj* owner, std::uint8_t mode) {
    TFrrBasis::Init(owner, mode);
    // The two texts are not in a field table, so this class clears, copies and compares them by
    // hand. A new text must be added in all three places.
    if ((mode & 1) != 0) {
        Text1.clear();
        Text2.clear();
    }
}

// Only the class identifier: the record has nothing after it.
void TSingUudnytUndSkudObj::Save(TStrmDskObj& strm) const {
    // Goes straight to TObjStrmBase and passes over TFrrBasis, which the other classes here save
    // through. The texts are therefore not stored.
    TObjStrmBase::Save(strm);
}
// Must stay on the same base class as Save, or the two would disagree about where the record ends.
// The texts keep the values they had before the load.
void TSingUudnytUndSkudObj::Load(TStrmDskObj& strm) {
    TObjStrmBase::Load(strm);
}

void TSingUudnytUndSkudObj::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key,
                                   std::int32_t extra) {
    TFrrBasis::Assign(source, mode, key, extra);
    const auto& src = dynamic_cast<const TSingUudnytUndSkudObj&>(source);
    // The texts are copied whatever the mode, also with mode 0.
    Text1 = src.Text1;
    Text2 = src.Text2;
}

bool TSingUudnytUndSkudObj::IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                                    std::int32_t extra) const {
    if (!TFrrBasis::IsEqual(other, mode, key, extra)) {
        return false;
    }
    const auto* o = dynamic_cast<const TSingUudnytUndSkudObj*>(other);
    // The texts are compared exactly, so case and blanks count. As they are not stored, a copy
    // read back from a file can differ from the original here.
    if (o == nullptr || Text1 != o->Text1 || Text2 != o->Text2) {
        NotEqual();
        return false;
    }
    return true;
}

// Like the method of the same name in TSingFremFUndSkudObj, it leaves the sum alone and only
// starts the check.
void TSingUudnytUndSkudObj::CalcSum(const TObjBase* /*context*/, std::int32_t /*selector*/,
                                    std::int32_t /*extra1*/, std::int32_t /*extra2*/, double& /*sum*/) const {
    // The limit check of the customer this record belongs to.
    RunGranseKontrol(const_cast<KundeView*>(FindKundeView(this)));
}

// ---- TUUdnytUndSkudObj ------------------------------------------------------

void TUUdnytUndSkudObj::Init(TBusinessObj* owner, std::uint8_t mode) {
    TFrrBasis::Init(owner, mode);
    // This class has both fields and a list, so the two bits work apart: mode 1 resets the fields,
    // mode 2 makes an empty list, and mode 3 does both.
    if ((mode & 1) != 0) {
        felt::ResetFields(*this, felt::Tabel(*this));
    }
    if ((mode & 2) != 0) {
        list_ = NewList(this);
    }
}

void TUUdnytUndSkudObj::Save(TStrmDskObj& strm) const {
    TFrrBasis::Save(strm);
    felt::SaveFields(*this, felt::Tabel(*this), strm);
    // The list comes after the fields. Swapping the two lines would break the reading of existing
    // files, because Load takes them in this order.
    list_->Save(strm);
}

void TUUdnytUndSkudObj::Load(TStrmDskObj& strm) {
    TFrrBasis::Load(strm);
    felt::LoadFields(*this, felt::Tabel(*this), strm, AnlaegFilVersion());
    // The fields must be read to their end first, as the list record starts right behind them. The
    // items are accepted without a class check.
    list_ = ReadList(strm, this);
    LinkChildren();
}

void TUUdnytUndSkudObj::LinkChildren() {
    LinkItems(*list_, this);
}

void TUUdnytUndSkudObj::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key,
                               std::int32_t extra) {
    TFrrBasis::Assign(source, mode, key, extra);
    // One checked cast serves both the fields and the list, and a source of another class throws
    // here before either is copied.
    const auto& src = dynamic_cast<const TUUdnytUndSkudObj&>(source);
    felt::AssignFields(*this, src, felt::Tabel(*this), mode, key, extra);
    AssignList(list_.get(), src.list_.get(), mode, key, extra);
    LinkChildren();
}

bool TUUdnytUndSkudObj::IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                                std::int32_t extra) const {
    if (!TFrrBasis::IsEqual(other, mode, key, extra)) {
        return false;
    }
    const auto* o = dynamic_cast<const TUUdnytUndSkudObj*>(other);
    // The fields are compared before the list, so a difference there saves walking the items. Only
    // a non-zero mode brings the lists in at all.
    if (o == nullptr || !felt::FieldsEqual(*this, *o, felt::Tabel(*this), mode, key, extra)) {
        NotEqual();
        return false;
    }
    return ListsEqual(list_.get(), o->list_.get(), mode, key, extra);
}

// Here too the sum stays untouched, and the list's items are not visited.
void TUUdnytUndSkudObj::CalcSum(const TObjBase* /*context*/, std::int32_t /*selector*/,
                                std::int32_t /*extra1*/, std::int32_t /*extra2*/, double& /*sum*/) const {
    // The limit check of the customer this record belongs to.
    RunGranseKontrol(const_cast<KundeView*>(FindKundeView(this)));
}

std::int32_t TUUdnytUndSkudObj::Count() const {
    // Gives 0 until Init with bit 2 or Load has provided a list.
    return model_lists::Count(list_.get());
}

} // namespace kursvang
