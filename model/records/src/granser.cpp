/*
 * Keeps share price limits as a tree: a top list of persons, each with one list of limit dates and
 * one list of share rows, where every row holds its limit values. Values carry their meaning by
 * position, since value number i in a row belongs to date number i of the same person, so code
 * that removes dates must trim the rows too. Loading, copying and comparing run down the tree,
 * each level handling its base part first and its children last. Loading depends on the file
 * version set beforehand, and children are linked to their owner again after a load or a copy.
 */
#include "kursvang/model/granser.h"

#include "kursvang/foundation/app_utils.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/strm_dsk_obj.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/model/calc_routines.h"
#include "kursvang/model/field_walk.h"
#include "kursvang/model/kalkyle_readback.h"
#include "kursvang/model/rollover_codes.h"
#include "kursvang/model/security_view.h"
#include "model_lists.h"

#include <algorithm>

namespace kursvang {

using namespace model_lists;

// The number is placed after "DK00" without padding, and the check digit is calculated with a zero
// holding its place. For 1234567 the body is "DK001234567", the calculation gets "DK0012345670",
// and the digit found takes the place of that last zero. A seven-digit number thus gives the
// twelve characters of an ISIN, while a shorter one gives a shorter code.
std::string GammelIsinKode(std::int32_t number) {
    const std::string body = "DK00" + std::to_string(number);
    return body + std::to_string(CalcIsinCheckDigit(body + "0"));
}

// ---- TGranseObj -------------------------------------------------------------

void TGranseObj::Init(TBusinessObj* owner, std::uint8_t mode) {
    TFrrBasis::Init(owner, mode);
    // The two low bits of mode are independent: 1 resets the data fields, 2 sets up the rest of
    // the object, and 3 does both. The other classes with fields in this tree follow the same
    // split.
    if ((mode & 1) != 0) {
        felt::ResetFields(*this, felt::Tabel(*this));
    }
    if ((mode & 2) != 0) {
        ClassText = "Kurser pr. grænsedato ";
    }
}

void TGranseObj::Save(TStrmDskObj& strm) const {
    TFrrBasis::Save(strm);
    // Save and Load walk the same field table, so its order is the order in the file. Only Load is
    // given the version, which means that writing does not follow the version set for reading.
    felt::SaveFields(*this, felt::Tabel(*this), strm);
}

void TGranseObj::Load(TStrmDskObj& strm) {
    TFrrBasis::Load(strm);
    felt::LoadFields(*this, felt::Tabel(*this), strm, AnlaegFilVersion());
}

void TGranseObj::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key, std::int32_t extra) {
    TFrrBasis::Assign(source, mode, key, extra);
    // The source must be of this same class: the cast to a reference throws std::bad_cast
    // otherwise, and by then the base part has already been assigned.
    felt::AssignFields(*this, dynamic_cast<const TGranseObj&>(source), felt::Tabel(*this), mode, key, extra);
}

bool TGranseObj::IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                         std::int32_t extra) const {
    // The base comparison comes first and ends the work when it fails. NotEqual() is called here
    // only for a difference found at this level, a wrong class or a null pointer included.
    if (!TFrrBasis::IsEqual(other, mode, key, extra)) {
        return false;
    }
    const auto* o = dynamic_cast<const TGranseObj*>(other);
    if (o == nullptr || !felt::FieldsEqual(*this, *o, felt::Tabel(*this), mode, key, extra)) {
        NotEqual();
        return false;
    }
    return true;
}

// Serves as a trigger rather than a sum: the arguments are ignored, sum keeps its value, and the
// result of the check is dropped. A record with no customer among its owners does nothing.
void TGranseObj::CalcSum(const TObjBase* /*context*/, std::int32_t /*selector*/, std::int32_t /*extra1*/,
                         std::int32_t /*extra2*/, double& /*sum*/) const {
    // The limit check of the customer this record belongs to.
    RunGranseKontrol(const_cast<KundeView*>(FindKundeView(this)));
}

// ---- THeaderDatoObj ---------------------------------------------------------

