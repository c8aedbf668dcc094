#include "kursvang/foundation_qt/date_cpr_edit.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/day_numbers.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/controls.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <algorithm>

namespace kursvang {

TCustomDateCprEdit::TCustomDateCprEdit(QWidget* parent)
    : QLineEdit(parent) {
    setFixedWidth(70);
    connect(this, &QLineEdit::textChanged, this, [this] { exitFailureShown_ = false; });
}

namespace {

// The widest entry of a mask: its digit places as zeros, separators kept.
QString WidestEntry(const QString& mask) {
    QString text = mask.section(QLatin1Char(';'), 0, 0);
    for (QChar& c : text)
        if (c == QLatin1Char('9') || c == QLatin1Char('0') || c == QLatin1Char('#'))
            c = QLatin1Char('0');
    return text;
}

} // namespace

void TCustomDateCprEdit::SetMask(const QString& mask) {
    setInputMask(mask);
    setFixedWidth(std::max(70, LineEditWidthFor(*this, WidestEntry(mask))));
}

void TCustomDateCprEdit::changeEvent(QEvent* e) {
    QLineEdit::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
        SetMask(inputMask());
}

bool TCustomDateCprEdit::IsEmpty() const {
    for (QChar c : displayText())
        if (c.isDigit())
            return false;
    return true;
}

void TCustomDateCprEdit::toStartWhenEmpty() {
    if (IsEmpty() && !hasSelectedText() && cursorPosition() != 0)
        setCursorPosition(0);
}

void TCustomDateCprEdit::focusInEvent(QFocusEvent* e) {
    exitFailureShown_ = false;
    QLineEdit::focusInEvent(e);
    // The line edit puts the cursor at the mask's first place only when Tab brought the focus; the
    // program's own focus and a window's activation leave it where the last filling put it, at the end,
    // where nothing can be typed.
    toStartWhenEmpty();
    QPointer<TCustomDateCprEdit> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && self->AfterEnter)
            self->AfterEnter(self);
    });
}

void TCustomDateCprEdit::Fail(const QString& message, bool silent) {
    if (silent)
        return;
    QPointer<TCustomDateCprEdit> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self) {
            self->setFocus();
            self->setCursorPosition(0);
        }
    });
    setCursorPosition(0);
    ShowMessage(message.toStdString(), MsgDlgType::Error, mbOK);
}

void TCustomDateCprEdit::focusOutEvent(QFocusEvent* e) {
    // A window that loses the activation (a message box, a menu, the dialog
    // closing) is not left by the user: nothing is checked then.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) {
        QLineEdit::focusOutEvent(e);
        return;
    }
    bool doValidate = true;
    if (BeforeExit)
        BeforeExit(this, doValidate);
    if (isModified()) {
        if (!(IsEmpty() && AllowEmpty) && doValidate) {
            // Set before the message shows: its event loop may run the
            // click that moved the focus here (a mnemonic's delayed click).
            exitFailureShown_ = !Validate(true);
            if (exitFailureShown_)
                Validate(false);
        } else {
            ExitWithoutValidation();
        }
    }
    QLineEdit::focusOutEvent(e);
}

void TCustomDateCprEdit::mousePressEvent(QMouseEvent* e) {
    QLineEdit::mousePressEvent(e);
    // A click beside the empty mask starts the entry at its first place.
    toStartWhenEmpty();
}

