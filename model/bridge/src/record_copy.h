// The plain copies from a model record into a library record: a table lists each (library field, model
// member) pair once, and CopyFields walks it. Only copies that take the value as it is belong in a table;
// a field whose value is worked out (a date, a count, a person's number, a getter's result) keeps its own
// line beside the walk.
#pragma once

#include "text_bridge.h"

#include <cstring>
#include <string>
#include <tuple>
#include <type_traits>

namespace kursvang::convert::fields {

// Library field `to` of record Rec takes model member `from` of Src (or of a class derived from it).
template <class Rec, class T, class Src, class M>
struct Copy {
    T Rec::*to;
    M Src::*from;
};

template <class Rec, class T, class Src, class M>
constexpr Copy<Rec, T, Src, M> copy(T Rec::*to, M Src::*from) {
    // A text goes into a character field; a number into one at least as wide, so no copy cuts a value.
    static_assert(std::is_array_v<T> ? std::is_same_v<M, std::string>
                                     : std::is_same_v<T, M> || (std::is_integral_v<T> &&
                                                                (std::is_integral_v<M> ||
                                                                 std::is_enum_v<M>)&&sizeof(M) <= sizeof(T)),
                  "not a plain copy");
    return {to, from};
}

template <class Rec, class T, class M>
void put(Rec& rec, T Rec::*to, const M& value) {
    if constexpr (std::is_array_v<T>) {
        kursvang::detail::putRecText(value, rec.*to, sizeof(T));
    } else {
        // The library's records are packed: a member pointer does not carry the packing that a named
        // member does, so the value goes in by bytes rather than by an assignment that assumes alignment.
        const T v = static_cast<T>(value);
        std::memcpy(&(rec.*to), &v, sizeof v);
    }
}

// Copies every pair of the table from `src` into `rec`.
template <class Rec, class Src, class Table>
void CopyFields(const Src& src, const Table& table, Rec& rec) {
    std::apply([&](const auto&... e) { (put(rec, e.to, src.*e.from), ...); }, table);
}

} // namespace kursvang::convert::fields
