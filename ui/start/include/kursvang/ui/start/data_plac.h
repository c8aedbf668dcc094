#pragma once
// The data-folder dialog: the data folder and the archive folder of the
// customer files, the system folder shown only.

#include "kursvang/foundation/program_paths.h"
#include "kursvang/foundation_qt/business_forms.h"

#include <string>

class QLineEdit;

namespace kursvang {

class THistoryCombo;

class TfDataPlac : public TfModalAnc {
    Q_OBJECT
public:
    explicit TfDataPlac(QWidget* parent = nullptr);
    /// Gives both history boxes the INI file; this loads their histories.
    void SetIniFileName(const std::string& name);
    void Setup(const TGlobalRec& paths, const std::string& year, const std::string& product);
    /// After OK: the folders into the path record and the settings.
    void StorePaths(TGlobalRec& paths) const;

    void CheckDataPath();
    void CheckArkivPath();
    void Hent1BtnClick();
    void Hent2BtnClick();
    void btnOKClick();

    THistoryCombo* coData;
    THistoryCombo* coArkiv;
    QLineEdit* edSys;
    QPushButton* Hent1Btn;
    QPushButton* Hent2Btn;
    /// The error of the last refused OK (empty when none).
    std::string LastError;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void browse(THistoryCombo* combo);
    std::string year_;
    std::string product_;
};

/// Shows the data-folder dialog for the program's folders of the income
/// `year`; after OK (stand-alone runs only) stores the chosen folders in
/// `paths`. True when the data folder names an existing folder afterwards.
bool EditDataPlaceringer(QWidget* owner, TGlobalRec& paths, const std::string& year, bool standAlone);

} // namespace kursvang
