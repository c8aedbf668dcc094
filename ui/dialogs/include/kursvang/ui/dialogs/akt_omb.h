#pragma once
// The tax-free share exchange: the current holding and unit size of the
// selected person and the new ones. The dialog edits the exchange's copy of
// the share: OK checks the entered values, asks, and converts the copy once;
// when the copy then fails its close check, it is put back and the dialog
// stays open. The customer is converted by the caller, on OK only.

#include "kursvang/ui/dialogs/aktie_ombytning.h"
#include "kursvang/ui/forms/frr_dlg.h"

#include <QString>
#include <array>

class QLabel;

namespace kursvang {

class TAktie;
class TPBNumEdit;

class TfAktOmb : public TfFrrDlg {
    Q_OBJECT
public:
    explicit TfAktOmb(QWidget* parent = nullptr);

    void ObjToForm(TBusinessObj* obj) override;
    bool IsModified() override;

    QLabel* labFondskode;
    QLabel* labNavn;
    TPBNumEdit* pbNuvaerende;
    TPBNumEdit* pbNuvaerendeStr;
    TPBNumEdit* pbNuvaerendeNominel;
    TPBNumEdit* pbNyAktiebeh;
    TPBNumEdit* pbNyNuvaerendeStr;
    TPBNumEdit* pbNyNominel;

    // The values as the form holds them now.
    OmbytningsTal Tal() const;
    // The exchange whose copy the dialog edits; none: OK converts nothing.
    AktieOmbytning* Ombytning = nullptr;

protected:
    bool OkAllowed() override;
    void CancelClicked() override;
    int FinalResult(int requested) override;

public:
    void done(int result) override;

private:
    void beregnNominel();
    TPersonNavn person() const;
    void fortryd();
    OmbytningsTal start_;
    std::array<QString, 2> indlaest_;
    bool annulleret_ = false;
    bool lukket_ = false;
};

// Opens the exchange for the share over owner; true on OK.
bool RunAktieOmbytning(QWidget* owner, TAktie& aktie);

} // namespace kursvang
