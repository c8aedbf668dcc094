/*
 * Implements the storable containers and value objects: object lists, a sorted list, texts, string
 * lists, number lists, a byte buffer and a font. Composite classes hold a simpler one as a member
 * and pass copying, comparing and storing on to it. Save and Load are mirror images that must keep
 * the same field order and widths, with the parent's part first. Texts are held in memory as UTF-8
 * and stored as code page 1252, so stored lengths count converted bytes. The templates are defined
 * and instantiated here, with the diagnostic outputs ahead of the instantiations.
 */
#include "kursvang/foundation/obj_lists.h"

#include "kursvang/foundation/cp1252.h"
#include "kursvang/foundation/number_format.h"
#include "kursvang/foundation/strm_dsk_obj.h"
#include "kursvang/foundation/text_utils.h"

#include <algorithm>
#include <limits>
#include <type_traits>

namespace kursvang {
namespace {

// A negative count gives an empty string; cast to size_t unchecked it would become an enormous
// length.
std::string Blanks(int n) {
    return std::string(static_cast<std::size_t>(n < 0 ? 0 : n), ' ');
}

// An empty search text finds nothing, although std::string::find would report it at position 0.
// Without case sensitivity both sides are put in upper case before the search.
bool TextSearch(const std::string& value, const std::string& text, bool caseSensitive) {
    if (text.empty() || value.empty()) {
        return false;
    }
    if (caseSensitive) {
        return value.find(text) != std::string::npos;
    }
    return UpperStr(value).find(UpperStr(text)) != std::string::npos;
}

// The limit of 255 counts code page 1252 bytes, one per character, not UTF-8 bytes: 200 letters
// "ä" take 400 bytes in UTF-8 but 200 converted, so they are kept whole. Cutting the converted
// text also means that no multi-byte UTF-8 sequence is split.
std::string ShortCut(const std::string& utf8) {
    const std::string cp = Utf8ToCp1252(utf8);
    return cp.size() <= 255 ? utf8 : Cp1252ToUtf8(cp.substr(0, 255));
}

} // namespace

// ---- TObjList ----------------------------------------------------------------------

std::string TObjList::GetDescription() const {
    std::string s = "<" + GetClassNameStr() + ":";
    for (const auto& item : items_) {
        if (item) {
            s += item->GetDescription();
        }
    }
    return s + ">";
}

// Makes a deep copy: every element is cloned and the previous elements of `dest` are destroyed.
// Empty slots are copied as empty slots, so indexes agree in both lists.
void TObjList::AssignTo(TObjBase& dest) const {
    TObjStrmBase::AssignTo(dest);
    auto& d = AssignTarget<TObjList>(dest);
    // Assigning a list to itself must stop here, because the Clear below would destroy the very
    // elements about to be cloned.
    if (&d == this) {
        return;
    }
    d.Clear();
    for (const auto& item : items_) {
        d.items_.push_back(item ? item->Clone() : nullptr);
    }
}

std::unique_ptr<TObjBase> TObjList::Clone() const {
    auto copy = std::make_unique<TObjList>();
    AssignTo(*copy);
    return copy;
}

// COUNT includes empty slots, while only real elements are dumped below it, five columns further
// in. The number can therefore be higher than the entries that follow.
void TObjList::WriteDump(std::ostream& out, int indent) const {
    TObjStrmBase::WriteDump(out, indent);
    out << Blanks(indent) << "COUNT=" << items_.size() << "\n";
    for (const auto& item : items_) {
        if (item) {
            item->WriteDump(out, indent + 5);
        }
    }
}

bool TObjList::HasText(const std::string& text, bool caseSensitive) const {
    return std::any_of(items_.begin(), items_.end(),
                       [&](const auto& item) { return item && item->HasText(text, caseSensitive); });
}

// Compares position by position, so the same elements in another order are unequal. An empty slot
// equals only an empty slot. A difference deep inside calls NotEqual in the element and again in
// each list around it.
bool TObjList::IsEqual(const TObjBase* other) const {
    if (!TObjStrmBase::IsEqual(other)) {
        return false;
    }
    const auto& o = static_cast<const TObjList&>(*other);
    if (o.items_.size() != items_.size()) {
        NotEqual();
        return false;
    }
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const bool equal = items_[i] ? items_[i]->IsEqual(o.items_[i].get()) : o.items_[i] == nullptr;
        if (!equal) {
            NotEqual();
            return false;
        }
    }
    return true;
}

// Layout: identifier, signed 16-bit count, then one record per slot. The length is checked before
// the first write, so a list that is too long leaves the stream untouched.
void TObjList::Save(TStrmDskObj& strm) const {
    if (items_.size() > static_cast<std::size_t>(kMaxStoredCount)) {
        // The stored count is signed 16-bit: a longer list would come back empty.
        throw EObjListTooLong("TObjList.Save: " + std::to_string(items_.size()) +
                              " elements, at most 32767 can be stored");
    }
    TObjStrmBase::Save(strm);
    strm.WriteI16(static_cast<std::int16_t>(items_.size()));
    for (const auto& item : items_) {
        const auto* stored = dynamic_cast<const TObjStrmBase*>(item.get());
        if (item && stored == nullptr) {
            throw EObjError(std::string("TObjList.Save: cannot store a ") + item->ClassName());
        }
        // After the check above, `stored` is null only for an empty slot. It is written as well,
        // since the count includes it and Load reads one record per counted slot.
        strm.WriteObj(stored);
    }
}

