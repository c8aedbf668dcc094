#pragma once
// "Tidligere års kundefiler": the places of a customer's files of the two
// previous income years, chosen with the open dialog of that year.

#include "kursvang/datafiles/tidligere_filer.h"

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kursvang {

class TVelkarOpenPreviewDialog;

class TfTidligereFiler : public QDialog {
    Q_OBJECT
public:
    explicit TfTidligereFiler(QWidget* parent = nullptr);
    ~TfTidligereFiler() override;

    /// Stores the year and names the previous two in the labels.
    void SetAar(int year);
    QString Sidste() const;
    void SetSidste(const QString& file);
    QString Forrige() const;
    void SetForrige(const QString& file);
    /// The dialog the browse buttons use (owned by the form).
    void SetDialog(TVelkarOpenPreviewDialog* dialog);
    TVelkarOpenPreviewDialog* Dialog() const { return dialog_; }
    void SetCheck(TidligereCheck check);
    /// OK is enabled exactly when both places pass.
    void UpdateOK();
    /// Prepares the open dialog for one place: year index 1 the previous
    /// year, 0 the year before; starts at the edit's text.
    void PrepareBrowse(int aarIndex);

    QLabel* lblFraSidste;
    QLineEdit* edSidste;
    QPushButton* btnHentSidste;
    QLabel* lblFraForrige;
    QLineEdit* edForrige;
    QPushButton* btnHentForrige;
    QPushButton* QwOk1;
    QPushButton* QwCancel1;
    QPushButton* QwHelp1;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Browse(int aarIndex, QLineEdit* edit);
    int year_ = 0;
    TVelkarOpenPreviewDialog* dialog_ = nullptr;
    TidligereCheck check_;
};

/// Runs the dialog for a customer file of an income year; true on OK. A
/// failed write of the places is reported.
class TTidligereFiler {
public:
    virtual ~TTidligereFiler() = default;
    /// The open dialog of the form: starts in the data folder of the income year.
    virtual TVelkarOpenPreviewDialog* CreateDialog(QWidget* owner);
    static bool CheckFil(const std::string& file, int year) { return CheckTidligereFil(file, year); }
    bool Execute(const std::string& kundeFil, int year, QWidget* owner = nullptr);
};

} // namespace kursvang
