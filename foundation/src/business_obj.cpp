/*
 * Keeps business objects linked into owner trees, holds lists of them and records which ones
 * exist. Children are plain pointers that own nothing; SetOwner and the destructor keep them in
 * step with each child's owner. The list class stands apart from that tree: an entry has a pointer
 * and, when the list owns the object, a unique_ptr to it. Init enters an object in the
 * process-wide controller and the destructor takes it out, under a mutex that also guards the
 * recent forms.
 */
#include "kursvang/foundation/business_obj.h"

#include "kursvang/foundation/strm_dsk_obj.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace kursvang {

// ---- TBusinessObjBasicList ---------------------------------------------------------------

TBusinessObj* TBusinessObjBasicList::GetItem(std::int32_t index) const {
    if (index < 0 || index >= Count()) {
        throw EListError(index);
    }
    return items_[static_cast<std::size_t>(index)];
}

std::int32_t TBusinessObjBasicList::Add(TBusinessObj* item) {
    items_.push_back(item);
    return Count() - 1;
}

std::int32_t TBusinessObjBasicList::IndexOf(const TBusinessObj* item) const {
    const auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<std::int32_t>(it - items_.begin());
}

std::int32_t TBusinessObjBasicList::Remove(const TBusinessObj* item) {
    // A child stands once in its owner's children. Children leave from the end: a security frees its
    // movements last first, and a child moved to another owner is most often the one added last. So
    // the search runs from the end, and the removal then shifts nothing: freeing or moving the
    // 100,000 movements of a large customer costs no walk over their siblings.
    const auto it = std::find(items_.rbegin(), items_.rend(), item);
    if (it == items_.rend()) {
        return -1;
    }
    // A reverse iterator's base() lies one place after the element it refers to, so one more step
    // gives the element itself. With three children and a match on the last, it.base() is the end
    // and `at` is index 2.
    const auto at = std::next(it).base();
    const auto index = static_cast<std::int32_t>(at - items_.begin());
    items_.erase(at);
    return index;
}

// ---- TBusinessObj ----------------------------------------------------------------------------

TBusinessObj::~TBusinessObj() {
    // A destroyed child must not stay in its owner's children, and the
    // children of a destroyed owner must not point back at it.
    if (owner_ != nullptr) {
        owner_->children_.Remove(this);
    }
    // owner_ is cleared directly, because SetOwner(nullptr) would call children_.Remove and change
    // the vector this loop walks. The children live on without an owner.
    for (TBusinessObj* child : children_.Items()) {
        child->owner_ = nullptr;
    }
    if (registered_) {
        TAppController::Instance().Unregister(this);
    }
}

// May run again on the same object: earlier children are let go but not freed, and registered_
// keeps the object from being entered twice.
void TBusinessObj::Init(TBusinessObj* owner, std::uint8_t /*initMode*/) {
    AssignChildren = 0;
    CompareMode = 0;
    ClassText = ClassName();
    for (TBusinessObj* child : children_.Items()) {
        child->owner_ = nullptr;
    }
    children_.Clear();
    SetOwner(owner);
    if (!registered_) {
        TAppController::Instance().Register(this);
        registered_ = true;
    }
}

// Moves the object to the end of the new owner's children. An unchanged owner returns early, so
// the object keeps its place among its siblings; null leaves it without an owner.
void TBusinessObj::SetOwner(TBusinessObj* newOwner) {
    if (newOwner == owner_) {
        return;
    }
    if (owner_ != nullptr) {
        owner_->children_.Remove(this);
    }
    owner_ = newOwner;
    if (owner_ != nullptr) {
        owner_->children_.Add(this);
    }
}

void TBusinessObj::Save(TStrmDskObj& strm) const {
    TObjStrmBase::Save(strm);
    strm.WriteU8(AssignChildren);
    strm.WriteU8(CompareMode);
    strm.WriteObjStringValue(ClassText);
}

void TBusinessObj::Load(TStrmDskObj& strm) {
    TObjStrmBase::Load(strm);
    AssignChildren = strm.ReadU8();
    CompareMode = strm.ReadU8();
    ClassText = strm.ReadObjStringValue();
}

bool TBusinessObj::IsEqual(const TObjBase* other) const {
    const auto* b = dynamic_cast<const TBusinessObj*>(other);
    return b != nullptr && IsEqual(b, 0, 0, 0);
}