void THeaderDatoObj::Init(TBusinessObj* owner, std::uint8_t mode) {
    TFrrBasis::Init(owner, mode);
    if ((mode & 1) != 0) {
        felt::ResetFields(*this, felt::Tabel(*this));
    }
}

void THeaderDatoObj::Save(TStrmDskObj& strm) const {
    TFrrBasis::Save(strm);
    felt::SaveFields(*this, felt::Tabel(*this), strm);
}

void THeaderDatoObj::Load(TStrmDskObj& strm) {
    TFrrBasis::Load(strm);
    felt::LoadFields(*this, felt::Tabel(*this), strm, AnlaegFilVersion());
}

void THeaderDatoObj::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key,
                            std::int32_t extra) {
    TFrrBasis::Assign(source, mode, key, extra);
    felt::AssignFields(*this, dynamic_cast<const THeaderDatoObj&>(source), felt::Tabel(*this), mode, key,
                       extra);
}

bool THeaderDatoObj::IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                             std::int32_t extra) const {
    if (!TFrrBasis::IsEqual(other, mode, key, extra)) {
        return false;
    }
    const auto* o = dynamic_cast<const THeaderDatoObj*>(other);
    if (o == nullptr || !felt::FieldsEqual(*this, *o, felt::Tabel(*this), mode, key, extra)) {
        NotEqual();
        return false;
    }
    return true;
}

// ---- TGransePrAktieObj ------------------------------------------------------

void TGransePrAktieObj::Init(TBusinessObj* owner, std::uint8_t mode) {
    TFrrBasis::Init(owner, mode);
    if ((mode & 1) != 0) {
        felt::ResetFields(*this, felt::Tabel(*this));
    }
    if ((mode & 2) != 0) {
        // Bit 2 creates the list, so a row needs either this step or a Load before Save, which
        // uses list_ without testing it. Resetting with mode 1 alone leaves the values in place.
        list_ = NewList(this, ChildRefs::Copied);
        ClassText.clear();
    }
}

void TGransePrAktieObj::Save(TStrmDskObj& strm) const {
    TFrrBasis::Save(strm);
    felt::SaveFields(*this, felt::Tabel(*this), strm);
    // The values follow the row's own fields, and Load has to read them in that order.
    list_->Save(strm);
}

// Files below version 200 store an old securities number. The row's code is
// built by the same rule as the security's code; built differently, every
// limit row of such a file was dropped as belonging to no share.
void TGransePrAktieObj::Load(TStrmDskObj& strm) {
    TFrrBasis::Load(strm);
    const std::int32_t v = AnlaegFilVersion();
    if (v < 200) {
        // In the old layout this single integer stands where the field table is read in newer
        // files, so the branches exclude each other. Reading both would shift everything that
        // follows in the stream.
        Fondskode = GammelIsinKode(strm.ReadI32());
    } else {
        felt::LoadFields(*this, felt::Tabel(*this), strm, v);
    }
    // The list read from the file replaces the one Init made, so references to earlier values must
    // not be kept across a load.
    list_ = ReadListOf<TGranseObj>(strm, this);
    LinkChildren();
}

void TGransePrAktieObj::LinkChildren() {
    LinkItems(*list_, this);
}

void TGransePrAktieObj::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key,
                               std::int32_t extra) {
    TFrrBasis::Assign(source, mode, key, extra);
    const auto& s = dynamic_cast<const TGransePrAktieObj&>(source);
    felt::AssignFields(*this, s, felt::Tabel(*this), mode, key, extra);
    AssignList(list_.get(), s.list_.get(), mode, key, extra);
    // Linking comes last because AssignList may have changed which items the list holds, and the
    // customer is found through the owner of each item.
    LinkChildren();
}

bool TGransePrAktieObj::IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                                std::int32_t extra) const {
    if (!TFrrBasis::IsEqual(other, mode, key, extra)) {
        return false;
    }
    const auto* o = dynamic_cast<const TGransePrAktieObj*>(other);
    if (o == nullptr || !felt::FieldsEqual(*this, *o, felt::Tabel(*this), mode, key, extra)) {
        NotEqual();
        return false;
    }
    // The lists are compared only once the fields agree, which spares the walk through the values
    // when the row itself differs.
    return ListsEqual(list_.get(), o->list_.get(), mode, key, extra);
}

