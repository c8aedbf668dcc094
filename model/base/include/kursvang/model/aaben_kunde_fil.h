// The customer file a year roll-over runs on. Several steps of a roll-over
// run only for a file whose full path holds one of the rule codes
// (rollover_codes.h); whoever has the file open names it here and hands it to
// the roll-over.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kursvang {

class AabenKundeFil {
public:
    // No file open: no code matches.
    AabenKundeFil() = default;
    explicit AabenKundeFil(std::string sti)
        : sti_(std::move(sti)) {}

    const std::string& Sti() const { return sti_; }

    // True when the full path contains one of the texts (a plain,
    // case-sensitive substring test; an empty text matches nothing).
    bool NavnIndeholder(std::initializer_list<std::string_view> texts) const;
    bool NavnIndeholder(const std::vector<std::string>& texts) const;

private:
    std::string sti_;
};

} // namespace kursvang
