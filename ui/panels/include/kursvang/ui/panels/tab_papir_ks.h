#pragma once
// The base of the panels that list a customer's securities with their
// purchases, sales and other movements: the table and its manager, the
// buttons, the pop-up menu and keys mapped to the panel's actions, the edit
// buttons and the main window's movement items kept in step with the
// selected line, the unfolded securities remembered, the commit, and the
// flows both kinds of security share (showing the open customer, a new
// security with its first movement, editing a line, the master data of an
// existing security handed back by its dialog, deleting a movement, a
// security or all others). Each kind fills in the hooks: its list, lines,
// dialogs, the words of its questions and how the customer adds and drops one.

#include "kursvang/foundation_qt/business_forms.h"
#include "kursvang/model/enums.h"
#include "kursvang/ui/commands/main_command_seams.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QPushButton;

namespace kursvang {

class TBevagelse;
class TBusinessObjList;
class PanelHost;
class TKunde;
class TLine;
class TOvcTableEx;
class TTableManager;
class TVaerdiPapir;

class TfTabPapirKS : public TfTreePnl, public TablePanelActions {
    Q_OBJECT
public:
    explicit TfTabPapirKS(QWidget* parent = nullptr);
    ~TfTabPapirKS() override;

    // Shows the main window's open customer and selected person (the panel's own list without a main
    // window): the lines made again, the table rebuilt when they differ from its own, folded and placed.
    void ActivatePanel() override;
    bool CommitPanel(bool silent, bool focusOnError) override;

    // Each action ends with its message when something fails in it, and the
    // table shows the model again (the main window's menu reaches them directly).
    // A movement for the selected security (or the first); with none, a new security.
    void InsertMovement() override;
    // The selected movement's dialog, or the selected security's master data.
    void EditSelected() override;
    // The selected movement, when what is left still validates (and then,
    // with none left, the security's master data if the user wants), or the
    // selected security with all its movements.
    void DeleteSelected() override;
    // Every other security of the kind, for both persons.
    virtual void DeleteAllOthers();
    // A new security: its master data, then its first movement; it goes
    // again when either is not accepted.
    void NewPaper() override;

    virtual void EnableButtons(bool enable);
    TKunde* GetKunde() const;
    // The keys of the table, and of the main window's tree while the panel
    // shows: Insert a movement, Enter edits, Delete deletes, F1 the help.
    void keyDown(int key, bool& handled);

    // The main window's movement items ("Ny &bevægelse", "&Rediger", "&Slet");
    // by default the actions of the main window that holds the panel.
    std::function<void(bool enable)> SetMovementItems;
    // The main window's person switch and tree counts (found in the main window by default).
    std::function<void(TPersonNavn)> SwitchPerson;
    std::function<void()> RefreshTreeCounts;

    TPersonNavn Person = pPerson1;
    bool Corrections = false;
    bool Built = false;
    // Something in the listed securities changed through the panel (a
    // dialog, a deletion, a cell) since its last commit. Only then does the
    // commit validate them; a panel left as it was commits nothing.
    bool Edited = false;

    QWidget* pnBottom;
    QPushButton* bnNytPapir;
    QPushButton* bnInsert;
    QPushButton* bnDelete;
    QPushButton* bnEdit;
    QWidget* Panel1;
    QMenu* pmOvcTable;
    QAction* miIndsaet;
    QAction* miRediger;
    QAction* miSlet;
    QAction* Sletalleandre1;
    QAction* miUdfold;
    QAction* miSammenfold;
    TOvcTableEx* Table = nullptr;
    std::unique_ptr<TTableManager> Manager;

    // Unfolds (folds) every security and remembers it for the selected person.
    void UnfoldAll();
    void FoldAll();

protected:
    // A bottom-row button of the design's 75 x 25 pixels, wider where its
    // caption needs it; added to the parent's layout when it has one.
    static QPushButton* button(QWidget* parent, const char* name, const QString& caption);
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