bool TGransePrAktieObj::Validate(const TObjBase* context, std::int32_t level, std::uint8_t mode,
                                 std::int32_t key, std::string& message, std::int32_t& errorField) const {
    if (!TFrrBasis::Validate(context, level, mode, key, message, errorField)) {
        return false;
    }
    return ValidateList(list_.get(), context, level, mode, key, message, errorField);
}

void TGransePrAktieObj::CalcSum(const TObjBase* /*context*/, std::int32_t /*selector*/,
                                std::int32_t /*extra1*/, std::int32_t /*extra2*/, double& /*sum*/) const {
    // The limit check of the customer this record belongs to.
    RunGranseKontrol(const_cast<KundeView*>(FindKundeView(this)));
}

std::int32_t TGransePrAktieObj::CountGranseObj() const {
    return model_lists::Count(list_.get());
}

TGranseObj& TGransePrAktieObj::GetGranseObj(std::int32_t index) const {
    // Valid indexes run from 0 to the count minus one, so an empty row has none.
    if (index < 0 || index >= CountGranseObj()) {
        IndexError("TGransePrAktieObj.GetGranseObj", index);
    }
    return *Item<TGranseObj>(*list_, index);
}

std::unique_ptr<TGranseObj> TGransePrAktieObj::CreateGranseObj() {
    // The new value gets this row as owner but is not yet in the list. It counts only after
    // AddGranseObj, and is destroyed with its pointer if it is never added.
    return MakeBusinessObj<TGranseObj>(this);
}

TGranseObj& TGransePrAktieObj::AddGranseObj(std::unique_ptr<TGranseObj> value) {
    return *static_cast<TGranseObj*>(Append(*list_, std::move(value)));
}

void TGransePrAktieObj::DeleteGranseObj(TGranseObj& value) {
    DeleteItem(*list_, value);
}

void TGransePrAktieObj::Clear() {
    // Deleting from the back keeps the remaining indexes valid; counting upwards would skip every
    // second value as the list closes up.
    for (std::int32_t i = CountGranseObj() - 1; i >= 0; --i) {
        DeleteAt(*list_, i);
    }
}

// ---- TAktieGranserAll -------------------------------------------------------

void TAktieGranserAll::Init(TBusinessObj* owner, std::uint8_t mode) {
    TFrrBasis::Init(owner, mode);
    if ((mode & 2) != 0) {
        // Dates and share rows are separate lists, so the dates are stored once per person and not
        // once per share. No field table is used here, and mode 1 alone reaches just the base
        // class.
        aktier_ = NewList(this, ChildRefs::Copied);
        datoer_ = NewList(this, ChildRefs::Copied);
    }
}

void TAktieGranserAll::Save(TStrmDskObj& strm) const {
    TFrrBasis::Save(strm);
    // Load reads and discards this integer before the lists, so it must stay in the file even
    // though its value is unused.
    strm.WriteI32(0); // reserved
    aktier_->Save(strm);
    datoer_->Save(strm);
}

void TAktieGranserAll::Load(TStrmDskObj& strm) {
    TFrrBasis::Load(strm);
    strm.ReadI32(); // reserved
    aktier_ = ReadListOf<TGransePrAktieObj>(strm, this);
    datoer_ = ReadListOf<THeaderDatoObj>(strm, this);
    // Repair what older programs left: dates after 31-12-2005 at the end, and
    // rows with more values than there are dates.
    const double limit = EncodeDate(2005, 12, 31);
    // The comparison is strict, so 31-12-2005 itself stays. Only the end of the list is examined:
    // the loop stops at the first date from the back that is within the limit, and later dates
    // standing before it are kept.
    while (CountGranseDatoer() > 0 && GetGranseDatoer(CountGranseDatoer() - 1).GraenseDato > limit) {
        DeleteAt(*datoer_, CountGranseDatoer() - 1);
    }
    for (std::int32_t r = 0; r < CountAktieGranser(); ++r) {
        TGransePrAktieObj& row = GetAktieGranser(r);
        // Runs after the dates are trimmed, since their final count is the measure. With dates for
        // 2004, 2005 and 2006, the last is removed, and a row of three values then loses its
        // third. Rows with fewer values than dates are left as they are.
        while (row.CountGranseObj() > CountGranseDatoer()) {
            DeleteAt(*row.list_, row.CountGranseObj() - 1);
        }
    }
    LinkChildren();
}

