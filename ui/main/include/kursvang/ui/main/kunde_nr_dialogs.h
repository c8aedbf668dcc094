#pragma once
// The two customer-number dialogs: which customer to open, and under which
// number a new customer is saved.

#include "kursvang/foundation_qt/business_forms.h"

#include <QDialog>
#include <string>

class QLineEdit;

namespace kursvang {

class THistoryCombo;
class TQwBmpBtn;

/// The file name of a typed number: full stops removed, ".", the year
/// digit, "D1", in upper case; empty when nothing is left.
std::string TastNrFileName(const std::string& typed, char yearDigit);

/// The refusal of a new customer number (empty when the number may be
/// used); `number` loses its full stops once it passes the character and
/// length checks.
std::string NytKundeNrRefusal(std::string& number, const std::string& kundeSti, const std::string& yearDigit);

class TfTastNrNy : public TfModalAnc {
    Q_OBJECT
public:
    explicit TfTastNrNy(QWidget* parent = nullptr);
    void Setup(const std::string& yearDigit);
    std::string GetFileName() const;
    bool LongNumbers() const { return long_; }
    THistoryCombo* edKundeNr;

private:
    char yearDigit_ = '6';
    bool long_ = false;
};

class TfNytKundeNr : public QDialog {
    Q_OBJECT
public:
    TfNytKundeNr(QWidget* owner, const std::string& yearDigit, const std::string& kundeSti);
    bool Validate();
    std::string GetFileName() const;
    QLineEdit* NytKundeNr;
    TQwBmpBtn* OkBtn;
    TQwBmpBtn* CancelBtn;

private:
    std::string yearDigit_;
    std::string kundeSti_;
};

} // namespace kursvang
