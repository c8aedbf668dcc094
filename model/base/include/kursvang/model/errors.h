// The model's exceptions.
#pragma once

#include "kursvang/foundation/exception.h"

#include <string>

namespace kursvang {

// Raised by the model for an index outside a list and for a list that must
// be filled but does not exist.
class EFRRException : public Exception {
public:
    explicit EFRRException(const std::string& message)
        : Exception(message) {}
};

} // namespace kursvang