void TAktieGranserAll::LinkChildren() {
    LinkItems(*aktier_, this);
    LinkItems(*datoer_, this);
}

void TAktieGranserAll::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key,
                              std::int32_t extra) {
    TFrrBasis::Assign(source, mode, key, extra);
    const auto& s = dynamic_cast<const TAktieGranserAll&>(source);
    AssignList(aktier_.get(), s.aktier_.get(), mode, key, extra);
    AssignList(datoer_.get(), s.datoer_.get(), mode, key, extra);
    // Both lists are linked again, rows as well as dates, because both were just assigned.
    LinkChildren();
}

bool TAktieGranserAll::IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                               std::int32_t extra) const {
    if (!TFrrBasis::IsEqual(other, mode, key, extra)) {
        return false;
    }
    const auto* o = dynamic_cast<const TAktieGranserAll*>(other);
    // The null test stands first, as the comparisons after it read the lists of the other object.
    return o != nullptr && ListsEqual(aktier_.get(), o->aktier_.get(), mode, key, extra) &&
           ListsEqual(datoer_.get(), o->datoer_.get(), mode, key, extra);
}

bool TAktieGranserAll::Validate(const TObjBase* context, std::int32_t level, std::uint8_t mode,
                                std::int32_t key, std::string& message, std::int32_t& errorField) const {
    if (!TFrrBasis::Validate(context, level, mode, key, message, errorField)) {
        return false;
    }
    return ValidateList(aktier_.get(), context, level, mode, key, message, errorField);
}

void TAktieGranserAll::CalcSum(const TObjBase* /*context*/, std::int32_t /*selector*/,
                               std::int32_t /*extra1*/, std::int32_t /*extra2*/, double& /*sum*/) const {
    // The limit check of the customer this record belongs to.
    RunGranseKontrol(const_cast<KundeView*>(FindKundeView(this)));
}

std::int32_t TAktieGranserAll::CountAktieGranser() const {
    return model_lists::Count(aktier_.get());
}
std::int32_t TAktieGranserAll::CountGranseDatoer() const {
    return model_lists::Count(datoer_.get());
}

TGransePrAktieObj& TAktieGranserAll::GetAktieGranser(std::int32_t index) const {
    if (index < 0 || index >= CountAktieGranser()) {
        IndexError("TAktieGranser.GetAktieGranser", index);
    }
    return *Item<TGransePrAktieObj>(*aktier_, index);
}

THeaderDatoObj& TAktieGranserAll::GetGranseDatoer(std::int32_t index) const {
    if (index < 0 || index >= CountGranseDatoer()) {
        IndexError("TAktieGranser.GetGranseDatoer", index);
    }
    return *Item<THeaderDatoObj>(*datoer_, index);
}

std::unique_ptr<TGransePrAktieObj> TAktieGranserAll::CreateAktieGranser() {
    return MakeBusinessObj<TGransePrAktieObj>(this);
}

TGransePrAktieObj& TAktieGranserAll::AddAktieGranser(std::unique_ptr<TGransePrAktieObj> row) {
    return *static_cast<TGransePrAktieObj*>(Append(*aktier_, std::move(row)));
}

std::unique_ptr<THeaderDatoObj> TAktieGranserAll::CreateGranseDato() {
    return MakeBusinessObj<THeaderDatoObj>(this);
}

THeaderDatoObj& TAktieGranserAll::AddGranseDato(std::unique_ptr<THeaderDatoObj> date) {
    return *static_cast<THeaderDatoObj*>(Append(*datoer_, std::move(date)));
}

