#pragma once
// The main window: the navigation tree of the open customer, its panels, the
// menus and tool bar, the status bar, the start panel; opening, saving and
// closing customer files. It is made for a user only: the converter, quiet or
// not, runs on a customer session without it (RunConverterWithoutWindow).

#include "kursvang/model/kunde.h"
#include "kursvang/ui/main/customer_tree.h"
#include "kursvang/ui/main/diagnostic_commands.h"
#include "kursvang/ui/main/main_seams.h"
#include "kursvang/ui/main/menu_state.h"
#include "kursvang/ui/main/price_update_status.h"
#include "kursvang/ui/main/start_page.h"
#include "kursvang/ui/main/tree_anc.h"
#include "kursvang/ui/panels/panel_host.h"
#include "kursvang/ui/session/customer_session.h"
#include "kursvang/ui/session/setup_obj.h"

#include <QAction>
#include <QHash>
#include <QTimer>
#include <memory>
#include <string>
#include <thread>

class QTreeWidget;
class QTreeWidgetItem;

namespace kursvang {

class TXMLLog;
class KalkyleForbindelse;
class TfPopup;
class KalkyleLibrary;
namespace crash {
class TRipRap;
}

class TfTreeMain : public TfMyTreeAnc, public SetupHost, public PanelHost {
    Q_OBJECT
public:
    TfTreeMain(TAnSetupObj& setup, MainWindowServices services, QWidget* parent = nullptr);
    ~TfTreeMain() override;

    // ---- window ----
    void RefreshNodePanel(QTreeWidgetItem* node);
    void UpdateNodeCaptions();
    void ShowEmptyPanel();
    void ShowStartPanel();
    bool StartPanelShowing() const { return startPanelShowing_; }
    /// The start page (shown while no customer is open) and the File menu's recent files.
    TAppStartDialog* StartDialog() const { return startPage_ ? startPage_->Dialog() : nullptr; }
    QWidget* StartPanel() const { return startPage_ ? startPage_->Page() : nullptr; }
    TFileHistory* FileHistory() const { return startPage_ ? startPage_->History() : nullptr; }
    QTreeWidgetItem* GetSelectedNode() const;
    QTreeWidgetItem* GetCurrentNode() const;
    void TreeViewChanging(QTreeWidgetItem* node, bool& allowChange);
    /// The node whose panel is shown: the tree's change to it was allowed
    /// (it may not be the tree's current node yet). None without a customer.
    QTreeWidgetItem* PanelNode() const { return menuNode_; }
    /// Lets the window close without the closing question.
    void SetCloseWithoutAsking(bool value) { closeWithoutAsking_ = value; }
    /// The help link; it arrives from the server after the window was made
    /// (the fetch runs on a worker and never holds the window).
    const std::string& FaqLink() const { return faqLink_; }
    /// Takes the fetched help link (on the main thread).
    void SetFaqLink(const std::string& link);

    // ---- customer files ----
    void SetUpKunde(std::unique_ptr<TKunde> loaded);
    void CloseKunde() override;
    void NewKunde(const std::string& saveAs) override;
    void SelectPerson(bool person2) override;
    std::string AskSaveFileName(const std::string& folder, const std::string& proposed,
                                const std::string& filter) override;
    void RemoveFromFileHistory(const std::string& fileName) override {
        startPage_->RemoveFromHistory(fileName);
    }
    bool RemoveLastUsed(const std::string& path, const std::string& description) override {
        return startPage_ && startPage_->RemoveLastUsed(path, description);
    }
    bool EditDataPlaceringer() override;
    void Status(const std::string& text) override;
    /// The status window of the file operations (none until one was shown).
    TfPopup* StatusWindow() const { return statusWindow_; }
    void OpenKundeFil(const std::string& name);
    /// Opens a customer file through the session and shows it, asking nothing
    /// first (see CustomerSession::Open); false when it was not opened.
    bool OpenKunde(const std::string& name, const std::string& picked = {});
    void OpenKundeByNumber();
    void ChooseKundeFromList();
    /// True when the customer may be left; `answer` 0, 2 (Cancel), 6 (Yes), 7 (No).
    bool CheckSaveKunde(bool commit, int& answer);
    bool SaveKundeFil(bool withPanel, bool saveAs);
    bool SaveKunde() { return SaveKundeFil(true, false); }
    void UpdateMainCaption();
    void CheckPrincipSkift(bool afterLoad);
    bool IsKundeModified() const;
    bool CloseKundeFirst(const std::string& question);
    TKunde* WorkingKunde() const override { return session_.Kunde(); }
    TKunde* ReferenceKunde() const { return session_.Reference(); }
    /// The open customer, its file and lock; what the window's file commands run.
    CustomerSession& Session() { return session_; }

    // ---- what the docked panels ask ----
    void RefreshTreeCaptions() override { UpdateNodeCaptions(); }
    void EnableCommand(const std::string& name, bool enable) override;
    void RunCommand(const std::string& name) override;
    bool IsShownPanel(const TfTreePnl* panel) const override { return panel && CurrentPanel == panel; }
    PanelNodeKind ShownNode() const override;
    std::string SystemFolder() const override;
    bool StandAlone() const override;
    const TAutoKurser* PrisDatabase() const override;