void TBusinessObj::Assign(const TBusinessObj& source, std::uint8_t /*mode*/, std::int32_t /*key*/,
                          std::int32_t /*extra*/) {
    if (!IsSourceCompatible(source)) {
        throw EBusinessObjError(std::string(source.ClassName()) + " er ikke assignment kompatibel med " +
                                ClassName());
    }
    ClassText = source.ClassText;
    // AssignChildren is read and written with the object but takes over no
    // children: the children are the objects whose owner this is, and only
    // SetOwner changes them. Taken over by reference, the source's children
    // would stay listed here after a copy assigned from (a dialog's edited
    // copy, a snapshot) died with them, and this object's own would be lost.
}

// CompareMode of this object, not of `other`, decides how deep the comparison goes: 0 stops after
// the compatibility check, 1 wants the very same child pointers, 2 compares the children by
// content. Children are paired by position, so their order counts.
bool TBusinessObj::IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                           std::int32_t extra) const {
    if (other == nullptr || !IsSourceCompatible(*other)) {
        return false;
    }
    if (CompareMode == 0) {
        return true;
    }
    if (children_.Count() != other->children_.Count()) {
        NotEqual();
        return false;
    }
    for (std::int32_t i = 0; i < children_.Count(); ++i) {
        const TBusinessObj* mine = children_.GetItem(i);
        const TBusinessObj* theirs = other->children_.GetItem(i);
        bool same = false;
        switch (CompareMode) {
        case 1:
            same = mine == theirs;
            break;
        case 2:
            same = mine->IsEqual(theirs, mode, key, extra);
            break;
        default:
            throw EBusinessObjError("Der opstod en ukendt fejl");
        }
        if (!same) {
            NotEqual();
            return false;
        }
    }
    return true;
}

// Gives a fresh object under the given owner, not a filled one; the contents come with a later
// Assign, as in TBusinessObjList::Assign. AfterNewCopy lets a derived class prepare the copy
// before that.
std::unique_ptr<TBusinessObj> TBusinessObj::NewCopy(TBusinessObj* owner) const {
    auto copy = MakeBusinessObj<TBusinessObj>(owner);
    AfterNewCopy(*copy);
    return copy;
}

bool TBusinessObj::Validate(const TObjBase* /*context*/, std::int32_t /*level*/, std::uint8_t /*mode*/,
                            std::int32_t /*key*/, std::string& message, std::int32_t& errorField) const {
    message.clear();
    errorField = -1;
    return true;
}

bool TBusinessObj::GetWarnings(const TObjBase* /*context*/, std::int32_t /*level*/, std::uint8_t /*mode*/,
                               std::int32_t /*key*/, std::vector<std::string>& /*warnings*/) const {
    return true;
}

void TBusinessObj::CalcSum(const TObjBase* /*context*/, std::int32_t /*selector*/, std::int32_t /*extra1*/,
                           std::int32_t /*extra2*/, double& /*sum*/) const {}

// ---- TBusinessObjList ------------------------------------------------------------------------

void TBusinessObjList::Init(TBusinessObj* owner, std::uint8_t initMode) {
    TBusinessObj::Init(owner, initMode);
    KeepItemOwner = 0;
    // OwnsItems tells Assign whether to copy items or refer to them. Whether an item is freed with
    // the list depends on its own entry, as filled by Add or AddRef.
    OwnsItems = 0;
    PrefixMessages = 1;
    items_.clear();
}

// Makes the Assign that follows NewCopy fill the copy with items of its own instead of pointers to
// the source's. The cast requires `copy` to be a list.
void TBusinessObjList::AfterNewCopy(TBusinessObj& copy) const {
    static_cast<TBusinessObjList&>(copy).OwnsItems = 1;
}

void TBusinessObjList::Save(TStrmDskObj& strm) const {
    // Checked before anything is written, so a list that is too long leaves no half record in the
    // stream. The cast of the count to 16 signed bits relies on this limit.
    if (items_.size() > static_cast<std::size_t>(TObjList::kMaxStoredCount)) {
        throw EObjListTooLong("TBusinessObjList.Save: " + std::to_string(items_.size()) +
                              " items, at most 32767 can be stored");
    }
    TBusinessObj::Save(strm);
    // The items as a complete list record (identifier 105).
    strm.WriteU16(105);
    strm.WriteI16(static_cast<std::int16_t>(items_.size()));
    for (const Entry& e : items_) {
        strm.WriteObj(e.item);
    }
    strm.WriteU8(OwnsItems);
    strm.WriteU8(PrefixMessages);
}