void TAktieGranserAll::Clear() {
    for (std::int32_t i = CountAktieGranser() - 1; i >= 0; --i) {
        // Each row is emptied before it is deleted itself, so the tree is taken down from the
        // leaves.
        GetAktieGranser(i).Clear();
        DeleteAt(*aktier_, i);
    }
    for (std::int32_t i = CountGranseDatoer() - 1; i >= 0; --i) {
        DeleteAt(*datoer_, i);
    }
}

void TAktieGranserAll::RemoveAktieGranser(const std::string& code) {
    for (std::int32_t i = 0; i < CountAktieGranser(); ++i) {
        // Only the first row with the code is removed, and the search ends there because the
        // indexes after it have moved. An unknown code changes nothing, and the dates stay even
        // when the last row goes.
        if (GetAktieGranser(i).Fondskode == code) {
            DeleteAt(*aktier_, i);
            return;
        }
    }
}

void TAktieGranserAll::SkalerGranser(const std::string& code, double oldHolding, double newHolding) {
    for (std::int32_t i = 0; i < CountAktieGranser(); ++i) {
        TGransePrAktieObj& row = GetAktieGranser(i);
        if (row.Fondskode == code) {
            for (std::int32_t k = 0; k < row.CountGranseObj(); ++k) {
                TGranseObj& value = row.GetGranseObj(k);
                // Keeps price times holding constant. A limit of 100 with the holding going from
                // 10 to 20 becomes 100 / 20 * 10 = 50, and 50 * 20 equals the earlier 100 * 10.
                // newHolding is a divisor and must not be zero.
                value.SetVaerdi(value.GraenseKurs / newHolding * oldHolding);
            }
            return;
        }
    }
}

void TAktieGranserAll::SortByFondskode() {
    // Padding to twelve characters makes the text comparison follow numeric order for short codes:
    // "5" and "10" compare as 000000000005 and 000000000010, while plain text would put "10"
    // first. Only the order of the rows changes, so the values still match the dates.
    SortItems(*aktier_, [](const TBusinessObj& a, const TBusinessObj& b) {
        return LeftPadZero(static_cast<const TGransePrAktieObj&>(a).Fondskode, 12) <
               LeftPadZero(static_cast<const TGransePrAktieObj&>(b).Fondskode, 12);
    });
}

// The number of values each row loses is known before anything is removed,
// so a row with fewer values than dropped dates cannot stop the operation
// halfway with some dates and values already gone.
void TAktieGranserAll::DropDatoerFoer(std::int32_t year) {
    std::int32_t drop = 0;
    // Counts only the unbroken run of early dates at the front, which assumes that dates stand in
    // ascending order. For 2003, 2004 and 2005 with year 2005, drop becomes 2; a date in the given
    // year is kept.
    while (drop < CountGranseDatoer() && YearOfDate(GetGranseDatoer(drop).GraenseDato) < year) {
        ++drop;
    }
    for (std::int32_t i = 0; i < drop; ++i) {
        // Index 0 is deleted each time because the next date moves into its place.
        DeleteAt(*datoer_, 0);
    }
    for (std::int32_t r = 0; r < CountAktieGranser(); ++r) {
        TGransePrAktieObj& row = GetAktieGranser(r);
        // Removing as many values from the front as there were dates keeps positions aligned. With
        // drop at 2, a row of three values keeps its last one, which now belongs to the first
        // remaining date, and a row of one value ends up empty.
        const std::int32_t n = std::min(drop, row.CountGranseObj());
        for (std::int32_t i = 0; i < n; ++i) {
            DeleteAt(*row.list_, 0);
        }
    }
}

void TAktieGranserAll::MoveDatesOneYear() {
    for (std::int32_t i = 0; i < CountGranseDatoer(); ++i) {
        THeaderDatoObj& d = GetGranseDatoer(i);
        // A zero date means that none is set, and it stays zero instead of turning into a date one
        // year on.
        if (d.GraenseDato != 0) {
            d.GraenseDato = IncOneYear(d.GraenseDato);
        }
    }
}

// ---- TAktieGranserPerson ----------------------------------------------------

void TAktieGranserPerson::Init(TBusinessObj* owner, std::uint8_t mode) {
    TFrrBasis::Init(owner, mode);
    if ((mode & 2) != 0) {
        list_ = NewList(this, ChildRefs::Copied);
        ClassText.clear();
    }
}

