/*
 * Fills combo boxes with securities and price entries, and selects the item that fits a text. The
 * items carry their data with them: securities as plain pointers, price entries as TPosPapir
 * values. The pointers are not owned, so the securities must live as long as the items are in use.
 */
#include "kursvang/ui/tables/security_combos.h"

#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation_qt/control_helpers.h"
#include "kursvang/model/vaerdi_papir.h"

#include <QComboBox>

namespace kursvang {

namespace {

QVariant Carry(const TVaerdiPapir* security) {
    // The variant holds a plain void*, so const is cast away here and put back by SecurityOfItem.
    return QVariant::fromValue(const_cast<void*>(static_cast<const void*>(security)));
}

} // namespace

const TVaerdiPapir* SecurityOfItem(const QComboBox& combo, int index) {
    if (index < 0 || index >= combo.count())
        return nullptr;
    return static_cast<const TVaerdiPapir*>(combo.itemData(index).value<void*>());
}

// The text is tried first as a code and then as a name; whichever list has a match sets the other
// through the security its item carries.
void FillVaerdiPapirCombos(QComboBox& codeCombo, QComboBox& nameCombo,
                           const std::vector<const TVaerdiPapir*>& securities, const QString& code) {
    codeCombo.clear();
    nameCombo.clear();
    for (const TVaerdiPapir* s : securities) {
        codeCombo.addItem(QString::fromStdString(s->Fondskode), Carry(s));
        nameCombo.addItem(QString::fromStdString(TrimBoth(s->Navn)), Carry(s));
    }
    SelectComboText(code, &codeCombo);
    if (codeCombo.currentIndex() < 0) {
        // Not a code: perhaps a name.
        SelectComboText(code, &nameCombo);
        if (const TVaerdiPapir* s = SecurityOfItem(nameCombo, nameCombo.currentIndex()))
            SelectComboText(QString::fromStdString(s->Fondskode), &codeCombo);
    } else if (const TVaerdiPapir* s = SecurityOfItem(codeCombo, codeCombo.currentIndex())) {
        // Trimmed like the names in the list, or the two texts could differ by blanks.
        SelectComboText(QString::fromStdString(TrimBoth(s->Navn)), &nameCombo);
    }
}

TPosPapir EntryOfItem(const QComboBox& combo, int index) {
    if (index < 0 || index >= combo.count())
        return {};
    return combo.itemData(index).value<TPosPapir>();
}

void FillAutoKursCombo(QComboBox& combo, const std::vector<const TVaerdiPapir*>& securities,
                       const TAutoKurser& prices) {
    combo.clear();
    for (const auto& e : prices.GetValutaKodeListe())
        combo.addItem(QString::fromStdString(e.Text), QVariant::fromValue(e.Entry));
    // Adds the codes the price table does not know, with index -1 and no name. The scan of the
    // combo keeps two securities with the same code from giving two items.
    for (const TVaerdiPapir* s : securities) {
        const std::string code = s->GetValutaKode();
        if (code.empty() || prices.FindValutaIndex(code) >= 0)
            continue;
        bool listed = false;
        for (int i = 0; i < combo.count() && !listed; ++i)
            listed = EntryOfItem(combo, i).Code == code;
        if (!listed)
            combo.addItem(QString::fromStdString(TAutoKurser::FormatKodeNavn(code, "")),
                          QVariant::fromValue(TPosPapir{-1, code, ""}));
    }
}

namespace {

// Selects the first item whose entry has exactly this text in the chosen field; items without a
// TPosPapir are passed over.
template <typename Field>
void SelectEntryInCombo(const QString& text, QComboBox& combo, Field field) {
    const std::string wanted = text.toStdString();
    for (int i = 0; i < combo.count(); ++i) {
        const QVariant data = combo.itemData(i);
        if (!data.canConvert<TPosPapir>())
            continue;
        const TPosPapir entry = data.value<TPosPapir>();
        if (field(entry) == wanted) {
            combo.setCurrentIndex(i);
            // setCurrentIndex puts the item's whole text in the edit field, so the bare field
            // value is written after it.
            if (combo.isEditable())
                combo.setEditText(QString::fromStdString(field(entry)));
            return;
        }
    }
    // Index -1 clears the edit field, so the unmatched text is put in afterwards and stays
    // visible.
    combo.setCurrentIndex(-1);
    if (combo.isEditable())
        combo.setEditText(text);
}

} // namespace

void SelectNavnInCombo(const QString& text, QComboBox& combo) {
    SelectEntryInCombo(text, combo, [](const TPosPapir& e) { return e.Navn; });
}

void SelectKodeInCombo(const QString& text, QComboBox& combo) {
    SelectEntryInCombo(text, combo, [](const TPosPapir& e) { return e.Code; });
}

} // namespace kursvang