// Appends the stored items to those already present. Each becomes owned by the list, whatever the
// OwnsItems flag read afterwards says.
void TBusinessObjList::Load(TStrmDskObj& strm) {
    TBusinessObj::Load(strm);
    std::unique_ptr<TObjList> list = strm.ReadObj<TObjList>(105);
    auto loaded = list->TakeAll();
    items_.reserve(items_.size() + loaded.size());
    for (auto& obj : loaded) {
        auto* item = dynamic_cast<TBusinessObj*>(obj.get());
        if (item == nullptr) {
            throw ESDLoadError("TBusinessObjList.Load: Not a business object", 0);
        }
        // Ownership passes to the entry; without the release both pointers would free the object.
        // It follows the type check, so a rejected object is still freed by `loaded`.
        obj.release();
        items_.push_back(Entry{item, std::unique_ptr<TBusinessObj>(item)});
    }
    OwnsItems = strm.ReadU8();
    PrefixMessages = strm.ReadU8();
    KeepItemOwner = 0;
}

void TBusinessObjList::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key,
                              std::int32_t extra) {
    TBusinessObj::Assign(source, mode, key, extra);
    const auto* src = dynamic_cast<const TBusinessObjList*>(&source);
    // Assigning a list to itself stops here, as ClearItems would empty the very items the loop is
    // to read.
    if (src == nullptr || src == this) {
        return;
    }
    KeepItemOwner = src->KeepItemOwner;
    ClearItems(OwnsItems != 0);
    for (const Entry& e : src->items_) {
        // This list's own OwnsItems decides, not the source's. Owning means a new copy of each
        // item, filled by Assign and placed under the source item's owner when KeepItemOwner is
        // set. Otherwise only pointers are shared, so the source's items must outlive their use
        // here.
        if (OwnsItems != 0) {
            std::unique_ptr<TBusinessObj> copy =
                e.item->NewCopy(KeepItemOwner != 0 ? e.item->Owner() : nullptr);
            copy->Assign(*e.item, mode, key, extra);
            Add(std::move(copy));
        } else {
            AddRef(e.item);
        }
    }
}

bool TBusinessObjList::IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                               std::int32_t extra) const {
    if (!TBusinessObj::IsEqual(other, mode, key, extra)) {
        return false;
    }
    const auto* o = dynamic_cast<const TBusinessObjList*>(other);
    if (o == nullptr) {
        return true;
    }
    if (o->Count() != Count()) {
        NotEqual();
        return false;
    }
    for (std::int32_t i = 0; i < Count(); ++i) {
        if (!GetItem(i)->IsEqual(o->GetItem(i), mode, key, extra)) {
            NotEqual();
            return false;
        }
    }
    return true;
}

bool TBusinessObjList::Validate(const TObjBase* context, std::int32_t level, std::uint8_t mode,
                                std::int32_t key, std::string& message, std::int32_t& errorField) const {
    if (!TBusinessObj::Validate(context, level, mode, key, message, errorField)) {
        return false;
    }
    return ValidateItems(
        [&](const TBusinessObj& item) { return item.Validate(this, level, mode, key, message, errorField); },
        message);
}

bool TBusinessObjList::ValidateItems(const std::function<bool(const TBusinessObj& item)>& check,
                                     std::string& message) const {
    for (const Entry& e : items_) {
        if (!check(*e.item)) {
            if (PrefixMessages != 0) {
                // The check has put its text in `message` by now. Nested lists add their parts
                // from the inside out: item A failing with "x" in list B, itself an item of
                // another list, gives "B: A: x".
                message = e.item->ClassText + ": " + message;
            }
            return false;
        }
    }
    return true;
}

bool TBusinessObjList::GetWarnings(const TObjBase* context, std::int32_t level, std::uint8_t mode,
                                   std::int32_t key, std::vector<std::string>& warnings) const {
    TBusinessObj::GetWarnings(context, level, mode, key, warnings);
    for (const Entry& e : items_) {
        // Marks where this item's warnings begin, so that only those get its prefix. With 2
        // warnings present and 3 added, entries 2 to 4 are changed.
        const std::size_t before = warnings.size();
        if (!e.item->GetWarnings(this, level, mode, key, warnings) && PrefixMessages != 0) {
            for (std::size_t i = before; i < warnings.size(); ++i) {
                warnings[i] = e.item->ClassText + ": " + warnings[i];
            }
        }
    }
    return warnings.empty();
}

