/*
 * Shows a customer's bonds and their movements in the same kind of foldable table as the shares,
 * with nothing added to the common commands. The base class decides when something happens, and
 * the methods here supply the bond list, the lines, the dialogs and the customer's add and delete
 * calls. MakeLines fills lines_ and PutLines reads it, so they must run in that order. Bonds
 * travel through the base as general securities and are cast back here.
 */
#include "kursvang/ui/panels/tab_ob_ks.h"

#include "kursvang/foundation/business_obj.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/obligation.h"
#include "kursvang/ui/dialogs/ks_obl_dlg.h"
#include "kursvang/ui/dialogs/obligat_stam.h"
#include "kursvang/ui/panels/panel_host.h"
#include "kursvang/ui/tables/ovc_table_ex.h"
#include "kursvang/ui/tables/standard_cells.h"
#include "kursvang/ui/tables/table_manager.h"

#include <QPushButton>

namespace kursvang {

namespace {

// The customer's remembered position of the bond table.
constexpr int kHuskOblTabel = 2;

} // namespace

TfTabObKS::TfTabObKS(QWidget* parent)
    : TfTabPapirKS(parent) {
    setObjectName(QStringLiteral("fTabObKS"));
    // F1 here and on the tree beside it opens the bonds' topic, not the shares'.
    HelpContext = HelpContextOfTree = 1015;
    // Must be set before the first activation, since the base saves and restores the table's
    // position under this index.
    HuskTabIndex = kHuskOblTabel;
    EditBevaegelse = [](QWidget* owner, TBevagelseObligation*& m, TBusinessObjList& list, TObligation& bond) {
        return TfKSObl::EditBevaegelse(m, list, bond, owner);
    };
    EditObligation = [this](QWidget* owner, TObligation& bond, std::string& handBack) {
        const PanelHost* host = Host();
        return TfObligat::EditObligation(owner, bond, *list(), handBack,
                                         host ? host->PrisDatabase() : nullptr);
    };
    // Widths are given for 96 dpi and cut to whole pixels: at 120 dpi the scale is 1.25, so 100
    // becomes 125 and 75 becomes 93. Column 1 takes the spare room.
    const double scale = logicalDpiX() / 96.0;
    auto s = [scale](int px) { return static_cast<int>(px * scale); };
    CreateTable(kOblTableColumns, {s(100), s(100), s(75), s(75), s(75), s(75), s(75)}, s(75), 1);
}

TBusinessObjList& TfTabObKS::SecuritiesOf(TKunde& k) const {
    return k.Obligationer();
}

TVaerdiPapir* TfTabObKS::SecurityOf(const TLine& line) const {
    return line.DataAs<TObligation>();
}

TBevagelse* TfTabObKS::MovementOf(const TLine& line) const {
    return line.DataAs<TBevagelseObligation>();
}

TObligation* TfTabObKS::SelectedBond() const {
    return dynamic_cast<TObligation*>(SelectedSecurity());
}

TBevagelseObligation* TfTabObKS::SelectedMovement() const {
    return dynamic_cast<TBevagelseObligation*>(ActiveMovement());
}

// The lines are always built in full and then compared with the previous ones, so what is saved
// for an unchanged list is the refilling of the table, not the making of the text. A null list
// gives the lines of an empty one.
bool TfTabObKS::MakeLines(const TBusinessObjList* bonds) {
    const TBusinessObjList none;
    std::vector<TOblLine> lines = BuildOblLines(bonds ? *bonds : none, Person);
    const bool same = SameTable(lines, lines_);
    lines_ = std::move(lines);
    return !same;
}

// Runs on a table that build has just cleared. The definitions are replaced first, because AddLine
// looks them up by name.
void TfTabObKS::PutLines() {
    Manager->ReplaceLineDef("LINE2_A", -1,
                            {"CELL_B", "CELL_A", "CELL_B", "CELL_B", "CELL_A", "CELL_A", "CELL_A"});
    Manager->ReplaceLineDef("LINE_B", -1,
                            {"CELL_ZZZ", "CELL_ZZ", "CELL_ZZ", "CELL_YY", "CELL_YY", "CELL_YY", "CELL_YY"});
    Manager->ReplaceLineDef("LINE2_B", -1, {"STD_CELL_E", "STD_CELL_D", "STD_CELL_E"});
    for (const TOblLine& l : lines_) {
        std::vector<TLineValue> values;
        for (const std::string& c : l.Cells)
            values.push_back(Text(c));
        TLine& line = Manager->AddLine(OblLineDefNameOf(l.Kind), values, l.Level);
        // Only these two kinds of line get an object. On the others SelectedSecurity finds
        // nothing, and edit and delete have nothing to work on.
        if (l.Kind == TOblLineKind::Bond)
            line.SetData(l.Bond);
        else if (l.Kind == TOblLineKind::Movement)
            line.SetData(l.Movement);
    }
}

bool TfTabObKS::HasMasterDataDialog() const {
    return static_cast<bool>(EditObligation);
}

bool TfTabObKS::EditMasterData(TVaerdiPapir& security, std::string& handBack) {
    return EditObligation(this, static_cast<TObligation&>(security), handBack);
}

// The pointer is copied because the dialog wants a reference to the bond type, and copied back so
// that the base sees a movement the dialog created from null.
bool TfTabObKS::EditMovement(TBevagelse*& movement, TVaerdiPapir& security) {
    auto* m = static_cast<TBevagelseObligation*>(movement);
    const bool ok = EditBevaegelse(this, m, *list(), static_cast<TObligation&>(security));
    movement = m;
    return ok;
}

std::unique_ptr<TVaerdiPapir> TfTabObKS::CreateSecurity(TKunde& k) {
    return k.CreateObligation();
}

// The release and the new owner stand in one expression, so the bond is not left without an owner
// in between.
TVaerdiPapir* TfTabObKS::AddSecurity(TKunde& k, std::unique_ptr<TVaerdiPapir> security) {
    return k.AddObligation(std::unique_ptr<TObligation>(static_cast<TObligation*>(security.release())));
}

void TfTabObKS::DropSecurity(TKunde& k, TVaerdiPapir* security) {
    auto* bond = static_cast<TObligation*>(security);
    k.DeleteObligation(bond);
}

// The base's handlers already run this inside a Guard. With this inner one a failure is reported
// and the table rebuilt here, and the delete button's handler still goes on to set the buttons
// afterwards.
void TfTabObKS::DeleteSelected() {
    Guard([this] { TfTabPapirKS::DeleteSelected(); });
}

void TfTabObKS::DeleteAllOthers() {
    Guard([this] { TfTabPapirKS::DeleteAllOthers(); });
}

TfTabPapirKS::DeleteWords TfTabObKS::DeleteWordsOf() const {
    return {"Obligationen", "obligationens", "obligation", "obligation"};
}

// The bond to keep is named by its code, and the deletion is not limited to the person shown.
void TfTabObKS::DropAllOthers(TKunde& k, const std::string& code) {
    k.DeleteObligationerExcept(code);
}

} // namespace kursvang
