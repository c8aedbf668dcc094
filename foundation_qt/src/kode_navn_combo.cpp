/*
 * Fills combo boxes whose items carry a kode and a navn besides their visible text, and selects an
 * item by either one. Both Select functions share one search and differ only in the item role they
 * compare.
 */
#include "kursvang/foundation_qt/kode_navn_combo.h"

#include <QComboBox>
#include <QLineEdit>

namespace kursvang {

namespace {

// The first exact match wins. In an editable combo the edit text is set after the index, because
// setCurrentIndex puts the item's full text there. Without a match nothing is selected, but an
// editable combo still shows the text asked for.
void selectByRole(const QString& text, QComboBox* combo, int role) {
    for (int i = 0; i < combo->count(); ++i) {
        const QString value = combo->itemData(i, role).toString();
        if (value == text) {
            combo->setCurrentIndex(i);
            if (combo->isEditable()) {
                combo->setEditText(value);
            }
            return;
        }
    }
    combo->setCurrentIndex(-1);
    if (combo->isEditable()) {
        combo->setEditText(text);
    }
}

} // namespace

void AddKodeNavnItem(QComboBox* combo, const QString& text, const QString& kode, const QString& navn) {
    combo->addItem(text);
    const int i = combo->count() - 1;
    combo->setItemData(i, kode, kComboKodeRole);
    combo->setItemData(i, navn, kComboNavnRole);
}

void SelectKodeInCombo(const QString& text, QComboBox* combo) {
    selectByRole(text, combo, kComboKodeRole);
}

void SelectNavnInCombo(const QString& text, QComboBox* combo) {
    selectByRole(text, combo, kComboNavnRole);
}

} // namespace kursvang
