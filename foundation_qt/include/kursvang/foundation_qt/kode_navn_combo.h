#pragma once
// Combo boxes that offer the securities and currencies of the price database
// by code or by name. Each item carries its entry's code and name, whatever
// text it shows ("CODE    (name)" or "name  (CODE)"), so a dialog can select
// an entry by what the user or the stored record holds.

#include <QString>
#include <Qt>

class QComboBox;

namespace kursvang {

inline constexpr int kComboKodeRole = Qt::UserRole + 1;
inline constexpr int kComboNavnRole = Qt::UserRole + 2;

// Adds an item showing Text that stands for the entry Kode / Navn.
void AddKodeNavnItem(QComboBox* combo, const QString& text, const QString& kode, const QString& navn);

// Selects the first item whose entry's code equals Text exactly and sets the
// box's text to that code; when no item has it, no item is selected and the
// box's text is Text as typed.
void SelectKodeInCombo(const QString& text, QComboBox* combo);
// The same by the entry's name.
void SelectNavnInCombo(const QString& text, QComboBox* combo);

} // namespace kursvang
