#include "kursvang/ui/panels/tab_ob_ks.h"

#include "kursvang/foundation/business_obj.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/obligation.h"
#include "kursvang/ui/dialogs/ks_obl_dlg.h"
#include "kursvang/ui/dialogs/obligat_stam.h"
#include "kursvang/ui/main/tree_main.h"
#include "kursvang/ui/tables/ovc_table_ex.h"
#include "kursvang/ui/tables/standard_cells.h"
#include "kursvang/ui/tables/table_manager.h"

#include <QPushButton>

namespace kursvang {

namespace {

// The customer's remembered position of the bond table.
constexpr int kHuskOblTabel = 2;

// The active-cell handler stays off while a dialog runs, whatever happens in it.
class CellMovingOff {
public:
    explicit CellMovingOff(bool& on)
        : on_(on) {
        on_ = false;
    }
    ~CellMovingOff() { on_ = true; }
    CellMovingOff(const CellMovingOff&) = delete;
    CellMovingOff& operator=(const CellMovingOff&) = delete;

private:
    bool& on_;
};

} // namespace

TfTabObKS::TfTabObKS(QWidget* parent)
    : TfTabPapirKS(parent) {
    setObjectName(QStringLiteral("fTabObKS"));
    EditBevaegelse = [](QWidget* owner, TBevagelseObligation*& m, TBusinessObjList& list, TObligation& bond) {
        return TfKSObl::EditBevaegelse(m, list, bond, owner);
    };
    EditObligation = [this](QWidget* owner, TObligation& bond, std::string& handBack) {
        return TfObligat::EditObligation(owner, bond, *list(), handBack);
    };
    const double scale = logicalDpiX() / 96.0;
    auto s = [scale](int px) { return static_cast<int>(px * scale); };
    CreateTable(kOblTableColumns, {s(100), s(100), s(75), s(75), s(75), s(75), s(75)}, s(75), 1);
}

TVaerdiPapir* TfTabObKS::SecurityOfLine(int row) const {
    if (!Manager || row < 0 || row >= Manager->LineCount())
        return nullptr;
    return Manager->Line(row).DataAs<TObligation>();
}

TObligation* TfTabObKS::SelectedBond() const {
    const TLine* line = Manager ? Manager->GetActiveLine() : nullptr;
    if (!line)
        return nullptr;
    if (auto* o = line->DataAs<TObligation>())
        return o;
    if (auto* b = line->DataAs<TBevagelseObligation>())
        return dynamic_cast<TObligation*>(b->Owner());
    return nullptr;
}

TBevagelseObligation* TfTabObKS::SelectedMovement() const {
    const TLine* line = Manager ? Manager->GetActiveLine() : nullptr;
    return line ? line->DataAs<TBevagelseObligation>() : nullptr;
}

void TfTabObKS::ActivatePanel() {
    // The main window shows the panel for its open customer and selected person.
    if (TfTreeMain* main = MainWindow()) {
        TKunde* k = main->WorkingKunde();
        BusinessObj = k ? &k->Obligationer() : nullptr;
        if (k)
            Person = k->PersonValgtNavn();
    }
    build();
}

void TfTabObKS::build() {
    TKunde* k = GetKunde();
    TBusinessObjList* bonds = list();
    Manager->ReplaceLineDef("LINE2_A", -1,
                            {"CELL_B", "CELL_A", "CELL_B", "CELL_B", "CELL_A", "CELL_A", "CELL_A"});
    Manager->ReplaceLineDef("LINE_B", -1,
                            {"CELL_ZZZ", "CELL_ZZ", "CELL_ZZ", "CELL_YY", "CELL_YY", "CELL_YY", "CELL_YY"});
    Manager->ReplaceLineDef("LINE2_B", -1, {"STD_CELL_E", "STD_CELL_D", "STD_CELL_E"});
    CellMovingOn = false;
    Manager->SetAllowRedraw(false);
    Manager->ClearLines();
    if (bonds) {
        lines_ = BuildOblLines(*bonds, Person);
    } else {
        TBusinessObjList none;
        lines_ = BuildOblLines(none, Person);
    }
    for (const TOblLine& l : lines_) {
        std::vector<TLineValue> values;
        for (const std::string& c : l.Cells)
            values.push_back(Text(c));
        TLine& line = Manager->AddLine(OblLineDefNameOf(l.Kind), values, l.Level);
        if (l.Kind == TOblLineKind::Bond)
            line.SetData(l.Bond);
        else if (l.Kind == TOblLineKind::Movement)
            line.SetData(l.Movement);
    }
    Manager->CollapseAll();
    Manager->AdjustLayout();
    Manager->SetAllowRedraw(true);
    for (int r = 0; r < Manager->LineCount(); ++r)
        if (auto* o = Manager->Line(r).DataAs<TObligation>(); o && o->GetPersonFlag(Person, 0))
            Manager->ToggleLine(r);
    Built = true;
    Rebuild = false;
    EnableButtons(true);
    CellMovingOn = true;
    if (k)
        RestoreTablePos(*Manager, HuskTabel, k->HuskTab(kHuskOblTabel));
    bnNytPapir->setEnabled(k && EditObligation);
}

void TfTabObKS::ActiveCellMoving(int row, int col) {
    TfTabPapirKS::ActiveCellMoving(row, col);
    if (!Manager || row < 0 || row >= Manager->LineCount())
        return;
    if (TKunde* k = GetKunde(); k && HuskTabel)
        SaveTablePos(*Manager, row, col, k->HuskTab(kHuskOblTabel));
}

void TfTabObKS::afterMovement() {
    if (RefreshTreeCounts)
        RefreshTreeCounts();
    Rebuild = true;
    ActivatePanel();
}

void TfTabObKS::InsertMovement() {
    Guard([this] { insertMovement(); });
}

void TfTabObKS::insertMovement() {
    TKunde* k = GetKunde();
    TBusinessObjList* bonds = list();
    if (!bonds || !k || k->CountObligationer(2, true) == 0) {
        newPaper();
        return;
    }
    TObligation* bond = SelectedBond();
    if (!bond)
        bond = k->GetObligation(0);
    TBevagelseObligation* movement = nullptr;
    bool ok = false;
    {
        const CellMovingOff off(CellMovingOn);
        ok = EditBevaegelse(this, movement, *bonds, *bond);
    }
    if (ok)
        afterMovement();
    EnableButtons(true);
}

void TfTabObKS::EditSelected() {
    Guard([this] { editSelected(); });
}

void TfTabObKS::editSelected() {
    TKunde* k = GetKunde();
    TBusinessObjList* bonds = list();
    const TLine* line = Manager ? Manager->GetActiveLine() : nullptr;
    if (!k || !bonds || !line)
        return;
    if (TBevagelseObligation* movement = line->DataAs<TBevagelseObligation>()) {
        auto* bond = dynamic_cast<TObligation*>(movement->Owner());
        if (!bond)
            return;
        bool ok = false;
        {
            const CellMovingOff off(CellMovingOn);
            ok = EditBevaegelse(this, movement, *bonds, *bond);
        }
        if (ok)
            afterMovement();
        return;
    }
    if (TObligation* bond = line->DataAs<TObligation>()) {
        if (!EditObligation)
            return;
        std::string handBack;
        bool ok = false;
        {
            const CellMovingOff off(CellMovingOn);
            ok = EditObligation(this, *bond, handBack);
        }
        if (ok)
            afterMasterData(*bond);
        else if (!handBack.empty())
            openExistingBond(handBack);
    }
}

void TfTabObKS::afterMasterData(TObligation& bond) {
    Rebuild = true;
    bond.BeregnAarlige = true;
    ActivatePanel();
}

void TfTabObKS::openExistingBond(std::string code) {
    TKunde* k = GetKunde();
    while (k && EditObligation && !code.empty()) {
        TObligation* bond = k->FindObligation(code);
        if (!bond || bond->CountBevaegelser(2) == 0)
            return;
        // The bond is shown for the person of its first movement.
        if (const TBevagelse* first = bond->GetBevaegelse(0); first && SwitchPerson)
            SwitchPerson(first->Person);
        std::string handBack;
        if (EditObligation(this, *bond, handBack)) {
            afterMasterData(*bond);
            return;
        }
        code = handBack;
    }
}

void TfTabObKS::NewPaper() {
    Guard([this] { newPaper(); });
}

void TfTabObKS::newPaper() {
    TKunde* k = GetKunde();
    if (!k || !EditObligation)
        return;
    std::unique_ptr<TObligation> fresh = k->CreateObligation();
    TObligation* bond = nullptr;
    bool handled = false;
    std::string handBack;
    if (EditObligation(this, *fresh, handBack)) {
        bond = k->AddObligation(std::move(fresh));
        TBevagelseObligation* movement = nullptr;
        try {
            handled = EditBevaegelse(this, movement, *list(), *bond);
        } catch (...) {
            k->DeleteObligation(bond); // the new bond goes again without a movement
            throw;
        }
    } else if (!handBack.empty()) {
        openExistingBond(handBack);
    }
    if (bond && !handled)
        k->DeleteObligation(bond);
    if (RefreshTreeCounts)
        RefreshTreeCounts();
    Rebuild = true;
    ActivatePanel();
}

void TfTabObKS::DeleteSelected() {
    Guard([this] { deleteSelected(); });
}

void TfTabObKS::deleteSelected() {
    TKunde* k = GetKunde();
    const TLine* line = Manager ? Manager->GetActiveLine() : nullptr;
    if (!k || !line) {
        EnableButtons(true);
        return;
    }
    if (TBevagelseObligation* movement = line->DataAs<TBevagelseObligation>()) {
        auto* bond = dynamic_cast<TObligation*>(movement->Owner());
        if (!bond || ShowMessage("Ønsker du at slette den valgte bevægelse?", MsgDlgType::Confirmation,
                                 mbYes | mbNo) != mrYes) {
            EnableButtons(true);
            return;
        }
        // Tried on a copy first: the selected movement, found by its place.
        std::string message;
        if (CanDeleteBevaegelse(*bond, bond->Bevaegelser().IndexOf(movement), message)) {
            bond->DeleteBevaegelse(movement);
            bond->SletAarligOplUdenBevaegelser();
            bond->BeregnAarlige = true;
            if (bond->CountBevaegelser(2) == 0 &&
                ShowMessage(
                    "Obligationen med ISIN-koden " + bond->Fondskode +
                        " har nu ingen bevægelser. Ønskes obligationens stamoplysninger også slettet?",
                    MsgDlgType::Warning, mbYes | mbNo) == mrYes)
                k->DeleteObligation(bond);
            if (RefreshTreeCounts)
                RefreshTreeCounts();
        } else {
            ShowSletningFejl(message);
        }
        Rebuild = true;
        ActivatePanel();
    } else if (TObligation* bond = line->DataAs<TObligation>()) {
        if (ConfirmDeletePapir(*bond, "obligation")) {
            k->DeleteObligation(bond);
            Rebuild = true;
            if (RefreshTreeCounts)
                RefreshTreeCounts();
            ActivatePanel();
        }
    }
    EnableButtons(true);
}

void TfTabObKS::DeleteAllOthers() {
    Guard([this] { deleteAllOthers(); });
}

void TfTabObKS::deleteAllOthers() {
    TKunde* k = GetKunde();
    const TLine* line = Manager ? Manager->GetActiveLine() : nullptr;
    TObligation* bond = line ? line->DataAs<TObligation>() : nullptr;
    if (k && bond &&
        ShowMessage(
            "Ønsker du at slette alle andre obligation end den valgte?\r\n(Obs. dette gælder også evt. "
            "anden person)",
            MsgDlgType::Confirmation, mbYes | mbNo) == mrYes) {
        k->DeleteObligationerExcept(bond->Fondskode);
        Rebuild = true;
        if (RefreshTreeCounts)
            RefreshTreeCounts();
        ActivatePanel();
    }
    EnableButtons(true);
}

} // namespace kursvang
