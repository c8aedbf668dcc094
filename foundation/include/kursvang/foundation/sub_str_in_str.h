#pragma once
// A text cut into parts at a separator character, with a limit on the length
// of the joined text (used for the header text of the data files).

#include "kursvang/foundation/strm_errors.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kursvang {

class ESubStrInStr : public EObjError {
public:
    using EObjError::EObjError;
};
class ESSISTooLong : public ESubStrInStr {
public:
    using ESubStrInStr::ESubStrInStr;
};
class ESSISIndexError : public ESubStrInStr {
public:
    using ESubStrInStr::ESubStrInStr;
};
class ESSISCountError : public ESubStrInStr {
public:
    using ESubStrInStr::ESubStrInStr;
};

class TSubStrInStr {
public:
    /// Lengths count characters (Windows-1252 bytes).
    TSubStrInStr(char sep, const std::string& text, std::uint8_t maxLen);

    /// Replaces the parts by the pieces between separators; a trailing
    /// separator adds an empty last part; an empty text gives no parts.
    /// The maximum length is not checked here.
    void SetStr(const std::string& text);
    std::string GetStr() const;
    std::int32_t GetCount() const { return static_cast<std::int32_t>(parts_.size()); }
    /// Removes parts from the end or appends empty ones; negative raises ESSISCountError.
    void SetCount(std::int32_t n);
    std::string GetSubStr(std::int32_t index) const;
    /// Replaces a part; ESSISTooLong (and no change) when the joined text would exceed MaxLen.
    void SetSubStr(std::int32_t index, const std::string& text);

    char Sep;
    std::uint8_t MaxLen;

private:
    std::vector<std::string> parts_;
};

} // namespace kursvang
