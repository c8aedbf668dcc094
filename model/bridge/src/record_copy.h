// The plain copies from a model record into a library record: CopyFields walks a field table
// (library_fields.h) from the model's side.
#pragma once

#include "kursvang/model/library_fields.h"
#include "text_bridge.h"

#include <tuple>
#include <type_traits>

namespace kursvang::convert::fields {

template <class Rec, class T, class M>
void put(Rec& rec, T Rec::*field, const M& value) {
    if constexpr (std::is_array_v<T>)
        kursvang::detail::putRecText(value, rec.*field, sizeof(T));
    else
        putNumber(rec, field, static_cast<T>(value));
}

// Copies every pair of the table from `src` into `rec`.
template <class Rec, class Src, class Table>
void CopyFields(const Src& src, const Table& table, Rec& rec) {
    std::apply([&](const auto&... e) { (put(rec, e.field, src.*e.member), ...); }, table);
}

} // namespace kursvang::convert::fields