    // ---- commands ----
    /// Sets the state of every command from the window's facts.
    void UpdateMenus();
    /// The facts the commands are enabled by (the node is the one last chosen in the tree).
    MenuFacts CurrentMenuFacts() const;
    /// The registered dialogs of the commands.
    MainDialogs& Dialogs() { return services_.commands.Dialogs; }
    /// The entry values; false when the current panel refused to commit.
    bool EkstraKurser();
    bool ShowIndgangsvaerdier(const std::string& caption, std::uint8_t mode, std::int32_t& modalResult,
                              bool showMessage);
    void EditVurderingsprincip();
    /// Commands that other windows and tests run directly.
    void Recalculate();
    void FoldAll(bool unfold);
    void AvanceAktier();
    void AvanceObligationer();
    void AvanceSimulering();
    void PrintKunde();
    void ResetSkaermbilleder();
    void SletAktierPaanaerEn() { diagnostics_->KeepOneShare(); }
    /// Writes the diagnostic tree into "LOG2.TXT" in the per-user folder.
    void SaveDiagnosticTree() { diagnostics_->SaveTree(); }
    /// The tree of the diagnostic views, on the empty panel.
    QTreeWidget* DiagnosticTree() const { return diagnostics_ ? diagnostics_->Tree() : nullptr; }
    /// The size the window opens with when the stored one is unusable.
    static QSize StartSize(const QSize& stored);
    std::uint8_t SyncPersonButtons();
    /// Records whether a price update runs (the set-up's flag; its menu item disabled meanwhile).
    void SetKursOpdateringKoerer(bool value) { priceUpdate_->SetRunning(value); }
    /// `asked`: the user chose "Opdater ultimo kurser".
    void StartPriceUpdate(bool asked = false) { priceUpdate_->Start(asked); }
    QAction* Action(const QString& name) const { return actions_.value(name); }
    QMenu* Menu(const QString& name) const { return menus_.value(name); }
    /// The customer's tree: its nodes and what each is.
    const CustomerTree& Tree() const { return tree_; }
    /// The docked panels: the customer, the share and bond tables, the yearly information.
    TfTreePnl* KundePanel() const { return kundePanel_; }
    TfTreePnl* AktieTabel() const { return aktieTabel_; }
    TfTreePnl* AarligOpl() const { return aarligOpl_; }
    TfTreePnl* OblTabel() const { return oblTabel_; }
    /// The crash-report browser of "&Fejlrapport...".
    crash::TRipRap* CrashBrowser() const { return ripRap_; }

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void formCreate();
    void buildTree();
    void resetTree();
    /// Writes the shown panel and where the tree's nodes are into the UI trace.
    void traceTree() const;
    void buildCommands();
    void startChoice();
    void handleUpdateMessage(long wParam, long lParam);
    void handleAfterShow();
    bool formCloseQuery();
    void showKunde();
    // Shows the customer the session took over: a loaded one has its principle changes checked.
    void setUpKunde(bool loaded);
    void createStartPage();
    void personSwitch(std::uint8_t person);
    // The customer's selected person on the person commands (its menu item checked, its tool button
    // pressed), then the captions and menus that count that person's securities.
    void showSelectedPerson();
    // The tree's captions and the menus counted again for the selected person.
    void showPersonCounts();
    void treeRefresh();
    void applyMenuStates(const MenuFacts& facts);
    void registerProgramDialogs();
    void installMenuHelp();
    bool commitCurrentPanel();
    /// The session's check before the gains; a failing field of the customer's gets the focus.
    bool kontrolFoerAvance();
    void systemSetup();
    void dataFolders();
    void openUrl(const std::string& url);
    QAction* addAction(QMenu* menu, const QString& name, const QString& caption, const QString& key = {},
                       std::function<void()> handler = {});
    QMenu* addMenu(const QString& name, const QString& caption);

    TAnSetupObj& setup_;
    MainWindowServices services_;
    CustomerSession session_{setup_};
    CustomerTree tree_;
    bool closeWithoutAsking_ = false;
    std::string faqLink_;
    // The test menu's commands and the diagnostic tree.
    std::unique_ptr<DiagnosticCommands> diagnostics_;
    // The stored size and position of the window.
    TDialogPos* windowPos_ = nullptr;
    // The hourglass window of a save and of long calculations.
    TfMessage* busyWindow_ = nullptr;
    crash::TRipRap* ripRap_ = nullptr;
    // The initials dialog ran in this run.
    bool initialsDialogShown_ = false;
    TfTreePnl* kundePanel_ = nullptr;
    TfTreePnl* aktieTabel_ = nullptr;
    TfTreePnl* aarligOpl_ = nullptr;
    TfTreePnl* oblTabel_ = nullptr;
    std::unique_ptr<TXMLLog> xmlLog_;
    std::unique_ptr<KalkyleLibrary> library_;
    std::unique_ptr<KalkyleForbindelse> kalkyle_;
    // The price update reloads the program's price database (the set-up object's).
    std::unique_ptr<PriceUpdateStatus> priceUpdate_;
    // The help link's fetch; stopped and waited for before the window goes.
    std::jthread faqFetch_;
    // The start page and the File menu's recent files.
    std::unique_ptr<StartPage> startPage_;
    TfPopup* statusWindow_ = nullptr;
    QHash<QString, QAction*> actions_;
    QHash<QString, QMenu*> menus_;
    bool startDone_ = false;
    bool kundeSetUp_ = false;
    bool startPanelShowing_ = false;
    bool captionFitting_ = false;
    // The user answered "Nej" to saving the open customer's changes while opening another: a new
    // customer made on the way replaces it without asking again.
    bool aendringerFravalgt_ = false;
    bool shownOnce_ = false;
    /// The node the node-dependent commands were last enabled for.
    QTreeWidgetItem* menuNode_ = nullptr;
};

} // namespace kursvang