void TAktieGranserPerson::Save(TStrmDskObj& strm) const {
    TFrrBasis::Save(strm);
    list_->Save(strm);
}

void TAktieGranserPerson::Load(TStrmDskObj& strm) {
    TFrrBasis::Load(strm);
    list_ = ReadListOf<TAktieGranserAll>(strm, this);
    // Set after the read, since the read replaces the list object and a setting made earlier would
    // be lost with the old one.
    list_->CompareMode = 0;
    LinkChildren();
}

void TAktieGranserPerson::LinkChildren() {
    LinkItems(*list_, this);
}

void TAktieGranserPerson::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key,
                                 std::int32_t extra) {
    TFrrBasis::Assign(source, mode, key, extra);
    // The cast requires a source of the same class, and the copy goes through the nested lists
    // under the same mode, key and extra.
    AssignList(list_.get(), dynamic_cast<const TAktieGranserPerson&>(source).list_.get(), mode, key, extra);
    LinkChildren();
}

bool TAktieGranserPerson::IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                                  std::int32_t extra) const {
    if (!TFrrBasis::IsEqual(other, mode, key, extra)) {
        return false;
    }
    const auto* o = dynamic_cast<const TAktieGranserPerson*>(other);
    return o != nullptr && ListsEqual(list_.get(), o->list_.get(), mode, key, extra);
}

bool TAktieGranserPerson::Validate(const TObjBase* context, std::int32_t level, std::uint8_t mode,
                                   std::int32_t key, std::string& message, std::int32_t& errorField) const {
    if (!TFrrBasis::Validate(context, level, mode, key, message, errorField)) {
        return false;
    }
    return ValidateList(list_.get(), context, level, mode, key, message, errorField);
}

void TAktieGranserPerson::CalcSum(const TObjBase* context, std::int32_t selector, std::int32_t extra1,
                                  std::int32_t extra2, double& sum) const {
    // Passes the call on to each person, so an empty list starts no limit check at all.
    for (std::int32_t i = 0; i < CountAktieGraenseAll(); ++i) {
        GetAktieGraenseAll(i).CalcSum(context, selector, extra1, extra2, sum);
    }
}

std::int32_t TAktieGranserPerson::CountAktieGraenseAll() const {
    return model_lists::Count(list_.get());
}

TAktieGranserAll& TAktieGranserPerson::GetAktieGraenseAll(std::int32_t index) const {
    if (index < 0 || index >= CountAktieGraenseAll()) {
        IndexError("TAktieGranserPerson.GetAktieGraenseAll", index);
    }
    return *Item<TAktieGranserAll>(*list_, index);
}

std::unique_ptr<TAktieGranserAll> TAktieGranserPerson::CreateAktieGraenseAll() {
    // As with the other create methods, the object is owned by this one but joins the list only
    // through AddAktieGraenseAll.
    return MakeBusinessObj<TAktieGranserAll>(this);
}

TAktieGranserAll& TAktieGranserPerson::AddAktieGraenseAll(std::unique_ptr<TAktieGranserAll> person) {
    return *static_cast<TAktieGranserAll*>(Append(*list_, std::move(person)));
}

void TAktieGranserPerson::Clear() {
    for (std::int32_t i = CountAktieGraenseAll() - 1; i >= 0; --i) {
        GetAktieGraenseAll(i).Clear();
        DeleteAt(*list_, i);
    }
}

void TAktieGranserPerson::RemoveFondskode(const std::string& code) {
    // A share can have a row under several persons, so the removal is tried for each of them, and
    // those without the code are unaffected.
    for (std::int32_t i = 0; i < CountAktieGraenseAll(); ++i) {
        GetAktieGraenseAll(i).RemoveAktieGranser(code);
    }
}

void TAktieGranserPerson::SortByFondskode() {
    for (std::int32_t i = 0; i < CountAktieGraenseAll(); ++i) {
        GetAktieGraenseAll(i).SortByFondskode();
    }
}

