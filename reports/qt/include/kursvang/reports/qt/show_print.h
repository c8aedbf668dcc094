#pragma once
// "Vis udskrift": the list of the chosen reports, from which the user
// previews (and prints) or exports one report at a time until closing.

#include "kursvang/foundation_qt/base_forms.h"
#include "kursvang/reports/worksheet.h"

#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace kursvang::reports {

/// What the list needs of the report choice that opened it.
class ReportListHost {
public:
    virtual ~ReportListHost() = default;
    /// The chosen report numbers in the choice's order.
    virtual std::vector<int> Choices() const = 0;
    /// Builds a report for print (excel none) or into the worksheet.
    virtual void BuildReport(int reportNo, TMSExcel* excel) = 0;
    /// Previews the built report in its orientation; 2 when the user chose to print.
    virtual int PreviewReport(int reportNo) = 0;
    virtual void PrintReport(int reportNo) = 0;
};

class TfShowPrint : public TfOxBaseDialog {
    Q_OBJECT
public:
    TfShowPrint(ReportListHost& dialog, QWidget* parent = nullptr);

    ReportListHost& Dialog;
    bool TilRegneark = false;

    QLabel* Label;
    QListWidget* PrintListBox;
    QPushButton* ShowBtn;
    QPushButton* CloseBtn;
    QPushButton* HelpBtn;

    /// Fills the list and sets the captions of the target (done when shown).
    void FillList();
    void ShowBtnClick();

protected:
    void showEvent(QShowEvent* e) override;
};

} // namespace kursvang::reports
