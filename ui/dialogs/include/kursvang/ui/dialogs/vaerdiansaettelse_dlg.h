#pragma once
// The valuation dialog ("&Vurderingsprincip") and the subgroup dialog
// ("&Undergrupper") of the open customer, and the entry functions the main
// window's commands and the customer panel call.

#include "kursvang/ui/dialogs/vaerdiansaettelse_model.h"
#include "kursvang/ui/forms/frr_dlg.h"
#include "kursvang/ui/tables/table_manager.h"

class QAction;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace kursvang {

class TOvcTableEx;

class TfVrdiAns : public TfFrrDlg {
    Q_OBJECT
public:
    explicit TfVrdiAns(QWidget* parent = nullptr);

    void ObjToForm(TBusinessObj* obj) override;
    void FormToObj(TBusinessObj* obj) override;
    /// The dialog reports no changes of its own: "Annuller" asks nothing.
    bool IsModified() override { return false; }

    TVrdiAnsModel Model;
    QRadioButton* rbVurderingLavest;
    QRadioButton* rbVurderingFast;
    QGroupBox* gbKundelisten;
    QRadioButton* rbVrdiansAnskaf;
    QRadioButton* rbVrdiansSlutkurs;
    QRadioButton* rbPrincipFifo;
    QRadioButton* rbPrincipGns;

private:
    void readButtons();
    void showButtons();
};

class TfTabUGrp : public TfFrrDlg {
    Q_OBJECT
public:
    explicit TfTabUGrp(QWidget* parent = nullptr);
    ~TfTabUGrp() override;

    /// Loads the rows of the customer's subgroups and builds the table.
    void Indlaes(const TKunde& kunde);
    /// Adds a row (with the table's focus on its name); false at ten rows.
    bool OpretNy();
    /// Deletes the row of the active line after the question.
    void SletAktiv();
    /// Rebuilds the table from the rows.
    void Byg();

    TUndergruppeModel Model;
    TTableManager TabMan;
    TOvcTableEx* Table;
    QWidget* pnBottom;
    QPushButton* bnOpretNy;
    QPushButton* bnDelete;
    QAction* miIndsaet;
    QAction* miSlet;

private:
    void endEdit();
    const TKunde* kunde_ = nullptr;
    bool built_ = false;
};

/// "&Vurderingsprincip": the valuation dialog on the customer; true after OK.
bool RunVurderingsprincip(QWidget* owner, TKunde& kunde);
/// "&Undergrupper": the subgroup dialog on the customer's subgroups, which
/// take the rows after OK (true); otherwise they stay as they were.
bool RunUndergrupper(QWidget* owner, TKunde& kunde);

} // namespace kursvang
