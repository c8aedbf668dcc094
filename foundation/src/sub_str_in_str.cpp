/*
 * Holds a text as a list of parts divided by a separator character. SetStr splits the text, GetStr
 * joins the parts again, and single parts can be read or replaced by zero-based index. An empty
 * text has no parts, while a separator at either end gives an empty part there.
 */
#include "kursvang/foundation/sub_str_in_str.h"

#include "kursvang/foundation/cp1252.h"

namespace kursvang {

TSubStrInStr::TSubStrInStr(char sep, const std::string& text, std::uint8_t maxLen)
    : Sep(sep)
    , MaxLen(maxLen) {
    SetStr(text);
}

void TSubStrInStr::SetStr(const std::string& text) {
    parts_.clear();
    std::string rest = text;
    while (!rest.empty()) {
        const auto p = rest.find(Sep);
        if (p == std::string::npos) {
            parts_.push_back(rest);
            rest.clear();
        } else {
            parts_.push_back(rest.substr(0, p));
            rest = rest.substr(p + 1);
        }
    }
    // The loop stops when nothing is left after the last separator, so the empty part behind it is
    // added here: "a;" gives "a" and "", and ";" gives two empty parts.
    if (!text.empty() && text.back() == Sep) {
        parts_.emplace_back();
    }
}

std::string TSubStrInStr::GetStr() const {
    std::string s;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (i > 0) {
            s += Sep;
        }
        s += parts_[i];
    }
    return s;
}

void TSubStrInStr::SetCount(std::int32_t n) {
    if (n < 0) {
        throw ESSISCountError("SetCount:Value out of range:" + std::to_string(n));
    }
    // Growing adds empty parts at the end; shrinking drops the last ones.
    parts_.resize(static_cast<std::size_t>(n));
}

std::string TSubStrInStr::GetSubStr(std::int32_t index) const {
    if (index < 0 || index >= GetCount()) {
        throw ESSISIndexError("GetSubStr:Index out of range:" + std::to_string(index));
    }
    return parts_[static_cast<std::size_t>(index)];
}

void TSubStrInStr::SetSubStr(std::int32_t index, const std::string& text) {
    if (index < 0 || index >= GetCount()) {
        throw ESSISIndexError("SetSubStr:Index out of range:" + std::to_string(index));
    }
    // Starts with the separators, one fewer than the parts, then adds characters, not bytes. With
    // "ab" and "c", putting "xyz" at index 1 gives 1 + 2 + 3 = 6. The check precedes the
    // assignment, so a text that is too long changes nothing.
    std::size_t len = parts_.empty() ? 0 : parts_.size() - 1;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        len += Utf8Length(static_cast<std::int32_t>(i) == index ? text : parts_[i]);
    }
    if (len > MaxLen) {
        throw ESSISTooLong("SetSubStr:String too long");
    }
    parts_[static_cast<std::size_t>(index)] = text;
}

} // namespace kursvang
