/*
 * Moves values between the program and its entry fields as text. The Show functions write only
 * when what the field shows differs, which spares the cursor, the selection and the change
 * signals. BoundValue reads a field back as display text, and a reader registered through
 * SetBoundValue takes precedence over the field's own contents.
 */
#include "kursvang/foundation_qt/form_fields.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/number_format.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"

#include <QComboBox>
#include <QLineEdit>

namespace kursvang {

namespace {

// The reader lives in a child of its field, so that it goes with the field.
class BoundReader : public QObject {
public:
    BoundReader(QWidget* field, std::function<QString()> reader)
        : QObject(field)
        , read(std::move(reader)) {
        // The class has no Q_OBJECT macro, so findChild cannot tell it from other QObject children
        // by type. The name alone identifies it, and no other direct child of a field may bear it.
        setObjectName(Name());
    }
    static QString Name() { return QStringLiteral("kursvang_bound_value"); }
    std::function<QString()> read;
};

} // namespace

void ShowText(QLineEdit* edit, const QString& text) {
    if (edit->text() != text)
        edit->setText(text);
}

void ShowEditText(QComboBox* combo, const QString& text) {
    if (combo->currentText() != text)
        combo->setEditText(text);
}

void ShowNumber(TPBNumEdit* edit, double value) {
    // While the user is typing, an equal value is left as typed instead of being reformatted to
    // the full number of decimals.
    if (edit->hasFocus() && edit->Value() == value)
        return;
    ShowText(edit, QString::fromStdString(FormatReal(0, edit->Decimals(), edit->ThousandSep, value)));
}

void ShowCpr(TCPREdit* edit, const QString& digits) {
    if (edit->CprText() != digits)
        edit->SetCprText(digits);
}

void SetBoundValue(QWidget* field, std::function<QString()> reader) {
    // The old reader must go first, or findChild could still return it. Deleting null is harmless
    // when there was none.
    delete field->findChild<BoundReader*>(BoundReader::Name(), Qt::FindDirectChildrenOnly);
    new BoundReader(field, std::move(reader));
}

QString BoundValue(QWidget* field) {
    if (auto* bound = field->findChild<BoundReader*>(BoundReader::Name(), Qt::FindDirectChildrenOnly))
        return bound->read();
    if (auto* number = qobject_cast<TPBNumEdit*>(field))
        return QString::fromStdString(
            FormatReal(0, number->Decimals(), number->ThousandSep, number->Value()));
    if (auto* date = qobject_cast<TDateEd*>(field))
        return date->Date() > 0
                   ? QString::fromStdString(FormatDateTimeStr("dd/mm/yyyy", date->Date())).replace('/', '-')
                   : QString();
    if (auto* cpr = qobject_cast<TCPREdit*>(field))
        return cpr->displayText();
    if (auto* combo = qobject_cast<QComboBox*>(field))
        return combo->currentText();
    // Plain line edits come last, because a TPBNumEdit is a QLineEdit too and would otherwise
    // return its raw text.
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        return edit->text();
    return {};
}

} // namespace kursvang
