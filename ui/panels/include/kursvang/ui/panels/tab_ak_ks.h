#pragma once
// The share purchases and sales panel: the customer's shares with the
// selected person's movements, and the actions that create, edit and delete
// shares and movements.

#include "kursvang/ui/panels/aktie_lines.h"
#include "kursvang/ui/panels/tab_papir_ks.h"

#include <functional>

namespace kursvang {

class TAktie;
class TBevagelseAktie;

class TfTabAkKs : public TfTabPapirKS {
    Q_OBJECT
public:
    explicit TfTabAkKs(QWidget* parent = nullptr);

    // The edit buttons, and the exchange and split while there are shares.
    void EnableButtons(bool enable) override;

    // The dialogs the panel opens (the program's by default; tests script them).
    // The movement dialog: see TfKSAktie::EditBevaegelse.
    std::function<bool(QWidget*, TBevagelseAktie*&, TBusinessObjList&, TAktie&)> EditBevaegelse;
    // The share master-data dialog: answers OK (true) or not; `handBack` gets
    // the ISIN code of an existing share the user typed. Empty: no master data
    // dialog yet, "&Nyt papir" and editing a share line do nothing.
    std::function<bool(QWidget*, TAktie&, std::string& handBack)> EditAktie;
    // The exchange dialog and the partial-split dialog (the program's by
    // default); both answer OK (true) or not.
    std::function<bool(QWidget*, TAktie&)> EditOmbytning;
    std::function<bool(QWidget*, TAktie& aktie, TAktie& nyAktie)> EditDelSalg;

    // "&Aktieombyt." and "S&plit" on the selected share.
    void Aktieombyt();
    void Split();

    // The selected share: of the active line, or the owner of its movement.
    TAktie* SelectedShare() const;
    TBevagelseAktie* SelectedMovement() const;
    const std::vector<TAktieLine>& Lines() const { return lines_; }

    QPushButton* bnAktieombyt;
    QPushButton* bnSplit;
    QAction* Split1;
    QAction* Aktieombytning;

protected:
    void ActiveCellMoving(int row, int col) override;
    TBusinessObjList& SecuritiesOf(TKunde& k) const override;
    bool MakeLines(const TBusinessObjList* shares) override;
    void PutLines() override;
    TVaerdiPapir* SecurityOf(const TLine& line) const override;
    TBevagelse* MovementOf(const TLine& line) const override;
    bool MovementEditable(const TLine& line) const override;
    bool HasMasterDataDialog() const override;
    bool EditMasterData(TVaerdiPapir& security, std::string& handBack) override;
    bool EditMovement(TBevagelse*& movement, TVaerdiPapir& security) override;
    std::unique_ptr<TVaerdiPapir> CreateSecurity(TKunde& k) override;
    TVaerdiPapir* AddSecurity(TKunde& k, std::unique_ptr<TVaerdiPapir> security) override;
    void DropSecurity(TKunde& k, TVaerdiPapir* security) override;
    void RefreshAutoMovements(TVaerdiPapir& security) override;
    DeleteWords DeleteWordsOf() const override;
    void DropAllOthers(TKunde& k, const std::string& code) override;

private:
    void splitCheck(TBevagelseAktie* movement);
    std::vector<TAktieLine> lines_;
};

} // namespace kursvang
