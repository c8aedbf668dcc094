#pragma once
// The three small dialogs around the hand-over to the sibling tax program:
// the remarks on what the transfer does not carry, the choice of the earlier
// year's customer file to take master data from, and the list of securities
// whose valuation principle changed automatically.

#include "kursvang/foundation/product_names.h"
#include "kursvang/foundation_qt/business_forms.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;

namespace kursvang {

class TVelkarOpenPreviewDialog;

/// Remarks on the transfer, with a do-not-show-again box
/// (setting "DefaultSetting"/"AfslutningsinfoVedOpstartViaSkat").
class TfSkatBem : public TfModalAnc {
    Q_OBJECT
public:
    /// `names`: what the texts call this program and the sibling tax program.
    explicit TfSkatBem(QWidget* parent = nullptr, const ProductNames& names = {});
    void btnOKClick();
    /// The box's state on OK.
    bool VisIkke = false;
    QTextEdit* RichEdit1;
    QCheckBox* chkVisIkke;
};

/// The securities whose principle changed automatically, with a
/// do-not-show-again box (setting "DefaultSetting"/"VisPrincipskifteDialog",
/// stored inverted).
class TfPrincipSkift : public TfModalAnc {
    Q_OBJECT
public:
    explicit TfPrincipSkift(QWidget* parent = nullptr);
    void TilfoejLinje(const std::string& line);
    // No security changed its principle (the menu shows the window all the
    // same, so that "Vis ikke ..." can be unticked again): the heading says
    // so instead of standing over an empty list.
    void IngenSkift();
    void btnOKClick();
    bool VisIkke = false;
    QLabel* labOverskrift;
    QPlainTextEdit* Memo1;
    QCheckBox* chkVisIkke;

private:
    QStringList lines_;
};

/// The earlier year's customer file from which master data are taken over.
class TfOverfoerData : public QDialog {
    Q_OBJECT
public:
    explicit TfOverfoerData(QWidget* parent = nullptr);
    ~TfOverfoerData() override;
    /// The open customer file; its block OVERFOERSEL proposes the earlier file.
    std::string CurrentFile;
    /// The chosen file (empty until OK).
    std::string ChosenFile;
    /// Runs the open dialog; true when a file was picked (tests replace it).
    std::function<bool(TVelkarOpenPreviewDialog&)> RunOpenDialog;

    void FormActivate();
    void eFilChange();
    void btnHentTidligereClick();

    QLineEdit* eFil;
    QPushButton* btnHentTidligere;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnHelp;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TVelkarOpenPreviewDialog* openDialog_ = nullptr;
};

/// The remarks dialog as the main window shows it, with the program's names.
void ShowSkatBem(QWidget* owner, const ProductNames& names);
/// The principle-change dialog with the customer's lines.
void ShowPrincipSkift(QWidget* owner, const std::vector<std::string>& lines);
/// The transfer command's choice of the earlier year's file: the chosen file
/// when it exists, empty when cancelled.
std::string ChooseOverfoerFil(QWidget* owner, const std::string& currentFile);

} // namespace kursvang
