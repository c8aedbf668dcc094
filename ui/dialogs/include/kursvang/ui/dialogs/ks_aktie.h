#pragma once
// The share movement dialog: a purchase, sale or share split of one share,
// entered new or edited; "&Ny" files the movement and starts the next one.

#include "kursvang/ui/dialogs/aktie_bev_model.h"
#include "kursvang/ui/forms/frr_dlg.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace kursvang {

class TAktie;
class TBevagelseAktie;
class TBusinessObjList;
class TDateEd;
class TPBNumEdit;

class TfKSAktie : public TfFrrDlg {
    Q_OBJECT
public:
    explicit TfKSAktie(QWidget* parent = nullptr);

    // Opens the dialog on `movement` (null: a new movement of `owner`) and
    // files each accepted movement under the share of its ISIN code; "&Ny"
    // repeats with a new movement. True when at least one was accepted;
    // `movement` is then the last one filed.
    static bool EditBevaegelse(QWidget* parent, TBevagelseAktie*& movement, TBusinessObjList& aktier,
                               TAktie& owner);
    // The notice on the share types that need care. Choosing such a type
    // shows it about the chosen type; "Hjælp til aktietyper" forces it
    // (clearing a stored "do not show again") with no type chosen, so it
    // names the types instead.
    static void ShowAktietypeNotice(bool force);
    // Opens the sale information of the share (the price of 19 May 1993);
    // arguments: the share, the reference date, the main shareholder flag.
    static std::function<void(QWidget* owner, TAktie& share, double refDato, bool hovedAktionaer)>&
    SaleInformation();

    void ObjToForm(TBusinessObj* obj) override;
    void FormToObj(TBusinessObj* obj) override;
    bool IsModified() override;
    void FocusField(std::int32_t code) override;

    // The fields as the dialog shows them now.
    TAktieBevFelter Felter() const;
    QString ChosenIsin;
    bool EditMode = false;
    TBusinessObjList* Aktier = nullptr;

    QComboBox* cbIsinkode;
    QComboBox* cbIsinnavn;
    QComboBox* cbPerson;
    QLineEdit* pbBilagsnr;
    TPBNumEdit* pbValKurs;
    QLineEdit* pbValuta;
    TDateEd* dePDato;
    QLineEdit* pbTime;
    QCheckBox* cbHovedaktionaer;
    QComboBox* cbAktietype;
    TPBNumEdit* exStykStr;
    QComboBox* cbBevType;
    TPBNumEdit* pbAntal;
    QPushButton* bNomBelob;
    TPBNumEdit* pbKurs;
    TPBNumEdit* pbOmkostninger;
    TPBNumEdit* pbSubtotal;
    QWidget* panelIsinkode;
    QWidget* panelPerson;
    QWidget* panelAktietype;
    QWidget* panelStykStr;

protected:
    bool OkAllowed() override;
    void CancelClicked() override;

private:
    TBevagelseAktie* movement() const;
    // The share of the chosen code as the movement's checks see it.
    TAktie* shareOfIsin() const;
    // The customer's own share of the chosen code.
    TAktie* customerShareOfIsin() const;
    TPostType postType() const;
    void bevTypeChanged();
    void isinExit(QWidget* next);
    void opdaterStykStr();
    void opdaterSubtotal();
    void openSaleInformation();
    bool checkAndReport();
    bool datoAendret() const;
    void newEntryClicked();
    TAktieBevFelter loaded_;
    bool udenKorrektion_ = true;
    bool isinLeftOpen_ = false;
    bool modifiedCleared_ = false;
    QString antalAtEnter_;
};

} // namespace kursvang
