// The main window's commands: actions, menus, tool bar and pop-up menus with
// their help contexts, F1 on a highlighted menu item, the rule that enables
// the commands, the person switch, and the support and help items; the test
// items run through DiagnosticCommands.
// The calculation commands are in main_calc_commands.cpp.

#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/app_utils.h"
#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/foundation/system_info.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/help_context.h"
#include "kursvang/foundation_qt/message_dlg.h"
#include "kursvang/foundation_qt/ui_trace.h"
#include "kursvang/print/ui/header_footer_dialog.h"
#include "kursvang/reports/qt/export_commands.h"
#include "kursvang/reports/report_stamdata_source.h"
#include "kursvang/services/crash/crash_browser.h"
#include "kursvang/services/crash/crash_hook.h"
#include "kursvang/services/system/about_info.h"
#include "kursvang/services/system/printer_setup.h"
#include "kursvang/services/system/system_windows.h"
#include "kursvang/services/update/update_glue.h"
#include "kursvang/ui/dialogs/ind_vrdi.h"
#include "kursvang/ui/dialogs/ks_aktie.h"
#include "kursvang/ui/dialogs/result_registration.h"
#include "kursvang/ui/dialogs/vaerdiansaettelse_dlg.h"
#include "kursvang/ui/main/diagnostic_commands.h"
#include "kursvang/ui/main/overfoer_tidligere.h"
#include "kursvang/ui/main/tool_bar_icons.h"
#include "kursvang/ui/main/tree_main.h"
#include "kursvang/ui/main/users.h"
#include "kursvang/ui/prices/vis_kursdata.h"
#include "kursvang/ui/report_choice/print_valg.h"
#include "kursvang/ui/start/data_plac.h"
#include "kursvang/ui/start/overfoer_dialogs.h"

