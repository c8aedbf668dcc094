// A form's fields bound to a record's stored fields by the names in the record's field table
// (kursvang/model/field_table.h), so that one list serves both the load into the form and the read back,
// and the form reads and writes exactly the member the table saves, copies and compares. The member is
// looked up when the list is built: a name the table lacks does not compile. Only plain copies are bound;
// a field the form shows worked out (a date as text, a sign as a purchase or a sale) keeps its own lines.
#pragma once

#include "kursvang/model/field_table.h"
#include "kursvang/ui/forms/frr_dlg.h"

#include <QCheckBox>
#include <array>
#include <cstddef>
#include <tuple>

namespace kursvang::form {

// A member of the plain form struct F that shows the stored field `record` of R as it is.
template <class F, class R, class T>
struct Field {
    T F::*form;
    T R::*record;
};

template <class F, class R, class T>
constexpr Field<F, R, T> Bind(T F::*form, T R::*record) {
    return {form, record};
}

// A form member loaded as the stored field is, but written back by the form's own lines (the form
// changes it on the way back, or it is not typed in at all).
template <class F, class R, class T>
struct Shown {
    T F::*form;
    T R::*record;
};

template <class F, class R, class T>
constexpr Shown<F, R, T> Show(T F::*form, T R::*record) {
    return {form, record};
}

namespace detail {

template <class R, class F, class T>
void load(const R& record, const Field<F, R, T>& b, F& form) {
    form.*b.form = record.*b.record;
}
template <class R, class F, class T>
void load(const R& record, const Shown<F, R, T>& b, F& form) {
    form.*b.form = record.*b.record;
}

template <class F, class R, class T>
void store(const F& form, const Field<F, R, T>& b, R& record) {
    record.*b.record = form.*b.form;
}
template <class F, class R, class T>
void store(const F&, const Shown<F, R, T>&, R&) {}

} // namespace detail

// Fills the bound form members from the record.
template <class R, class F, class Bindings>
void ToForm(const R& record, const Bindings& bindings, F& form) {
    std::apply([&](const auto&... b) { (detail::load(record, b, form), ...); }, bindings);
}

// Writes the bound form members into the record (all but the ones only shown).
template <class F, class R, class Bindings>
void FromForm(const F& form, const Bindings& bindings, R& record) {
    std::apply([&](const auto&... b) { (detail::store(form, b, record), ...); }, bindings);
}

// A check box that shows the flag `flag` of R.
template <class R>
struct Flag {
    bool R::*flag;
    QCheckBox* box;
};

// Checks each box as its flag stands, without the boxes' signals.
template <class R, std::size_t N>
void ShowFlags(const R& record, const std::array<Flag<R>, N>& flags) {
    for (const Flag<R>& f : flags)
        TfFrrDlg::SetCBCheckedWithoutEvent(f.box, record.*f.flag);
}

// Sets each flag as its box stands.
template <class R, std::size_t N>
void ReadFlags(const std::array<Flag<R>, N>& flags, R& record) {
    for (const Flag<R>& f : flags)
        record.*f.flag = f.box->isChecked();
}

} // namespace kursvang::form
