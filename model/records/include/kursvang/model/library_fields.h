// A field table between a record of the calculation library and a model record: each entry pairs one
// library field with one model member, and a walk copies the table one way or the other (the record
// conversion into the library's record, the readback out of it). Only values taken as they are belong in a
// table; a field whose value is worked out (a date, a text, a count, a person's number, a flag kept by its
// low byte) keeps its own line beside the walk.
#pragma once

#include <cstring>
#include <string>
#include <tuple>
#include <type_traits>

namespace kursvang::convert::fields {

// Library field `field` of record Rec pairs with model member `member` of Src (or of a class derived
// from it).
template <class Rec, class T, class Src, class M>
struct Copy {
    T Rec::*field;
    M Src::*member;
};

// An entry copied into the library's record: a text goes into a character field, a number into one at
// least as wide, so no copy cuts a value.
template <class Rec, class T, class Src, class M>
constexpr Copy<Rec, T, Src, M> copy(T Rec::*field, M Src::*member) {
    static_assert(std::is_array_v<T> ? std::is_same_v<M, std::string>
                                     : std::is_same_v<T, M> || (std::is_integral_v<T> &&
                                                                (std::is_integral_v<M> ||
                                                                 std::is_enum_v<M>)&&sizeof(M) <= sizeof(T)),
                  "not a plain copy");
    return {field, member};
}

// The library's records are packed: a member pointer does not carry the packing that a named member
// does, so a value goes in and out by bytes rather than by an assignment that assumes alignment.
template <class Rec, class T>
void putNumber(Rec& rec, T Rec::*field, const T& value) {
    std::memcpy(&(rec.*field), &value, sizeof value);
}

template <class Rec, class T>
T getNumber(const Rec& rec, T Rec::*field) {
    T value;
    std::memcpy(&value, &(rec.*field), sizeof value);
    return value;
}

// Sets every member of the table in `dst` from its field of `rec`. A value read back keeps its type, so no
// read cuts or reinterprets it; a table read back holds no texts.
template <class Dst, class Rec, class Table>
void ReadFields(const Rec& rec, const Table& table, Dst& dst) {
    std::apply(
        [&](const auto&... e) {
            auto read = [&](const auto& entry) {
                using T = std::remove_cvref_t<decltype(rec.*entry.field)>;
                using M = std::remove_cvref_t<decltype(dst.*entry.member)>;
                static_assert(std::is_same_v<T, M> && std::is_arithmetic_v<T>, "not a plain read");
                dst.*entry.member = getNumber(rec, entry.field);
            };
            (read(e), ...);
        },
        table);
}

} // namespace kursvang::convert::fields
