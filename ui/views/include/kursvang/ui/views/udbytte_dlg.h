#pragma once
// The dividend split of the income years 2000 and 2001: the four dividend
// amounts of a year and the part of each that concerns the 25 % dividend tax.
// The eight amounts are in the order of Udbytte25Beloeb: an amount, then its
// 25 % part.

#include "kursvang/foundation_qt/base_forms.h"
#include "kursvang/ui/views/aarlig_opl_kerne.h"

#include <array>

class QWidget;

namespace kursvang {

class TPBNumEdit;

// What the dialog shows of the amounts handed in, and which fields can be
// edited: an amount that only investment certificates have ("Udbytte, KI"
// and "Ej udbytteskat") shows 0 and is locked for other shares; a 25 % part
// is open only while its amount is above 0.
struct Udbytte25Felter {
    Udbytte25Beloeb Vist{};
    std::array<bool, 8> Aktiv{};
};
Udbytte25Felter Udbytte25Opsaetning(const Udbytte25Beloeb& beloeb, bool invBevis);
// Whether the field at index i holds an amount (not a 25 % part).
constexpr bool ErBeloebsFelt(int i) {
    return i % 2 == 0;
}

class TfUdbytte : public TfQwDlg {
    Q_OBJECT
public:
    explicit TfUdbytte(QWidget* parent = nullptr);

    // Filled by the caller before Setup, read afterwards.
    Udbytte25Beloeb Beloeb{};
    bool InvBevis = false;

    void Setup();
    // A field was left with another text than it had when it was entered.
    // The caller copies the amounts back only then, however the dialog closed.
    bool IsChanged() const { return changed_; }

    // The eight edits in the order of the amounts.
    std::array<TPBNumEdit*, 8> Felter{};

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int indexOf(QObject* w) const;
    void forlad(int i, QWidget* naeste);
    QString indgangsTekst_;
    int aktivFelt_ = -1;
    bool changed_ = false;
};

// Shows the dialog over owner with the caption of the panel; true when the
// amounts changed (they are then in beloeb).
bool RunUdbytte25(QWidget* owner, Udbytte25Beloeb& beloeb, bool invBevis);

} // namespace kursvang
