/*
 * Shows a customer's shares and their movements as a foldable table, and adds the two commands
 * that shares have beyond the common panel: exchange and split. The base class runs the panel and
 * calls back here for what is particular to shares: which list to read, how to make and place
 * lines, which dialogs to open, how to add and drop. On a rebuild MakeLines comes first and sets
 * lines_ and Corrections, and PutLines then turns both into table rows. Exchange and split end in
 * ActivatePanel, so the table is compared with the changed model again.
 */
#include "kursvang/ui/panels/tab_ak_ks.h"

#include "kursvang/foundation/business_obj.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/beregning.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/calc_routines.h"
#include "kursvang/model/kunde.h"
#include "kursvang/ui/dialogs/akt_omb.h"
#include "kursvang/ui/dialogs/aktie_split_dlg.h"
#include "kursvang/ui/dialogs/aktie_stam.h"
#include "kursvang/ui/dialogs/ks_aktie.h"
#include "kursvang/ui/panels/panel_host.h"
#include "kursvang/ui/tables/ovc_table_ex.h"
#include "kursvang/ui/tables/standard_cells.h"
#include "kursvang/ui/tables/table_manager.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

namespace kursvang {

// The base constructor has already made Panel1 and pmOvcTable, so the extra buttons and menu
// entries are simply appended to them. The dialogs are kept in function members instead of being
// called directly, and the commands test some of those members for being empty before use.
// CreateTable has to be called here, because the base constructor makes no table.
TfTabAkKs::TfTabAkKs(QWidget* parent)
    : TfTabPapirKS(parent) {
    setObjectName(QStringLiteral("fTabAkKs"));
    HelpContext = HelpContextOfTree;
    bnAktieombyt = button(Panel1, "bnAktieombyt", QStringLiteral("&Aktieombyt."));
    bnSplit = button(Panel1, "bnSplit", QStringLiteral("S&plit"));
    pmOvcTable->addSeparator();
    Split1 = pmOvcTable->addAction(QStringLiteral("S&plit"));
    pmOvcTable->addSeparator();
    Aktieombytning = pmOvcTable->addAction(QStringLiteral("&Aktieombytning"));
    // Button and menu entry share one handler. The customer is looked up at the click, not when
    // the panel is made, since BusinessObj changes with each activation. Guard turns an exception
    // from the command into a message and a rebuilt table.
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
    // The host is looked up each time the dialog opens. Without a host the dialog gets a null
    // price database.
    EditAktie = [this](QWidget* owner, TAktie& share, std::string& handBack) {
        const PanelHost* host = Host();
        return TfAktie::EditAktie(owner, share, *list(), handBack, host ? host->PrisDatabase() : nullptr);
    };

    // Widths are given for 96 dpi and scaled to the screen, with fractions cut off: at 144 dpi the
    // scale is 1.5, so 100 becomes 150 and 75 becomes 112.
    const double scale = logicalDpiX() / 96.0;
    auto s = [scale](int px) { return static_cast<int>(px * scale); };
    CreateTable(kAktieTableColumns, {s(100), s(100), s(75), s(75), s(75), s(75), s(75), s(75), s(75)}, s(75),
                1);
}

TBusinessObjList& TfTabAkKs::SecuritiesOf(TKunde& k) const {
    return k.Aktier();
}

// Null means that the line holds no share. SelectedSecurity relies on that to go on and ask
// MovementOf instead.
TVaerdiPapir* TfTabAkKs::SecurityOf(const TLine& line) const {
    return line.DataAs<TAktie>();
}

TBevagelse* TfTabAkKs::MovementOf(const TLine& line) const {
    return line.DataAs<TBevagelseAktie>();
}

// The base asks this before it edits or deletes a movement, and a false answer makes both commands
// leave the movement alone. The test goes by the name of the line definition, so a renamed LINE2_C
// must be changed here and in ActiveCellMoving too.
bool TfTabAkKs::MovementEditable(const TLine& line) const {
    return line.LineDef->Name != "LINE2_C"; // automatic status changes are not edited
}

// With a movement line active this still gives a share, namely the owner of the movement, because
// SelectedSecurity falls back to the owner.
TAktie* TfTabAkKs::SelectedShare() const {
    return dynamic_cast<TAktie*>(SelectedSecurity());
}

TBevagelseAktie* TfTabAkKs::SelectedMovement() const {
    return dynamic_cast<TBevagelseAktie*>(ActiveMovement());
}

// Returns true when the table must be filled again. Corrections is set before the early return
// because PutLines chooses its line layouts from it. A null list counts as an empty one, with both
// the corrections and the company layout switched off.
bool TfTabAkKs::MakeLines(const TBusinessObjList* shares) {
    TKunde* k = GetKunde();
    Corrections = k && k->HasAntalKorrektioner();
    const bool selskab = k && k->GetBeskatning() == bSelskab;
    const TBusinessObjList none;
    const TBusinessObjList& list = shares ? *shares : none;
    const bool corrections = shares && Corrections;
    const bool company = shares && selskab;
    // The lines the table holds are compared with the customer as it is before any text is made: a panel
    // shown again after a command that changed nothing it lists reads the movements once and keeps its table.
    if (AktieLinesShow(lines_, list, Person, corrections, company))
        return false;
    // The build takes the same list, person and flags as the comparison above. An input used in
    // one and not in the other would leave old text standing or rebuild the table at every visit.
    lines_ = BuildAktieLines(list, Person, corrections, company);
    return true;
}

// The line definitions are replaced before any line is added, since AddLine refers to them by
// name. With corrections each of the four definitions has one cell more than without, for instance
// nine against eight in LINE_B.
void TfTabAkKs::PutLines() {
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
    // Columns count from zero, so 8 is the ninth. Without corrections no definition above has more
    // than eight cells, and the ninth column would stand empty.
    Manager->SetColHidden(8, !Corrections);
    // One list of values for every line: its texts keep their room from line to line.
    std::vector<TLineValue> values;
    for (const TAktieLine& l : lines_) {
        // Fitted to each line's own number of cells, so that a short line after a long one does
        // not carry the long one's last texts along.
        values.resize(l.Cells.size());
        for (std::size_t c = 0; c < l.Cells.size(); ++c)
            values[c] = l.Cells[c];
        TLine& line = Manager->AddLine(LineDefNameOf(l.Kind), values, l.Level);
        // The object tied to a line is what the commands later find through DataAs. Lines of other
        // kinds get none, and exchange and split return at once on them. Automatic movements do
        // get theirs, so their share can still be found from the line.
        if (l.Kind == TAktieLineKind::Share)
            line.SetData(l.Share);
        else if (l.Kind == TAktieLineKind::Movement || l.Kind == TAktieLineKind::AutoMovement)
            line.SetData(l.Movement);
    }
}

// Exchange and split depend on the customer having at least one share, not on the argument. The
// commands check the active line themselves.
void TfTabAkKs::EnableButtons(bool enable) {
    TfTabPapirKS::EnableButtons(enable);
    const auto* shares = list();
    const bool har = shares && shares->Count() > 0;
    bnAktieombyt->setEnabled(har);
    bnSplit->setEnabled(har);
    Aktieombytning->setEnabled(har);
    Split1->setEnabled(har);
}

// Works on the selected share in place. A movement line is refused with a message, and a line
// without data is passed over silently. The line pointer must not be used after ActivatePanel,
// which may clear the manager's lines.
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
    bool ok = false;
    {
        // Active cell moves are handled only while CellMovingOn is set. The inner braces end this
        // object with the dialog, before ActivatePanel switches the flag itself.
        const CellMovingOff off(CellMovingOn);
        ok = EditOmbytning(this, *share);
    }
    if (ok) {
        Edited = true;
        // Comes before ActivatePanel, so that the lines are made from the share's renewed
        // movements.
        share->CreateAutoSkiftBevaegelser();
        ActivatePanel();
    }
    EnableButtons(true);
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
    // The new share belongs to this function until the dialog is accepted. If the user cancels, it
    // is destroyed here and the customer never had it.
    std::unique_ptr<TAktie> ny = k->CreateAktie();
    bool ok = false;
    {
        const CellMovingOff off(CellMovingOn);
        ok = EditDelSalg(this, *share, *ny);
    }
    if (ok) {
        // The customer takes over the share and ny is empty from here on, so the returned pointer
        // is used for the rest.
        TAktie* tilfoejet = k->AddAktie(std::move(ny));
        Edited = true;
        if (RefreshTreeCounts)
            RefreshTreeCounts();
        // Both shares are renewed: the split changes the old one as well as creating the new one.
        share->CreateAutoSkiftBevaegelser();
        tilfoejet->CreateAutoSkiftBevaegelser();
        ActivatePanel();
    }
    EnableButtons(true);
}

