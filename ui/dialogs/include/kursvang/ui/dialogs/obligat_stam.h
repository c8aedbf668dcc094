#pragma once
// The bond master-data dialog: ISIN code and name (from the price database
// or typed), listing, investment certificate, interest rate, accrual and
// term date, minimum interest, borrowed funds, reporting, §19 with its
// income year and year-end prices, business holding and taxation principle
// with the switch to mark-to-market per person, depot, central
// registration, subgroup and currency. Choosing the code or name of another
// bond of the customer hands that bond back to the caller instead.

#include "kursvang/ui/dialogs/obligat_stam_rules.h"
#include "kursvang/ui/dialogs/papir_stam.h"

#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace kursvang {

class TBusinessObjList;
class TObligation;
class TPBNumEdit;

class TfObligat : public TfPapirStam {
    Q_OBJECT
public:
    explicit TfObligat(QWidget* parent = nullptr);

    // Edits `bond` through a working copy; true when accepted with changes.
    // `existing` gets the ISIN code of another bond the user chose to edit instead.
    // `priser`: the program's price database (none: the customer's bonds only).
    static bool EditObligation(QWidget* parent, TObligation& bond, TBusinessObjList& list,
                               std::string& existing, const TAutoKurser* priser = nullptr);
    // Recomputes the accrued interest of an accepted bond whose interest terms changed.
    static std::function<void(TObligation& bond)>& RecomputeHandelsrenter();

    void ObjToForm(TBusinessObj* obj) override;
    void FormToObj(TBusinessObj* obj) override;
    void FocusField(std::int32_t code) override;
    // The term-date check of OK: false (with its message and the focus) on a bad date.
    bool CheckTerminsdato();

    bool RenteChanged = false;

    TPBNumEdit* pbRentesats;
    QComboBox* cbTilskrivning;
    QLineEdit* pbTerminsdato;
    QCheckBox* cbOpfMinRente;
    QCheckBox* cbErhvFLaan;
    QCheckBox* cbNaeringP1;
    QCheckBox* cbNaeringP2;
    QLabel* labTidlRealP1;
    QLabel* labTidlRealP2;
    QCheckBox* cbVPRegistret;
    QCheckBox* cbPlaceriDepot;

protected:
    bool OkAllowed() override;
    void opdaterPrincipper(bool changed) override;
    QString snapshot() const override;
    void skiftValgt() override;
    void egenKodeValgt() override;
    void visEgneFelter(const TPapirRecord& r) override;

private:
    TObligation* bond() const;
    TObligationStamFakta fakta() const;
    TObligationStamKontroller readControls() const;
    void writeControls(const TObligationStamKontroller& k);
    void layoutFor(bool selskab, bool erhvFLaan);
    QWidget* opfRow_;
    QWidget* indbRow_;
    QWidget* laanRow_;
    QLabel* labRente_;
    QLabel* labTilskriv_;
    QLabel* labTermin_;
    QLabel* labOpfMinRente_;
    QLabel* labLaan_;
    QLabel* labNaering_;
};

} // namespace kursvang
