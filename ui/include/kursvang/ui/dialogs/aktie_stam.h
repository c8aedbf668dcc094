#pragma once
// The share master-data dialog: ISIN code and name (from the price database
// or typed), listing, investment certificate, §19, business share, taxation
// principle and the switch to mark-to-market per person, reporting, depot,
// subgroup and currency. Choosing the code or name of another share of the
// customer hands that share back to the caller instead.

#include "kursvang/ui/dialogs/frr_dlg.h"
#include "kursvang/ui/dialogs/papir_stam_rules.h"

#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace kursvang {

class TAktie;
class TBusinessObjList;
class TDateEd;
class TPgf19FraField;

// Rewrites the share's status-change types from the last backwards,
// alternating, so that the last one has `type` (0 or 1).
void SetSidsteStatusSkift(TAktie& share, int type);

class TfAktie : public TfFrrDlg {
    Q_OBJECT
public:
    explicit TfAktie(QWidget* parent = nullptr);

    // Edits `share` through a working copy; true when accepted with changes.
    // `existing` gets the ISIN code of another share the user chose to edit instead.
    static bool EditAktie(QWidget* parent, TAktie& share, TBusinessObjList& list, std::string& existing);
    // The listing-change dialog, opened when "Noteret" is unticked.
    static std::function<void(QWidget* owner, TAktie& share)>& ListingChange();

    void ObjToForm(TBusinessObj* obj) override;
    void FormToObj(TBusinessObj* obj) override;
    bool IsModified() override;
    void FocusField(std::int32_t code) override;

    TBusinessObjList* List = nullptr;
    bool NewShare = false;
    std::string Existing;
    bool IsinChanged = false;

    QComboBox* cbIsinkode;
    QComboBox* cbNavn;
    QComboBox* cbAktietype;
    QPushButton* bStatusskifte;
    QCheckBox* cbNoteret;
    QLabel* labNoteretStatus;
    QCheckBox* cbInvBevis;
    QLabel* labIndb;
    QCheckBox* cbIndbTilSkatP1;
    QCheckBox* cbIndbTilSkatP2;
    QCheckBox* cbPgf19;
    TDateEd* deFra;
    TDateEd* deTil;
    QPushButton* bKurser;
    QLabel* labNaering;
    QCheckBox* cbNaeringsaktieP1;
    QCheckBox* cbNaeringsaktieP2;
    QRadioButton* rbP1Lagerprincip;
    QRadioButton* rbP1Realisationsprincip;
    QRadioButton* rbP2Lagerprincip;
    QRadioButton* rbP2Realisationsprincip;
    QCheckBox* cbBerprincipSkiftP1;
    QCheckBox* cbBerprincipSkiftP2;
    QLineEdit* pbBerprincipSkiftP1;
    QLineEdit* pbBerprincipSkiftP2;
    QCheckBox* cbHovedaktionaer;
    QCheckBox* cbDanskDepot;
    QComboBox* cbValuta;
    QComboBox* cbUndergruppe;

protected:
    void CancelClicked() override;

private:
    TAktie* share() const;
    TAktieStamKontroller readControls() const;
    void writeControls(const TAktieStamKontroller& k);
    void opdaterPrincipper(bool changed);
    void isinExit(bool byName);
    void visNoteringsStatus();
    void fillFromRecord(std::int32_t recNo);
    void colours();
    void kurserClicked();
    void visSelskabAktieType();
    void aktietypeChanged(int index);
    int entryType_ = 0;
    QWidget* typeRow_ = nullptr;
    QString snapshot() const;
    QString loaded_;
    bool modified_ = false;
    bool cancelNew_ = false;
    // Independent edits of the two persons' radio buttons.
    QWidget* p1Group_;
    QWidget* p2Group_;
    QLabel* labSkiftP1_;
    QLabel* labSkiftP2_;
    QLabel* labPgf19Heading_;
    QLabel* labFra_;
    QLabel* labTil_;
    QLabel* labKurser_;
    TPgf19FraField* fraField_ = nullptr;
};

} // namespace kursvang
