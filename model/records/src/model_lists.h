// Typed helpers over the business-object lists that the model's objects own.
#pragma once

#include "kursvang/foundation/business_obj.h"
#include "kursvang/foundation/strm_dsk_obj.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kursvang::model_lists {

// The first business-object flag byte of a new list (Assign then also takes
// the source's child references). It is stored with the list: the limits make
// their lists with it set, every other list of the model keeps it clear.
enum class ChildRefs : std::uint8_t { NotCopied = 0, Copied = 1 };

// A new list owned by `owner` that owns its items.
std::unique_ptr<TBusinessObjList> NewList(TBusinessObj* owner, ChildRefs childRefs = ChildRefs::NotCopied);
// A list record (9001) read from the stream, now owned by `owner`.
std::unique_ptr<TBusinessObjList> ReadList(TStrmDskObj& strm, TBusinessObj* owner);
// The same for a list whose items are all T: a damaged file that puts another
// record among them is refused while it is read, like any unexpected record,
// instead of being met later where an item is taken as a T.
template <class T>
std::unique_ptr<TBusinessObjList> ReadListOf(TStrmDskObj& strm, TBusinessObj* owner);

std::int32_t Count(const TBusinessObjList* list);

template <class T>
T* Item(const TBusinessObjList& list, std::int32_t index) {
    return dynamic_cast<T*>(list.GetItem(index));
}

[[noreturn]] void UnexpectedItemClass();

template <class T>
std::unique_ptr<TBusinessObjList> ReadListOf(TStrmDskObj& strm, TBusinessObj* owner) {
    auto list = ReadList(strm, owner);
    for (std::int32_t i = 0; i < list->Count(); ++i) {
        if (Item<T>(*list, i) == nullptr) {
            UnexpectedItemClass();
        }
    }
    return list;
}

// Appends an item; the list owns it from then on.
TBusinessObj* Append(TBusinessObjList& list, std::unique_ptr<TBusinessObj> item);
// Removes the item at index and frees it.
void DeleteAt(TBusinessObjList& list, std::int32_t index);
// Removes the item (when the list holds it) and frees it.
void DeleteItem(TBusinessObjList& list, const TBusinessObj& item);
// Every item becomes a child of owner.
void LinkItems(const TBusinessObjList& list, TBusinessObj* owner);

// Sorts the items with a strict "less" of two items.
void SortItems(TBusinessObjList& list,
               const std::function<bool(const TBusinessObj&, const TBusinessObj&)>& less);

// The owned lists of a list holder take part in Assign, IsEqual and Validate
// only when the mode asks for owned objects (mode not 0).
// Assign copies the items (deep) when both lists exist.
void AssignList(TBusinessObjList* dest, const TBusinessObjList* src, std::uint8_t mode, std::int32_t key,
                std::int32_t extra);
// Equal when the mode is 0, when both lists are missing, or when both compare equal.
bool ListsEqual(const TBusinessObjList* a, const TBusinessObjList* b, std::uint8_t mode, std::int32_t key,
                std::int32_t extra);
// True when the mode is 0 or there is no list; else the list's own Validate.
bool ValidateList(const TBusinessObjList* list, const TObjBase* context, std::int32_t level,
                  std::uint8_t mode, std::int32_t key, std::string& message, std::int32_t& errorField);

// "<Class>.<Operation>: Index error: <index>", raised with the general error.
[[noreturn]] void IndexError(const char* where, std::int32_t index);

} // namespace kursvang::model_lists