// The elements read are appended to those the list already holds. A count of zero or less adds
// nothing.
void TObjList::Load(TStrmDskObj& strm) {
    TObjStrmBase::Load(strm);
    const std::int16_t n = strm.ReadI16();
    if (n > 0) {
        // The check comes before the reserve, so a damaged count is caught before memory is
        // requested for it: a count of 1000 needs at least 2000 more bytes in the stream.
        strm.CheckAvailable(2LL * n); // every record holds at least its identifier
        items_.reserve(static_cast<std::size_t>(n));
        for (std::int16_t i = 0; i < n; ++i) {
            items_.push_back(strm.ReadNext());
        }
    }
}

TObjBase* TObjList::Items(std::int32_t index) const {
    if (index < 0 || index >= Count()) {
        throw EListError(index);
    }
    return items_[static_cast<std::size_t>(index)].get();
}

// After the swap `obj` holds the former element, which goes back to the caller together with its
// ownership. Ignoring the result destroys it.
std::unique_ptr<TObjBase> TObjList::SetItem(std::int32_t index, std::unique_ptr<TObjBase> obj) {
    if (index < 0 || index >= Count()) {
        throw EListError(index);
    }
    std::swap(items_[static_cast<std::size_t>(index)], obj);
    return obj;
}

std::int32_t TObjList::Add(std::unique_ptr<TObjBase> obj) {
    items_.push_back(std::move(obj));
    return Count() - 1;
}

// Unlike the other index checks, this one lets `index` equal Count(), which appends.
void TObjList::Insert(std::int32_t index, std::unique_ptr<TObjBase> obj) {
    if (index < 0 || index > Count()) {
        throw EListError(index);
    }
    items_.insert(items_.begin() + index, std::move(obj));
}

// The element is moved out before its slot is erased, so it survives and passes to the caller.
// Later elements move down by one, which matters to a loop that deletes while counting upwards.
std::unique_ptr<TObjBase> TObjList::Delete(std::int32_t index) {
    if (index < 0 || index >= Count()) {
        throw EListError(index);
    }
    std::unique_ptr<TObjBase> obj = std::move(items_[static_cast<std::size_t>(index)]);
    items_.erase(items_.begin() + index);
    return obj;
}

// Looks for the same object by address, not for an equal one. A null argument finds the first
// empty slot.
std::int32_t TObjList::IndexOf(const TObjBase* obj) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].get() == obj) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

// `newIndex` is the position after the move. With A B C D, Move(0, 2) first leaves B C D and then
// inserts at 2, giving B C A D.
void TObjList::Move(std::int32_t curIndex, std::int32_t newIndex) {
    if (curIndex == newIndex) {
        return;
    }
    // Checked before anything is removed: a failure after Delete would destroy the element that is
    // being moved. Delete itself checks `curIndex`.
    if (newIndex < 0 || newIndex >= Count()) {
        throw EListError(newIndex);
    }
    std::unique_ptr<TObjBase> obj = Delete(curIndex);
    items_.insert(items_.begin() + newIndex, std::move(obj));
}

void TObjList::Clear() {
    items_.clear();
}

// Hands over all elements with their ownership and leaves the list empty; nothing is cloned.
std::vector<std::unique_ptr<TObjBase>> TObjList::TakeAll() {
    std::vector<std::unique_ptr<TObjBase>> out;
    out.swap(items_);
    return out;
}

// `compare` returns a negative number when its first argument belongs in front. Elements that
// compare as equal keep their order. Empty slots reach `compare` as null pointers, so it must cope
// with them if the list has some.
void TObjList::Sort(const Compare& compare) {
    std::stable_sort(items_.begin(), items_.end(),
                     [&](const auto& a, const auto& b) { return compare(a.get(), b.get()) < 0; });
}

// ---- Sorted list ------------------------------------------------------------------

namespace {
// Being noreturn lets the non-void defaults below end without a return statement.
[[noreturn]] void MustImplement(const char* op, const TObjBase& obj) {
    throw Exception(std::string("\"") + op + "\" must be implemented by: " + obj.ClassName());
}
} // namespace

// These four defaults throw when called, so a missing override shows up at run time, not when
// compiling. Searching needs Equals and Less, and copying a list needs MakeCopy as well.
bool TSortedObjBase::Equals(const TSortedObjBase&) const {
    MustImplement("Equals", *this);
}
bool TSortedObjBase::Less(const TSortedObjBase&) const {
    MustImplement("Less", *this);
}
std::unique_ptr<TSortedObjBase> TSortedObjBase::MakeCopy() const {
    MustImplement("MakeCopy", *this);
}
std::string TSortedObjBase::ObjToStr() const {
    MustImplement("ObjToStr", *this);
}

