#pragma once
// The bond master-data dialog: ISIN code and name (from the price database
// or typed), listing, investment certificate, interest rate, accrual and
// term date, minimum interest, borrowed funds, reporting, §19 with its
// income year and year-end prices, business holding and taxation principle
// with the switch to mark-to-market per person, depot, central
// registration, subgroup and currency. Choosing the code or name of another
// bond of the customer hands that bond back to the caller instead.

#include "kursvang/ui/dialogs/frr_dlg.h"
#include "kursvang/ui/dialogs/obligat_stam_rules.h"

#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace kursvang {

class TBusinessObjList;
class TDateEd;
class TObligation;
class TPBNumEdit;
class TPgf19FraField;

class TfObligat : public TfFrrDlg {
    Q_OBJECT
public:
    explicit TfObligat(QWidget* parent = nullptr);

    // Edits `bond` through a working copy; true when accepted with changes.
    // `existing` gets the ISIN code of another bond the user chose to edit instead.
    static bool EditObligation(QWidget* parent, TObligation& bond, TBusinessObjList& list,
                               std::string& existing);
    // Recomputes the accrued interest of an accepted bond whose interest terms changed.
    static std::function<void(TObligation& bond)>& RecomputeHandelsrenter();

    void ObjToForm(TBusinessObj* obj) override;
    void FormToObj(TBusinessObj* obj) override;
    bool IsModified() override;
    void FocusField(std::int32_t code) override;
    // The term-date check of OK: false (with its message and the focus) on a bad date.
    bool CheckTerminsdato();

    TBusinessObjList* List = nullptr;
    bool IsNew = false;
    std::string ExistingIsin;
    bool IsinChanged = false;
    bool RenteChanged = false;

    QComboBox* cbIsinkode;
    QComboBox* cbNavn;
    QCheckBox* cbNoteret;
    QCheckBox* cbInvBevis;
    TPBNumEdit* pbRentesats;
    QComboBox* cbTilskrivning;
    QLineEdit* pbTerminsdato;
    QCheckBox* cbOpfMinRente;
    QCheckBox* cbIndbTilSkatP1;
    QCheckBox* cbIndbTilSkatP2;
    QCheckBox* cbErhvFLaan;
    QCheckBox* cbPgf19;
    TDateEd* deFra;
    TDateEd* deTil;
    QPushButton* bKurser;
    QCheckBox* cbNaeringP1;
    QCheckBox* cbNaeringP2;
    QRadioButton* rbP1Lagerprincip;
    QRadioButton* rbP1Realisationsprincip;
    QRadioButton* rbP2Lagerprincip;
    QRadioButton* rbP2Realisationsprincip;
    QLabel* labTidlRealP1;
    QLabel* labTidlRealP2;
    QCheckBox* cbBerprincipSkiftP1;
    QCheckBox* cbBerprincipSkiftP2;
    QLineEdit* pbBerprincipSkiftP1;
    QLineEdit* pbBerprincipSkiftP2;
    QCheckBox* cbVPRegistret;
    QCheckBox* cbPlaceriDepot;
    QComboBox* cbUndergruppe;
    QComboBox* cbValuta;
    QLabel* labPerson1;
    QLabel* labPerson2;

protected:
    void CancelClicked() override;
    bool OkAllowed() override;

private:
    TObligation* bond() const;
    TObligationStamFakta fakta() const;
    TObligationStamKontroller readControls() const;
    void writeControls(const TObligationStamKontroller& k);
    void opdaterPrincipper(bool changed);
    void isinExit(bool byName);
    void visKursdata(std::int32_t recNo);
    void colours();
    void kurserClicked();
    void skiftClicked(QCheckBox* box, QLineEdit* year);
    void layoutFor(bool selskab, bool erhvFLaan);
    QString snapshot() const;
    QString loaded_;
    bool modified_ = false;
    bool cancelNew_ = false;
    QWidget* p1Group_;
    QWidget* p2Group_;
    QWidget* opfRow_;
    QWidget* indbRow_;
    QWidget* laanRow_;
    QLabel* labRente_;
    QLabel* labTilskriv_;
    QLabel* labTermin_;
    QLabel* labOpfMinRente_;
    QLabel* labIndb_;
    QLabel* labLaan_;
    QLabel* labNaering_;
    QLabel* labSkiftP1_;
    QLabel* labSkiftP2_;
    QLabel* labPgf19Heading_;
    QLabel* labFra_;
    QLabel* labTil_;
    QLabel* labKurser_;
    TPgf19FraField* fraField_ = nullptr;
};

} // namespace kursvang
