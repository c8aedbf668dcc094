// A form's fields bound to a record's stored fields by the names in the record's field table
// (kursvang/model/field_table.h), so that one list serves both the load into the form and the read back,
// and the form reads and writes exactly the member the table saves, copies and compares. The member is
// looked up when the list is built: a name the table lacks does not compile. Only plain copies are bound
// (a flag kept as the number 0 or 1 counts as one); a field the form shows worked out (a date as text, a
// sign as a purchase or a sale) keeps its own lines.
#pragma once

#include "kursvang/model/field_table.h"
#include "kursvang/ui/forms/frr_dlg.h"

#include <QCheckBox>
#include <QRadioButton>
#include <array>
#include <cstddef>
#include <tuple>
#include <utility>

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

// A form flag for a stored number that means yes when it is not 0; it is stored as 1 or 0.
template <class F, class R, class T>
struct NumberFlag {
    bool F::*form;
    T R::*record;
};

template <class F, class R, class T>
constexpr NumberFlag<F, R, T> BindFlag(bool F::*form, T R::*record) {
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
template <class R, class F, class T>
void load(const R& record, const NumberFlag<F, R, T>& b, F& form) {
    form.*b.form = record.*b.record != 0;
}

template <class F, class R, class T>
void store(const F& form, const Field<F, R, T>& b, R& record) {
    record.*b.record = form.*b.form;
}
template <class F, class R, class T>
void store(const F&, const Shown<F, R, T>&, R&) {}
template <class F, class R, class T>
void store(const F& form, const NumberFlag<F, R, T>& b, R& record) {
    record.*b.record = form.*b.form ? T(1) : T(0);
}

template <class R, class F, class T>
bool stored(const Shown<F, R, T>&) {
    return false;
}
template <class Binding>
bool stored(const Binding&) {
    return true;
}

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

// Copies the stored fields the form writes back from one record into another: an edit made on a copy
// applied to the record it was made of.
template <class R, class Bindings>
void CopyStored(const R& from, const Bindings& bindings, R& to) {
    std::apply(
        [&](const auto&... b) { ((detail::stored(b) ? void(to.*b.record = from.*b.record) : void()), ...); },
        bindings);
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

// Radio buttons that each stand for one value of the stored field `member` of R.
template <class R, class T, std::size_t N>
struct Choice {
    T R::*member;
    std::array<std::pair<QRadioButton*, T>, N> options;
};

// Checks the button of the field's value and clears the others, without the buttons' signals.
template <class R, class T, std::size_t N>
void ShowChoice(const R& record, const Choice<R, T, N>& choice) {
    for (const auto& [button, value] : choice.options)
        TfFrrDlg::SetRBCheckedWithoutEvent(button, record.*choice.member == value);
}

// Sets the field to the value of the first checked button; with none checked it keeps its value.
template <class R, class T, std::size_t N>
void ReadChoice(const Choice<R, T, N>& choice, R& record) {
    for (const auto& [button, value] : choice.options)
        if (button->isChecked()) {
            record.*choice.member = value;
            return;
        }
}

} // namespace kursvang::form
