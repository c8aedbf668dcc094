#pragma once
// The customer panel of the main window: taxpayer, period, persons, civil
// status, address with post number and town, telephone, e-mail and the
// valuation-principle button. Its rules live in TKundePanelModel; the panel
// shows the model's state and passes the user's changes to it.

#include "kursvang/foundation_qt/business_forms.h"
#include "kursvang/ui/panels/kunde_panel_model.h"

#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kursvang {

class TCPREdit;
class TCustomDateCprEdit;
class TDateEd;
class TPostByKomLink;
class TPostNrComboBox;
class TByNavnComboBox;

class TfKunde : public TfTreePnl {
    Q_OBJECT
public:
    explicit TfKunde(QWidget* parent = nullptr);

    /// The customer the panel shows from its next activation (the main
    /// window's open customer); empty: the BusinessObj set with Edit.
    std::function<TKunde*()> CurrentKunde;
    /// The folder of "pbk2011.xml".
    std::function<std::string()> SystemFolder;
    /// "Vurderingsprincip": runs after a successful commit.
    std::function<void()> OnVurderingsprincip;
    /// Opens a mail to the address (default: the desktop's mail handler).
    std::function<void(const QString& address)> OpenMail;

    TKundePanelModel Model;

    void ObjToForm(TBusinessObj* obj) override;
    void FormToObj(TBusinessObj* obj) override;
    void FocusField(std::int32_t code) override;
    void ActivatePanel() override;
    bool CommitPanel(bool silent, bool focusOnError) override;
    void RefreshPanel() override {}

    void EnableEditing();
    void DisableEditing();
    void FocusFirst();
    void FocusFelt(TKundeFelt felt);

    QComboBox* cbBeskatning;
    TDateEd* deStartdato;
    TDateEd* deSlutdato;
    QGroupBox* gbPerson1;
    QLineEdit* exSEnr;
    QLabel* labSeNummer;
    TCPREdit* exCPRPerson1;
    QLabel* labCprPerson1;
    QLineEdit* pbPerson1Navn;
    QLabel* labPerson1Alder;
    QGroupBox* groupboxPerson2;
    TCPREdit* exCPRPerson2;
    QLineEdit* pbPerson2Navn;
    QLabel* labPerson2Alder;
    QGroupBox* groupboxCivilstand;
    QRadioButton* rbGift;
    QRadioButton* rbUgift;
    QRadioButton* rbSamboende;
    QCheckBox* checkboxGift;
    QGroupBox* groupboxAdr;
    QLineEdit* pbAdr[4];
    TPostNrComboBox* cbPNr;
    TByNavnComboBox* cbBy;
    QLineEdit* pbTlf;
    QLineEdit* pbEmail;
    QPushButton* bSendMail;
    QPushButton* Button1;
    TPostByKomLink* PostByKomLink1;
    QGroupBox* GroupBox2;
    QGroupBox* GroupBox4;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showForm();
    void readForm();
    void activateLink();
    // Runs a handler with the fields read first and shown again after;
    // an exception is shown and the panel stays usable.
    void handle(const std::function<void()>& rule);
    void setEditable(bool on);
    bool filling_ = false;
    bool linkMessageShown_ = false;
    // Set while CommitPanel moves the focus to read the fields.
    bool committing_ = false;
};

/// The factory of the main window's customer panel: the panel bound to the
/// main window that owns it (its open customer, person switch, "Person 2"
/// action and "&Vurderingsprincip" command) and to the set-up's system folder.
TfTreePnl* MakeKundePanel(QWidget* owner);
/// Binds `panel` (made with `owner` as its parent) as MakeKundePanel binds its own; answers it.
TfKunde* BindKundePanel(TfKunde* panel, QWidget* owner);

} // namespace kursvang
