#pragma once
// "Simulation efter avance": the user picks one of the customer's shares and
// states the expected sale price or the wanted gain, the expected sale date
// and the step of the simulation; the dialog writes them into the chosen
// share's simulation settings. Its business object is the share list.
//
// A refused OK closes the dialog with Retry and the opener shows it again.

#include "kursvang/ui/commands/main_command_seams.h"
#include "kursvang/ui/dialogs/simula_regler.h"
#include "kursvang/ui/forms/frr_dlg.h"

#include <string>
#include <vector>

class QComboBox;
class QRadioButton;

namespace kursvang {

class TAktie;
class TDateEd;
class TPBNumEdit;

class TfSimula : public TfFrrDlg {
    Q_OBJECT
public:
    explicit TfSimula(QWidget* parent = nullptr);

    void ObjToForm(TBusinessObj* obj) override;
    void FormToObj(TBusinessObj* obj) override;
    bool IsModified() override;
    void FocusField(std::int32_t fieldId) override;

    // Which persons' menu items are ticked; set by the opener.
    bool Person1 = true;
    bool Person2 = false;

    // Read by the opener after OK: the chosen share and "ISIN: name".
    TAktie* ValgtAktie = nullptr;
    std::string AktieTekst;

    QComboBox* cbFondskode;
    QComboBox* cbNavn;
    QRadioButton* rbForventetKurs;
    TPBNumEdit* pbKursSalg;
    QRadioButton* rbOnsketAvan;
    TPBNumEdit* pbAvance;
    TDateEd* deSimDato;
    QRadioButton* rbKursInterval;
    TPBNumEdit* pbKursInterval;
    QRadioButton* rbNominelInterval;
    TPBNumEdit* pbNominelInterval;

    const SimulaRegler& Regler() const { return regler_; }

protected:
    bool OkAllowed() override;
    void CancelClicked() override;
    int FinalResult(int requested) override;

private:
    void cbFondskodeChange();
    void cbNavnChange();
    void radio(void (SimulaRegler::*rule)());
    void readFields();
    void writeFields();
    QString listTexts() const;
    TAktie* selectedAktie() const;
    // Runs the checks; shows a failure and focuses its field.
    bool kontroller();

    SimulaRegler regler_;
    std::vector<TAktie*> aktier_;
    bool retry_ = false;
    bool checksPassed_ = false;
    bool cancelled_ = false;
    QString loaded_;
};

// The simulation dialog for the main window: made once, shown again while it
// closes with Retry. Its answer carries the chosen share's ISIN code and text.
class SimulationDialog : public SeamDialog {
public:
    SimulationDialog(QWidget* owner, TBusinessObjList& aktier, std::uint8_t personValgt,
                     const std::string& caption);
    DialogAnswer Show() override;
    TfSimula& Dialog() { return dlg_; }

private:
    TfSimula dlg_;
    TBusinessObjList& aktier_;
};

} // namespace kursvang
