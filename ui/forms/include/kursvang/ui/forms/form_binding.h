// A form's fields bound to a record's stored fields by the names in the record's field table
// (kursvang/model/field_table.h), so that one list serves both the load into the form and the read back,
// and the form reads and writes exactly the member the table saves, copies and compares. The member is
// looked up when the list is built: a name the table lacks does not compile. Only plain copies are bound
// (a flag kept as the number 0 or 1 counts as one); a field the form shows worked out (a date as text, a
// sign as a purchase or a sale) keeps its own lines.
#pragma once

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"
#include "kursvang/foundation_qt/form_fields.h"
#include "kursvang/model/field_table.h"
#include "kursvang/ui/forms/frr_dlg.h"

#include <QCheckBox>
#include <QRadioButton>
#include <array>
#include <cstddef>
#include <tuple>
#include <utility>

namespace kursvang::form {

// How a form member stands for a stored field.
enum class Art {
    Copy,  // the stored value as it is, both ways
    Shown, // loaded as stored, but written back by the form's own lines (the form changes it on the way
           // back, or it is not typed in at all)
    Flag,  // a flag for a stored number: yes when it is not 0; stored as 1 or 0
};

// The form member `form` of the plain form struct F, bound to the stored field `record` of R.
template <Art A, class F, class R, class FormT, class RecordT>
struct Field {
    FormT F::*form;
    RecordT R::*record;

    void Load(const R& from, F& to) const {
        if constexpr (A == Art::Flag)
            to.*form = from.*record != 0;
        else
            to.*form = from.*record;
    }
    void Store(const F& from, R& to) const {
        if constexpr (A == Art::Flag)
            to.*record = from.*form ? RecordT(1) : RecordT(0);
        else if constexpr (A == Art::Copy)
            to.*record = from.*form;
    }
    void CopyStored(const R& from, R& to) const {
        if constexpr (A != Art::Shown)
            to.*record = from.*record;
    }
};

template <class F, class R, class T>
constexpr Field<Art::Copy, F, R, T, T> Bind(T F::*form, T R::*record) {
    return {form, record};
}

template <class F, class R, class T>
constexpr Field<Art::Shown, F, R, T, T> Show(T F::*form, T R::*record) {
    return {form, record};
}

template <class F, class R, class T>
constexpr Field<Art::Flag, F, R, bool, T> BindFlag(bool F::*form, T R::*record) {
    return {form, record};
}

// Fills the bound form members from the record.
template <class R, class F, class Bindings>
void ToForm(const R& record, const Bindings& bindings, F& form) {
    std::apply([&](const auto&... b) { (b.Load(record, form), ...); }, bindings);
}

// Writes the bound form members into the record (all but the ones only shown).
template <class F, class R, class Bindings>
void FromForm(const F& form, const Bindings& bindings, R& record) {
    std::apply([&](const auto&... b) { (b.Store(form, record), ...); }, bindings);
}

// Copies the stored fields the form writes back from one record into another: an edit made on a copy
// applied to the record it was made of.
template <class R, class Bindings>
void CopyStored(const R& from, const Bindings& bindings, R& to) {
    std::apply([&](const auto&... b) { (b.CopyStored(from, to), ...); }, bindings);
}

// A control of a dialog that shows the stored field `member` of R: a check box for a flag, a number edit
// for a number, a date edit for a date (a day number; 0 for none).
template <class R, class T, class W>
struct Control {
    T R::*member;
    W* control;
};

template <class R>
using Flag = Control<R, bool, QCheckBox>;
template <class R>
using Number = Control<R, double, TPBNumEdit>;
template <class R>
using Date = Control<R, double, TDateEd>;

namespace detail {

// Without the box's signals.
inline void show(QCheckBox* box, bool flag) {
    TfFrrDlg::SetCBCheckedWithoutEvent(box, flag);
}
inline void read(const QCheckBox* box, bool& flag) {
    flag = box->isChecked();
}

inline void show(TPBNumEdit* edit, double number) {
    ShowNumber(edit, number);
}
// A disabled edit is not the user's to change and leaves its number.
inline void read(const TPBNumEdit* edit, double& number) {
    if (edit->isEnabled())
        number = edit->Value();
}

// Empty for 0.
inline void show(TDateEd* edit, double date) {
    if (date > 0) {
        if (edit->Date() != date)
            edit->SetDate(date);
    } else if (!edit->IsEmpty()) {
        edit->clear();
    }
}
// 0 for an empty edit or a text that is no date.
inline void read(const TDateEd* edit, double& date) {
    date = edit->IsEmpty() ? 0 : StrToDateDef(edit->text().toStdString(), 0);
}

} // namespace detail

// Shows each field in its control.
template <class R, class T, class W, std::size_t N>
void Show(const R& record, const std::array<Control<R, T, W>, N>& controls) {
    for (const Control<R, T, W>& c : controls)
        detail::show(c.control, record.*c.member);
}

// Sets each field as its control stands.
template <class R, class T, class W, std::size_t N>
void Read(const std::array<Control<R, T, W>, N>& controls, R& record) {
    for (const Control<R, T, W>& c : controls)
        detail::read(c.control, record.*c.member);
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
