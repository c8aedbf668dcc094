/*
 * Gives the model's list holders one common way to create, read, link, sort, copy, compare and
 * check their lists of child objects. The functions keep no state; they work on the list they are
 * given. Those that take a list by pointer accept a missing one, while those that take a reference
 * need a list that exists.
 */
#include "model_lists.h"

#include "kursvang/foundation/exception.h"
#include "kursvang/foundation/strm_errors.h"

#include <algorithm>

namespace kursvang::model_lists {

std::unique_ptr<TBusinessObjList> NewList(TBusinessObj* owner, ChildRefs childRefs) {
    auto list = MakeBusinessObj<TBusinessObjList>(owner);
    list->OwnsItems = 1;
    list->AssignChildren = static_cast<std::uint8_t>(childRefs);
    return list;
}

std::unique_ptr<TBusinessObjList> ReadList(TStrmDskObj& strm, TBusinessObj* owner) {
    auto list = strm.ReadObj<TBusinessObjList>(9001);
    list->SetOwner(owner);
    return list;
}

void UnexpectedItemClass() {
    throw ESDLoadError("TBusinessObjList.Load: Unexpected item class", 9001);
}

std::int32_t Count(const TBusinessObjList* list) {
    return list == nullptr ? 0 : list->Count();
}

TBusinessObj* Append(TBusinessObjList& list, std::unique_ptr<TBusinessObj> item) {
    // The pointer is taken before the move, which leaves the unique_ptr empty. It is valid for as
    // long as the list keeps the item.
    TBusinessObj* raw = item.get();
    list.Add(std::move(item));
    return raw;
}

void DeleteAt(TBusinessObjList& list, std::int32_t index) {
    list.Delete(index);
}

void DeleteItem(TBusinessObjList& list, const TBusinessObj& item) {
    const std::int32_t index = list.IndexOf(&item);
    if (index >= 0) {
        DeleteAt(list, index);
    }
}

void LinkItems(const TBusinessObjList& list, TBusinessObj* owner) {
    for (std::int32_t i = 0; i < list.Count(); ++i) {
        // Empty slots are passed over, and an item that already has this owner is left untouched,
        // so linking twice does no harm.
        if (TBusinessObj* item = list.GetItem(i); item != nullptr && item->Owner() != owner) {
            item->SetOwner(owner);
        }
    }
}

void SortItems(TBusinessObjList& list,
               const std::function<bool(const TBusinessObj&, const TBusinessObj&)>& less) {
    // Builds a three-way result from "less" by asking both ways round. Keys 3 and 5 give -1, 5 and
    // 3 give 1, and 5 and 5 give 0. Both items are dereferenced, so the list must have no empty
    // slots.
    list.Sort([&](const TBusinessObj* a, const TBusinessObj* b) {
        if (less(*a, *b)) {
            return -1;
        }
        return less(*b, *a) ? 1 : 0;
    });
}

void AssignList(TBusinessObjList* dest, const TBusinessObjList* src, std::uint8_t mode, std::int32_t key,
                std::int32_t extra) {
    if (mode != 0 && dest != nullptr && src != nullptr) {
        // The list gets mode 1 whatever non-zero mode came in, so 2 and 3 copy alike. A missing
        // destination is not created.
        dest->Assign(*src, 1, key, extra);
    }
}

bool ListsEqual(const TBusinessObjList* a, const TBusinessObjList* b, std::uint8_t mode, std::int32_t key,
                std::int32_t extra) {
    if (mode == 0) {
        return true;
    }
    if (a == nullptr || b == nullptr) {
        // At least one side is null here, so the pointers are equal only when both are.
        return a == b;
    }
    return a->IsEqual(b, mode, key, extra);
}

bool ValidateList(const TBusinessObjList* list, const TObjBase* context, std::int32_t level,
                  std::uint8_t mode, std::int32_t key, std::string& message, std::int32_t& errorField) {
    if (mode != 0 && list != nullptr) {
        return list->Validate(context, level, mode, key, message, errorField);
    }
    // With nothing to check, message and errorField keep what the caller put in them.
    return true;
}

void IndexError(const char* where, std::int32_t index) {
    throw Exception(std::string(where) + ": Index error: " + std::to_string(index));
}

} // namespace kursvang::model_lists
