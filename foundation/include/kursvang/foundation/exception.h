#pragma once
// The project's exception family. `Exception` is the plain exception that most
// routines raise with a ready text; the object-stream, list and business-object
// classes derive their own kinds from it.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace kursvang {

/// Base of every exception the system raises itself.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message)
        : std::runtime_error(message) {}
};

/// Copying an object into one of an unrelated class.
class EInvalidCast : public Exception {
public:
    EInvalidCast()
        : Exception("Invalid class typecast") {}
};

/// An index outside an object list.
class EListError : public Exception {
public:
    explicit EListError(std::int64_t index);
};

/// Raises the plain exception with the text "RunError:" followed by the code.
[[noreturn]] void RaiseRunError(int code);

} // namespace kursvang
