#pragma once
// The extra information a sale of a bond may need: the bond's prices at
// 31.12.1997, 16.06.1992 and 31.12.1990, each asked only when the sale needs it.

#include "kursvang/ui/dialogs/ks_obl_model.h"
#include "kursvang/ui/forms/frr_dlg.h"

class QLabel;

namespace kursvang {

class TPBNumEdit;

class TfObYdObl : public TfFrrDlg {
    Q_OBJECT
public:
    explicit TfObYdObl(QWidget* parent = nullptr);

    /// Which prices are asked; set before the dialog is shown.
    TSalgsOplysningFlag Flag;

    void ObjToForm(TBusinessObj* obj) override;
    void FormToObj(TBusinessObj* obj) override;
    bool IsModified() override;
    void FocusField(std::int32_t code) override;

    QLabel* labFondskode;
    QLabel* labNavn;
    TPBNumEdit* pbDato311297;
    TPBNumEdit* pbDato160692;
    TPBNumEdit* pbDato311290;

private:
    QString loaded_[3];
};

/// Shows the sale information of the bond with the prices the flags ask for.
void VisObligationSalgsOplysninger(QWidget* owner, TObligation& bond, const TSalgsOplysningFlag& flag);

} // namespace kursvang
