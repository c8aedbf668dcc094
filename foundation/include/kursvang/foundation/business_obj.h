#pragma once
// Business objects: stored objects that know their owner and children, copy
// themselves into working copies, compare, validate level by level, collect
// warnings and add up sums; a list of them; and the application controller
// that registers every live business object and the recently activated forms.
//
// Creating a business object: `MakeBusinessObj<T>(owner)` constructs it and
// runs `Init(owner, 3)` (the factory's load path runs `Init(nullptr, 1)` and
// then `Load`). A derived class overrides Init (calling the base first), and
// declares itself with KURSVANG_BUSINESS_CLASS:
//
//     class TPerson : public TBusinessObj {
//     public:
//         KURSVANG_BUSINESS_CLASS(TPerson)
//         std::uint16_t RegId() const override { return 12700; }
//         void Init(TBusinessObj* owner, std::uint8_t initMode) override;
//         void Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key, std::int32_t extra)
//         override;
//         ...
//     };

#include "kursvang/foundation/obj_lists.h"
#include "kursvang/foundation/strm_errors.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace kursvang {

class TBusinessObj;

class EBusinessObjError : public Exception {
public:
    using Exception::Exception;
};

/// Plain list of references to business objects (the children, the registries). Never owns.
class TBusinessObjBasicList {
public:
    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
    TBusinessObj* GetItem(std::int32_t index) const;
    std::int32_t Add(TBusinessObj* item);
    /// Removes the first occurrence; answers its former index or -1.
    std::int32_t Remove(const TBusinessObj* item);
    std::int32_t IndexOf(const TBusinessObj* item) const;
    void Clear() { items_.clear(); }
    const std::vector<TBusinessObj*>& Items() const { return items_; }

private:
    std::vector<TBusinessObj*> items_;
};

/// Builds a business object with its plain constructor and runs Init(owner, 3).
template <class T, class... Args>
std::unique_ptr<T> MakeBusinessObj(TBusinessObj* owner, Args&&... args);

class TBusinessObj : public TObjStrmBase {
public:
    /// InitMode bits: bit 0 what every object needs, bit 1 what only a new (not loaded) one needs.
    static constexpr std::uint8_t kInitLoaded = 1;
    static constexpr std::uint8_t kInitNew = 3;

    TBusinessObj() = default;
    /// Leaves the owner's children, clears the owner link of its own children,
    /// and leaves the controller's live objects.
    ~TBusinessObj() override;

    const char* ClassName() const override { return "TBusinessObj"; }
    std::uint16_t RegId() const override { return 9000; }
    void Save(TStrmDskObj& strm) const override;
    void Load(TStrmDskObj& strm) override;
    void InitForLoad() override { Init(nullptr, kInitLoaded); }
    /// The stream comparison: a business object compares with mode, key and extra 0.
    bool IsEqual(const TObjBase* other) const override;

    // ---- Virtual operations of business objects ----
    /// Prepares a fresh object: flags 0, ClassText the class name, no children,
    /// the owner set, registered as live. Overrides call the base first.
    virtual void Init(TBusinessObj* owner, std::uint8_t initMode);
    /// Makes this object a copy of `source`, which must be of this object's
    /// class or derived from it (EBusinessObjError otherwise, nothing changed).
    virtual void Assign(const TBusinessObj& source, std::uint8_t mode = 0, std::int32_t key = 0,
                        std::int32_t extra = 0);
    /// Same content. CompareMode 0: only whether `other` is of this class (or
    /// derived); 1: children identical by reference; 2: children equal deeply.
    virtual bool IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                         std::int32_t extra) const;
    /// A new, empty object of the same class with the given owner (Init has run).
    virtual std::unique_ptr<TBusinessObj> NewCopy(TBusinessObj* owner) const;
    /// True when the object passes the checks of `level`; otherwise `message`
    /// is the text to show and `errorField` the field (class id + small number; -1 none).
    virtual bool Validate(const TObjBase* context, std::int32_t level, std::uint8_t mode, std::int32_t key,
                          std::string& message, std::int32_t& errorField) const;
    /// Appends the warning lines of `level`; true when all is well.
    virtual bool GetWarnings(const TObjBase* context, std::int32_t level, std::uint8_t mode, std::int32_t key,
                             std::vector<std::string>& warnings) const;
    /// Computes the sum chosen by `selector`; the base leaves `sum` untouched.
    virtual void CalcSum(const TObjBase* context, std::int32_t selector, std::int32_t extra1,
                         std::int32_t extra2, double& sum) const;
    /// Whether `source` is an instance of this object's class (or derived from it).
    /// Classes declared with KURSVANG_BUSINESS_CLASS check it; the root accepts every business object.
    virtual bool IsSourceCompatible(const TBusinessObj& /*source*/) const { return true; }
    /// Runs on a copy NewCopy made (lists mark their copies as owning).
    virtual void AfterNewCopy(TBusinessObj& /*copy*/) const {}

    /// Moves the object from its old owner's children to the new owner's.
    void SetOwner(TBusinessObj* newOwner);
    TBusinessObj* Owner() const { return owner_; }
    const TBusinessObjBasicList& Children() const { return children_; }

    std::uint8_t AssignChildren = 0; ///< stored flag; Assign keeps its own children whatever it says
    std::uint8_t CompareMode = 0;    ///< 0 class only, 1 children by reference, 2 children deeply
    std::string ClassText;           ///< the class name or a display word; stored

