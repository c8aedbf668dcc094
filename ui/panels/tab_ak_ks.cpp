#include "kursvang/ui/panels/tab_ak_ks.h"

#include "kursvang/foundation/business_obj.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/calc_routines.h"
#include "kursvang/model/call_dll.h"
#include "kursvang/model/kunde.h"
#include "kursvang/ui/dialogs/akt_omb.h"
#include "kursvang/ui/dialogs/aktie_split_dlg.h"
#include "kursvang/ui/dialogs/aktie_stam.h"
#include "kursvang/ui/dialogs/ks_aktie.h"
#include "kursvang/ui/main/tree_main.h"
#include "kursvang/ui/tables/ovc_table_ex.h"
#include "kursvang/ui/tables/standard_cells.h"
#include "kursvang/ui/tables/table_manager.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

namespace kursvang {

namespace {

std::unique_ptr<TAktie> completeCopy(const TAktie& share) {
    auto copy = std::unique_ptr<TAktie>(static_cast<TAktie*>(share.NewCopy(share.Owner()).release()));
    copy->Assign(share, 1, 0, 0);
    return copy;
}

} // namespace

TfTabAkKs::TfTabAkKs(QWidget* parent)
    : TfTabPapirKS(parent) {
    setObjectName(QStringLiteral("fTabAkKs"));
    bnAktieombyt = new QPushButton(QStringLiteral("&Aktieombyt."), Panel1);
    bnAktieombyt->setObjectName(QStringLiteral("bnAktieombyt"));
    bnAktieombyt->setGeometry(0, 3, 75, 25);
    bnSplit = new QPushButton(QStringLiteral("S&plit"), Panel1);
    bnSplit->setObjectName(QStringLiteral("bnSplit"));
    bnSplit->setGeometry(83, 3, 75, 25);
    pmOvcTable->addSeparator();
    Split1 = pmOvcTable->addAction(QStringLiteral("S&plit"));
    pmOvcTable->addSeparator();
    Aktieombytning = pmOvcTable->addAction(QStringLiteral("&Aktieombytning"));
    auto medKunde = [this](void (TfTabAkKs::*handling)()) {
        return [this, handling] {
            if (GetKunde())
                Guard([this, handling] { (this->*handling)(); });
        };
    };
    connect(bnAktieombyt, &QPushButton::clicked, this, medKunde(&TfTabAkKs::Aktieombyt));
    connect(Aktieombytning, &QAction::triggered, this, medKunde(&TfTabAkKs::Aktieombyt));
    connect(bnSplit, &QPushButton::clicked, this, medKunde(&TfTabAkKs::Split));
    connect(Split1, &QAction::triggered, this, medKunde(&TfTabAkKs::Split));
    EditOmbytning = [](QWidget* owner, TAktie& share) { return RunAktieOmbytning(owner, share); };
    EditDelSalg = [](QWidget* owner, TAktie& share, TAktie& ny) { return RunDelSalg(owner, share, ny, 50); };

    EditBevaegelse = [](QWidget* owner, TBevagelseAktie*& m, TBusinessObjList& list, TAktie& share) {
        return TfKSAktie::EditBevaegelse(owner, m, list, share);
    };
    EditAktie = [this](QWidget* owner, TAktie& share, std::string& handBack) {
        return TfAktie::EditAktie(owner, share, *list(), handBack);
    };

    const double scale = logicalDpiX() / 96.0;
    auto s = [scale](int px) { return static_cast<int>(px * scale); };
    CreateTable(kAktieTableColumns, {s(100), s(100), s(75), s(75), s(75), s(75), s(75), s(75), s(75)}, s(75),
                1);
}

TVaerdiPapir* TfTabAkKs::SecurityOfLine(int row) const {
    if (!Manager || row < 0 || row >= Manager->LineCount())
        return nullptr;
    return Manager->Line(row).DataAs<TAktie>();
}

TAktie* TfTabAkKs::SelectedShare() const {
    if (!Manager)
        return nullptr;
    const TLine* line = Manager->GetActiveLine();
    if (!line)
        return nullptr;
    if (auto* a = line->DataAs<TAktie>())
        return a;
    if (auto* b = line->DataAs<TBevagelseAktie>())
        return dynamic_cast<TAktie*>(b->Owner());
    return nullptr;
}

TBevagelseAktie* TfTabAkKs::SelectedMovement() const {
    const TLine* line = Manager ? Manager->GetActiveLine() : nullptr;
    return line ? line->DataAs<TBevagelseAktie>() : nullptr;
}

void TfTabAkKs::ActivatePanel() {
    // The main window shows the panel for its open customer and selected person.
    if (TfTreeMain* main = MainWindow()) {
        TKunde* k = main->WorkingKunde();
        BusinessObj = k ? &k->Aktier() : nullptr;
        if (k)
            Person = k->PersonValgtNavn();
    }
    build();
}

void TfTabAkKs::build() {
    TKunde* k = GetKunde();
    TBusinessObjList* shares = list();
    Corrections = k && k->HasAntalKorrektioner();
    const bool selskab = k && k->GetBeskatning() == bSelskab;
    if (Corrections) {
        Manager->ReplaceLineDef("LINE2_A", -1,
                                {"CELL_A", "CELL_A", "CELL_B", "CELL_B", "CELL_A", "CELL_A", "CELL_A"});
        Manager->ReplaceLineDef("LINE_B", -1,
                                {"CELL_ZZZ", "CELL_ZZ", "CELL_ZZ", "CELL_ZZ", "CELL_YY", "CELL_YY", "CELL_YY",
                                 "CELL_ZZ", "CELL_YY"});
        Manager->ReplaceLineDef("LINE2_B", -1,
                                {"STD_CELL_E", "STD_CELL_D", "STD_CELL_E", "STD_CELL_E", "STD_CELL_E",
                                 "STD_CELL_E", "STD_CELL_E", "STD_CELL_D", "STD_CELL_E"});
        Manager->ReplaceLineDef("LINE2_C", -1,
                                {"CELL_D1", "CELL_D2", "CELL_D1", "CELL_D1", "CELL_D1", "CELL_D1", "CELL_D1",
                                 "CELL_D2", "CELL_D1"});
    } else {
        Manager->ReplaceLineDef("LINE2_A", -1, {"CELL_A", "CELL_A", "CELL_B", "CELL_A", "CELL_A", "CELL_A"});
        Manager->ReplaceLineDef(
            "LINE_B", -1,
            {"CELL_ZZZ", "CELL_ZZ", "CELL_ZZ", "CELL_YY", "CELL_YY", "CELL_YY", "CELL_ZZ", "CELL_YY"});
        Manager->ReplaceLineDef("LINE2_B", -1,
                                {"STD_CELL_E", "STD_CELL_D", "STD_CELL_E", "STD_CELL_E", "STD_CELL_E",
                                 "STD_CELL_E", "STD_CELL_D", "STD_CELL_E"});
        Manager->ReplaceLineDef(
            "LINE2_C", -1,
            {"CELL_D1", "CELL_D2", "CELL_D1", "CELL_D1", "CELL_D1", "CELL_D1", "CELL_D2", "CELL_D1"});
    }
    CellMovingOn = false;
    Manager->SetAllowRedraw(false);
    Manager->SetColHidden(8, !Corrections);
    Manager->ClearLines();
    if (shares) {
        lines_ = BuildAktieLines(*shares, Person, Corrections, selskab);
    } else {
        TBusinessObjList none;
        lines_ = BuildAktieLines(none, Person, false, false);
    }
    for (const TAktieLine& l : lines_) {
        std::vector<TLineValue> values;
        for (const std::string& c : l.Cells)
            values.push_back(Text(c));
        TLine& line = Manager->AddLine(LineDefNameOf(l.Kind), values, l.Level);
        if (l.Kind == TAktieLineKind::Share)
            line.SetData(l.Share);
        else if (l.Kind == TAktieLineKind::Movement || l.Kind == TAktieLineKind::AutoMovement)
            line.SetData(l.Movement);
    }
    Manager->CollapseAll();
    Manager->AdjustLayout();
    Manager->SetAllowRedraw(true);
    for (int r = 0; r < Manager->LineCount(); ++r)
        if (auto* a = Manager->Line(r).DataAs<TAktie>(); a && a->GetPersonFlag(Person, 0))
            Manager->ToggleLine(r);
    Built = true;
    Rebuild = false;
    EnableShareButtons(true);
    CellMovingOn = true;
    if (k)
        RestoreTablePos(*Manager, HuskTabel, k->HuskTab(0));
    bnNytPapir->setEnabled(k && EditAktie);
}

void TfTabAkKs::EnableShareButtons(bool enable) {
    EnableButtons(enable);
    const auto* shares = list();
    const bool har = shares && shares->Count() > 0;
    bnAktieombyt->setEnabled(har);
    bnSplit->setEnabled(har);
    Aktieombytning->setEnabled(har);
    Split1->setEnabled(har);
}

void TfTabAkKs::Aktieombyt() {
    const TLine* line = Manager ? Manager->GetActiveLine() : nullptr;
    if (!line || !line->HasData())
        return;
    if (line->DataAs<TBevagelseAktie>()) {
        ShowMessage("Du kan ikke aktieombytte en bevægelse det skal være en aktie.", MsgDlgType::Error, mbOK);
        return;
    }
    TAktie* share = line->DataAs<TAktie>();
    if (!share || !EditOmbytning)
        return;
    CellMovingOn = false;
    const bool ok = EditOmbytning(this, *share);
    CellMovingOn = true;
    if (ok) {
        Rebuild = true;
        share->CreateAutoSkiftBevaegelser();
        ActivatePanel();
    }
    EnableShareButtons(true);
}

void TfTabAkKs::Split() {
    TKunde* k = GetKunde();
    const TLine* line = Manager ? Manager->GetActiveLine() : nullptr;
    if (!k || !line || !line->HasData())
        return;
    if (line->DataAs<TBevagelseAktie>()) {
        ShowMessage("Du kan ikke splitte en bevægelse det skal være en aktie.", MsgDlgType::Error, mbOK);
        return;
    }
    TAktie* share = line->DataAs<TAktie>();
    if (!share || !EditDelSalg)
        return;
    std::unique_ptr<TAktie> ny = k->CreateAktie();
    CellMovingOn = false;
    const bool ok = EditDelSalg(this, *share, *ny);
    CellMovingOn = true;
    if (ok) {
        TAktie* tilfoejet = k->AddAktie(std::move(ny));
        Rebuild = true;
        if (RefreshTreeCounts)
            RefreshTreeCounts();
        share->CreateAutoSkiftBevaegelser();
        tilfoejet->CreateAutoSkiftBevaegelser();
        ActivatePanel();
    }
    EnableShareButtons(true);
}

void TfTabAkKs::ActiveCellMoving(int row, int col) {
    TfTabPapirKS::ActiveCellMoving(row, col);
    if (!Manager || row < 0 || row >= Manager->LineCount())
        return;
    TKunde* k = GetKunde();
    if (k && HuskTabel)
        SaveTablePos(*Manager, row, col, k->HuskTab(0));
    const std::string& def = Manager->Line(row).LineDef->Name;
    EnableShareButtons(def != "LINE_A" && def != "LINE_B" && def != "LINE2_C");
}

void TfTabAkKs::afterMovement(TBevagelseAktie* movement) {
    if (RefreshTreeCounts)
        RefreshTreeCounts();
    splitCheck(movement);
    if (movement)
        if (auto* share = dynamic_cast<TAktie*>(movement->Owner()))
            share->CreateAutoSkiftBevaegelser();
    Rebuild = true;
    ActivatePanel();
}

void TfTabAkKs::InsertMovement() {
    TKunde* k = GetKunde();
    TBusinessObjList* shares = list();
    if (!shares || !k || k->CountAktier(true) == 0) {
        NewPaper();
        return;
    }
    TAktie* share = SelectedShare();
    if (!share)
        share = k->GetAktie(0);
    TBevagelseAktie* movement = nullptr;
    CellMovingOn = false;
    const bool ok = EditBevaegelse(this, movement, *shares, *share);
    CellMovingOn = true;
    if (ok)
        afterMovement(movement);
    EnableShareButtons(true);
}

void TfTabAkKs::EditSelected() {
    TKunde* k = GetKunde();
    TBusinessObjList* shares = list();
    if (!k || !shares || !Manager)
        return;
    const TLine* line = Manager->GetActiveLine();
    if (!line)
        return;
    if (TBevagelseAktie* movement = line->DataAs<TBevagelseAktie>()) {
        if (line->LineDef->Name == "LINE2_C")
            return; // automatic status changes are not edited
        auto* share = dynamic_cast<TAktie*>(movement->Owner());
        if (!share)
            return;
        CellMovingOn = false;
        const bool ok = EditBevaegelse(this, movement, *shares, *share);
        CellMovingOn = true;
        if (ok)
            afterMovement(movement);
        return;
    }
    if (TAktie* share = line->DataAs<TAktie>()) {
        if (!EditAktie)
            return;
        std::string handBack;
        CellMovingOn = false;
        const bool ok = EditAktie(this, *share, handBack);
        CellMovingOn = true;
        if (ok)
            afterMasterData(*share);
        else if (!handBack.empty())
            openExistingShare(handBack);
    }
}

void TfTabAkKs::afterMasterData(TAktie& share) {
    Rebuild = true;
    share.BeregnAarlige = true;
    share.CreateAutoSkiftBevaegelser();
    ActivatePanel();
}

void TfTabAkKs::openExistingShare(std::string code) {
    TKunde* k = GetKunde();
    while (k && EditAktie && !code.empty()) {
        TAktie* share = k->FindAktie(code);
        if (!share || share->CountBevaegelser(2) == 0)
            return;
        if (const TBevagelse* first = share->GetBevaegelse(0); first && SwitchPerson)
            SwitchPerson(first->Person);
        std::string handBack;
        if (EditAktie(this, *share, handBack)) {
            afterMasterData(*share);
            return;
        }
        code = handBack;
    }
}

void TfTabAkKs::NewPaper() {
    TKunde* k = GetKunde();
    if (!k || !EditAktie)
        return;
    std::unique_ptr<TAktie> fresh = k->CreateAktie();
    TAktie* share = nullptr;
    bool handled = false;
    std::string handBack;
    if (EditAktie(this, *fresh, handBack)) {
        share = k->AddAktie(std::move(fresh));
        TBevagelseAktie* movement = nullptr;
        handled = EditBevaegelse(this, movement, *list(), *share);
        splitCheck(movement);
    } else if (!handBack.empty()) {
        openExistingShare(handBack);
    }
    if (share) {
        if (handled)
            share->CreateAutoSkiftBevaegelser();
        else
            k->DeleteAktie(share); // the new share goes again without a movement
    }
    if (RefreshTreeCounts)
        RefreshTreeCounts();
    Rebuild = true;
    ActivatePanel();
}

void TfTabAkKs::splitCheck(TBevagelseAktie* movement) {
    if (!movement || movement->PostType != ptAktiesplit)
        return;
    auto* share = dynamic_cast<TAktie*>(movement->Owner());
    if (!share)
        return;
    // Only tells whether the new unit values can be computed: the share
    // itself stays as it was.
    const std::unique_ptr<TAktie> copy = completeCopy(*share);
    try {
        CallDll().BeregnNyeStykvaerdier(share->Fondskode);
    } catch (const std::exception& e) {
        ShowBeregningFejl(e);
    }
    share->Assign(*copy, 1, 0, 0);
}

void TfTabAkKs::DeleteSelected() {
    TKunde* k = GetKunde();
    if (!k || !Manager) {
        EnableShareButtons(true);
        return;
    }
    const TLine* line = Manager->GetActiveLine();
    if (!line) {
        EnableShareButtons(true);
        return;
    }
    if (TBevagelseAktie* movement = line->DataAs<TBevagelseAktie>()) {
        auto* share = dynamic_cast<TAktie*>(movement->Owner());
        if (line->LineDef->Name == "LINE2_C" || !share) {
            EnableShareButtons(true);
            return;
        }
        if (ShowMessage("Ønsker du at slette den valgte bevægelse?", MsgDlgType::Confirmation,
                        mbYes | mbNo) != mrYes) {
            EnableShareButtons(true);
            return;
        }
        // Tried on a copy first: the selected movement, found by its place.
        std::string message;
        if (CanDeleteBevaegelse(*share, share->Bevaegelser().IndexOf(movement), message)) {
            share->DeleteBevaegelse(movement);
            share->SletAarligOplUdenBevaegelser();
            share->CreateAutoSkiftBevaegelser();
            share->BeregnAarlige = true;
            if (share->CountBevaegelser(2) == 0 &&
                ShowMessage("Aktien med ISIN-koden " + share->Fondskode +
                                " har nu ingen bevægelser. Ønskes aktiens stamoplysninger også slettet?",
                            MsgDlgType::Warning, mbYes | mbNo) == mrYes)
                k->DeleteAktie(share);
            if (RefreshTreeCounts)
                RefreshTreeCounts();
        } else {
            ShowSletningFejl(message);
        }
        Rebuild = true;
        ActivatePanel();
    } else if (TAktie* share = line->DataAs<TAktie>()) {
        if (ConfirmDeletePapir(*share, "aktie")) {
            k->DeleteAktie(share);
            Rebuild = true;
            if (RefreshTreeCounts)
                RefreshTreeCounts();
            ActivatePanel();
        }
    }
    EnableShareButtons(true);
}

void TfTabAkKs::DeleteAllOthers() {
    TKunde* k = GetKunde();
    const TLine* line = Manager ? Manager->GetActiveLine() : nullptr;
    TAktie* share = line ? line->DataAs<TAktie>() : nullptr;
    if (k && share &&
        ShowMessage(
            "Ønsker du at slette alle andre aktier end den valgte?\r\n(Obs. dette gælder også evt. anden "
            "person)",
            MsgDlgType::Confirmation, mbYes | mbNo) == mrYes) {
        k->DeleteAktierExcept(share->Fondskode);
        Rebuild = true;
        if (RefreshTreeCounts)
            RefreshTreeCounts();
        ActivatePanel();
    }
    EnableShareButtons(true);
}

} // namespace kursvang
