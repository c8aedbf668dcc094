#pragma once
// The project's general exception class as the model's exceptions derive from it.

#include "kursvang/foundation/exception.h"

#include <string>

namespace kursvang {

using ModelErrorBase = Exception;

} // namespace kursvang
