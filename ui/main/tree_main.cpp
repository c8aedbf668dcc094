// The main window: creation, tree, panels, posted messages, closing.

#include "kursvang/ui/main/tree_main.h"

#include "kursvang/datafiles/kunde_lock.h"
#include "kursvang/datafiles/kunde_preview.h"
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/app_utils.h"
#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/day_numbers.h"
#include "kursvang/foundation/program_paths.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/system_info.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/help_context.h"
#include "kursvang/foundation_qt/message_dlg.h"
#include "kursvang/foundation_qt/startup_check.h"
#include "kursvang/foundation_qt/ui_trace.h"
#include "kursvang/foundation_qt/window_focus.h"
#include "kursvang/model/calc_routines.h"
#include "kursvang/model/call_dll.h"
#include "kursvang/model/kalkyle_api.h"
#include "kursvang/model/kalkyle_forbindelse.h"
#include "kursvang/model/xml_log.h"
#include "kursvang/reports/report_stamdata_source.h"
#include "kursvang/services/crash/crash_browser.h"
#include "kursvang/services/crash/crash_hook.h"
#include "kursvang/services/update/update_glue.h"
#include "kursvang/ui/main/kunde_liste_valg.h"
#include "kursvang/ui/main/price_update_status.h"
#include "kursvang/ui/panels/kunde_panel.h"
#include "kursvang/ui/panels/tab_papir_ks.h"
#include "kursvang/ui/report_choice/print_valg.h"
#include "kursvang/ui/session/program_run.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QMenuBar>
#include <QProgressBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTreeWidgetItem>
#include <filesystem>
#include <fstream>

