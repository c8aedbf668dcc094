#pragma once
// Combo boxes of securities and currencies for the movement and master-data dialogs.

#include "kursvang/model/auto_kurser.h"

#include <QMetaType>
#include <QString>
#include <vector>

class QComboBox;

namespace kursvang {

class TVaerdiPapir;

/// Fills `codeCombo` with the ISIN codes and `nameCombo` with the trimmed names
/// of the securities (each item carries its security, see SecurityOfItem) and
/// selects `code` in both; a text that is no code is tried as a name.
void FillVaerdiPapirCombos(QComboBox& codeCombo, QComboBox& nameCombo,
                           const std::vector<const TVaerdiPapir*>& securities, const QString& code);
/// The security an item of FillVaerdiPapirCombos carries (nullptr for none).
const TVaerdiPapir* SecurityOfItem(const QComboBox& combo, int index);

/// Fills `combo` with the price database's currencies ("CODE    (name)"), then
/// each further currency of the securities once, as its code alone, carrying an
/// entry with record number -1 (DKK among them).
void FillAutoKursCombo(QComboBox& combo, const std::vector<const TVaerdiPapir*>& securities,
                       const TAutoKurser& prices);
/// The price-database entry an item of FillAutoKursCombo carries.
TPosPapir EntryOfItem(const QComboBox& combo, int index);

/// Selects the first item whose price-database entry has the name (code)
/// `text` and shows that name (code); when none has, the box shows `text`.
void SelectNavnInCombo(const QString& text, QComboBox& combo);
void SelectKodeInCombo(const QString& text, QComboBox& combo);

} // namespace kursvang

Q_DECLARE_METATYPE(kursvang::TPosPapir)