    // What each kind of security does its own way.
    // The customer's securities of the panel's kind.
    virtual TBusinessObjList& SecuritiesOf(TKunde& k) const = 0;
    // The kind's lines of `securities` (none: an empty table) made from the
    // model as it is; false when the table made from them would show what the
    // table shows already.
    virtual bool MakeLines(const TBusinessObjList* securities) = 0;
    // The kind's line definitions and the lines last made, into the emptied table.
    virtual void PutLines() = 0;
    // The security or the movement a line holds, if any.
    virtual TVaerdiPapir* SecurityOf(const TLine& line) const = 0;
    virtual TBevagelse* MovementOf(const TLine& line) const = 0;
    // Whether the movement of a line opens its dialog (automatic ones do not).
    virtual bool MovementEditable(const TLine&) const { return true; }
    // The master-data dialog: whether there is one, and running it (see the
    // kinds' dialog members for `handBack`).
    virtual bool HasMasterDataDialog() const = 0;
    virtual bool EditMasterData(TVaerdiPapir& security, std::string& handBack) = 0;
    // The movement dialog for `movement` (null: a new one) of `security`; true when accepted.
    virtual bool EditMovement(TBevagelse*& movement, TVaerdiPapir& security) = 0;
    // A new security of the kind for `k`, adding it to and dropping it from the customer.
    virtual std::unique_ptr<TVaerdiPapir> CreateSecurity(TKunde& k) = 0;
    virtual TVaerdiPapir* AddSecurity(TKunde& k, std::unique_ptr<TVaerdiPapir> security) = 0;
    virtual void DropSecurity(TKunde& k, TVaerdiPapir* security) = 0;
    // Makes again what a security derives from its own data after it changed.
    virtual void RefreshAutoMovements(TVaerdiPapir&) {}
    // The kind's words in the delete questions.
    struct DeleteWords {
        std::string Definite; // the security, as in "Aktien med ISIN-koden"
        std::string Genitive; // as in "aktiens stamoplysninger"
        std::string Singular; // as in "den valgte aktie"
        std::string Others;   // as in "alle andre aktier"
    };
    virtual DeleteWords DeleteWordsOf() const = 0;
    // Drops every security of the kind from `k` but the one with ISIN code `code`.
    virtual void DropAllOthers(TKunde& k, const std::string& code) = 0;

    // The security of the active line, or the owner of its movement.
    TVaerdiPapir* SelectedSecurity() const;
    TBevagelse* ActiveMovement() const;
    // The flows behind the actions, unguarded (one action may run another's).
    void NewSecurity();
    void EditSecurity(TVaerdiPapir& security);
    void AfterMovement(TBevagelse* movement);
    void AfterMasterData(TVaerdiPapir& security);
    // Offers the master data of the customer's security `code`, shown for the
    // person of its first movement, until a dialog accepts or hands back none.
    void OpenExistingSecurity(std::string code);
    // The panel's place among the customer's remembered table positions.
    int HuskTabIndex = 0;

    // The window that holds the panel, if any.
    PanelHost* Host() const;
    // The listed securities: the panel's business object.
    TBusinessObjList* list() const;
    void CreateTable(int colCount, const std::vector<int>& widths, int minWidth, int stretchCol);
    // The active cell moved onto `row`: the buttons follow it and, when the
    // customer remembers table positions, it remembers the place.
    virtual void ActiveCellMoving(int row, int col);
    // While false the active-cell handler does nothing (rebuilds, dialogs).
    bool CellMovingOn = true;
    // The data object of a line when it is a security.
    TVaerdiPapir* SecurityOfLine(int row) const;
    // Makes the security's line the active one (and the remembered position).
    void selectSecurity(const TVaerdiPapir& security);
    // Runs an action; an exception shows its message and rebuilds the table.
    void Guard(const std::function<void()>& action);
    virtual void RebuildAfterFailure();
    // Whether the movement at `index` of `security` may go: tried on a complete
    // copy, what is left must validate at both levels; `message` gets the fault.
    static bool CanDeleteBevaegelse(const TVaerdiPapir& security, std::int32_t index, std::string& message);
    // Tells that the deletion is refused for the fault `message`.
    static void ShowSletningFejl(const std::string& message);
    // Asks whether the security (`what`: its kind, such as "aktie") goes with
    // all its movements for both persons, naming the other person's movements.
    bool ConfirmDeletePapir(const TVaerdiPapir& security, const std::string& what) const;
    int HelpContextOfTree = 1014;

private:
    void build();
    void insertMovement();
    void editSelected();
    void editMovement(TBevagelse* movement, TVaerdiPapir& security);
    void firstColumn(int row, int col, int key);
    // For a test that drives the real program from outside: each line the
    // table shows, where it is on the screen and its texts (see ui_trace.h);
    // the active line is traced as it moves.
    void traceLines() const;
};

} // namespace kursvang
