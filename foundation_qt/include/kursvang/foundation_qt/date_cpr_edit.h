#pragma once
// Masked edits for CPR numbers and dates. Leaving a modified edit validates it
// (showing the edit's message and taking the focus back on failure); Enter
// reaches the dialog's default button only when the edit is valid.

#include <QLineEdit>
#include <QStringList>
#include <functional>

namespace kursvang {

class TCustomDateCprEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TCustomDateCprEdit(QWidget* parent = nullptr);
    // Nothing but mask blanks and separators.
    bool IsEmpty() const;
    bool AllowEmpty = false;
    // Fired once the focus has arrived.
    std::function<void(TCustomDateCprEdit*)> AfterEnter;
    // A handler may clear doValidate to skip validation this time.
    std::function<void(TCustomDateCprEdit*, bool& doValidate)> BeforeExit;
    // Validates with messages.
    virtual bool Validate(bool silent) = 0;
    // True while the text's failure was just shown by leaving the field: a
    // check that follows at once (the OK that took the focus) then stays
    // silent, so that the user sees the message once. Cleared when the field
    // gets the focus back or its text changes.
    bool ExitFailureShown() const { return exitFailureShown_; }

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;
    // Sets the mask and a width that shows a whole entry in the edit's font
    // (70 pixels at the least, the width of the design).
    void SetMask(const QString& mask);
    virtual void ExitWithoutValidation() {}
    // Focus back with the cursor at the start, then the error box.
    void Fail(const QString& message, bool silent);

private:
    // An empty mask's cursor to its first place (a selection is left as it is).
    void toStartWhenEmpty();
    bool exitFailureShown_ = false;
};

class TCPREdit : public TCustomDateCprEdit {
    Q_OBJECT
public:
    explicit TCPREdit(QWidget* parent = nullptr);
    // The ten places without the dash; unfilled places are blanks.
    QString CprText() const;
    void SetCprText(const QString& digits);
    bool FillSerial = true;
    QStringList ErrorMessages{QStringLiteral("Det angivne CPR-nummer er ugyldigt"),
                              QStringLiteral("Det angivne CPR-nummer er ugyldigt"),
                              QStringLiteral("Fødselsdatoen i CPR-nummeret er ugyldig"),
                              QStringLiteral("Løbenummeret i CPR-nummeret er ugyldigt")};
    int CheckCpr(const QString& text) const;
    bool ValidateCpr(bool silent);
    bool Validate(bool silent) override { return ValidateCpr(silent); }
    // Code of the last validation (0 valid).
    int LastCode = 0;
};

class TDateEd : public TCustomDateCprEdit {
    Q_OBJECT
public:
    enum TRejectDates { rdNone, rdFuture, rdPast };
    enum TWhenModify { wmUseEpoch, wmAlwaysFuture, wmAlwaysPast };
    explicit TDateEd(QWidget* parent = nullptr);
    QString ErrorMessage = QStringLiteral("Datoen er ugyldig");
    TRejectDates RejectDates = rdNone;
    QStringList RejectMessages{QStringLiteral("Datoen må ikke være fremtidig"),
                               QStringLiteral("Datoen må ikke være fortidig")};
    TWhenModify WhenModify = wmUseEpoch;
    // Expands six typed digits into a four-digit year by WhenModify.
    void ExpandYear();
    bool ValidateDate(bool silent);
    // Validates with the message, unless leaving the field has just shown it.
    bool CheckDate() { return ValidateDate(ExitFailureShown()); }
    bool Validate(bool silent) override { return ValidateDate(silent); }
    // The date shown (0 when none or invalid).
    double Date() const;
    void SetDate(double date);

protected:
    void ExitWithoutValidation() override { ExpandYear(); }
    void mousePressEvent(QMouseEvent* e) override;
};

} // namespace kursvang