private:
    TBusinessObj* owner_ = nullptr;
    TBusinessObjBasicList children_;
    bool registered_ = false;
};

template <class T, class... Args>
std::unique_ptr<T> MakeBusinessObj(TBusinessObj* owner, Args&&... args) {
    auto obj = std::make_unique<T>(std::forward<Args>(args)...);
    obj->Init(owner, TBusinessObj::kInitNew);
    return obj;
}

/// Declares the class name, the class check of Assign and NewCopy of a business class.
#define KURSVANG_BUSINESS_CLASS(Cls)                                                                         \
    const char* ClassName() const override {                                                                 \
        return #Cls;                                                                                         \
    }                                                                                                        \
    bool IsSourceCompatible(const ::kursvang::TBusinessObj& source) const override {                         \
        return dynamic_cast<const Cls*>(&source) != nullptr;                                                 \
    }                                                                                                        \
    std::unique_ptr<::kursvang::TBusinessObj> NewCopy(::kursvang::TBusinessObj* owner) const override {      \
        auto copy = ::kursvang::MakeBusinessObj<Cls>(owner);                                                 \
        AfterNewCopy(*copy);                                                                                 \
        return copy;                                                                                         \
    }

/// A business object holding a list of business objects (identifier 9001).
/// Items added as unique_ptr, copied by Assign or read from a file belong to
/// the list; items added with AddRef are only referenced.
class TBusinessObjList : public TBusinessObj {
    struct Entry {
        TBusinessObj* item = nullptr;
        std::unique_ptr<TBusinessObj> owned;
    };

public:
    KURSVANG_BUSINESS_CLASS(TBusinessObjList)
    std::uint16_t RegId() const override { return 9001; }
    void Init(TBusinessObj* owner, std::uint8_t initMode) override;
    void AfterNewCopy(TBusinessObj& copy) const override;
    void Save(TStrmDskObj& strm) const override;
    void Load(TStrmDskObj& strm) override;
    using TBusinessObj::IsEqual;
    void Assign(const TBusinessObj& source, std::uint8_t mode = 0, std::int32_t key = 0,
                std::int32_t extra = 0) override;
    bool IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                 std::int32_t extra) const override;
    bool Validate(const TObjBase* context, std::int32_t level, std::uint8_t mode, std::int32_t key,
                  std::string& message, std::int32_t& errorField) const override;
    /// Runs `check` on each item in order and stops at the first that fails, its `message` prefixed as
    /// Validate prefixes an item's (Validate runs each item's own check through here).
    bool ValidateItems(const std::function<bool(const TBusinessObj& item)>& check,
                       std::string& message) const;
    bool GetWarnings(const TObjBase* context, std::int32_t level, std::uint8_t mode, std::int32_t key,
                     std::vector<std::string>& warnings) const override;
    void CalcSum(const TObjBase* context, std::int32_t selector, std::int32_t extra1, std::int32_t extra2,
                 double& sum) const override;

    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
    // Inline: the model's loops over thousands of movements read every item through here.
    TBusinessObj* GetItem(std::int32_t index) const {
        if (static_cast<std::size_t>(index) >= items_.size())
            throwIndexError(index);
        return items_[static_cast<std::size_t>(index)].item;
    }
    template <class T>
    T* ItemAs(std::int32_t index) const {
        return dynamic_cast<T*>(GetItem(index));
    }
    /// The items in order, for a loop that reads them and changes no list: `for (TBusinessObj* item : list)`.
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TBusinessObj*;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = TBusinessObj*;
        Iterator() = default;
        explicit Iterator(std::vector<Entry>::const_iterator at)
            : at_(at) {}
        TBusinessObj* operator*() const { return at_->item; }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++at_;
            return before;
        }
        bool operator==(const Iterator&) const = default;

    private:
        std::vector<Entry>::const_iterator at_;
    };
    Iterator begin() const { return Iterator(items_.begin()); }
    Iterator end() const { return Iterator(items_.end()); }
    /// Appends an item the list takes over; answers its index.
    std::int32_t Add(std::unique_ptr<TBusinessObj> item);
    /// Appends a reference to an item someone else owns.
    std::int32_t AddRef(TBusinessObj* item);
    /// Replaces an item; an old item the list owned is handed back.
    std::unique_ptr<TBusinessObj> SetItem(std::int32_t index, std::unique_ptr<TBusinessObj> item);
    /// Takes the item out without freeing it; an item the list owned is handed back.
    std::unique_ptr<TBusinessObj> Delete(std::int32_t index);
    /// As Delete for the item; answers its former index or -1 (through `index`).
    std::unique_ptr<TBusinessObj> Remove(const TBusinessObj* item, std::int32_t* index = nullptr);
    /// Empties the list; with `freeThem` the owned items are freed, otherwise handed back.
    std::vector<std::unique_ptr<TBusinessObj>> ClearItems(bool freeThem);
    std::vector<std::unique_ptr<TBusinessObj>> Clear() { return ClearItems(false); }
    void Sort(const std::function<int(const TBusinessObj*, const TBusinessObj*)>& compare);
    std::int32_t IndexOf(const TBusinessObj* item) const;

    std::uint8_t KeepItemOwner = 0;
    std::uint8_t OwnsItems = 0;
    std::uint8_t PrefixMessages = 1;

