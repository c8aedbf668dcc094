#pragma once
// The bond movement dialog: a purchase or a sale/redemption of one of the
// customer's bonds. Its rules live in TKSOblModel; EditBevaegelse runs it,
// files accepted movements under their bond and lets "&Ny" enter several in
// a row.

#include "kursvang/ui/dialogs/ks_obl_model.h"
#include "kursvang/ui/forms/frr_dlg.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace kursvang {

class TDateEd;
class TPBNumEdit;

class TfKSObl : public TfFrrDlg {
    Q_OBJECT
public:
    explicit TfKSObl(QWidget* parent = nullptr);

    /// Edits the movement (nullptr: a new one on `owner`) of one of the bonds
    /// of `obligationer`; true when the dialog was left at least once with OK
    /// or "&Ny". A new movement that was not filed leaves `bev` nullptr.
    static bool EditBevaegelse(TBevagelseObligation*& bev, TBusinessObjList& obligationer, TObligation& owner,
                               QWidget* parent = nullptr);

    void ObjToForm(TBusinessObj* obj) override;
    void FormToObj(TBusinessObj* obj) override;
    bool IsModified() override { return Model.Modified; }
    void FocusField(std::int32_t code) override;
    void FocusFelt(TKSOblFelt felt);

    TKSOblModel Model;
    /// The person a new movement starts with (the main window's selected person).
    int StartPerson = 0;
    std::string ValgtIsin;

    QWidget* panelIsinkode;
    QComboBox* cbIsinkode;
    QComboBox* cbIsinnavn;
    QWidget* panelPerson;
    QComboBox* cbPerson;
    QLineEdit* pbBilagsnr;
    TPBNumEdit* pbValKurs;
    QLineEdit* pbValuta;
    TDateEd* deHandelsDato;
    QLineEdit* pbTime;
    TDateEd* deValoerDato;
    QComboBox* cbBevType;
    TPBNumEdit* pbNominel;
    QPushButton* bNomBelob;
    TPBNumEdit* pbIndex;
    TPBNumEdit* pbKurs;
    TPBNumEdit* pbOmkostninger;
    TPBNumEdit* pbSubtotal;
    TPBNumEdit* pbHandelsrente;
    QCheckBox* cbHandelsrente;

private:
    void readForm();
    void showForm();
    // Registers the form's value of each field as the value the window reads back.
    void bindValues();
    void handle(const std::function<void()>& rule);
    void fillCombos(const TBevagelseObligation& bev);
    // Leaving either security combo towards `next`.
    void isinExit(QWidget* next);
    // The checks of OK and "&Ny" once the focused field is left; false
    // (with the message shown and the field focused) keeps the dialog open.
    bool okChecks(QWidget* button);
    void okClicked();
    void nyClicked();
    TBusinessObjList* obligationer_ = nullptr;
    bool filling_ = false;
    // The ISIN code was left towards Annuller or Hjælp, or left empty
    // towards the other security combo: Hjælp gives it the focus back.
    bool isinLeftOpen_ = false;
    // The code the ISIN exit last cleared because no bond has it.
    std::string ukendtIsin_;
};

} // namespace kursvang