// Binary search that returns the match or, with `found` false, the place where `obj` belongs. In
// 10, 20, 30 a search for 25 tries 20 and sets low to 2, then tries 30 and sets high to 1, and
// returns 2. It relies on the list being ordered by Less, on Equals agreeing with Less, and on
// every slot holding a TSortedObjBase; an empty slot would be dereferenced.
std::int32_t TSortedObjList::FindSorted(const TSortedObjBase& obj, bool& found) const {
    found = false;
    std::int32_t low = 0;
    std::int32_t high = Count() - 1;
    while (!found && high >= low) {
        const std::int32_t middle = (low + high) / 2;
        const auto* element =
            static_cast<const TSortedObjBase*>(items_[static_cast<std::size_t>(middle)].get());
        if (obj.Equals(*element)) {
            found = true;
            return middle;
        }
        if (obj.Less(*element)) {
            high = middle - 1;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

// Null means that the list has taken the object. If an equal element is already there, the list
// stays as it is and the rejected object returns to the caller, who still owns it. `obj` must not
// be null.
std::unique_ptr<TSortedObjBase> TSortedObjList::AddSorted(std::unique_ptr<TSortedObjBase> obj) {
    bool found = false;
    const std::int32_t at = FindSorted(*obj, found);
    if (found) {
        return obj;
    }
    items_.insert(items_.begin() + at, std::move(obj));
    return nullptr;
}

// Finds an equal object through Equals and Less, whereas the inherited IndexOf compares addresses.
std::int32_t TSortedObjList::IndexOfObj(const TSortedObjBase& obj) const {
    bool found = false;
    const std::int32_t at = FindSorted(obj, found);
    return found ? at : -1;
}

// Goes through AddSorted, so the copy is put in order again by the elements' own Less, and a copy
// that equals an earlier one is dropped. Each element must override MakeCopy.
std::unique_ptr<TSortedObjList> TSortedObjList::MakeListCopy() const {
    auto copy = std::make_unique<TSortedObjList>();
    for (const auto& item : items_) {
        copy->AddSorted(static_cast<const TSortedObjBase&>(*item).MakeCopy());
    }
    return copy;
}

// ---- Texts ---------------------------------------------------------------------------

template <class D>
std::string TObjTextValue<D>::GetDescription() const {
    return "<" + GetClassNameStr() + ":" + value_ + ">";
}

// D is the concrete text class, so the target is checked against that class and not against this
// shared template. The value is copied directly, without passing through SetValue.
template <class D>
void TObjTextValue<D>::AssignTo(TObjBase& dest) const {
    TObjStrmBase::AssignTo(dest);
    AssignTarget<D>(dest).value_ = value_;
}

template <class D>
std::unique_ptr<TObjBase> TObjTextValue<D>::Clone() const {
    auto copy = std::make_unique<D>();
    AssignTo(*copy);
    return copy;
}

template <class D>
void TObjTextValue<D>::WriteDump(std::ostream& out, int indent) const {
    TObjStrmBase::WriteDump(out, indent);
    out << Blanks(indent + 3) << "Value=" << value_ << "\n";
}

template <class D>
bool TObjTextValue<D>::IsEqual(const TObjBase* other) const {
    if (!TObjStrmBase::IsEqual(other)) {
        return false;
    }
    if (static_cast<const D*>(other)->value_ != value_) {
        NotEqual();
        return false;
    }
    return true;
}

// The cut happens on the way in, so a value set here fits the 255 bytes allowed for a short string
// when Save writes it.
void TObjShortString::SetValue(const std::string& value) {
    value_ = ShortCut(value);
}

// The search text is cut like the value. Otherwise a text of 300 characters could never be found,
// not even in the value that was made from it.
bool TObjShortString::HasText(const std::string& text, bool caseSensitive) const {
    return TextSearch(value_, ShortCut(text), caseSensitive);
}

void TObjShortString::Save(TStrmDskObj& strm) const {
    TObjStrmBase::Save(strm);
    strm.WriteShortStr(value_);
}

void TObjShortString::Load(TStrmDskObj& strm) {
    TObjStrmBase::Load(strm);
    value_ = strm.ReadShortStr();
}

bool TObjString::HasText(const std::string& text, bool caseSensitive) const {
    return TextSearch(value_, text, caseSensitive);
}

namespace {
// Plain ASCII text is stored as it stands, so it needs no converted copy.
bool IsPlainAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}
} // namespace

// The 32-bit length counts the bytes actually stored. "é" has two bytes in UTF-8 but one in code
// page 1252, so its length goes out as 1. ASCII characters have the same bytes in both, which is
// why the shortcut stores the same record as the conversion would.
void TObjString::Save(TStrmDskObj& strm) const {
    TObjStrmBase::Save(strm);
    if (IsPlainAscii(value_)) {
        strm.WriteI32(static_cast<std::int32_t>(value_.size()));
        strm.WriteBytes(value_);
        return;
    }
    const std::string bytes = Utf8ToCp1252(value_);
    strm.WriteI32(static_cast<std::int32_t>(bytes.size()));
    strm.WriteBytes(bytes);
}

// A length of zero or below gives an empty text and reads no further bytes. Otherwise exactly
// `len` bytes are taken and converted to UTF-8 unless they are plain ASCII.
void TObjString::Load(TStrmDskObj& strm) {
    TObjStrmBase::Load(strm);
    const std::int32_t len = strm.ReadI32();
    if (len <= 0) {
        value_.clear();
        return;
    }
    std::string raw = strm.ReadBytes(len);
    value_ = IsPlainAscii(raw) ? std::move(raw) : Cp1252ToUtf8(raw);
}

// ---- String list -----------------------------------------------------------------------

void TObjStringListItem::SetObject(TObjBase* obj) {
    // The item only refers to `obj` here, so the caller must keep it alive as long as the item
    // uses it. An object owned until now is destroyed first, so `obj` must be a different one.
    owned_.reset();
    object_ = obj;
}

// `object_` is the pointer that all other methods read, whether the object is owned or not; it has
// to be set anew whenever `owned_` changes. Null removes the object.
void TObjStringListItem::SetOwnedObject(std::unique_ptr<TObjBase> obj) {
    owned_ = std::move(obj);
    object_ = owned_.get();
}

void TObjStringListItem::AssignTo(TObjBase& dest) const {
    TObjStrmBase::AssignTo(dest);
    auto& d = AssignTarget<TObjStringListItem>(dest);
    d.theString_.SetValue(theString_.GetValue());
    // The copy owns a clone even if this item merely refers to its object, so it does not depend
    // on the lifetime of the original's object.
    d.SetOwnedObject(object_ ? object_->Clone() : nullptr);
}

std::unique_ptr<TObjBase> TObjStringListItem::Clone() const {
    auto copy = std::make_unique<TObjStringListItem>();
    AssignTo(*copy);
    return copy;
}

bool TObjStringListItem::HasText(const std::string& text, bool caseSensitive) const {
    return theString_.HasText(text, caseSensitive);
}

// The attached objects are compared by content, not by address, and ownership plays no part: an
// item that owns its object can equal one that only refers to it. Two items without an object
// match in this respect.
bool TObjStringListItem::IsEqual(const TObjBase* other) const {
    if (!TObjStrmBase::IsEqual(other)) {
        return false;
    }
    const auto& o = static_cast<const TObjStringListItem&>(*other);
    const bool sameObject = object_ == nullptr ? o.object_ == nullptr : object_->IsEqual(o.object_);
    if (!theString_.IsEqual(&o.theString_) || !sameObject) {
        NotEqual();
        return false;
    }
    return true;
}

// The text comes first, then the object's record, or a null record if there is none. An object
// whose class cannot be stored raises an exception, so it is not silently left out.
void TObjStringListItem::Save(TStrmDskObj& strm) const {
    TObjStrmBase::Save(strm);
    theString_.Save(strm);
    const auto* stored = dynamic_cast<const TObjStrmBase*>(object_);
    if (object_ != nullptr && stored == nullptr) {
        throw Exception(std::string("TObjStringListItem.Save:") + object_->ClassName());
    }
    strm.WriteObj(stored);
}

// Reads in the order of Save, text before object. The object read becomes owned by the item, also
// when the saved item only referred to it.
void TObjStringListItem::Load(TStrmDskObj& strm) {
    TObjStrmBase::Load(strm);
    theString_.SetValue(strm.ReadObj<TObjString>(112)->GetValue());
    SetOwnedObject(strm.ReadObjOrNil());
}

void TObjStringList::AssignTo(TObjBase& dest) const {
    TObjStrmBase::AssignTo(dest);
    list_.AssignTo(AssignTarget<TObjStringList>(dest).list_);
}

std::unique_ptr<TObjBase> TObjStringList::Clone() const {
    auto copy = std::make_unique<TObjStringList>();
    AssignTo(*copy);
    return copy;
}

void TObjStringList::WriteDump(std::ostream& out, int indent) const {
    TObjStrmBase::WriteDump(out, indent);
    list_.WriteDump(out, indent);
}

bool TObjStringList::HasText(const std::string& text, bool caseSensitive) const {
    return list_.HasText(text, caseSensitive);
}

bool TObjStringList::IsEqual(const TObjBase* other) const {
    if (!TObjStrmBase::IsEqual(other)) {
        return false;
    }
    if (!list_.IsEqual(&static_cast<const TObjStringList&>(*other).list_)) {
        NotEqual();
        return false;
    }
    return true;
}

void TObjStringList::Save(TStrmDskObj& strm) const {
    TObjStrmBase::Save(strm);
    list_.Save(strm);
}

// The list was saved as a complete record of its own, so it is read as an object and its elements
// are then moved over without cloning. Each one is checked first, because GetItem hands them out
// as TObjStringListItem. Empty slots are accepted.
void TObjStringList::Load(TStrmDskObj& strm) {
    TObjStrmBase::Load(strm);
    std::unique_ptr<TObjList> list = strm.ReadObj<TObjList>(105);
    for (auto& item : list->TakeAll()) {
        if (item != nullptr && dynamic_cast<TObjStringListItem*>(item.get()) == nullptr) {
            throw ESDLoadError("TObjStringList.Load: Not a string list item", 0);
        }
        list_.Add(std::move(item));
    }
}

// An index out of range gives null here, where TObjList::Items throws. GetString builds on this
// and returns an empty text both for a bad index and for an empty slot.
TObjStringListItem* TObjStringList::GetItem(std::int32_t index) const {
    return index >= 0 && index < Count() ? list_.ItemAs<TObjStringListItem>(index) : nullptr;
}

std::string TObjStringList::GetString(std::int32_t index) const {
    const TObjStringListItem* item = GetItem(index);
    return item ? item->TheString().GetValue() : std::string();
}

std::int32_t TObjStringList::Add(const std::string& text) {
    return list_.Add(std::make_unique<TObjStringListItem>(text));
}

// A bad index on either side is ignored; the check keeps the exception of TObjList::Move from
// arising.
void TObjStringList::Move(std::int32_t curIndex, std::int32_t newIndex) {
    if (curIndex >= 0 && curIndex < Count() && newIndex >= 0 && newIndex < Count()) {
        list_.Move(curIndex, newIndex);
    }
}

// ---- Number lists -------------------------------------------------------------------------

namespace {

// The overloads from here to ReadValue let one list template serve all number types: the type of
// the argument picks the text form and the stored width. A new element type needs its own overload
// in all three groups.
std::string ValueText(std::uint16_t v) {
    return std::to_string(v);
}
std::string ValueText(std::int32_t v) {
    return std::to_string(v);
}
// Four decimals with a decimal comma, no padding and no thousands separator: 1.5 becomes "1,5000".
// Values that differ only beyond the fourth decimal can look the same in descriptions and dumps,
// though IsEqual tells them apart.
std::string ValueText(double v) {
    return FormatReal(0, 4, false, v);
}

void WriteValue(TStrmDskObj& s, std::uint16_t v) {
    s.WriteU16(v);
}
void WriteValue(TStrmDskObj& s, std::int32_t v) {
    s.WriteI32(v);
}
void WriteValue(TStrmDskObj& s, double v) {
    s.WriteDouble(v);
}

// The value comes back through a reference because overloads cannot differ in their return type
// alone; the variable passed in decides how many bytes are read.
void ReadValue(TStrmDskObj& s, std::uint16_t& v) {
    v = s.ReadU16();
}
void ReadValue(TStrmDskObj& s, std::int32_t& v) {
    v = s.ReadI32();
}
void ReadValue(TStrmDskObj& s, double& v) {
    v = s.ReadDouble();
}

} // namespace

template <class D, class V, class C>
std::string TObjValueList<D, V, C>::GetDescription() const {
    std::string s = "<" + GetClassNameStr();
    for (std::size_t i = 0; i < values_.size(); ++i) {
        s += (i == 0 ? ":" : ",") + ValueText(values_[i]);
    }
    return s + ">";
}

template <class D, class V, class C>
void TObjValueList<D, V, C>::AssignTo(TObjBase& dest) const {
    TObjStrmBase::AssignTo(dest);
    AssignTarget<D>(dest).values_ = values_;
}

template <class D, class V, class C>
std::unique_ptr<TObjBase> TObjValueList<D, V, C>::Clone() const {
    auto copy = std::make_unique<D>(Count());
    AssignTo(*copy);
    return copy;
}

template <class D, class V, class C>
void TObjValueList<D, V, C>::WriteDump(std::ostream& out, int indent) const {
    TObjStrmBase::WriteDump(out, indent);
    out << Blanks(indent) << "Count=" << values_.size() << "\n";
    for (std::size_t i = 0; i < values_.size(); ++i) {
        out << Blanks(indent) << OverlayText(std::to_string(i), ValueText(values_[i]), 5) << "\n";
    }
}

// Order matters and doubles are compared exactly, without a tolerance. A list containing NaN is
// unequal even to its own copy, since NaN equals nothing.
template <class D, class V, class C>
bool TObjValueList<D, V, C>::IsEqual(const TObjBase* other) const {
    if (!TObjStrmBase::IsEqual(other)) {
        return false;
    }
    if (static_cast<const D*>(other)->values_ != values_) {
        NotEqual();
        return false;
    }
    return true;
}

// C is the type of the stored count and sets the limit: 65535 for std::uint16_t. Without the check
// a word list of 65536 values would be stored with a count of 0, and the values after it would be
// read as something else.
template <class D, class V, class C>
void TObjValueList<D, V, C>::Save(TStrmDskObj& strm) const {
    constexpr auto kMaxCount = static_cast<std::size_t>(std::numeric_limits<C>::max());
    if (values_.size() > kMaxCount) {
        throw EObjListTooLong(GetClassNameStr() + ".Save: " + std::to_string(values_.size()) +
                              " values, at most " + std::to_string(kMaxCount) + " can be stored");
    }
    TObjStrmBase::Save(strm);
    WriteValue(strm, static_cast<C>(values_.size()));
    for (const V v : values_) {
        WriteValue(strm, v);
    }
}

template <class D, class V, class C>
void TObjValueList<D, V, C>::Load(TStrmDskObj& strm) {
    TObjStrmBase::Load(strm);
    C n{};
    ReadValue(strm, n);
    // A negative stored count reads as an empty list.
    std::int64_t count = n;
    if (count < 0) {
        count = 0;
    }
    // The multiplication is done in 64 bits, so even the highest 32-bit count times eight bytes
    // does not overflow. Checking before the assign keeps a damaged count from allocating memory
    // for values that the stream does not hold.
    strm.CheckAvailable(count * static_cast<std::int64_t>(sizeof(V)));
    values_.assign(static_cast<std::size_t>(count), V{});
    for (V& v : values_) {
        ReadValue(strm, v);
    }
}

// Growing adds zeros at the end, shrinking drops values from the end. A negative `n` empties the
// list, yet the result is `n` as passed, not the new count.
template <class D, class V, class C>
std::int32_t TObjValueList<D, V, C>::SetCount(std::int32_t n) {
    values_.resize(static_cast<std::size_t>(n < 0 ? 0 : n), V{});
    if (n <= 0) {
        values_.shrink_to_fit();
    }
    return n;
}

// Linear search for the first match, so the list need not be sorted. Doubles must match exactly.
template <class D, class V, class C>
std::int32_t TObjValueList<D, V, C>::IndexOf(V value) const {
    const auto it = std::find(values_.begin(), values_.end(), value);
    return it == values_.end() ? -1 : static_cast<std::int32_t>(it - values_.begin());
}

std::uint16_t TObjWordList::GetArr(std::int32_t index) const {
    if (index < 0 || index >= Count()) {
        throw Exception("TObjWordList.GetArr.Wrong index:" + std::to_string(index));
    }
    return values_[static_cast<std::size_t>(index)];
}

void TObjWordList::SetArr(std::int32_t index, std::uint16_t value) {
    if (index < 0 || index >= Count()) {
        throw Exception("TObjWordList.SetArr.Wrong index:" + std::to_string(index));
    }
    values_[static_cast<std::size_t>(index)] = value;
}

std::int32_t TObjWordList::Add(std::uint16_t value) {
    values_.push_back(value);
    return Count() - 1;
}

// Takes any index: a negative one inserts at the front, one at or past the end appends.
void TObjWordList::InsertAt(std::int32_t index, std::uint16_t value) {
    if (index < 0) {
        index = 0;
    }
    if (index >= Count()) {
        values_.push_back(value);
    } else {
        values_.insert(values_.begin() + index, value);
    }
}

std::int32_t TObjLongList::GetArr(std::int32_t index) const {
    if (index < 0 || index >= Count()) {
        throw Exception("TObjLongList.GetArr:Index out of range: " + std::to_string(index));
    }
    return values_[static_cast<std::size_t>(index)];
}

void TObjLongList::SetArr(std::int32_t index, std::int32_t value) {
    if (index < 0 || index >= Count()) {
        throw Exception("TObjLongList.SetArr:Index out of range: " + std::to_string(index));
    }
    values_[static_cast<std::size_t>(index)] = value;
}

// Doubles are lenient where the two integer lists throw: reading a bad index gives 0.0 and SetItem
// ignores it. A result of 0.0 therefore does not prove that the element exists.
double TObjDoubleList::GetItem(std::int32_t index) const {
    return index >= 0 && index < Count() ? values_[static_cast<std::size_t>(index)] : 0.0;
}

void TObjDoubleList::SetItem(std::int32_t index, double value) {
    if (index >= 0 && index < Count()) {
        values_[static_cast<std::size_t>(index)] = value;
    }
}

std::string TObjLongSet::GetDescription() const {
    std::string s = "<" + GetClassNameStr();
    for (std::int32_t i = 0; i < Count(); ++i) {
        s += (i == 0 ? ":" : ",") + std::to_string(list_.GetArr(i));
    }
    return s + ">";
}

void TObjLongSet::AssignTo(TObjBase& dest) const {
    TObjStrmBase::AssignTo(dest);
    list_.AssignTo(AssignTarget<TObjLongSet>(dest).list_);
}

std::unique_ptr<TObjBase> TObjLongSet::Clone() const {
    auto copy = std::make_unique<TObjLongSet>();
    AssignTo(*copy);
    return copy;
}

void TObjLongSet::WriteDump(std::ostream& out, int indent) const {
    TObjStrmBase::WriteDump(out, indent);
    list_.WriteDump(out, indent);
}

// Order is irrelevant: 1, 2, 3 equals 3, 1, 2. Checking one direction is enough because the counts
// agree and a set holds each value once; with duplicates, 1, 1 would pass against 1, 2.
bool TObjLongSet::IsEqual(const TObjBase* other) const {
    if (!TObjStrmBase::IsEqual(other)) {
        return false;
    }
    const auto& o = static_cast<const TObjLongSet&>(*other);
    if (o.Count() != Count()) {
        NotEqual();
        return false;
    }
    for (std::int32_t i = 0; i < Count(); ++i) {
        if (!o.Contains(list_.GetArr(i))) {
            NotEqual();
            return false;
        }
    }
    return true;
}

void TObjLongSet::Save(TStrmDskObj& strm) const {
    TObjStrmBase::Save(strm);
    list_.Save(strm);
}

// AssignTo replaces the whole content, so values held before the load do not remain. The list read
// is a temporary that lives until the end of this statement.
void TObjLongSet::Load(TStrmDskObj& strm) {
    TObjStrmBase::Load(strm);
    strm.ReadObj<TObjLongList>(108)->AssignTo(list_);
}

std::int32_t TObjLongSet::GetArr(std::int32_t index) const {
    if (index < 0 || index >= Count()) {
        throw Exception("TObjLongSet.GetArr: Index out of range:" + std::to_string(index));
    }
    return list_.GetArr(index);
}

// ---- Buffer ---------------------------------------------------------------------------

TObjBuffer::TObjBuffer(std::int32_t elementSize, std::int32_t elementCount)
    : ElementCount(elementCount)
    , ElementSize(elementSize) {
    // Negative sizes must be refused before the casts below, which would turn them into huge
    // lengths. The factors are widened before they are multiplied, and the buffer starts out
    // filled with blanks: 3 by 4 gives 12 of them.
    if (elementSize < 0 || elementCount < 0) {
        throw Exception("TObjBuffer.Create: (ElementSize,ElementCount)=(" + std::to_string(elementSize) +
                        "," + std::to_string(elementCount) + ")");
    }
    BuffString.SetValue(
        std::string(static_cast<std::size_t>(elementSize) * static_cast<std::size_t>(elementCount), ' '));
}

std::string TObjBuffer::GetDescription() const {
    return "<" + GetClassNameStr() + ":" + std::to_string(ElementSize) + "," + std::to_string(ElementCount) +
           ">";
}

void TObjBuffer::AssignTo(TObjBase& dest) const {
    TObjStrmBase::AssignTo(dest);
    auto& d = AssignTarget<TObjBuffer>(dest);
    d.ElementCount = ElementCount;
    d.ElementSize = ElementSize;
    d.BuffString.SetValue(BuffString.GetValue());
}

// Starts from an empty buffer, since AssignTo replaces both sizes and the content anyway.
std::unique_ptr<TObjBase> TObjBuffer::Clone() const {
    auto copy = std::make_unique<TObjBuffer>(0, 0);
    AssignTo(*copy);
    return copy;
}

void TObjBuffer::WriteDump(std::ostream& out, int indent) const {
    TObjStrmBase::WriteDump(out, indent);
    out << Blanks(indent) << "ElementCount=" << ElementCount << "\n";
    out << Blanks(indent) << "ElementSize=" << ElementSize << "\n";
}

bool TObjBuffer::IsEqual(const TObjBase* other) const {
    if (!TObjStrmBase::IsEqual(other)) {
        return false;
    }
    const auto& o = static_cast<const TObjBuffer&>(*other);
    if (o.ElementCount != ElementCount || o.ElementSize != ElementSize ||
        o.BuffString.GetValue() != BuffString.GetValue()) {
        NotEqual();
        return false;
    }
    return true;
}

// The count is stored before the size, the reverse of the constructor's arguments. Both are
// 32-bit, so swapping them in Save or Load alone would go unnoticed by the stream.
void TObjBuffer::Save(TStrmDskObj& strm) const {
    TObjStrmBase::Save(strm);
    strm.WriteI32(ElementCount);
    strm.WriteI32(ElementSize);
    BuffString.Save(strm);
}

void TObjBuffer::Load(TStrmDskObj& strm) {
    TObjStrmBase::Load(strm);
    ElementCount = strm.ReadI32();
    ElementSize = strm.ReadI32();
    BuffString.SetValue(strm.ReadObj<TObjString>(112)->GetValue());
}

// The content is kept as UTF-8 text in which each character stands for one buffer byte. Byte 0xE9
// takes two bytes there, so offsets based on ElementSize apply to the result of GetBytes, not to
// BuffString itself.
std::string TObjBuffer::GetBytes() const {
    return Utf8ToCp1252(BuffString.GetValue());
}
void TObjBuffer::SetBytes(const std::string& bytes) {
    BuffString.SetValue(Cp1252ToUtf8(bytes));
}

// ---- Font --------------------------------------------------------------------------------

namespace {
// Height in pixels at 96 pixels per inch from a size in points, and back,
// rounding halves away from zero as the platform's MulDiv does.
std::int32_t MulDivRound(std::int32_t a, std::int32_t b, std::int32_t c) {
    // The product is formed in 64 bits before dividing. Half the divisor is added with the sign of
    // the product, because integer division cuts towards zero: 960 / 72 becomes 996 / 72 = 13, and
    // -960 gives -13.
    const long long p = static_cast<long long>(a) * b;
    const long long q = (p >= 0 ? p + c / 2 : p - c / 2) / c;
    return static_cast<std::int32_t>(q);
}

// The largest size in points a font can have, either sign (the platform's font
// dialog offers up to 1638), and its height in pixels at 96 per inch. Sizes
// and heights are clamped to them, so that one read from a file never
// overflows the conversion between points and pixels.
constexpr std::int32_t kMaxFontSize = 1638;
// Matches the size limit exactly: 1638 * 96 / 72 = 2184.
constexpr std::int32_t kMaxFontHeight = 2184;
} // namespace

// Height and size have opposite signs and are always set together. A height of -13 gives (-936 -
// 48) / 96 = -10, hence size 10.
void TObjFont::SetHeight(std::int32_t height) {
    height = std::clamp(height, -kMaxFontHeight, kMaxFontHeight);
    height_ = height;
    size_ = -MulDivRound(height, 72, 96);
}

// The reverse conversion: size 10 gives height -13. Rounding makes it lossy, as heights -13 and
// -14 differ but sizes are whole points, so the setter called last decides the pair.
void TObjFont::SetSize(std::int32_t size) {
    size = std::clamp(size, -kMaxFontSize, kMaxFontSize);
    size_ = size;
    height_ = -MulDivRound(size, 96, 72);
}

void TObjFont::AssignTo(TObjBase& dest) const {
    TObjStrmBase::AssignTo(dest);
    auto& d = AssignTarget<TObjFont>(dest);
    d.Name = Name;
    // Height and size are copied directly; going through a setter would recompute one from the
    // other and could change the pair.
    d.height_ = height_;
    d.size_ = size_;
    d.PitchValue = PitchValue;
    d.StyleBits = StyleBits;
    d.Color = Color;
}

std::unique_ptr<TObjBase> TObjFont::Clone() const {
    auto copy = std::make_unique<TObjFont>();
    AssignTo(*copy);
    return copy;
}

void TObjFont::WriteDump(std::ostream& out, int indent) const {
    TObjStrmBase::WriteDump(out, indent);
    static const char* pitches[] = {"fpDefault", "fpVariable", "fpFixed"};
    std::string style;
    if (StyleBits & fsBold) {
        style += "fsBold,";
    }
    if (StyleBits & fsItalic) {
        style += "fsItalic,";
    }
    if (StyleBits & fsUnderline) {
        style += "fsUnderLine,";
    }
    if (StyleBits & fsStrikeOut) {
        style += "fsStrikeOut,";
    }
    // Each style name was added with a comma behind it, so the last comma has to go. With no style
    // set there is nothing to remove, and pop_back on an empty string is not allowed.
    if (!style.empty()) {
        style.pop_back();
    }
    const std::string pad = Blanks(indent + 3);
    // The pitch names cover the values 0 to 2. PitchValue is a plain byte read from the stream, so
    // higher ones are shown as fpDefault and do not index past the table.
    out << pad << "Name=" << Name << "\n"
        << pad << "Height =" << height_ << "\n"
        << pad << "Size   =" << size_ << "\n"
        << pad << "Pitch  =" << (PitchValue <= 2 ? pitches[PitchValue] : "fpDefault") << "\n"
        << pad << "Style  =" << style << "\n"
        << pad << "Color  =" << Color << "\n";
}

bool TObjFont::IsEqual(const TObjBase* other) const {
    if (!TObjStrmBase::IsEqual(other)) {
        return false;
    }
    const auto& o = static_cast<const TObjFont&>(*other);
    if (o.Name != Name || o.height_ != height_ || o.size_ != size_ || o.PitchValue != PitchValue ||
        o.StyleBits != StyleBits || o.Color != Color) {
        NotEqual();
        return false;
    }
    return true;
}

// The name goes out as a complete TObjString record with its own identifier, which is why Load
// reads an object there and plain numbers afterwards.
void TObjFont::Save(TStrmDskObj& strm) const {
    TObjStrmBase::Save(strm);
    TObjString(Name).Save(strm);
    strm.WriteI32(height_);
    strm.WriteI32(size_);
    strm.WriteU8(PitchValue);
    strm.WriteU8(StyleBits);
    strm.WriteI32(Color);
}

void TObjFont::Load(TStrmDskObj& strm) {
    TObjStrmBase::Load(strm);
    Name = strm.ReadObj<TObjString>(112)->GetValue();
    // The height must be read to reach the size behind it, but SetSize then recomputes it: a
    // stored height of -14 with size 10 ends as -13.
    SetHeight(strm.ReadI32());
    SetSize(strm.ReadI32()); // the size decides
    PitchValue = strm.ReadU8();
    StyleBits = strm.ReadU8();
    Color = strm.ReadI32();
}

} // namespace kursvang

// ---- Diagnostic outputs -------------------------------------------------------------------

namespace kursvang {
namespace {

constexpr int kKeyWidth = 20;

// `text` turns one value into its display form, so the count and index layout is the same for
// every element type.
template <class V, class F>
void ShowValues(ObjView& view, int level, const std::vector<V>& values, F text) {
    view.AddValue(level + 1, kKeyWidth, std::to_string(values.size()), "Count");
    for (std::size_t i = 0; i < values.size(); ++i) {
        view.AddLine(level + 1, OverlayText(std::to_string(i), text(values[i]), 5));
    }
}

[[noreturn]] void NotImplemented() {
    throw Exception("not implemented yet");
}

} // namespace

void TObjList::ShowInView(ObjView& view, int level) const {
    TObjStrmBase::ShowInView(view, level);
    view.AddValue(level + 1, kKeyWidth, std::to_string(items_.size()), "COUNT");
    for (const auto& item : items_) {
        if (item) {
            item->ShowInView(view, level + 1);
        }
    }
}

// Names use the slot number, and slots that are empty or not storable are passed over. With an
// empty middle slot, Count is 3 and the elements are Item_0 and Item_2.
void TObjList::SaveTxtValues(ObjTxtSink& sink) const {
    TObjStrmBase::SaveTxtValues(sink);
    sink.AddInteger("Count", static_cast<std::int64_t>(items_.size()));
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (const auto* stored = dynamic_cast<const TObjStrmBase*>(items_[i].get())) {
            stored->SaveTxt("Item_" + std::to_string(i), sink);
        }
    }
}

template <class D>
void TObjTextValue<D>::ShowInView(ObjView& view, int level) const {
    TObjStrmBase::ShowInView(view, level);
    view.AddValue(level + 1, kKeyWidth, value_, "Value");
}

template <class D>
void TObjTextValue<D>::SaveTxtValues(ObjTxtSink& sink) const {
    TObjStrmBase::SaveTxtValues(sink);
    sink.AddText("VALUE", value_);
}

// The template's members are defined in this source file, so the classes other code links against
// must be instantiated here. This has to follow the last member definition, because an explicit
// instantiation covers only members already defined at that point. A further text class needs its
// own line.
template class TObjTextValue<TObjShortString>;
template class TObjTextValue<TObjString>;

void TObjStringListItem::ShowInView(ObjView& view, int level) const {
    TObjStrmBase::ShowInView(view, level);
}

// Exactly one element follows the text: Nil without an object, TheObject with one. An object that
// cannot be stored throws, whereas TObjList passes over such an element.
void TObjStringListItem::SaveTxtValues(ObjTxtSink& sink) const {
    TObjStrmBase::SaveTxtValues(sink);
    theString_.SaveTxt("TheString", sink);
    if (object_ == nullptr) {
        TObjNil().SaveTxt("Nil", sink);
    } else if (const auto* stored = dynamic_cast<const TObjStrmBase*>(object_)) {
        stored->SaveTxt("TheObject", sink);
    } else {
        throw Exception(std::string("TObjStringListItem.SaveTxt: ") + object_->ClassName());
    }
}

void TObjStringList::ShowInView(ObjView& view, int level) const {
    TObjStrmBase::ShowInView(view, level);
    list_.ShowInView(view, level);
}

void TObjStringList::SaveTxtValues(ObjTxtSink& sink) const {
    TObjStrmBase::SaveTxtValues(sink);
    list_.SaveTxt("TheList", sink);
}

template <class D, class V, class C>
void TObjValueList<D, V, C>::ShowInView(ObjView& view, int level) const {
    TObjStrmBase::ShowInView(view, level);
    ShowValues(view, level, values_, [](V v) { return ValueText(v); });
}

template <class D, class V, class C>
void TObjValueList<D, V, C>::SaveTxtValues(ObjTxtSink& sink) const {
    TObjStrmBase::SaveTxtValues(sink);
    sink.AddInteger("Count", static_cast<std::int64_t>(values_.size()));
    for (std::size_t i = 0; i < values_.size(); ++i) {
        // Decided at compile time, so each list type contains only the call that fits its values.
        // Reals reach the sink as numbers and are not cut to the four decimals of ValueText.
        if constexpr (std::is_floating_point_v<V>) {
            sink.AddReal("Item_" + std::to_string(i), "", values_[i]);
        } else {
            sink.AddInteger("Item_" + std::to_string(i), values_[i]);
        }
    }
}

// The arguments are the concrete class, the element type and the type of the stored count. The
// last one is part of the stream format: word lists have a 16-bit count, the other two a 32-bit
// one. These lines also have to stay below the member definitions.
template class TObjValueList<TObjWordList, std::uint16_t, std::uint16_t>;
template class TObjValueList<TObjLongList, std::int32_t, std::int32_t>;
template class TObjValueList<TObjDoubleList, double, std::int32_t>;

void TObjLongSet::ShowInView(ObjView& view, int level) const {
    TObjStrmBase::ShowInView(view, level);
    list_.ShowInView(view, level);
}

void TObjLongSet::SaveTxtValues(ObjTxtSink& sink) const {
    TObjStrmBase::SaveTxtValues(sink);
    list_.SaveTxt("TheList", sink);
}

void TObjBuffer::ShowInView(ObjView& view, int level) const {
    TObjStrmBase::ShowInView(view, level);
    view.AddValue(level + 1, kKeyWidth, std::to_string(ElementCount), "ElementCount");
    view.AddValue(level + 1, kKeyWidth, std::to_string(ElementSize), "ElementSize");
}

void TObjBuffer::SaveTxtValues(ObjTxtSink& sink) const {
    TObjStrmBase::SaveTxtValues(sink);
    sink.AddInteger("ElementCount", ElementCount);
    sink.AddInteger("ElementSize", ElementSize);
    BuffString.SaveTxt("BuffString", sink);
}

// Both diagnostic outputs of a font throw, and the exception passes through any list that contains
// the font and is being shown or written as text. WriteDump is the form that works for fonts.
void TObjFont::ShowInView(ObjView&, int) const {
    NotImplemented();
}
void TObjFont::SaveTxtValues(ObjTxtSink&) const {
    NotImplemented();
}

} // namespace kursvang