private:
    [[noreturn]] static void throwIndexError(std::int32_t index);
    std::vector<Entry> items_;
};

/// An opaque reference to a business form (the Qt layer's windows).
using BusinessFormRef = const void*;

/// The one registry of live business objects and recently activated forms. Thread-safe.
class TAppController {
public:
    static TAppController& Instance();

    void Register(TBusinessObj* obj);
    void Unregister(TBusinessObj* obj);
    /// Whether the object is a live business object (between Init and destruction).
    bool IsLive(const TBusinessObj* obj) const;
    std::size_t LiveObjectCount() const;

    /// Puts the form first (a form may stand in the list more than once) and
    /// keeps the MaxRecentForms most recent activations.
    void FormActivated(BusinessFormRef form);
    /// Removes every occurrence of the form.
    void FormDestroyed(BusinessFormRef form);
    std::vector<BusinessFormRef> RecentForms() const;
    std::int32_t MaxRecentForms = 10;

private:
    /// The live objects as an open-addressing set of addresses (linear probing, no node per object):
    /// every business object passes through it twice, so it must stay cheap for models of many
    /// thousands of objects.
    class LiveSet {
    public:
        void Insert(const TBusinessObj* obj);
        void Erase(const TBusinessObj* obj);
        bool Contains(const TBusinessObj* obj) const;
        std::size_t Size() const { return count_; }

    private:
        std::size_t slotOf(const TBusinessObj* obj) const;
        void grow();
        std::vector<const TBusinessObj*> slots_; // nullptr marks a free slot; size a power of two
        std::size_t count_ = 0;
        std::size_t mask_ = 0;
    };

    mutable std::mutex mutex_;
    LiveSet live_;
    std::vector<BusinessFormRef> recentForms_;
};

} // namespace kursvang