// The base has just switched the buttons on for a LINE2_C row, as it only excludes LINE_A and
// LINE_B. The second call below takes that back, so the base call must stay first.
void TfTabAkKs::ActiveCellMoving(int row, int col) {
    TfTabPapirKS::ActiveCellMoving(row, col);
    if (!Manager || row < 0 || row >= Manager->LineCount())
        return;
    // Exchange and split take a share or a movement of one, not an automatic status change.
    const std::string& def = Manager->Line(row).LineDef->Name;
    EnableButtons(def != "LINE_A" && def != "LINE_B" && def != "LINE2_C");
}

bool TfTabAkKs::HasMasterDataDialog() const {
    return static_cast<bool>(EditAktie);
}

bool TfTabAkKs::EditMasterData(TVaerdiPapir& security, std::string& handBack) {
    return EditAktie(this, static_cast<TAktie&>(security), handBack);
}

// The dialog needs a reference to a share movement pointer, which a base pointer cannot bind to,
// so a local copy goes in and is written back. For a new movement it goes in as null, and the
// write-back is how the caller learns what the dialog made.
bool TfTabAkKs::EditMovement(TBevagelse*& movement, TVaerdiPapir& security) {
    auto* m = static_cast<TBevagelseAktie*>(movement);
    const bool ok = EditBevaegelse(this, m, *list(), static_cast<TAktie&>(security));
    movement = m;
    if (ok)
        splitCheck(m);
    return ok;
}

