#pragma once
// Exceptions of the object-stream file and of the object classes.

#include "kursvang/foundation/exception.h"

#include <cstdint>

namespace kursvang {

class EStrmDskError : public Exception {
public:
    using Exception::Exception;
};
class ESDAccessError : public EStrmDskError {
public:
    using EStrmDskError::EStrmDskError;
};
class ESDNotWriteMode : public ESDAccessError {
public:
    using ESDAccessError::ESDAccessError;
};
class ESDNotReadMode : public ESDAccessError {
public:
    using ESDAccessError::ESDAccessError;
};
class ESDIsOpen : public ESDAccessError {
public:
    using ESDAccessError::ESDAccessError;
};
class ESDNotOpen : public ESDAccessError {
public:
    using ESDAccessError::ESDAccessError;
};
class ESDFileNotFound : public ESDAccessError {
public:
    using ESDAccessError::ESDAccessError;
};
class ESDFileInUse : public ESDAccessError {
public:
    using ESDAccessError::ESDAccessError;
};
/// The user may not read or write the file (or create files in its folder).
class ESDAccessDenied : public ESDAccessError {
public:
    using ESDAccessError::ESDAccessError;
};
class ESDOtherError : public ESDAccessError {
public:
    using ESDAccessError::ESDAccessError;
};
class ESDInvalidHeader : public ESDAccessError {
public:
    using ESDAccessError::ESDAccessError;
};
/// A file whose bookmarks, positions or lengths do not fit the file: it is damaged.
class ESDDamagedFile : public ESDOtherError {
public:
    using ESDOtherError::ESDOtherError;
};

/// Errors carrying the input/output error number.
class ESDIOError : public EStrmDskError {
public:
    ESDIOError(const std::string& message, std::int32_t code)
        : EStrmDskError(message)
        , Code(code) {}
    std::int32_t Code;
};
class ESDWriteError : public ESDIOError {
public:
    using ESDIOError::ESDIOError;
};
/// Raised also when a record ends before its fields do (code 100, "read past the end").
class ESDReadError : public ESDIOError {
public:
    using ESDIOError::ESDIOError;
};
class ESDPosError : public ESDIOError {
public:
    using ESDIOError::ESDIOError;
};

/// Errors carrying the class identifier that was read.
class ESDLoadError : public EStrmDskError {
public:
    ESDLoadError(const std::string& message, std::int32_t code)
        : EStrmDskError(message)
        , Code(code) {}
    std::int32_t Code;
};
class ESDIdNotFound : public ESDLoadError {
public:
    using ESDLoadError::ESDLoadError;
};
class ESDIdWrong : public ESDLoadError {
public:
    using ESDLoadError::ESDLoadError;
};

/// Errors of the object classes (lists, split texts).
class EObjError : public Exception {
public:
    using Exception::Exception;
};
/// A list too long for its 16-bit stored count.
class EObjListTooLong : public EObjError {
public:
    using EObjError::EObjError;
};

/// The error number a short read reports (read past the end of the file).
inline constexpr std::int32_t kReadPastEnd = 100;

} // namespace kursvang