void TAktieGranserPerson::SkalerGranser(const std::string& code, double oldHolding, double newHolding) {
    // The same two holdings apply to every person's row for the share.
    for (std::int32_t i = 0; i < CountAktieGraenseAll(); ++i) {
        GetAktieGraenseAll(i).SkalerGranser(code, oldHolding, newHolding);
    }
}

void TAktieGranserPerson::DropDatoerFoer(std::int32_t year) {
    // Each person has a separate date list, so the number of dates dropped is worked out per
    // person and may differ between them.
    for (std::int32_t i = 0; i < CountAktieGraenseAll(); ++i) {
        GetAktieGraenseAll(i).DropDatoerFoer(year);
    }
}

void TAktieGranserPerson::RenameFondskode(const std::string& oldCode, const std::string& newCode) {
    for (std::int32_t i = 0; i < CountAktieGraenseAll(); ++i) {
        TAktieGranserAll& p = GetAktieGraenseAll(i);
        for (std::int32_t r = 0; r < p.CountAktieGranser(); ++r) {
            // Every matching row is renamed, not just the first. Rows are not merged: if newCode
            // is already in use, both rows remain, and removal or scaling by that code then
            // reaches only the first. The order is not updated either, so a sorted list needs
            // SortByFondskode again.
            if (p.GetAktieGranser(r).Fondskode == oldCode) {
                p.GetAktieGranser(r).Fondskode = newCode;
            }
        }
    }
}

void TAktieGranserPerson::Aarsrulning(const AabenKundeFil& fil) {
    // The yearly rollover moves limit dates only for files whose name contains the given text. The
    // share rows and their values are not touched, as they follow the dates by position.
    if (!fil.NavnIndeholder(rollover::GranserFlyt())) {
        return;
    }
    for (std::int32_t i = 0; i < CountAktieGraenseAll(); ++i) {
        GetAktieGraenseAll(i).MoveDatesOneYear();
    }
}

bool TAktieGranserPerson::HarUligeGranser(std::int32_t index) const {
    // An index out of range answers false here instead of going through IndexError.
    if (index < 0 || index >= CountAktieGraenseAll()) {
        return false;
    }
    const TAktieGranserAll& p = GetAktieGraenseAll(index);
    if (p.CountAktieGranser() == 0) {
        return false;
    }
    // Compares the number of values per row with that of the first row, never the prices. Counts
    // of 3, 3 and 2 give true at the third row, while a single row gives false because the loop
    // has nothing to compare.
    const std::int32_t first = p.GetAktieGranser(0).CountGranseObj();
    for (std::int32_t r = 1; r < p.CountAktieGranser(); ++r) {
        if (p.GetAktieGranser(r).CountGranseObj() != first) {
            return true;
        }
    }
    return false;
}

void TAktieGranserPerson::Anvend(const Graenser& graenser) {
    // The incoming limits replace everything held so far; nothing is merged with the old persons,
    // and an empty input leaves the list empty.
    Clear();
    for (const auto& aktier : graenser.personer) {
        // Each object is filled before it is added to its owner's list, from the values inwards to
        // the person outwards, because adding hands over ownership and leaves the local pointer
        // empty.
        auto person = CreateAktieGraenseAll();
        for (std::size_t q = 0; q < aktier.size(); ++q) {
            const Graenser::Aktie& a = aktier[q];
            auto aktie = person->CreateAktieGranser();
            convert::ReadGraenseRec(a.rec, *aktie);
            for (const TDekGranseVardiRec& v : a.vaerdier) {
                auto value = aktie->CreateGranseObj();
                convert::ReadGranseVardiRec(v, *value);
                // The dates come from the first share alone, which relies on the shares of a
                // person having the same dates in the same order. Two shares with three values
                // each give three dates and two rows of three; taking dates from both would give
                // six and break the match by position. If the first share has no values, the
                // person gets no dates.
                if (q == 0) {
                    auto dato = person->CreateGranseDato();
                    dato->GraenseDato = RecDateToDate(v.GraenseDato);
                    person->AddGranseDato(std::move(dato));
                }
                aktie->AddGranseObj(std::move(value));
            }
            person->AddAktieGranser(std::move(aktie));
        }
        AddAktieGraenseAll(std::move(person));
    }
}

} // namespace kursvang