#include <QActionGroup>
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QStackedWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace kursvang {

namespace {

// The maker's addresses (the about box shows the same), for "&FAQ" without a help link, the web-site item
// and "&Kontakt support".
const std::string kWebSite = std::string("https://") + services::kSupportWeb;
// The "mailto:" prefix is what gets this string through openUrl(), which opens addresses by their
// scheme and replaces one it does not accept with the web site.
const std::string kSupportMail = std::string("mailto:") + services::kSupportEmail;

// Runs a command; no exception leaves it: the crash record is written and the message shown.
std::function<void()> guarded(std::function<void()> f) {
    // The command is moved into the returned lambda, so the connection owns its own copy and
    // nothing is left pointing at the caller's variables. Qt does not support exceptions thrown
    // out of a slot into its event loop, which is why commands are wrapped here before they are
    // connected.
    return [f = std::move(f)] {
        try {
            f();
        } catch (...) {
            // This takes no argument and works on the exception in flight, so the call has to stay
            // inside the catch block; after it there is no current exception to read.
            crash::HandleCurrentException();
        }
    };
}

// The unfold and fold buttons show a plus and a minus: their actions carry no caption a user could read.
QIcon foldIcon(bool plus) {
    QPixmap pixmap(16, 16);
    // A new pixmap holds undefined pixels. It is filled before the painter is opened on it,
    // otherwise stray pixels would show around the lines.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::black, 2));
    // Both strokes are ten pixels long and cross at (8, 8): the minus runs from x 3 to 13 at y 8,
    // and the plus adds y 3 to 13 at x 8.
    painter.drawLine(3, 8, 13, 8);
    if (plus)
        painter.drawLine(8, 3, 8, 13);
    return QIcon(pixmap);
}

} // namespace

// Makes one command: the window owns the action, the handler is connected through guarded(), the
// help context is looked up by name, and the action is kept in actions_. That name is also how
// MenuStates() addresses the command in applyMenuStates(), so it must be unique, and renaming it
// means renaming it there as well. The action is returned so that callers can add a tool tip or
// place it in several menus.
QAction* TfTreeMain::addAction(QMenu* menu, const QString& name, const QString& caption, const QString& key,
                               std::function<void()> handler) {
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    if (!key.isEmpty())
        a->setShortcut(QKeySequence(key));
    // An item without a handler gets no connection. Connecting the empty function would make a
    // click throw std::bad_function_call, which guarded() would then report as a crash.
    if (handler)
        connect(a, &QAction::triggered, this, guarded(std::move(handler)));
    // A context of 0 means that the name has none; such an action is left without one.
    if (const int context = MenuHelpContext(name.toStdString()))
        SetHelpContext(a, context);
    // The shared actions are created with a null menu. They are only registered here, and
    // buildCommands() places them in the tool bar and the menus afterwards.
    if (menu)
        menu->addAction(a);
    actions_.insert(name, a);
    return a;
}

// Adds a menu directly to the menu bar; menus inside other menus are made by the subMenu lambda in
// buildCommands(). Both record the menu in menus_ under its object name, which lets
// applyMenuStates() switch a whole menu and installMenuHelp() find its help context.
QMenu* TfTreeMain::addMenu(const QString& name, const QString& caption) {
    QMenu* m = menuBar()->addMenu(caption);
    m->setObjectName(name);
    menus_.insert(name, m);
    return m;
}

// Fills the dialog table with the program's own runners. A name that is already present is
// skipped, so whatever was registered earlier stays in force. buildCommands() must have created
// diagnostics_ before this runs, because its dialogs are registered along the way. Many runners
// capture the window and read its session and setup when they are called, so they see the current
// state but may be called only while the window exists.
void TfTreeMain::registerProgramDialogs() {
    MainDialogs& dialogs = services_.commands.Dialogs;
    // Turns a runner's yes or no into the answer callers read: true gives mrOk and false gives
    // mrCancel, while the other fields of the answer keep their defaults.
    auto done = [](bool ok) {
        DialogAnswer answer;
        answer.ModalResult = ok ? mrOk : mrCancel;
        return answer;
    };
    if (!dialogs.Has(dlg::SystemInfo))
        dialogs.RegisterSimple(dlg::SystemInfo, [this, done](QWidget* owner, const DialogCall&) {
            services::ShowSysInfo(owner, setup_.GetSystemSti());
            return done(true);
        });
    if (!dialogs.Has(dlg::About))
        dialogs.RegisterSimple(dlg::About, [this, done](QWidget* owner, const DialogCall&) {
            // The about box gets a callback that looks the action up when it is used. At
            // registration the action does not exist yet, since buildCommands() registers the
            // dialogs before it creates the commands. Going through the action also respects its
            // enabled state.
            services::ShowAbout(owner, [this] {
                if (QAction* a = Action(QStringLiteral("mmiSysteminformation")); a && a->isEnabled())
                    a->trigger();
            });
            return done(true);
        });
    if (!dialogs.Has(dlg::RegistryViewer))
        dialogs.RegisterSimple(dlg::RegistryViewer, [done](QWidget* owner, const DialogCall&) {
            return done(services::ShowRegDBInfo(owner));
        });
    // This dialog is registered only when the search is available. The registered names reach the
    // menu rules as Targets in CurrentMenuFacts(), so leaving it out is visible there. Mode 1 is
    // what the ActionOstrimSoeg command sends in test mode.
    if (!dialogs.Has(dlg::PortalSearch) && services::PortalSearchAvailable())
        dialogs.RegisterSimple(dlg::PortalSearch, [done](QWidget* owner, const DialogCall& call) {
            return done(services::RunPortalSearch(owner, call.Mode == 1));
        });
    if (!dialogs.Has(dlg::PrinterSetup))
        dialogs.RegisterSimple(dlg::PrinterSetup, [done](QWidget* owner, const DialogCall&) {
            return done(services::ExecutePrinterSetup(owner));
        });
    // Every export of the program (tables, the report choice, the report list) asks with one save dialog.
    reports::InstallSpreadsheetSaveDialog();
    if (!dialogs.Has(dlg::ExcelExport))
        dialogs.RegisterSimple(dlg::ExcelExport, [done](QWidget*, const DialogCall& call) {
            // The caller hands over a general object pointer. The cast gives null for a missing
            // object as well as for one that is not a list of business objects, and both are
            // answered as cancelled.
            const auto* papirer = dynamic_cast<const TBusinessObjList*>(call.Object);
            if (!papirer)
                return done(false);
            // Mode picks the layout. From the yearly bonds node the ActionExcel command sends Mode
            // 1 with the bond list, which exports the yearly figures; from the purchase and sale
            // node it sends Mode 0, which exports the movements.
            reports::RunPapirExcelEksport(*papirer, call.Mode == 1 ? reports::PapirExport::AarligOpl
                                                                   : reports::PapirExport::Bevaegelser);
            return done(true);
        });
    if (!dialogs.Has(dlg::DataFolders))
        dialogs.RegisterSimple(dlg::DataFolders, [this, done](QWidget* owner, const DialogCall&) {
            return done(kursvang::EditDataPlaceringer(owner, setup_.Paths(), setup_.Aar, setup_.StandAlone));
        });
    if (!dialogs.Has(dlg::SkatBem))
        dialogs.RegisterSimple(dlg::SkatBem, [this, done](QWidget* owner, const DialogCall&) {
            ShowSkatBem(owner, setup_.Options().names);
            return done(true);
        });
    if (!dialogs.Has(dlg::Kursdata))
        dialogs.RegisterSimple(dlg::Kursdata, [this, done](QWidget* owner, const DialogCall&) {
            ShowKursdata(owner, setup_.PrisDatabase());
            return done(true);
        });
    diagnostics_->RegisterDialogs();
    // "Overfør data fra tidligere år": the earlier file from the year folders, or chosen by the user.
    if (!dialogs.Has(dlg::Overfoer))
        dialogs.RegisterSimple(dlg::Overfoer, [this, done](QWidget* owner, const DialogCall&) {
            // The panel is committed before the transfer starts, so that values still being typed
            // are in the customer first. With no customer, or when the panel refuses, the answer
            // is mrCancel and nothing is transferred.
            if (!session_.Kunde() || !commitCurrentPanel())
                return done(false);
            return done(OverfoerFraTidligereAar(*this, setup_, [owner](const std::string& openFile) {
                return ChooseOverfoerFil(owner, openFile);
            }));
        });
    if (!dialogs.Has(dlg::AktietypeNotice))
        dialogs.RegisterSimple(dlg::AktietypeNotice, [done](QWidget*, const DialogCall&) {
            TfKSAktie::ShowAktietypeNotice(true);
            return done(true);
        });
    if (!dialogs.Has(dlg::Vurderingsprincip))
        dialogs.RegisterSimple(dlg::Vurderingsprincip, [done](QWidget* owner, const DialogCall& call) {
            // The run lambda in buildCommands() passes on whatever customer the session has,
            // possibly null. The test stands before the dereference and turns a missing customer
            // into mrCancel.
            return done(call.Kunde && RunVurderingsprincip(owner, *call.Kunde));
        });
    if (!dialogs.Has(dlg::Undergrupper))
        dialogs.RegisterSimple(dlg::Undergrupper, [done](QWidget* owner, const DialogCall& call) {
            return done(call.Kunde && RunUndergrupper(owner, *call.Kunde));
        });
    // One loop registers two dialogs: false gives the page header and true the page footer. The
    // flag is captured by value, because the runner is called long after the loop variable is
    // gone.
    for (const bool footer : {false, true}) {
        const char* name = footer ? dlg::PrintFooter : dlg::PrintHeader;
        if (!dialogs.Has(name))
            dialogs.RegisterSimple(name, [done, footer](QWidget* owner, const DialogCall&) {
                return done(print::EditHeaderFooter(owner, footer) == 1);
            });
    }
    if (!dialogs.Has(dlg::SystemSetup))
        dialogs.RegisterSimple(dlg::SystemSetup, [this, done](QWidget* owner, const DialogCall&) {
            services::SystemSetupSeams seams;
            seams.getDataSti = [this] { return setup_.GetDataSti(); };
            // The setup dialog gets its button function for the data folders only if that dialog
            // is registered. The test is made when the setup opens, and the function goes through
            // the dialog table, so a replaced folder dialog is used here too.
            if (Dialogs().Has(dlg::DataFolders))
                seams.editDataPlaceringer = [this](QWidget* o) {
                    DialogCall call;
                    call.Dialog = dlg::DataFolders;
                    Dialogs().Run(o, call);
                };
            return done(services::ShowSystemSetup(owner, std::move(seams)));
        });
    // The gains result, the simulation and the entry-value explanation; a test's own stand-ins win.
    if (!dialogs.Has(dlg::Result) && !dialogs.Has(dlg::Simulation) && !dialogs.Has(dlg::IndVrdi))
        RegisterResultDialogs(dialogs, [this] { EkstraKurser(); });
    // The report choice with every report of the program.
    if (!dialogs.Has(dlg::Print))
        RegisterPrintValgDialog(dialogs, [this] { return session_.FileName(); });
    // The customer passed to this runner is not used: EkstraKurser() works on the session's
    // customer, the one this window has open.
    SetIndgangsvaerdierRunner(
        [this](QWidget* owner, TKunde&) { RunIndVrdi(owner, [this] { EkstraKurser(); }); });
    // The standard print codes print the persons of the customer this window has open.
    reports::InstallKundeStamdataSource([this]() -> const TKunde* { return WorkingKunde(); });
}

// Builds all commands once, in an order that matters. The diagnostics come first because the
// dialog registration calls them, and the dialogs come before the actions. The shared actions must
// exist before the tool bar and the menus take them up by name or pointer, and the help contexts
// of the menus are set last, when every menu has been made.
void TfTreeMain::buildCommands() {
    DiagnosticCommands::Wiring diagnostics;
    diagnostics.window = this;
    diagnostics.emptyPanel = pnlEmpty;
    diagnostics.session = &session_;
    diagnostics.dialogs = &services_.commands.Dialogs;
    diagnostics.saveFile = services_.saveFile;
    diagnostics.showTree = [this] { ShowEmptyPanel(); };
    diagnostics.saveKunde = [this] { return SaveKunde(); };
    // After a deletion the node captions are brought up to date before the tree runs its node
    // change again, so both follow the customer as it is now.
    diagnostics.afterDeletion = [this] {
        UpdateNodeCaptions();
        treeRefresh();
    };
    diagnostics_ = std::make_unique<DiagnosticCommands>(std::move(diagnostics));
    // These registrations run before registerProgramDialogs(), which skips names already taken, so
    // a dialog registered here wins over one of the same name there.
    RegisterMainWindowDialogs(services_.commands.Dialogs);
    registerProgramDialogs();
    const QString title = QString::fromStdString(setup_.Options().title);
    // Does for a nested menu what addMenu() does for the menu bar, including the entry in menus_
    // without which the menu could not be enabled or hidden by name.
    auto subMenu = [this](QMenu* parent, const QString& name, const QString& caption) {
        QMenu* m = parent->addMenu(caption);
        m->setObjectName(name);
        menus_.insert(name, m);
        return m;
    };
    // Produces the handler for commands that only open a dialog on the current customer. The
    // customer is read at the click, not when the menu is built, and may be null. The dialog name
    // is kept as a bare pointer, so it has to be a constant such as those in dlg.
    auto run = [this](const char* dialog) {
        return [this, dialog] {
            DialogCall call;
            call.Dialog = dialog;
            call.Kunde = session_.Kunde();
            Dialogs().Run(this, call);
        };
    };

    // ---- actions of the action list (tool bar and menus share them) ----
    QAction* aNew = addAction(nullptr, QStringLiteral("ActionNew"), QStringLiteral("&Ny"),
                              QStringLiteral("Ctrl+N"), [this] { NewKunde({}); });
    aNew->setToolTip(QStringLiteral("Opret ny"));
    QAction* aOpen = addAction(nullptr, QStringLiteral("ActionOpen"), QStringLiteral("&Åbn..."),
                               QStringLiteral("Ctrl+O"), [this] { OpenKundeFil({}); });
    aOpen->setToolTip(QStringLiteral("Åbn"));
    QAction* aClose = addAction(nullptr, QStringLiteral("ActionClose"), QStringLiteral("Lu&k"),
                                QStringLiteral("F4"), [this] {
                                    // CheckSaveKunde() reports the user's choice through answer.
                                    // Only 2 keeps the customer open; any other value, including
                                    // the initial 0, goes on to CloseKunde().
                                    int answer = 0;
                                    CheckSaveKunde(false, answer);
                                    if (answer != 2)
                                        CloseKunde();
                                });
    aClose->setToolTip(QStringLiteral("Luk"));
    QAction* aSave = addAction(nullptr, QStringLiteral("ActionSave"), QStringLiteral("&Gem"),
                               QStringLiteral("Ctrl+G"), [this] { SaveKundeFil(true, false); });
    aSave->setToolTip(QStringLiteral("Gem"));
    QAction* aPrint = addAction(nullptr, QStringLiteral("ActionPrint"), QStringLiteral("&Udskriv..."),
                                QStringLiteral("Ctrl+P"), [this] { PrintKunde(); });
    aPrint->setToolTip(QStringLiteral("Udskriv"));
    QAction* aP1 = addAction(nullptr, QStringLiteral("ActionPerson1"), QStringLiteral("Person &1"),
                             QStringLiteral("Ctrl+1"), [this] { personSwitch(0); });
    aP1->setToolTip(QStringLiteral("Person 1 / Selskab"));
    QAction* aP2 = addAction(nullptr, QStringLiteral("ActionPerson2"), QStringLiteral("Person &2"),
                             QStringLiteral("Ctrl+2"), [this] { personSwitch(1); });
    aP2->setToolTip(QStringLiteral("Person 2"));
    aP1->setCheckable(true);
    aP2->setCheckable(true);
    // An action group is exclusive by default: checking one person unchecks the other. That is why
    // personSwitch() and SyncPersonButtons() only ever check an action and leave the unchecking to
    // the group.
    auto* persons = new QActionGroup(this);
    persons->addAction(aP1);
    persons->addAction(aP2);
    // Person 1 is checked before the toggled signals are connected below, so this starting state
    // leaves no line in the trace.
    aP1->setChecked(true);
    // The person the person commands show (menu item checked, tool button pressed), for walks.
    for (const auto& [action, person] : {std::pair{aP1, 1}, std::pair{aP2, 2}})
        connect(action, &QAction::toggled, this, [person](bool on) {
            // A switch toggles both actions, one off and one on. Tracing only the one that goes on
            // gives a single line: from person 1 to person 2 it writes "person 2".
            if (on)
                UiTrace(QStringLiteral("person %1").arg(person));
        });
    QAction* aCalc = addAction(nullptr, QStringLiteral("ActionCalculate"), QStringLiteral("&Genberegn"),
                               QStringLiteral("F9"), [this] { Recalculate(); });
    aCalc->setToolTip(QStringLiteral("Genberegn"));
    addAction(nullptr, QStringLiteral("ActionExcel"), QStringLiteral("&Excel eksport"), {}, [this] {
        QTreeWidgetItem* node = GetSelectedNode();
        // The customer's own node has no list of securities to export, so the command does nothing
        // there, nor without a customer or a selected node.
        if (!session_.Kunde() || !node || node == tree_.NodeKunde())
            return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        DialogCall call;
        call.Dialog = dlg::ExcelExport;
        call.Kunde = session_.Kunde();
        // Three nodes stand for the shares. Any other node that got past the test above exports
        // the bonds, so a new kind of share node has to be added here.
        const bool aktier =
            node == tree_.NodeAktie() || node == tree_.NodeAktieKS() || node == tree_.NodeAktieAarlig();
        call.Object = aktier ? &session_.Kunde()->Aktier() : &session_.Kunde()->Obligationer();
        call.Mode = (node == tree_.NodeAktieAarlig() || node == tree_.NodeOblAarlig()) ? 1 : 0;
        // Override cursors are stacked, so the one set above has to be taken off exactly once on
        // either path. On an exception it is restored first and the exception then passed on to
        // guarded(), which shows its message with the normal cursor.
        try {
            Dialogs().Run(this, call);
        } catch (...) {
            QApplication::restoreOverrideCursor();
            throw;
        }
        QApplication::restoreOverrideCursor();
    })->setToolTip(QStringLiteral("Eksporter til Excel"));
    addAction(nullptr, QStringLiteral("ActionPlus"), QString(), QStringLiteral("Ctrl+U"), [this] {
        FoldAll(true);
    })->setToolTip(QStringLiteral("Udfold alle"));
    Action(QStringLiteral("ActionPlus"))->setIcon(foldIcon(true));
    addAction(nullptr, QStringLiteral("ActionMinus"), QStringLiteral("ActionMinus"), QStringLiteral("Ctrl+S"),
              [this] { FoldAll(false); })
        ->setToolTip(QStringLiteral("Sammenfold alle"));
    Action(QStringLiteral("ActionMinus"))->setIcon(foldIcon(false));
    QAction* aHelp = addAction(nullptr, QStringLiteral("ActionHelp"),
                               QStringLiteral("&Hjælp til %1").arg(title), {}, [] { ShowHelpContext(5000); });
    aHelp->setToolTip(QStringLiteral("Hjælp"));
    // The command asks the window to close instead of ending the program directly, so it takes the
    // same path as the window's own close button and the close event can still be refused.
    QAction* aExit =
        addAction(nullptr, QStringLiteral("ActionExit"), QStringLiteral("&Afslut"), {}, [this] { close(); });
    aExit->setToolTip(QStringLiteral("Luk programmet"));
    addAction(nullptr, QStringLiteral("ActionKursDownload"), QStringLiteral("&Download data"), {}, [] {});
    addAction(nullptr, QStringLiteral("ActionKursOpdaterFraDB"), QStringLiteral("Hent &kurser fra database"),
              {}, [] {})
        ->setToolTip(QStringLiteral("Hent kurser fra database"));
    addAction(nullptr, QStringLiteral("ActionOstrimSoeg"), QStringLiteral("Ostrim Søg..."), {}, [this] {
        DialogCall call;
        call.Dialog = dlg::PortalSearch;
        call.Mode = IsTestMode() ? 1 : 0;
        call.Year = 2016;
        call.Text = GetVersionNumber();
        call.HelpContext = 60000;
        call.Caption = "Indtast søgeord";
        Dialogs().Run(this, call);
    });

    // ---- tool bar ----
    for (const char* name : {"ActionNew",
                             "ActionOpen",
                             "ActionClose",
                             "ActionSave",
                             "ActionPrint",
                             "|",
                             "ActionPerson1",
                             "ActionPerson2",
                             "|",
                             "ActionCalculate",
                             "ActionExcel",
                             "ActionPlus",
                             "ActionMinus",
                             "|",
                             "ActionHelp",
                             "ActionOstrimSoeg",
                             "ActionExit",
                             "|",
                             "ActionKursDownload",
                             "ActionKursOpdaterFraDB"}) {
        if (name[0] == '|') {
            pnlTool->addSeparator();
        } else {
            // Every name in the list must have been added above, since the action is used without
            // a test. The icon is set on the action itself, which the menus share, and not on a
            // tool button.
            QAction* action = Action(QString::fromLatin1(name));
            SetToolBarIcon(*action, *style());
            pnlTool->addAction(action);
        }
    }

    // ---- "&Fil" ----
    menus_.insert(QStringLiteral("mmiFile"), mmiFile);
    mmiFile->addAction(aNew);
    mmiFile->addAction(aOpen);
    mmiFile->addAction(aClose);
    mmiFile->addSeparator();
    addAction(mmiFile, QStringLiteral("mmiSave"), QStringLiteral("&Gem"));
    mmiFile->addAction(aSave);
    addAction(mmiFile, QStringLiteral("mmiSaveAs"), QStringLiteral("G&em som..."), {},
              [this] { SaveKundeFil(true, true); });
    mmiFile->addSeparator();
    mmiFile->addAction(aPrint);
    // Builds the handlers for header and footer texts, which differ only in dialog, file, caption
    // and help context. The file name is appended straight to ProgramFolder(), so the separator
    // has to come from there.
    auto headerFooter = [this](const char* dialog, const char* file, const char* caption, int helpContext) {
        return [this, dialog, file, caption, helpContext] {
            DialogCall call;
            call.Dialog = dialog;
            call.Text = ProgramFolder() + file;
            call.Caption = caption;
            call.HelpContext = helpContext;
            Dialogs().Run(this, call);
        };
    };
    addAction(mmiFile, QStringLiteral("Definerprinthoved1"), QStringLiteral("&Toptekster"),
              QStringLiteral("Ctrl+T"),
              headerFooter(dlg::PrintHeader, "PrnHead.dat", "Definition af toptekster", 4500));
    addAction(mmiFile, QStringLiteral("Definerprintfod1"), QStringLiteral("&Bundtekster"),
              QStringLiteral("Ctrl+B"),
              headerFooter(dlg::PrintFooter, "PrnFood.dat", "Definition af bundtekster", 4550));
    addAction(mmiFile, QStringLiteral("mmiPrinterSetup"), QStringLiteral("&Printervalg..."), {},
              run(dlg::PrinterSetup));
    addAction(mmiFile, QStringLiteral("mmiPrintPreview"), QStringLiteral("&Vis udskrift..."));
    mmiFile->addSeparator();
    mmiFile->addAction(aExit);

    // ---- "&Redigér" ----
    QMenu* rediger = addMenu(QStringLiteral("mmiRediger"), QStringLiteral("&Redigér"));
    // Builds a handler from a pointer to a member of TablePanelActions, so four edit commands
    // share one check. The current panel is looked at when the command runs: it must be the share
    // or the bond table and must also implement TablePanelActions. On any other panel the command
    // does nothing.
    auto panelAction = [this](void (TablePanelActions::*action)()) {
        return [this, action] {
            if (CurrentPanel && (CurrentPanel == aktieTabel_ || CurrentPanel == oblTabel_))
                if (auto* panel = dynamic_cast<TablePanelActions*>(CurrentPanel))
                    (panel->*action)();
        };
    };
    addAction(rediger, QStringLiteral("mmiNytPapir"), QStringLiteral("&Nyt papir"), QStringLiteral("Ctrl+Y"),
              panelAction(&TablePanelActions::NewPaper));
    addAction(rediger, QStringLiteral("mmiNyBevaegelse"), QStringLiteral("Ny &bevægelse"),
              QStringLiteral("Ctrl+E"), panelAction(&TablePanelActions::InsertMovement));
    addAction(rediger, QStringLiteral("mmiBevRediger"), QStringLiteral("&Rediger"), QStringLiteral("Ctrl+R"),
              panelAction(&TablePanelActions::EditSelected));
    addAction(rediger, QStringLiteral("mmiBevSlet"), QStringLiteral("&Slet"), QStringLiteral("Ctrl+D"),
              panelAction(&TablePanelActions::DeleteSelected));
    addAction(rediger, QStringLiteral("mmiRetKunde1"), QStringLiteral("Ret &kundestamdata"),
              QStringLiteral("F5"), [this] { SelectTreeNode(tree_.NodeKunde(), TreeView, 1); });
    addAction(rediger, QStringLiteral("mmiVurderingsprincip"), QStringLiteral("&Vurderingsprincip"), {},
              [this] { EditVurderingsprincip(); });
    addAction(rediger, QStringLiteral("mmiDownloadKursAarlig"), QStringLiteral("&Download data"));
    addAction(rediger, QStringLiteral("mmiKursOpdatFraDB"), QStringLiteral("Hent &kurser fra database"));
    addAction(rediger, QStringLiteral("mmiAutokurser"), QStringLiteral("Tjek kurser ift. DB"));
    QMenu* aktier = subMenu(rediger, QStringLiteral("mmiAktier"), QStringLiteral("&Aktier"));
    addAction(aktier, QStringLiteral("mmiAktierKS"), QStringLiteral("&Køb og salg"), {},
              [this] { SelectTreeNode(tree_.NodeAktieKS(), TreeView, 1); });
    addAction(aktier, QStringLiteral("mmiAktierAaropl"), QStringLiteral("Årlige &oplysninger"), {},
              [this] { SelectTreeNode(tree_.NodeAktieAarlig(), TreeView, 1); });
    addAction(aktier, QStringLiteral("mmiAktieEkstrakurser"), QStringLiteral("Indgang&sværdier (kurser)"), {},
              [this] {
                  // EkstraKurser() returns false when no customer is open or the panel refused its
                  // values, and then the tree is left alone. It returns true also when it only
                  // showed a message, so true does not mean that the table was shown.
                  if (EkstraKurser())
                      treeRefresh();
              });
    QMenu* obl = subMenu(rediger, QStringLiteral("mmiObligationer"), QStringLiteral("&Obligationer"));
    addAction(obl, QStringLiteral("mmiOblKS"), QStringLiteral("&Køb og salg"), {},
              [this] { SelectTreeNode(tree_.NodeOblKS(), TreeView, 1); });
    addAction(obl, QStringLiteral("mmiOblAaropl"), QStringLiteral("Årlige &oplysninger"), {},
              [this] { SelectTreeNode(tree_.NodeOblAarlig(), TreeView, 1); });

    // ---- "&Vis" ----
    QMenu* vis = addMenu(QStringLiteral("mmiVis"), QStringLiteral("&Vis"));
    vis->addAction(aP1);
    vis->addAction(aP2);
    addAction(vis, QStringLiteral("mmiStamogkursdata"), QStringLiteral("&Stam- og kursdata"), {},
              run(dlg::Kursdata));

    // ---- "&Beregning" ----
    QMenu* beregning = addMenu(QStringLiteral("mmiBeregning"), QStringLiteral("&Beregning"));
    beregning->addAction(aCalc);
    QMenu* avanceAktier =
        subMenu(beregning, QStringLiteral("mmiAvanceAktier"), QStringLiteral("Avance a&ktier"));
    addAction(avanceAktier, QStringLiteral("mmiIndgangsvrdierkurser1"),
              QStringLiteral("&Indgangsværdier (kurser)"), {}, run(dlg::IndVrdi));
    // Ctrl+B belongs to "&Bundtekster" alone.
    addAction(avanceAktier, QStringLiteral("mmiAvanceaktier1"), QStringLiteral("Avance&beregning"), {},
              [this] { AvanceAktier(); });
    addAction(beregning, QStringLiteral("mmiAvanceObl"), QStringLiteral("Avance ob&ligationer"),
              QStringLiteral("Ctrl+L"), [this] { AvanceObligationer(); });
    addAction(beregning, QStringLiteral("mmiAvanceSimulering"), QStringLiteral("Avance si&mulering"),
              QStringLiteral("Ctrl+M"), [this] { AvanceSimulering(); });

    // ---- "&System" ----
    QMenu* system = addMenu(QStringLiteral("mmiSystem"), QStringLiteral("&System"));
    addAction(system, QStringLiteral("mmiSystemopstning"), QStringLiteral("&Systemopsætning..."), {},
              [this] { systemSetup(); });
    addAction(system, QStringLiteral("mmiStihenvisninger"), QStringLiteral("Sti&henvisninger..."), {},
              [this] { dataFolders(); });
    addAction(system, QStringLiteral("mmiProgramplacering"), QStringLiteral("&Programplacering"));
    addAction(system, QStringLiteral("mmiFirmaoplysninger"), QStringLiteral("&Firmaoplysninger"));
    addAction(system, QStringLiteral("Brugerhndtering1"), QStringLiteral("&Brugerhåndtering..."), {}, [this] {
        TfBrugLst dlg(setup_.GetSystemSti(), this);
        dlg.exec();
    });
    addAction(system, QStringLiteral("mmiUnderGrp"), QStringLiteral("&Undergrupper"), {}, [this] {
        if (!session_.Kunde())
            return;
        DialogCall call;
        call.Dialog = dlg::Undergrupper;
        call.Kunde = session_.Kunde();
        call.Object = &session_.Kunde()->Undergrupper();
        call.Caption = "Redigering af undergrupper";
        Dialogs().Run(this, call);
    });
    addAction(system, QStringLiteral("mmiOpdaterstamdatamfl"), QStringLiteral("&Opdater ultimo kurser"), {},
              [this] { StartPriceUpdate(true); });
    QAction* sep = system->addSeparator();
    sep->setObjectName(QStringLiteral("mmiOpdaterSeparator"));
    // The separator is not made by addAction(), so it is named and recorded by hand. Only then can
    // applyMenuStates() reach it and hide it like any other item.
    actions_.insert(QStringLiteral("mmiOpdaterSeparator"), sep);
    addAction(system, QStringLiteral("mmiFejllogvedimportafkurser"),
              QStringLiteral("&Log (fejllog) ved database opdatering"));
    QMenu* support = subMenu(system, QStringLiteral("mmiSupportmenu"), QStringLiteral("Suppor&t"));
    addAction(support, QStringLiteral("mmiResetStorrelser"), QStringLiteral("&Reset skærmbilledestørrelser"),
              {}, [this] { ResetSkaermbilleder(); });
    addAction(support, QStringLiteral("mmiVisregistreringsdatabase"),
              QStringLiteral("&Vis registreringsdatabase"), {}, [this] {
                  DialogCall call;
                  call.Dialog = dlg::RegistryViewer;
                  call.Mode = 2;
                  call.Text = "Software\\Ostrim Zendrup\\F*\nSoftware\\Ostrim Zendrup\\Ostrim*\n"
                              "Software\\Ostrim Zendrup\\Velkar*";
                  Dialogs().Run(this, call);
              });
    addAction(support, QStringLiteral("mmiFejlrapportMenu"), QStringLiteral("&Fejlrapport..."), {},
              [this] { ripRap_->Execute(this); });

    // ---- "&Datahåndtering" ----
    QMenu* data = addMenu(QStringLiteral("mmiDatahndtering"), QStringLiteral("&Datahåndtering"));
    addAction(data, QStringLiteral("mmiLoebeNr"), QStringLiteral("&Løbenummer"));
    data->addAction(Action(QStringLiteral("ActionExcel")));
    addAction(data, QStringLiteral("mmiOverfoer"), QStringLiteral("Overfør &data fra tidligere år"), {},
              run(dlg::Overfoer));
    addAction(data, QStringLiteral("mmiTidligere"), QStringLiteral("Placering af tidligere års filer..."));

    // ---- a menu that is never shown: the maker's web site and the portal search ----
    QMenu* web = addMenu(QStringLiteral("mmiWeb"), QStringLiteral("&Web"));
    addAction(web, QStringLiteral("mmiWebSite"), QStringLiteral("&Hjemmeside"), {},
              [this] { openUrl(kWebSite); });
    web->addAction(Action(QStringLiteral("ActionOstrimSoeg")));

    // ---- "&Hjælp" ----
    menuBar()->addMenu(mmiHelp);
    menus_.insert(QStringLiteral("mmiHelp"), mmiHelp);
    mmiHelp->addAction(aHelp);
    addAction(mmiHelp, QStringLiteral("mmiHelpContents"), QStringLiteral("&Hjælp til %1").arg(title), {},
              [] { ShowHelpContext(5000); });
    addAction(mmiHelp, QStringLiteral("mmiSupport"), QStringLiteral("&Support"), {},
              [] { ShowHelpContext(1397); });
    addAction(mmiHelp, QStringLiteral("mmiHlpSkat"),
              QString::fromStdString(HlpSkatCaption(setup_.Options().names.skat)), {},
              [] { ShowHelpContext(53210); });
    addAction(mmiHelp, QStringLiteral("mmiSidstenyt"), QStringLiteral("Sidste &nyt"), {},
              [] { ShowHelpContext(1450); });
    addAction(mmiHelp, QStringLiteral("mmiSkatBem"),
              QString::fromStdString(SkatBemCaption(setup_.Options().names.skat)), {}, run(dlg::SkatBem));
    addAction(mmiHelp, QStringLiteral("mmiAutomatiskprincipskifte"),
              QStringLiteral("&Automatisk principskifte"), {}, [this] { CheckPrincipSkift(false); });
    addAction(mmiHelp, QStringLiteral("Hjlptilaktietyper1"), QStringLiteral("Hjælp til aktie&typer"), {},
              [this] {
                  DialogCall call;
                  call.Dialog = dlg::AktietypeNotice;
                  call.Mode = 1; // forced
                  Dialogs().Run(this, call);
              });
    addAction(mmiHelp, QStringLiteral("mmiHelpFAQ"), QStringLiteral("&FAQ"), {},
              [this] { openUrl(faqLink_.empty() ? kWebSite : faqLink_); });
    // The mail address goes the same way as the web links, through openUrl() and the dialog table,
    // so a replaced OpenUrl dialog receives it too.
    addAction(mmiHelp, QStringLiteral("Kontaktsupport1"), QStringLiteral("&Kontakt support"), {},
              [this] { openUrl(kSupportMail); });
    addAction(mmiHelp, QStringLiteral("mmiSysteminformation"), QStringLiteral("S&ysteminformation"), {},
              [this] {
                  DialogCall call;
                  call.Dialog = dlg::SystemInfo;
                  call.HelpContext = 1047;
                  Dialogs().Run(this, call);
              });
    addAction(mmiHelp, QStringLiteral("Tjekversion1"), QStringLiteral("&Programopdatering"), {},
              [this] { QCoreApplication::postEvent(this, new TPostedMessage(kMsgUpdate, 1, 1)); });
    addAction(mmiHelp, QStringLiteral("Versionstjekopstning1"),
              QStringLiteral("&Indstillinger for programopdatering"), {},
              [this] { RunScheduleSettings(this); });
    addAction(mmiHelp, QStringLiteral("mmiAbout"), QStringLiteral("&Om programmet..."), {}, [this] {
        DialogCall call;
        call.Dialog = dlg::About;
        call.Caption = setup_.Options().title;
        call.Text = GetVersionText();
        Dialogs().Run(this, call);
    });

    // ---- test menu "&Ostrim" (only with "/test") ----
    QMenu* test = addMenu(QStringLiteral("mmiOstrimInternMenu"), QStringLiteral("&Ostrim"));
    // One handler serves the whole list by passing the item's name to Run(). The name is copied
    // into the lambda under a new name, because a structured binding cannot be captured directly
    // before C++20 and because the loop's own variable is gone when the item is clicked.
    for (const auto& [name, caption] : DiagnosticCommands::Items())
        addAction(test, name, caption, {}, [this, item = name] { diagnostics_->Run(item); });

    // ---- pop-up menu of the tree ----
    TreeView->setContextMenuPolicy(Qt::ActionsContextMenu);
    // With the actions context menu policy Qt builds the pop-up from the actions added to the tree
    // widget itself, so no QMenu is made. These two are therefore created without addAction(),
    // wrapped in guarded() by hand and entered in actions_ below.
    auto* unfold = new QAction(QStringLiteral("&Udfold alle"), TreeView);
    unfold->setObjectName(QStringLiteral("miUdfoldAlle"));
    connect(unfold, &QAction::triggered, this, guarded([this] { TreeView->expandAll(); }));
    auto* fold = new QAction(QStringLiteral("&Sammenfold alle"), TreeView);
    fold->setObjectName(QStringLiteral("miSammenfoldAlle"));
    connect(fold, &QAction::triggered, this, guarded([this] {
                // Collapsing hides the nodes below the top level, a selected one included, so the
                // selection is moved to the customer's node afterwards.
                TreeView->collapseAll();
                SelectTreeNode(tree_.NodeKunde(), TreeView, 1);
            }));
    TreeView->addAction(unfold);
    TreeView->addAction(fold);
    actions_.insert(unfold->objectName(), unfold);
    actions_.insert(fold->objectName(), fold);

    // The diagnostic tree's pop-up item.
    actions_.insert(diagnostics_->SaveAction()->objectName(), diagnostics_->SaveAction());

    // This has to stay the last step, since it walks the menus that exist at this moment; one
    // created later would get no help context.
    installMenuHelp();
}

void TfTreeMain::installMenuHelp() {
    // F1 on a highlighted item without a context of its own shows its sub-menu's or its menu's.
    for (QMenu* m : findChildren<QMenu*>())
        if (const int context = MenuHelpContext(m->objectName().toStdString()))
            SetHelpContext(m, context);
}

// Collects what the menu rules depend on in one plain value, so that MenuStates() can decide
// without touching the window. Without a customer the facts about securities and marital status
// keep their default values.
MenuFacts TfTreeMain::CurrentMenuFacts() const {
    MenuFacts f;
    f.KundeOpen = session_.Kunde() != nullptr;
    if (session_.Kunde()) {
        f.CivilTilstand = session_.Kunde()->CivilTilstand;
        const TPersonNavn person = session_.Kunde()->PersonValgtNavn();
        // These two facts cover the customer as a whole, the next two only the selected person.
        // For a couple where only person 1 has shares, HasAktier stays true after a switch to
        // person 2 while PersonHasAktier becomes false.
        f.HasAktier = session_.Kunde()->CountAktier(true) > 0;
        f.HasObligationer = session_.Kunde()->CountObligationer(2, true) > 0;
        f.PersonHasAktier = session_.Kunde()->CountAktierForPerson(person) > 0;
        f.PersonHasObligationer = session_.Kunde()->CountObligationerForPerson(person) > 0;
    }
    f.HasKundeFilNavn = !session_.FileName().empty();
    // The node comes from menuNode_ and not from the tree's current selection, so menuNode_ must
    // be up to date before the menus are.
    f.Node = tree_.KindOf(menuNode_);
    f.TestMode = IsTestMode();
    f.LogFileMode = IsLogFileMode();
    f.StandAlone = setup_.StandAlone;
    f.KundelisteUsed = IsKundelisteUsed();
    f.PriceUpdateRunning = setup_.KursOpdateringKoerer;
    std::string excel;
    // Only the answer counts here; the path found is thrown away.
    f.ExcelInstalled = GetExcelPath(excel);
    // A cast of a null panel pointer gives null, so the fact is false both when the panel does not
    // exist and when it does not implement the edit actions.
    f.AktiePanelActions = dynamic_cast<TablePanelActions*>(aktieTabel_) != nullptr;
    f.OblPanelActions = dynamic_cast<TablePanelActions*>(oblTabel_) != nullptr;
    f.Targets = services_.commands.Dialogs.Names();
    return f;
}

// Has to be called whenever one of the facts in CurrentMenuFacts() changes, as nothing here
// watches them. The two captions built from names.skat are set again each time, because the text
// given in buildCommands() would otherwise stay as it was at the start.
void TfTreeMain::UpdateMenus() {
    applyMenuStates(CurrentMenuFacts());
    if (QAction* a = Action(QStringLiteral("mmiHlpSkat")))
        a->setText(QString::fromStdString(HlpSkatCaption(setup_.Options().names.skat)));
    if (QAction* a = Action(QStringLiteral("mmiSkatBem")))
        a->setText(QString::fromStdString(SkatBemCaption(setup_.Options().names.skat)));
}

// Carries out the decisions of MenuStates() by name. A name is tried as an action first and then
// as a menu, which is switched through its menuAction(); a name found as neither is passed over.
void TfTreeMain::applyMenuStates(const MenuFacts& facts) {
    for (const auto& [name, state] : MenuStates(facts)) {
        const QString n = QString::fromStdString(name);
        QAction* a = Action(n);
        if (!a)
            if (QMenu* m = Menu(n))
                a = m->menuAction();
        if (!a)
            continue;
        // Tool bar and menus hold the same QAction, so one call covers both places. A disabled
        // action also stops answering to its shortcut.
        a->setEnabled(state.Enabled);
        a->setVisible(state.Visible);
    }
    // The portal search is offered only with the portal's address set: without
    // it the item says where that is done.
    if (QAction* a = Action(QStringLiteral("ActionOstrimSoeg")))
        a->setToolTip(a->isEnabled() ? QStringLiteral("Gå til Ostrim Søg")
                                     : QStringLiteral("Ostrim Søg kræver portalens adresse: indstillingen "
                                                      "\"PortalServer\" i sektionen \"Server\" under %1")
                                           .arg(QString::fromStdString(GetRegDBPath("Server"))));
}

// Makes person 0 or 1 the selected one and brings everything that depends on it into line. The
// order counts: values typed for the old person are committed first, then the customer's person
// changes, and only then are the panel, the captions and the menus read again.
void TfTreeMain::personSwitch(std::uint8_t person) {
    // The customer panel is left out of this commit. The result is not used, so the switch goes
    // ahead whatever the panel answers.
    if (CurrentPanel && CurrentPanel != kundePanel_)
        CurrentPanel->CommitPanel(false, false);
    if (!session_.Kunde())
        return;
    // After a click on the command the action is already checked and this changes nothing. It is
    // needed when the switch comes from SelectPerson(), where no action was clicked.
    Action(person == 0 ? QStringLiteral("ActionPerson1") : QStringLiteral("ActionPerson2"))->setChecked(true);
    session_.Kunde()->SetPersonValgt(person);
    RefreshNodePanel(GetSelectedNode());
    showPersonCounts();
}

// For when the customer's person has already been changed elsewhere, as the report choice in
// PrintKunde() can do. Unlike personSwitch() it neither commits a panel nor sets the person, and
// it does not refresh the node's panel.
void TfTreeMain::showSelectedPerson() {
    SyncPersonButtons();
    showPersonCounts();
}

void TfTreeMain::showPersonCounts() {
    UpdateNodeCaptions();
    // The edit commands count the securities of the person now selected.
    UpdateMenus();
}

void TfTreeMain::SelectPerson(bool person2) {
    personSwitch(person2 ? 1 : 0);
}

// Goes the opposite way from personSwitch(): the customer decides and the buttons follow. A person
// of 1 checks the second action; any other value, and a missing customer, checks the first. The
// person is returned so that PrintKunde() can pass it to the report dialog.
std::uint8_t TfTreeMain::SyncPersonButtons() {
    const std::uint8_t person = session_.Kunde() ? session_.Kunde()->PersonValgt : 0;
    QAction* a = Action(person == 1 ? QStringLiteral("ActionPerson2") : QStringLiteral("ActionPerson1"));
    // setChecked() emits toggled but not triggered, so the command's handler is not run and
    // personSwitch() is not entered from here.
    if (a && !a->isChecked())
        a->setChecked(true);
    return person;
}

// Refreshes by running the node change handler for the node that is already current. The handler's
// verdict in allow is dropped, because no move to another node is waiting for it.
void TfTreeMain::treeRefresh() {
    bool allow = true;
    TreeViewChanging(GetCurrentNode(), allow);
}

// Falls back to the default when the stored size is too small to use. The limits differ: a height
// of 50 is kept and 49 is not, while a width of 301 is kept and 300 is not. One failing side
// replaces both, so 1200 by 40 becomes 830 by 675.
QSize TfTreeMain::StartSize(const QSize& stored) {
    if (stored.height() < 50 || stored.width() <= 300)
        return {830, 675};
    return stored;
}

void TfTreeMain::ResetSkaermbilleder() {
    if (ShowMessage("Ønsker du at alle skærmbilleder ændre størrelse til standard?", MsgDlgType::Confirmation,
                    mbYes | mbNo) != mrYes)
        return;
    // Only the stored values are deleted, and only after a yes; windows already on the screen are
    // not resized here.
    DeleteRegDBKey(0, GetRegDBPath("DialogPos"));
}

void TfTreeMain::openUrl(const std::string& url) {
    // Only web and mail addresses are opened; a help link of another kind opens the web site.
    const QString u = QString::fromStdString(url).trimmed();
    // The scheme is compared without regard to case and after trimming, so a link in capitals with
    // a blank in front passes. A link that begins with "file:" matches none of the three and is
    // replaced by the web site, as is an empty one.
    const bool allowed = u.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive) ||
                         u.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
                         u.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive);
    DialogCall call;
    call.Dialog = dlg::OpenUrl;
    call.Text = allowed ? u.toStdString() : kWebSite;
    Dialogs().Run(this, call);
}

