#pragma once
// The bond purchases and sales panel: the customer's bonds with the selected
// person's movements and running nominal sums, and the actions that create,
// edit and delete bonds and bond movements.

#include "kursvang/ui/panels/obl_lines.h"
#include "kursvang/ui/panels/tab_papir_ks.h"

#include <functional>
#include <string>

namespace kursvang {

class TObligation;
class TBevagelseObligation;

class TfTabObKS : public TfTabPapirKS {
    Q_OBJECT
public:
    explicit TfTabObKS(QWidget* parent = nullptr);

    // Each action ends with its message when something fails in it, and the
    // table shows the model again (the main window's menu reaches them directly).
    void DeleteSelected() override;
    void DeleteAllOthers() override;

    // The dialogs the panel opens (the program's by default; tests script them).
    // The movement dialog: see TfKSObl::EditBevaegelse.
    std::function<bool(QWidget*, TBevagelseObligation*&, TBusinessObjList&, TObligation&)> EditBevaegelse;
    // The bond master-data dialog: answers OK (true) or not; `handBack` gets
    // the ISIN code of an existing bond the user chose to edit instead.
    std::function<bool(QWidget*, TObligation&, std::string& handBack)> EditObligation;

    // The selected bond: of the active line, or the owner of its movement.
    TObligation* SelectedBond() const;
    TBevagelseObligation* SelectedMovement() const;
    const std::vector<TOblLine>& Lines() const { return lines_; }

protected:
    TBusinessObjList& SecuritiesOf(TKunde& k) const override;
    bool MakeLines(const TBusinessObjList* bonds) override;
    void PutLines() override;
    TVaerdiPapir* SecurityOf(const TLine& line) const override;
    TBevagelse* MovementOf(const TLine& line) const override;
    bool HasMasterDataDialog() const override;
    bool EditMasterData(TVaerdiPapir& security, std::string& handBack) override;
    bool EditMovement(TBevagelse*& movement, TVaerdiPapir& security) override;
    std::unique_ptr<TVaerdiPapir> CreateSecurity(TKunde& k) override;
    TVaerdiPapir* AddSecurity(TKunde& k, std::unique_ptr<TVaerdiPapir> security) override;
    void DropSecurity(TKunde& k, TVaerdiPapir* security) override;
    DeleteWords DeleteWordsOf() const override;
    void DropAllOthers(TKunde& k, const std::string& code) override;

private:
    std::vector<TOblLine> lines_;
};

} // namespace kursvang