std::unique_ptr<TVaerdiPapir> TfTabAkKs::CreateSecurity(TKunde& k) {
    return k.CreateAktie();
}

// Ownership is let go and taken up again as the derived type in one expression. The cast holds
// because CreateSecurity makes nothing but shares.
TVaerdiPapir* TfTabAkKs::AddSecurity(TKunde& k, std::unique_ptr<TVaerdiPapir> security) {
    return k.AddAktie(std::unique_ptr<TAktie>(static_cast<TAktie*>(security.release())));
}

void TfTabAkKs::DropSecurity(TKunde& k, TVaerdiPapir* security) {
    auto* share = static_cast<TAktie*>(security);
    k.DeleteAktie(share);
}

void TfTabAkKs::RefreshAutoMovements(TVaerdiPapir& security) {
    static_cast<TAktie&>(security).CreateAutoSkiftBevaegelser();
}

// A trial run after an accepted movement, of interest only for share splits. A calculation error
// is shown here and not thrown on, so the accepted movement stays and the caller continues as
// after any other edit.
void TfTabAkKs::splitCheck(TBevagelseAktie* movement) {
    if (!movement || movement->PostType != ptAktiesplit)
        return;
    auto* share = dynamic_cast<TAktie*>(movement->Owner());
    if (!share)
        return;
    // Only tells whether the new unit values can be computed: they are not applied, so the share stays as
    // it was.
    try {
        // KundeBeregning raises when the share has no customer.
        Beregning& beregning = share->KundeBeregning();
        // Kunde() can be used untested, because the line above has already thrown for a share
        // without a customer.
        [[maybe_unused]] const std::vector<double> vaerdier =
            beregning.NyeStykvaerdier(share->Fondskode, share->Kunde()->GetBeregningsRamme().periode);
    } catch (const std::exception& e) {
        ShowBeregningFejl(e);
    }
}

// The first word opens a sentence in the base's question about a security left without movements,
// hence its capital letter.
TfTabPapirKS::DeleteWords TfTabAkKs::DeleteWordsOf() const {
    return {"Aktien", "aktiens", "aktie", "aktier"};
}

void TfTabAkKs::DropAllOthers(TKunde& k, const std::string& code) {
    k.DeleteAktierExcept(code);
}

} // namespace kursvang