namespace kursvang {

namespace fs = std::filesystem;

TfTreeMain::TfTreeMain(TAnSetupObj& setup, MainWindowServices services, QWidget* parent)
    : TfMyTreeAnc(parent)
    , setup_(setup)
    , services_(std::move(services)) {
    setObjectName(QStringLiteral("fTreeMain"));
    services_.FillDefaults();
    session_.SetCalculations(services_.calculations);
    // The panel shown holds the customer an open replaces, which goes then: whoever replaces it has
    // committed the panel already, and it must not be committed into a customer that is gone. The panel
    // of the node chosen afterwards takes the new customer.
    session_.OnReplace([this] { CurrentPanel = nullptr; });
    setup_.SetHost(this);
    SetMainWindow(this);
    // The model's year roll-over saves the open customer through the window.
    SetGemKundeFil([this] { SaveKundeFil(false, false); });
    // An exception that reached the last resort is shown over the main window.
    crash::SetExceptionHandler(
        [](const std::string& message) { ShowMessage(message, MsgDlgType::Error, mbOK); });
    ripRap_ = new crash::TRipRap(this);
    PriceUpdateStatus::Wiring prices;
    prices.window = this;
    prices.setup = &setup_;
    prices.item = [this] { return Action(QStringLiteral("mmiOpdaterstamdatamfl")); };
    prices.applyPrices = [this] {
        session_.ApplyFetchedPrices();
        // An open report choice prints its next report with the prices just written.
        for (TfPrint* valg : findChildren<TfPrint*>())
            valg->EndReportRun();
    };
    prices.start = services_.startPriceUpdate;
    priceUpdate_ = std::make_unique<PriceUpdateStatus>(std::move(prices));
    try {
        formCreate();
    } catch (const std::exception& e) {
        // A failure while the window is created is shown; the window opens
        // without the steps that followed it.
        session_.NoteConversionFailure(kExitFailed, std::string("Programmet kunne ikke starte: ") + e.what());
        ShowMessage(e.what(), MsgDlgType::Error, mbOK);
    }
}

TfTreeMain::~TfTreeMain() {
    // A help-link fetch still running ends first: it reports to this window.
    faqFetch_.request_stop();
    if (faqFetch_.joinable())
        faqFetch_.join();
    // A running price update ends before the window and the prices it reloads go.
    priceUpdate_.reset();
    // The open customer's calculation goes before the library and log it calculates over.
    session_.SetKalkyle(nullptr);
    setup_.SetHost(nullptr);
    SetGemKundeFil({});
    SetIndgangsvaerdierRunner({});
    reports::InstallKundeStamdataSource({});
    crash::SetExceptionHandler({});
    if (MainWindow() == this)
        SetMainWindow(nullptr);
}

void TfTreeMain::formCreate() {
    // The window opens where it was left; a stored size too small to use gives way to the design size.
    resize(830, 675);
    windowPos_ = new TDialogPos(this);
    windowPos_->Persistens = TPersistensType::ptRegistry;
    windowPos_->RestorePosition();
    resize(StartSize(size()));
    // The help link is fetched on a worker; the window does not wait for it.
    faqFetch_ = std::jthread([this, fetch = services_.getFaqLink](std::stop_token stop) {
        std::string link;
        try {
            link = fetch([&stop] { return stop.stop_requested(); });
        } catch (const std::exception& e) {
            CurrentUserInterface().Log(std::string("Hjælpelinket kunne ikke hentes: ") + e.what());
        }
        if (!stop.stop_requested())
            QMetaObject::invokeMethod(
                this, [this, link] { SetFaqLink(link); }, Qt::QueuedConnection);
    });
    buildCommands();
    // The field that takes what the user types next, for walks.
    if (UiTraceOn())
        connect(qApp, &QApplication::focusChanged, this, [](QWidget*, QWidget* now) {
            if (now)
                UiTrace(QStringLiteral("fokus ") + now->objectName());
        });
    WireKundeListeCommands(*this, setup_);
    InitVelkarPreview("Velkar:Dazeviruri", 2016);
    StartPriceUpdate();
    createStartPage();
    kundeSetUp_ = false;
    setWindowTitle(QString::fromStdString(setup_.Options().title));
    buildTree();

    kundePanel_ = services_.makeKundePanel(this);
    aarligOpl_ = services_.makeAarligOpl(this);
    aktieTabel_ = services_.makeAktieTabel(this);
    oblTabel_ = services_.makeOblTabel(this);
    for (TfTreePnl* panel : {kundePanel_, aarligOpl_, aktieTabel_, oblTabel_})
        DockPanel(panel);
    busyWindow_ = new TfMessage(this);

    CalcBridgeParts calc = MakeCalcBridge(setup_.Options());
    xmlLog_ = std::move(calc.log);
    library_ = std::move(calc.library);
    kalkyle_ = std::move(calc.kalkyle);
    session_.SetKalkyle(kalkyle_.get());
    diagnostics_->SetCalculation(xmlLog_.get(), library_.get());
    closeWithoutAsking_ = false;
    PrepareProgramRun(*xmlLog_, kalkyle_.get(), [] { WarnWindows7Problem(); });
    startChoice();
}

void TfTreeMain::createStartPage() {
    StartPage::Actions actions;
    actions.createNew = [this] { NewKunde({}); };
    actions.open = [this](const std::string& file) { OpenKundeFil(file); };
    startPage_ =
        std::make_unique<StartPage>(this, pnlMain, mmiFile, setup_.Options().title, std::move(actions));
    SetHelpContext(TreeView, 5000);
}

void TfTreeMain::buildTree() {
    tree_.Build(*TreeView);
    UpdateNodeCaptions();
    TreeView->OnChanging = [this](TTreeView*, QTreeWidgetItem* node, bool& allow) {
        try {
            TreeViewChanging(node, allow);
        } catch (const std::exception& e) {
            ShowMessage(e.what(), MsgDlgType::Error, mbOK);
        }
    };
}

void TfTreeMain::EnableCommand(const std::string& name, bool enable) {
    if (QAction* a = Action(QString::fromStdString(name)))
        a->setEnabled(enable);
}

void TfTreeMain::RunCommand(const std::string& name) {
    if (QAction* a = Action(QString::fromStdString(name)))
        a->trigger();
}

PanelNodeKind TfTreeMain::ShownNode() const {
    switch (tree_.KindOf(menuNode_)) {
    case MenuNode::AktieAarlig:
        return PanelNodeKind::AktieAarlig;
    case MenuNode::OblAarlig:
        return PanelNodeKind::OblAarlig;
    default:
        return PanelNodeKind::Andet;
    }
}

std::string TfTreeMain::SystemFolder() const {
    return setup_.GetSystemSti();
}

bool TfTreeMain::StandAlone() const {
    return setup_.StandAlone;
}

const TAutoKurser* TfTreeMain::PrisDatabase() const {
    return setup_.PrisDatabase();
}

void TfTreeMain::UpdateNodeCaptions() {
    tree_.UpdateCaptions(session_.Kunde());
}

void TfTreeMain::startChoice() {
    if (startDone_)
        return;
    startDone_ = true;
    setUpdatesEnabled(false);
    startPanelShowing_ = false;
    setup_.DagsDato = TodayDayNo();
    const std::string folderFilter = IsKundelisteUsed() ? setup_.GetKundeSti() : std::string();
    startPage_->SetFolder(folderFilter);
    if (QAction* faq = Action(QStringLiteral("mmiHelpFAQ")))
        faq->setToolTip(QString::fromStdString(faqLink_));
    const bool v = setup_.StandAlone;
    for (const char* name : {"ActionNew", "ActionOpen", "ActionClose", "ActionSave", "mmiSaveAs",
                             "mmiRetKunde1", "mmiSystemopstning", "mmiLoebeNr"})
        if (QAction* a = Action(QString::fromLatin1(name)))
            a->setVisible(v);
    if (QAction* a = Action(QStringLiteral("mmiStihenvisninger")))
        a->setVisible(IsKundelisteUsed());
    for (const char* name : {"mmiResetFil", "mmiVisFil"})
        if (QAction* a = Action(QString::fromLatin1(name)))
            a->setVisible(IsTestMode() && IsLogFileMode());
    if (v) {
        startPanelShowing_ = true;
    } else {
        const std::string file = setup_.GetStartKundeSti() + "/" + setup_.GetStartKundeFil();
        OpenKundeFil(file);
        SelectTreeNode(tree_.NodeKunde(), TreeView, 1);
        UpdateMenus();
    }
    if (startPanelShowing_) {
        ShowStartPanel();
        UpdateMenus();
        CheckDataPaths(setup_.Paths());
    }
    QCoreApplication::postEvent(this, new TPostedMessage(kMsgUpdate, 1, 0));
    setUpdatesEnabled(true);
}

void TfTreeMain::SetFaqLink(const std::string& link) {
    faqLink_ = link;
    if (QAction* faq = Action(QStringLiteral("mmiHelpFAQ")))
        faq->setToolTip(QString::fromStdString(faqLink_));
}

void TfTreeMain::ShowEmptyPanel() {
    BringToFront(pnlEmpty);
}

void TfTreeMain::ShowStartPanel() {
    CurrentPanel = nullptr;
    BringToFront(startPage_->Show());
}

QTreeWidgetItem* TfTreeMain::GetSelectedNode() const {
    return tree_.Own(TreeView->currentItem());
}

QTreeWidgetItem* TfTreeMain::GetCurrentNode() const {
    QTreeWidgetItem* node = GetSelectedNode();
    return node ? node : tree_.NodeKunde();
}

void TfTreeMain::TreeViewChanging(QTreeWidgetItem* node, bool& allowChange) {
    if (!session_.Kunde())
        return;
    // While the tree switches panels, the panels' table positions are not
    // taken for the user's own.
    TKunde* kunde = session_.Kunde();
    kunde->TraeSkift = 1;
    struct SwitchDone {
        TfTreeMain* window;
        TKunde* kunde;
        ~SwitchDone() {
            if (window->session_.Kunde() == kunde)
                kunde->TraeSkift = 0;
        }
    } switchDone{this, kunde};

    if (CurrentPanel) {
        if (CurrentPanel == kundePanel_) {
            allowChange = CurrentPanel->CommitPanel(false, true);
            // A new accounting period moves the value dates the accrued interest runs to.
            if (auto* kundePanel = dynamic_cast<TfKunde*>(kundePanel_);
                kundePanel && kundePanel->Model.PeriodeAendret) {
                kundePanel->Model.PeriodeAendret = false;
                kunde->BeregnHandelsrenter();
            }
            if (allowChange && isVisible())
                TreeView->setFocus();
        } else {
            allowChange = CurrentPanel->CommitPanel(false, false);
        }
    }
    if (!allowChange)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct CursorBack {
        ~CursorBack() { QApplication::restoreOverrideCursor(); }
    } cursorBack;
    const bool aktieNode = node == tree_.NodeAktie() || node == tree_.NodeAktieKS();
    const bool oblNode = node == tree_.NodeObligation() || node == tree_.NodeOblKS();
    const bool aarligNode = node == tree_.NodeAktieAarlig() || node == tree_.NodeOblAarlig();
    if (node == tree_.NodeKunde())
        CurrentPanel = kundePanel_;
    else if (aktieNode)
        CurrentPanel = aktieTabel_;
    else if (oblNode)
        CurrentPanel = oblTabel_;
    else if (aarligNode)
        CurrentPanel = aarligOpl_;
    else
        CurrentPanel = nullptr;
    // The panel shows the node now chosen, and so do the node-dependent commands.
    menuNode_ = node;
    // The share and bond tables take their keys from the tree as well.
    TreeView->OnKeyDown = nullptr;
    if (auto* table = dynamic_cast<TfTabPapirKS*>(CurrentPanel))
        TreeView->OnKeyDown = [table](TTreeView*, int key, bool& handled) { table->keyDown(key, handled); };
    if (CurrentPanel) {
        BringToFront(CurrentPanel);
        CurrentPanel->ActivatePanel();
    } else {
        BringToFront(pnlEmpty);
    }
    // F1 on the tree opens the topic of the panel its node shows (known once the panel is set up for the
    // node), else the tree's own.
    SetHelpContext(TreeView, CurrentPanel && CurrentPanel->HelpContext ? CurrentPanel->HelpContext : 5000);
    for (TfTreePnl* panel : {kundePanel_, aktieTabel_, aarligOpl_, oblTabel_})
        panel->setEnabled(panel == CurrentPanel);
    UpdateMenus();
    allowChange = true;
    traceTree();
}

void TfTreeMain::traceTree() const {
    if (!UiTraceOn())
        return;
    const QWidget* front = FrontPanel();
    const QTreeWidgetItem* node = PanelNode();
    QString path;
    for (; node; node = node->parent())
        path = path.isEmpty() ? node->text(0) : node->text(0) + QLatin1Char('/') + path;
    UiTrace(QStringLiteral("panel %1 node %2")
                .arg(front ? QString::fromLatin1(front->metaObject()->className()) : QString(), path));
    tree_.Trace(*TreeView);
}

void TfTreeMain::RefreshNodePanel(QTreeWidgetItem* node) {
    if (!CurrentPanel || !node || node == tree_.NodeKunde())
        return;
    BringToFront(CurrentPanel);
    CurrentPanel->ActivatePanel();
}

bool TfTreeMain::event(QEvent* e) {
    if (e->type() == kMsgUpdate || e->type() == kMsgAfterShow) {
        // No exception leaves a posted message: it is shown and the window stays usable.
        try {
            if (e->type() == kMsgUpdate) {
                auto* m = static_cast<TPostedMessage*>(e);
                handleUpdateMessage(m->WParam, m->LParam);
            } else {
                handleAfterShow();
            }
        } catch (const std::exception& ex) {
            ShowMessage(ex.what(), MsgDlgType::Error, mbOK);
        }
        return true;
    }
    return TfMyTreeAnc::event(e);
}

void TfTreeMain::handleUpdateMessage(long wParam, long lParam) {
    switch (wParam) {
    case 1:
        if (services_.runUpdateCheck)
            services_.runUpdateCheck(lParam != 0, this);
        break;
    case kPostStatus:
    case kPostProgress:
    case kPostDone:
        priceUpdate_->Show(wParam, lParam);
        break;
    default:
        break;
    }
}

void TfTreeMain::showEvent(QShowEvent* e) {
    TfMyTreeAnc::showEvent(e);
    if (!shownOnce_) {
        shownOnce_ = true;
        setup_.XPStil = IsWindowsXPOrLater();
        // The window opens in the tree; Tab runs from it through the fields
        // of the panel shown and then its buttons.
        InputsBeforeButtons(this);
        TreeView->setFocus(Qt::OtherFocusReason);
        QCoreApplication::postEvent(this, new TPostedMessage(kMsgAfterShow, 0, 0));
    }
}

void TfTreeMain::handleAfterShow() {
    if (startPanelShowing_ && setup_.Initialer.empty()) {
        initialsDialogShown_ = true;
        if (services_.askInitials(this) != mrOk) {
            closeWithoutAsking_ = true;
            close();
            return;
        }
    }
    startPanelShowing_ = false;
}

void TfTreeMain::closeEvent(QCloseEvent* e) {
    bool canClose = false;
    try {
        canClose = formCloseQuery();
    } catch (const std::exception& ex) {
        ShowMessage(ex.what(), MsgDlgType::Error, mbOK);
        canClose = false;
    }
    if (!canClose) {
        e->ignore();
        return;
    }
    if (xmlLog_ && xmlLog_->IsEnabled())
        xmlLog_->SaveAndClose();
    e->accept();
}

bool TfTreeMain::formCloseQuery() {
    if (closeWithoutAsking_) {
        session_.ReleaseLock();
        return true;
    }
    // What the panel refuses is said by the save question below, once.
    if (CurrentPanel)
        CurrentPanel->CommitPanel(true, false);
    if (ShowMessage("Afslut programmet?", MsgDlgType::Confirmation, mbYes | mbNo) != mrYes)
        return false;
    int answer = 0;
    CheckSaveKunde(false, answer);
    if (answer == 2)
        return false;
    const bool canClose = session_.FinishRun(answer == 6, [this] { return SaveKundeFil(true, false); });
    if (canClose && session_.ShowsTransferRemarks() && services_.showSkatBem)
        services_.showSkatBem(setup_.Options().names);
    return canClose;
}

void TfTreeMain::resizeEvent(QResizeEvent* e) {
    TfMyTreeAnc::resizeEvent(e);
    if (captionFitting_)
        UpdateMainCaption();
}

} // namespace kursvang