void TfTreeMain::systemSetup() {
    // Read before the dialog runs, because the setup dialog can change the setting and the
    // comparison at the end needs the old value.
    const bool kundelisteBefore = IsKundelisteUsed();
    if (CloseKundeFirst("Kunden skal lukkes, før du kan foretage systemmæssige ændringer. Luk kunden nu?")) {
        DialogCall call;
        call.Dialog = dlg::SystemSetup;
        Dialogs().Run(this, call);
        if (QAction* a = Action(QStringLiteral("mmiStihenvisninger")))
            a->setVisible(IsKundelisteUsed());
        // "Vis antallet af papirer ..." may have changed what the tree's nodes say.
        UpdateNodeCaptions();
    }
    if (IsKundelisteUsed() != kundelisteBefore) {
        // The paths are set up again before GetKundeSti() is asked, so that the start page gets
        // the folder that fits the new setting. Without the customer list it gets an empty folder
        // name.
        setup_.InitPaths();
        startPage_->SetFolder(IsKundelisteUsed() ? setup_.GetKundeSti() : std::string());
    }
}

void TfTreeMain::dataFolders() {
    // The old folder is copied, not referenced, so that the comparison at the end still sees it
    // after the dialog has changed the setup. If no dialog was shown the two are equal and the
    // start page is left as it is.
    const std::string before = setup_.GetKundeSti();
    DialogCall call;
    call.Dialog = dlg::DataFolders;
    // In this mode the folders can be edited with the customer still open. Otherwise the user must
    // agree to close it, and the session must really be closed, before the dialog is shown.
    if (setup_.StartetViaSkat) {
        Dialogs().Run(this, call);
    } else if (CloseKundeFirst("Kunden skal lukkes før du kan ændre stihenvisninger. Luk kunden nu?") &&
               !session_.IsOpen()) {
        Dialogs().Run(this, call);
    }
    if (setup_.GetKundeSti() != before)
        startPage_->SetFolder(IsKundelisteUsed() ? setup_.GetKundeSti() : std::string());
}

} // namespace kursvang
