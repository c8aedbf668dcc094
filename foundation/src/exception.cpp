/*
 * Builds the exceptions for a list index out of bounds and a numbered run error.
 */
#include "kursvang/foundation/exception.h"

namespace kursvang {

EListError::EListError(std::int64_t index)
    : Exception("List index out of bounds (" + std::to_string(index) + ")") {}

void RaiseRunError(int code) {
    throw Exception("RunError:" + std::to_string(code));
}

} // namespace kursvang