void TBusinessObjList::CalcSum(const TObjBase* context, std::int32_t selector, std::int32_t extra1,
                               std::int32_t extra2, double& sum) const {
    TBusinessObj::CalcSum(context, selector, extra1, extra2, sum);
    double total = 0.0;
    for (const Entry& e : items_) {
        // Starts at zero for each item, since the base CalcSum leaves the value untouched and the
        // previous item's sum would otherwise count again.
        double itemSum = 0.0;
        e.item->CalcSum(this, selector, extra1, extra2, itemSum);
        total += itemSum;
    }
    sum = total;
}

void TBusinessObjList::throwIndexError(std::int32_t index) {
    throw EListError(index);
}

std::int32_t TBusinessObjList::Add(std::unique_ptr<TBusinessObj> item) {
    TBusinessObj* raw = item.get();
    items_.push_back(Entry{raw, std::move(item)});
    return Count() - 1;
}

std::int32_t TBusinessObjList::AddRef(TBusinessObj* item) {
    items_.push_back(Entry{item, nullptr});
    return Count() - 1;
}

// Returns the replaced object if the list owned it, and null if the entry only referred to one.
// The new item is owned in either case.
std::unique_ptr<TBusinessObj> TBusinessObjList::SetItem(std::int32_t index,
                                                        std::unique_ptr<TBusinessObj> item) {
    GetItem(index);
    Entry& e = items_[static_cast<std::size_t>(index)];
    std::unique_ptr<TBusinessObj> old = std::move(e.owned);
    e.item = item.get();
    e.owned = std::move(item);
    return old;
}

// Hands over the object if the list owned it; dropping the result frees it. An item only referred
// to gives null and lives on.
std::unique_ptr<TBusinessObj> TBusinessObjList::Delete(std::int32_t index) {
    GetItem(index);
    std::unique_ptr<TBusinessObj> old = std::move(items_[static_cast<std::size_t>(index)].owned);
    items_.erase(items_.begin() + index);
    return old;
}

std::int32_t TBusinessObjList::IndexOf(const TBusinessObj* item) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].item == item) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

// Null comes back both for an item not listed and for one listed without being owned. `index`
// tells them apart: it is -1 only in the first case.
std::unique_ptr<TBusinessObj> TBusinessObjList::Remove(const TBusinessObj* item, std::int32_t* index) {
    const std::int32_t at = IndexOf(item);
    if (index != nullptr) {
        *index = at;
    }
    return at >= 0 ? Delete(at) : nullptr;
}

std::vector<std::unique_ptr<TBusinessObj>> TBusinessObjList::ClearItems(bool freeThem) {
    std::vector<std::unique_ptr<TBusinessObj>> handedBack;
    std::vector<Entry> entries;
    // Swapped out first, so the list is already empty when the items' destructors run.
    entries.swap(items_);
    if (!freeThem) {
        for (Entry& e : entries) {
            if (e.owned) {
                handedBack.push_back(std::move(e.owned));
            }
        }
    }
    return handedBack; // owned items not handed back are freed with `entries`
}

void TBusinessObjList::Sort(const std::function<int(const TBusinessObj*, const TBusinessObj*)>& compare) {
    const auto before = [&](const Entry& a, const Entry& b) { return compare(a.item, b.item) < 0; };
    // Lists are sorted on every load, save and addition and are nearly always in
    // order already; a stable sort leaves such a list exactly as it is.
    if (std::is_sorted(items_.begin(), items_.end(), before)) {
        return;
    }
    std::stable_sort(items_.begin(), items_.end(), before);
}

// ---- TAppController -------------------------------------------------------------------------------

TAppController& TAppController::Instance() {
    static TAppController controller;
    return controller;
}

std::size_t TAppController::LiveSet::slotOf(const TBusinessObj* obj) const {
    // Objects made one after another lie close in memory; keeping their slots close too keeps a load
    // or a free of a large model in the cache. The higher address bits fold in to spread distant heaps.
    // (A well-mixed hash measured slower on a large customer: every insert then misses the cache.)
    const auto key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(obj));
    // Objects at 0x1000 and 0x1020 give 0x100 and 0x102, slots 256 and 258 of 1024. The mask acts
    // as a remainder only because the capacity is a power of two.
    return static_cast<std::size_t>(((key >> 4) ^ (key >> 26)) & mask_);
}

