#pragma once
// The support windows of the calculation library: a text window (one text,
// a text file or the record-size test), the calculation log's window, the
// list of calculation errors and the test window that runs the driver.

#include "kursvang/foundation/app_plumbing.h"
#include "kursvang/foundation_qt/business_forms.h"
#include "kursvang/ui/session/err_logger.h"

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace kursvang {

class TKunde;
class TCallDll;

class TfDllMemo : public QDialog {
    Q_OBJECT
public:
    explicit TfDllMemo(QWidget* parent = nullptr);
    void ShowText(const std::string& text);
    /// Creates an empty file of that name when none exists, then shows its lines.
    void LoadFile(const std::string& fileName);
    /// Compares the program's record sizes with the library's (the tables may
    /// be given, as tests do). Answers the error count.
    int ShowRecordSizes(std::optional<TDekCheckSizeof> library = std::nullopt,
                        std::optional<TDekCheckSizeof> expected = std::nullopt);
    QPlainTextEdit* Memo;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class TfXMLMemo : public QDialog {
    Q_OBJECT
public:
    explicit TfXMLMemo(QWidget* parent = nullptr);
    /// Shows the file's lines; a missing file shows an empty view.
    void LoadFile(const std::string& fileName);
    QPlainTextEdit* Memo1;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

/// The test window: which calculations to run, how often, and their lines.
class TfTest : public TfModalAnc {
    Q_OBJECT
public:
    TfTest(TKunde* kunde, TCallDll* bridge, QWidget* parent = nullptr);
    void cbAlleClick();
    void cbAktieClick();
    void cbObligationClick();
    void Button2Click();
    void bTestAlleClick();
    void TestOverfoerPRSkat();

    QTabWidget* Pages;
    QLineEdit* eAntal;
    QCheckBox* cbOverskriv;
    QCheckBox* cbAlle;
    QCheckBox* cbAktie;
    QCheckBox* cbObligation;
    std::vector<QCheckBox*> AktieTests;      // tests 1 to 9
    std::vector<QCheckBox*> ObligationTests; // tests 10 to 15
    QCheckBox* cbBeregnOverfoerPRSkat;
    QCheckBox* cbNotAlle;
    QPlainTextEdit* Memo1;
    QLabel* Labelx;
    QPushButton* Button1;
    QPushButton* bTestAlle;
    QPushButton* Button2;

private:
    TKunde* kunde_;
    TCallDll* bridge_;
};

// ---- entries of the main window's test menu ----

/// "&Recordsize": the record-size test in a text window.
void ShowRecordSizeTest(QWidget* owner);
/// "DllLog: Vis (reset) XML fil": the calculation log of the program folder.
void ShowDllLog(QWidget* owner, const std::string& programFolder);
/// "Test": the test window on the open customer.
void RunDllTestWindow(QWidget* owner, TKunde& kunde, TCallDll& bridge);

} // namespace kursvang
