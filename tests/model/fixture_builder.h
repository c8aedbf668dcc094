// A small byte writer for the model's test fixtures: business-object record
// parts, texts, lists and plain little-endian numbers, so that a fixture of an
// old file version reads as the layout it stands for.
#pragma once

#include "kursvang/foundation/cp1252.h"

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace kursvang::testing {

class FixtureBytes {
public:
    FixtureBytes& u8(std::uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    FixtureBytes& u16(std::uint16_t v) {
        u8(static_cast<std::uint8_t>(v));
        return u8(static_cast<std::uint8_t>(v >> 8));
    }
    FixtureBytes& i32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) {
            u8(static_cast<std::uint8_t>(u >> (8 * i)));
        }
        return *this;
    }
    FixtureBytes& f64(double v) {
        const auto u = std::bit_cast<std::uint64_t>(v);
        for (int i = 0; i < 8; ++i) {
            u8(static_cast<std::uint8_t>(u >> (8 * i)));
        }
        return *this;
    }
    // A complete TObjString record: id 112, 32-bit length, Windows-1252 characters.
    FixtureBytes& text(const std::string& utf8) {
        const std::string cp = Utf8ToCp1252(utf8);
        u16(112);
        i32(static_cast<std::int32_t>(cp.size()));
        bytes.insert(bytes.end(), cp.begin(), cp.end());
        return *this;
    }
    // The business-object record part: class id, the two flag bytes, the
    // class text as a TObjString record.
    FixtureBytes& bo(std::uint16_t id, const std::string& classText, std::uint8_t assignChildren = 0,
                     std::uint8_t compareMode = 0) {
        u16(id);
        u8(assignChildren);
        u8(compareMode);
        return text(classText);
    }
    // The head of a TBusinessObjList record (9001): its BO part, then the
    // TObjList record's id 105 and item count. The items follow; close the
    // list with listEnd(). The model's lists keep their first flag byte clear;
    // only the limits' lists are made with it set.
    FixtureBytes& listBegin(std::uint16_t count, std::uint8_t assignChildren = 0) {
        bo(9001, "TBusinessObjList", assignChildren);
        u16(105);
        return u16(count);
    }
    // OwnsItems and PrefixMessages after the items.
    FixtureBytes& listEnd(std::uint8_t ownsItems = 1, std::uint8_t prefixMessages = 1) {
        u8(ownsItems);
        return u8(prefixMessages);
    }
    FixtureBytes& emptyList() { return listBegin(0).listEnd(); }
    FixtureBytes& append(const FixtureBytes& other) {
        bytes.insert(bytes.end(), other.bytes.begin(), other.bytes.end());
        return *this;
    }
    std::size_t size() const { return bytes.size(); }

    std::vector<std::uint8_t> bytes;
};

} // namespace kursvang::testing
