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

std::int32_t Count(const TBusinessObjList* list);

template <class T>
T* Item(const TBusinessObjList& list, std::int32_t index) {
    return dynamic_cast<T*>(list.GetItem(index));
}

// Appends an item; the list owns it from then on.
TBusinessObj* Append(TBusinessObjList& list, std::unique_ptr<TBusinessObj> item);
// Removes the item at index and frees it.
void DeleteAt(TBusinessObjList& list, std::int32_t index);
// Every item becomes a child of owner.
void LinkItems(const TBusinessObjList& list, TBusinessObj* owner);

// Sorts the items with a strict "less" of two items.
void SortItems(TBusinessObjList& list,
               const std::function<bool(const TBusinessObj&, const TBusinessObj&)>& less);

// "<Class>.<Operation>: Index error: <index>", raised with the general error.
[[noreturn]] void IndexError(const char* where, std::int32_t index);

} // namespace kursvang::model_lists