// Starts with 1024 slots and doubles, which keeps the capacity a power of two. Members are placed
// anew because a wider mask changes their home slots, so mask_ must be set before slotOf is
// called.
void TAppController::LiveSet::grow() {
    std::vector<const TBusinessObj*> old;
    old.swap(slots_);
    const std::size_t capacity = old.empty() ? 1024 : old.size() * 2;
    slots_.assign(capacity, nullptr);
    mask_ = capacity - 1;
    const std::size_t mask = mask_;
    for (const TBusinessObj* obj : old) {
        if (obj != nullptr) {
            std::size_t i = slotOf(obj);
            while (slots_[i] != nullptr) {
                i = (i + 1) & mask;
            }
            slots_[i] = obj;
        }
    }
}

void TAppController::LiveSet::Insert(const TBusinessObj* obj) {
    if (obj == nullptr) {
        return;
    }
    // Keeps the table at most half full, so a probe meets an empty slot and ends. With 1024 slots
    // the 513th member gives 1026 > 1024 and doubles the table; the first insert grows it from
    // nothing.
    if ((count_ + 1) * 2 > slots_.size()) {
        grow();
    }
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = slotOf(obj);
    while (slots_[i] != nullptr) {
        if (slots_[i] == obj) {
            return;
        }
        i = (i + 1) & mask;
    }
    slots_[i] = obj;
    ++count_;
}

bool TAppController::LiveSet::Contains(const TBusinessObj* obj) const {
    if (obj == nullptr || slots_.empty()) {
        return false;
    }
    const std::size_t mask = slots_.size() - 1;
    // May stop at the first empty slot because Erase leaves no gap within a run. Only addresses
    // are compared; `obj` is not dereferenced.
    for (std::size_t i = slotOf(obj); slots_[i] != nullptr; i = (i + 1) & mask) {
        if (slots_[i] == obj) {
            return true;
        }
    }
    return false;
}

void TAppController::LiveSet::Erase(const TBusinessObj* obj) {
    if (obj == nullptr || slots_.empty()) {
        return;
    }
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = slotOf(obj);
    while (slots_[i] != obj) {
        if (slots_[i] == nullptr) {
            return;
        }
        i = (i + 1) & mask;
    }
    // Backward-shift deletion: move later members of the probe run into the hole so that every
    // remaining member stays reachable from its home slot without tombstones.
    std::size_t hole = i;
    for (std::size_t j = (hole + 1) & mask; slots_[j] != nullptr; j = (j + 1) & mask) {
        // The distances compared below wrap at the table size, so runs across its end work too.
        // With the hole at 5 and j at 7, a member with home 6 has distance 1 < 2 and stays; with
        // home 5 it has 2 >= 2 and moves.
        const std::size_t home = slotOf(slots_[j]);
        // slots_[j] may move into the hole when its home does not lie cyclically in (hole, j].
        if (((j - home) & mask) >= ((j - hole) & mask)) {
            slots_[hole] = slots_[j];
            hole = j;
        }
    }
    slots_[hole] = nullptr;
    --count_;
}

void TAppController::Register(TBusinessObj* obj) {
    std::lock_guard lock(mutex_);
    live_.Insert(obj);
}

void TAppController::Unregister(TBusinessObj* obj) {
    std::lock_guard lock(mutex_);
    live_.Erase(obj);
}

bool TAppController::IsLive(const TBusinessObj* obj) const {
    std::lock_guard lock(mutex_);
    return live_.Contains(obj);
}

std::size_t TAppController::LiveObjectCount() const {
    std::lock_guard lock(mutex_);
    return live_.Size();
}

// Newest first; the oldest drop off beyond MaxRecentForms. A form activated twice is listed twice,
// which is why FormDestroyed takes out every match.
void TAppController::FormActivated(BusinessFormRef form) {
    std::lock_guard lock(mutex_);
    recentForms_.insert(recentForms_.begin(), form);
    while (static_cast<std::int32_t>(recentForms_.size()) > MaxRecentForms) {
        recentForms_.pop_back();
    }
}

void TAppController::FormDestroyed(BusinessFormRef form) {
    std::lock_guard lock(mutex_);
    recentForms_.erase(std::remove(recentForms_.begin(), recentForms_.end(), form), recentForms_.end());
}

// Returns a copy made under the lock, so the caller can walk it while other threads change the
// list.
std::vector<BusinessFormRef> TAppController::RecentForms() const {
    std::lock_guard lock(mutex_);
    return recentForms_;
}

} // namespace kursvang
