#pragma once
// The form "Systemopsætning" over the system-settings model.

#include "kursvang/foundation_qt/base_forms.h"
#include "kursvang/services/system/system_setup_model.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace kursvang::services {

class TfSystemSetup : public TfOxBaseDialog {
    Q_OBJECT
public:
    // Loads the settings into the controls.
    explicit TfSystemSetup(SystemSetupModel model, QWidget* parent = nullptr);
    SystemSetupModel& Model() { return model_; }

    QCheckBox* cbHuskTabel;
    QGroupBox* gbKundedata;
    QRadioButton* rbKundeliste;
    QRadioButton* rbFilDialoger;
    QCheckBox* cbTastNummer;
    QCheckBox* cbLbNrList;
    QWidget* pnDataSti;
    QRadioButton* rbSidstAnvendte;
    QRadioButton* rbStandard;
    THistoryCombo* cbDataSti;
    QPushButton* bnGennemse;
    QCheckBox* cbVisPapirantal;
    QCheckBox* cbHuskUdskrifter;
    QCheckBox* cbDownloadKurser;
    TQwBmpBtn* bnOK;
    TQwBmpBtn* bnFortryd;
    TQwBmpBtn* bnHjaelp;
    QAction* acDiskFree;

    // Copies the controls into the model.
    void StoreControls();
    // "&OK": stores and closes with OK; a failed write is shown and the form stays.
    void OkClicked();
    // "Gennemse...": the folder dialog; tests replace how it asks.
    std::function<bool(std::string& folder)> AskFolder;

private:
    void loadControls();
    void applyLayout();
    void updateFolderField();
    SystemSetupModel model_;
};

} // namespace kursvang::services
