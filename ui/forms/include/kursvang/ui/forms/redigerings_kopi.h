#pragma once
// The copy of a business object that an edit works on apart from the
// customer: it has the original's owner, so its checks find the customer
// around it, but it stands in none of the customer's lists, so nothing the
// edit or a refused check does to it reaches the customer.

#include "kursvang/foundation/business_obj.h"

#include <cstdint>
#include <memory>

namespace kursvang {

// A copy of `original` made with `copyMode` (see TBusinessObj::Assign; 1
// copies the lists too).
template <class T>
std::unique_ptr<T> RedigeringsKopi(const T& original, std::uint8_t copyMode) {
    std::unique_ptr<TBusinessObj> copy = original.NewCopy(original.Owner());
    copy->Assign(original, copyMode, 0, 0);
    return std::unique_ptr<T>(static_cast<T*>(copy.release()));
}

} // namespace kursvang