void TCustomDateCprEdit::keyPressEvent(QKeyEvent* e) {
    // Digits typed into an empty mask start at its first place, wherever the cursor stood.
    if (!e->text().isEmpty() && e->text().at(0).isPrint() &&
        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        toStartWhenEmpty();
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    bool pass = !isModified() || (IsEmpty() && AllowEmpty) || Validate(false);
    if (pass) {
        // Hand Enter to the dialog so that its default button acts.
        e->ignore();
        return;
    }
    e->accept();
}

// ---- CPR -------------------------------------------------------------------

TCPREdit::TCPREdit(QWidget* parent)
    : TCustomDateCprEdit(parent) {
    setObjectName(QStringLiteral("CPREdit"));
    SetMask(QStringLiteral("000000-0000; "));
}

QString TCPREdit::CprText() const {
    QString shown = displayText();
    shown.remove(6, 1);
    return shown;
}

void TCPREdit::SetCprText(const QString& digits) {
    setText(digits.left(6) + QLatin1Char('-') + digits.mid(6));
}

int TCPREdit::CheckCpr(const QString& text) const {
    return CheckCprNr(text.toStdString());
}

bool TCPREdit::ValidateCpr(bool silent) {
    QString text = CprText();
    if (FillSerial && text.size() >= 6 && text.size() <= 10 && text.mid(6).trimmed().isEmpty() &&
        !text.left(6).trimmed().isEmpty()) {
        SetCprText(text.left(6) + QStringLiteral("0000"));
        setModified(true);
        text = CprText();
    }
    if (text.trimmed().isEmpty() && AllowEmpty) {
        LastCode = 0;
        return true;
    }
    LastCode = CheckCpr(text);
    if (LastCode == 0)
        return true;
    // Codes count from 1 and the list from 0: a birth date that is no date shows
    // "Fødselsdatoen ...", never the serial-number text (the serial is not checked).
    QString message = LastCode - 1 < ErrorMessages.size()
                          ? ErrorMessages[LastCode - 1]
                          : QStringLiteral("Det angivne CPR-nummer er ugyldigt");
    Fail(message, silent);
    return false;
}

// ---- dates -------------------------------------------------------------------

TDateEd::TDateEd(QWidget* parent)
    : TCustomDateCprEdit(parent) {
    setObjectName(QStringLiteral("DateEd"));
    SetMask(QStringLiteral("00-00-0000; "));
}

void TDateEd::ExpandYear() {
    QString shown = displayText();
    QString digits;
    for (QChar c : shown)
        if (c.isDigit())
            digits += c;
    // Exactly six digits typed: day, month and a two-digit year.
    if (digits.size() != 6 || shown.mid(8).trimmed().size() != 0)
        return;
    int ty, tm, td;
    DecodeDate(Today(), ty, tm, td);
    int d = digits.left(2).toInt(), m = digits.mid(2, 2).toInt(), yy = digits.mid(4, 2).toInt();
    double unused;
    int pivotYear =
        yy < YearPivot() % 100 ? YearPivot() / 100 * 100 + 100 + yy : YearPivot() / 100 * 100 + yy;
    if (!TryEncodeDate(pivotYear, m, d, unused))
        return;
    const bool sameYY = yy == ty % 100;
    int epoch = YearPivot();
    if (WhenModify == wmAlwaysFuture) {
        epoch = ty;
        if (sameYY && (m < tm || (m == tm && d <= td)))
            epoch = ty + 1;
    } else if (WhenModify == wmAlwaysPast) {
        epoch = ty - 100;
        if (sameYY && (m < tm || (m == tm && d < td)))
            epoch = ty - 99;
    }
    std::string expanded = ExpandTwoDigitYear(shown.trimmed().toStdString(), epoch);
    setText(QString::fromStdString(expanded));
}

bool TDateEd::ValidateDate(bool silent) {
    ExpandYear();
    QString text = displayText();
    text.remove(QLatin1Char('-'));
    if (text.trimmed().isEmpty() && AllowEmpty)
        return true;
    QString message;
    if (!IsValidDateText(text.toStdString()) || text.size() != 8) {
        message = ErrorMessage;
    } else {
        double date = Date();
        double today = Today();
        if (RejectDates == rdFuture && date > today)
            message = RejectMessages.value(0);
        else if (RejectDates == rdPast && date < today)
            message = RejectMessages.value(1);
    }
    if (message.isEmpty())
        return true;
    Fail(message, silent);
    return false;
}

double TDateEd::Date() const {
    QString text = displayText();
    text.remove(QLatin1Char('-'));
    return StrToDateDef(text.toStdString(), 0);
}

void TDateEd::SetDate(double date) {
    setText(date > 0 ? QString::fromStdString(FormatDateTimeStr("dd/mm/yyyy", date)) : QString());
}

void TDateEd::mousePressEvent(QMouseEvent* e) {
    TCustomDateCprEdit::mousePressEvent(e);
    if (IsEmpty())
        setSelection(0, 10);
}

} // namespace kursvang
