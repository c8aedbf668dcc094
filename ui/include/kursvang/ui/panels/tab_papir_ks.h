#pragma once
// The base of the panels that list a customer's securities with their
// purchases, sales and other movements: the table and its manager, the
// buttons, the pop-up menu and keys mapped to the panel's actions, the edit
// buttons and the main window's movement items kept in step with the
// selected line, the unfolded securities remembered, and the commit.

#include "kursvang/foundation_qt/business_forms.h"
#include "kursvang/model/enums.h"
#include "kursvang/ui/main/main_command_seams.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QPushButton;

namespace kursvang {

class TBusinessObjList;
class TfTreeMain;
class TKunde;
class TOvcTableEx;
class TTableManager;
class TVaerdiPapir;

class TfTabPapirKS : public TfTreePnl, public TablePanelActions {
    Q_OBJECT
public:
    explicit TfTabPapirKS(QWidget* parent = nullptr);
    ~TfTabPapirKS() override;

    void ActivatePanel() override {}
    bool CommitPanel(bool silent, bool focusOnError) override;

    void InsertMovement() override {}
    void EditSelected() override {}
    void DeleteSelected() override {}
    virtual void DeleteAllOthers() {}
    void NewPaper() override {}

    void EnableButtons(bool enable);
    TKunde* GetKunde() const;

    // The main window's movement items ("Ny &bevægelse", "&Rediger", "&Slet");
    // by default the actions of the main window that holds the panel.
    std::function<void(bool enable)> SetMovementItems;
    // The main window's person switch and tree counts (found in the main window by default).
    std::function<void(TPersonNavn)> SwitchPerson;
    std::function<void()> RefreshTreeCounts;

    TPersonNavn Person = pPerson1;
    bool Corrections = false;
    bool Built = false;
    bool Rebuild = true;
    // Remember and restore the table position (the setting "HuskTabel").
    bool HuskTabel = true;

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
    // The main window that holds the panel, if any.
    TfTreeMain* MainWindow() const;
    // The listed securities: the panel's business object.
    TBusinessObjList* list() const;
    void CreateTable(int colCount, const std::vector<int>& widths, int minWidth, int stretchCol);
    // The active cell moved onto `row`.
    virtual void ActiveCellMoving(int row, int col);
    // While false the active-cell handler does nothing (rebuilds, dialogs).
    bool CellMovingOn = true;
    // The data object of a line when it is a security.
    virtual TVaerdiPapir* SecurityOfLine(int row) const;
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
    void firstColumn(int row, int col, int key);
    void keyDown(int key, bool& handled);
};

} // namespace kursvang
