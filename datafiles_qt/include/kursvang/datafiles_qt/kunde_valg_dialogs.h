#pragma once
// The small dialogs of the customer list: the search dialog, the choice of
// what to delete, and the list of running numbers to open or delete.

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

class QButtonGroup;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace kursvang {

class TfKundeValg;

/// "Søgning": searches the list window's rows for a customer number or a name.
class TfSeek : public QDialog {
    Q_OBJECT
public:
    explicit TfSeek(TfKundeValg* window);
    QLineEdit* eSearchStr;
    QRadioButton* rbKundenr;
    QRadioButton* rbNavn;
    QPushButton* bnSearch;
    QPushButton* bnFindNext;
    QPushButton* bnClose;
    /// Searches from row 0 (`fromStart`) or after the current row; the row
    /// found becomes current. False (after the message) when none matches.
    bool Search(bool fromStart);

private:
    TfKundeValg* window_;
    bool searched_ = false;
};

/// "Slet kunde": all years, this year or running numbers.
class TfDeleteDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfDeleteDlg(QWidget* parent = nullptr);
    void Setup(const QString& aarTekst, const QString& navn, bool enableThisYear, bool enableLoebeNr);
    /// 0 all years, 1 this year, 2 running numbers.
    int GetChoice() const;
    QRadioButton* radAll;
    QRadioButton* radAllAar;
    QRadioButton* radLbNr;
};

/// The running numbers of a customer, one line each.
class TfLoebLstDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfLoebLstDlg(QWidget* parent = nullptr);
    void SetCaption(const QString& text);
    void SetMultiSelect(bool on);
    /// A line "digit#comment" of the running-number list.
    void AddLoebeNr(const std::string& line);
    /// The digits of the chosen lines, in list order.
    std::string GetSelected() const;
    /// In delete mode number 1 may only go together with every other number.
    bool DeleteMode = false;
    QListWidget* ListBox1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    /// The OK rule: false (after the warning) when the choice is refused.
    bool CheckOk();

protected:
    void showEvent(QShowEvent* e) override;
};

/// The column dialog: lists the columns of a layout mask. Its menu item is
/// hidden, so the layouts of the two modes stay fixed.
class TfKLCust : public QDialog {
    Q_OBJECT
public:
    explicit TfKLCust(std::uint16_t mask, QWidget* parent = nullptr);
    std::uint16_t Mask() const { return mask_; }
    QListWidget* lbFields;

private:
    std::uint16_t mask_;
};

} // namespace kursvang
