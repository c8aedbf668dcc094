// The main window's commands: actions, menus, tool bar, pop-up menu, the
// person switch and the rule that enables the commands. Commands whose
// windows are built elsewhere stay disabled until those windows join.

#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/app_utils.h"
#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/message_dlg.h"
#include "kursvang/services/crash/crash_browser.h"
#include "kursvang/services/update/update_glue.h"
#include "kursvang/ui/main/tree_main.h"
#include "kursvang/ui/main/users.h"

#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QTreeWidgetItem>

namespace kursvang {

namespace {

// Runs a command; no exception leaves it.
std::function<void()> guarded(std::function<void()> f) {
    return [f = std::move(f)] {
        try {
            f();
        } catch (const std::exception& e) {
            ShowMessage(e.what(), MsgDlgType::Error, mbOK);
        }
    };
}

} // namespace

QAction* TfTreeMain::addAction(QMenu* menu, const QString& name, const QString& caption, const QString& key,
                               std::function<void()> handler) {
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    if (!key.isEmpty())
        a->setShortcut(QKeySequence(key));
    if (handler)
        connect(a, &QAction::triggered, this, guarded(std::move(handler)));
    else
        a->setEnabled(false); // wired when its window joins
    if (menu)
        menu->addAction(a);
    actions_.insert(name, a);
    return a;
}

QMenu* TfTreeMain::addMenu(const QString& name, const QString& caption) {
    QMenu* m = menuBar()->addMenu(caption);
    m->setObjectName(name);
    menus_.insert(name, m);
    return m;
}

void TfTreeMain::buildCommands() {
    const QString title = QString::fromStdString(setup_.Options().title);
    // ---- actions of the action list (tool bar and menus share them) ----
    QAction* aNew = addAction(nullptr, QStringLiteral("ActionNew"), QStringLiteral("&Ny"),
                              QStringLiteral("Ctrl+N"), [this] { NewKunde({}); });
    aNew->setToolTip(QStringLiteral("Opret ny"));
    QAction* aOpen = addAction(nullptr, QStringLiteral("ActionOpen"), QStringLiteral("&Åbn..."),
                               QStringLiteral("Ctrl+O"), [this] { OpenKundeFil({}); });
    aOpen->setToolTip(QStringLiteral("Åbn"));
    QAction* aClose = addAction(nullptr, QStringLiteral("ActionClose"), QStringLiteral("Lu&k"),
                                QStringLiteral("F4"), [this] {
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
                                QStringLiteral("Ctrl+P"));
    aPrint->setToolTip(QStringLiteral("Udskriv"));
    QAction* aP1 = addAction(nullptr, QStringLiteral("ActionPerson1"), QStringLiteral("Person &1"),
                             QStringLiteral("Ctrl+1"), [this] { personSwitch(0); });
    aP1->setToolTip(QStringLiteral("Person 1 / Selskab"));
    QAction* aP2 = addAction(nullptr, QStringLiteral("ActionPerson2"), QStringLiteral("Person &2"),
                             QStringLiteral("Ctrl+2"), [this] { personSwitch(1); });
    aP2->setToolTip(QStringLiteral("Person 2"));
    aP1->setCheckable(true);
    aP2->setCheckable(true);
    auto* persons = new QActionGroup(this);
    persons->addAction(aP1);
    persons->addAction(aP2);
    aP1->setChecked(true);
    QAction* aCalc = addAction(nullptr, QStringLiteral("ActionCalculate"), QStringLiteral("&Genberegn"),
                               QStringLiteral("F9"));
    aCalc->setToolTip(QStringLiteral("Genberegn"));
    addAction(nullptr, QStringLiteral("ActionExcel"), QStringLiteral("&Excel eksport"))
        ->setToolTip(QStringLiteral("Eksporter til Excel"));
    addAction(nullptr, QStringLiteral("ActionPlus"), QString(), QStringLiteral("Ctrl+U"))
        ->setToolTip(QStringLiteral("Udfold alle"));
    addAction(nullptr, QStringLiteral("ActionMinus"), QStringLiteral("ActionMinus"), QStringLiteral("Ctrl+S"))
        ->setToolTip(QStringLiteral("Sammenfold alle"));
    QAction* aHelp = addAction(nullptr, QStringLiteral("ActionHelp"),
                               QStringLiteral("&Hjælp til %1").arg(title), {}, [] { ShowHelpContext(5000); });
    aHelp->setToolTip(QStringLiteral("Hjælp"));
    QAction* aExit =
        addAction(nullptr, QStringLiteral("ActionExit"), QStringLiteral("&Afslut"), {}, [this] { close(); });
    aExit->setToolTip(QStringLiteral("Luk programmet"));
    addAction(nullptr, QStringLiteral("ActionKursDownload"), QStringLiteral("&Download data"), {}, [] {
    })->setVisible(false);
    QAction* aKursDb = addAction(nullptr, QStringLiteral("ActionKursOpdaterFraDB"),
                                 QStringLiteral("Hent &kurser fra database"));
    aKursDb->setVisible(false);
    addAction(nullptr, QStringLiteral("ActionOstrimSoeg"), QStringLiteral("Ostrim Søg..."))
        ->setToolTip(QStringLiteral("Gå til Ostrim Søg"));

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
        if (name[0] == '|')
            pnlTool->addSeparator();
        else
            pnlTool->addAction(Action(QString::fromLatin1(name)));
    }

    // ---- "&Fil" ----
    menus_.insert(QStringLiteral("mmiFile"), mmiFile);
    mmiFile->addAction(aNew);
    mmiFile->addAction(aOpen);
    mmiFile->addAction(aClose);
    mmiFile->addSeparator();
    QAction* hiddenSave = addAction(mmiFile, QStringLiteral("mmiSave"), QStringLiteral("&Gem"));
    hiddenSave->setVisible(false);
    mmiFile->addAction(aSave);
    addAction(mmiFile, QStringLiteral("mmiSaveAs"), QStringLiteral("G&em som..."), {},
              [this] { SaveKundeFil(true, true); });
    mmiFile->addSeparator();
    mmiFile->addAction(aPrint);
    addAction(mmiFile, QStringLiteral("Definerprinthoved1"), QStringLiteral("&Toptekster"),
              QStringLiteral("Ctrl+T"));
    addAction(mmiFile, QStringLiteral("Definerprintfod1"), QStringLiteral("&Bundtekster"),
              QStringLiteral("Ctrl+B"));
    addAction(mmiFile, QStringLiteral("mmiPrinterSetup"), QStringLiteral("&Printervalg..."));
    addAction(mmiFile, QStringLiteral("mmiPrintPreview"), QStringLiteral("&Vis udskrift..."))
        ->setVisible(false);
    mmiFile->addSeparator();
    mmiFile->addAction(aExit);

    // ---- "&Redigér" ----
    QMenu* rediger = addMenu(QStringLiteral("mmiRediger"), QStringLiteral("&Redigér"));
    addAction(rediger, QStringLiteral("mmiNytPapir"), QStringLiteral("&Nyt papir"), QStringLiteral("Ctrl+Y"));
    addAction(rediger, QStringLiteral("mmiNyBevaegelse"), QStringLiteral("Ny &bevægelse"),
              QStringLiteral("Ctrl+E"));
    addAction(rediger, QStringLiteral("mmiBevRediger"), QStringLiteral("&Rediger"), QStringLiteral("Ctrl+R"));
    addAction(rediger, QStringLiteral("mmiBevSlet"), QStringLiteral("&Slet"), QStringLiteral("Ctrl+D"));
    addAction(rediger, QStringLiteral("mmiRetKunde1"), QStringLiteral("&Ret kundestamdata"),
              QStringLiteral("F5"), [this] { SelectTreeNode(NodeKunde, TreeView, 1); });
    addAction(rediger, QStringLiteral("mmiVurderingsprincip"), QStringLiteral("&Vurderingsprincip"));
    addAction(rediger, QStringLiteral("mmiDownloadKursAarlig"), QStringLiteral("&Download data"))
        ->setVisible(false);
    addAction(rediger, QStringLiteral("mmiKursOpdatFraDB"), QStringLiteral("Hent &kurser fra database"))
        ->setVisible(false);
    addAction(rediger, QStringLiteral("mmiAutokurser"), QStringLiteral("Tjek kurser ift. DB"))
        ->setVisible(false);
    QMenu* aktier = rediger->addMenu(QStringLiteral("&Aktier"));
    aktier->setObjectName(QStringLiteral("mmiAktier"));
    addAction(aktier, QStringLiteral("mmiAktierKS"), QStringLiteral("&Køb og salg"), {},
              [this] { SelectTreeNode(NodeAktieKS, TreeView, 1); });
    addAction(aktier, QStringLiteral("mmiAktierAaropl"), QStringLiteral("Årlige &oplysninger"), {},
              [this] { SelectTreeNode(NodeAktieAarlig, TreeView, 1); });
    addAction(aktier, QStringLiteral("mmiAktieEkstrakurser"), QStringLiteral("Indgang&sværdier (kurser)"));
    QMenu* obl = rediger->addMenu(QStringLiteral("&Obligationer"));
    obl->setObjectName(QStringLiteral("mmiObligationer"));
    addAction(obl, QStringLiteral("mmiOblKS"), QStringLiteral("&Køb og salg"), {},
              [this] { SelectTreeNode(NodeOblKS, TreeView, 1); });
    addAction(obl, QStringLiteral("mmiOblAaropl"), QStringLiteral("Årlige &oplysninger"), {},
              [this] { SelectTreeNode(NodeOblAarlig, TreeView, 1); });

    // ---- "&Vis" ----
    QMenu* vis = addMenu(QStringLiteral("mmiVis"), QStringLiteral("&Vis"));
    vis->addAction(aP1);
    vis->addAction(aP2);
    addAction(vis, QStringLiteral("mmiStamogkursdata"), QStringLiteral("&Stam- og kursdata"));

    // ---- "&Beregning" ----
    QMenu* beregning = addMenu(QStringLiteral("mmiBeregning"), QStringLiteral("&Beregning"));
    beregning->addAction(aCalc);
    QMenu* avanceAktier = beregning->addMenu(QStringLiteral("Avance a&ktier"));
    avanceAktier->setObjectName(QStringLiteral("mmiAvanceAktier"));
    addAction(avanceAktier, QStringLiteral("mmiIndgangsvrdierkurser1"),
              QStringLiteral("&Indgangsværdier (kurser)"));
    // Ctrl+B belongs to "&Bundtekster" alone.
    addAction(avanceAktier, QStringLiteral("mmiAvanceaktier1"), QStringLiteral("Avance&beregning"));
    addAction(beregning, QStringLiteral("mmiAvanceObl"), QStringLiteral("Avance ob&ligationer"),
              QStringLiteral("Ctrl+L"));
    addAction(beregning, QStringLiteral("mmiAvanceSimulering"), QStringLiteral("Avance si&mulering"),
              QStringLiteral("Ctrl+M"));

    // ---- "&System" ----
    QMenu* system = addMenu(QStringLiteral("mmiSystem"), QStringLiteral("&System"));
    addAction(system, QStringLiteral("mmiSystemopstning"), QStringLiteral("&Systemopsætning..."));
    addAction(system, QStringLiteral("mmiStihenvisninger"), QStringLiteral("Sti&henvisninger..."));
    addAction(system, QStringLiteral("mmiProgramplacering"), QStringLiteral("&Programplacering"))
        ->setVisible(false);
    addAction(system, QStringLiteral("mmiFirmaoplysninger"), QStringLiteral("&Firmaoplysninger"))
        ->setVisible(false);
    addAction(system, QStringLiteral("Brugerhndtering1"), QStringLiteral("&Brugerhåndtering..."), {}, [this] {
        TfBrugLst dlg(setup_.GetSystemSti(), this);
        dlg.exec();
    });
    addAction(system, QStringLiteral("mmiUnderGrp"), QStringLiteral("&Undergrupper"));
    addAction(system, QStringLiteral("mmiOpdaterstamdatamfl"), QStringLiteral("&Opdater ultimo kurser"), {},
              [this] { StartPriceUpdate(); });
    QAction* sep = system->addSeparator();
    sep->setObjectName(QStringLiteral("mmiOpdaterSeparator"));
    actions_.insert(QStringLiteral("mmiOpdaterSeparator"), sep);
    addAction(system, QStringLiteral("mmiFejllogvedimportafkurser"),
              QStringLiteral("&Log (fejllog) ved database opdatering"))
        ->setVisible(false);
    QMenu* support = system->addMenu(QStringLiteral("Suppor&t"));
    support->setObjectName(QStringLiteral("mmiSupportmenu"));
    addAction(support, QStringLiteral("mmiResetStorrelser"), QStringLiteral("&Reset skærmbilledestørrelser"));
    addAction(support, QStringLiteral("mmiVisregistreringsdatabase"),
              QStringLiteral("Vis &registreringsdatabase"));
    addAction(support, QStringLiteral("mmiFejlrapportMenu"), QStringLiteral("&Fejlrapport..."), {},
              [this] { RipRap->Execute(this); });

    // ---- "&Datahåndtering" ----
    QMenu* data = addMenu(QStringLiteral("mmiDatahndtering"), QStringLiteral("&Datahåndtering"));
    addAction(data, QStringLiteral("mmiLoebeNr"), QStringLiteral("&Løbenummer"));
    data->addAction(Action(QStringLiteral("ActionExcel")));
    addAction(data, QStringLiteral("mmiOverfoer"), QStringLiteral("Overfør &data fra tidligere år"));
    addAction(data, QStringLiteral("mmiTidligere"), QStringLiteral("Placering af tidligere års filer..."))
        ->setVisible(false);

    // ---- "&Hjælp" ----
    menuBar()->addMenu(mmiHelp);
    menus_.insert(QStringLiteral("mmiHelp"), mmiHelp);
    mmiHelp->addAction(aHelp);
    addAction(mmiHelp, QStringLiteral("mmiHelpContents"), QStringLiteral("&Hjælp til %1").arg(title))
        ->setVisible(false);
    addAction(mmiHelp, QStringLiteral("mmiSupport"), QStringLiteral("&Support"), {},
              [] { ShowHelpContext(1397); });
    addAction(mmiHelp, QStringLiteral("mmiHlpSkat"),
              QStringLiteral("Overførsel af &data til Brimmel Skat 2016"), {},
              [] { ShowHelpContext(53210); });
    addAction(mmiHelp, QStringLiteral("mmiSidstenyt"), QStringLiteral("Sidste &nyt"), {},
              [] { ShowHelpContext(1450); });
    addAction(mmiHelp, QStringLiteral("mmiSkatBem"),
              QStringLiteral("&Begrænsninger vedr. overførsler til Brimmel Skat 2016"));
    addAction(mmiHelp, QStringLiteral("mmiAutomatiskprincipskifte"),
              QStringLiteral("Automatisk principskifte"), {}, [this] { CheckPrincipSkift(false); });
    addAction(mmiHelp, QStringLiteral("Hjlptilaktietyper1"), QStringLiteral("Hjælp til aktietyper"));
    addAction(mmiHelp, QStringLiteral("mmiHelpFAQ"), QStringLiteral("&FAQ"));
    addAction(mmiHelp, QStringLiteral("Kontaktsupport1"), QStringLiteral("&Kontakt support"));
    addAction(mmiHelp, QStringLiteral("mmiSysteminformation"), QStringLiteral("S&ysteminformation"));
    addAction(mmiHelp, QStringLiteral("Tjekversion1"), QStringLiteral("&Programopdatering"), {},
              [this] { QCoreApplication::postEvent(this, new TPostedMessage(kMsgUpdate, 1, 1)); });
    addAction(mmiHelp, QStringLiteral("Versionstjekopstning1"),
              QStringLiteral("&Indstillinger for programopdatering"), {},
              [this] { RunScheduleSettings(this); });
    addAction(mmiHelp, QStringLiteral("mmiAbout"), QStringLiteral("&Om programmet..."));

    // ---- test menu "&Ostrim" (only with "/test") ----
    QMenu* test = addMenu(QStringLiteral("mmiOstrimInternMenu"), QStringLiteral("&Ostrim"));
    addAction(test, QStringLiteral("mmiResetFil"), QStringLiteral("Reset fil"));
    addAction(test, QStringLiteral("mmiVisFil"), QStringLiteral("Vis fil"));
    for (const char* caption :
         {"Skat/Pr test", "Test alle", "Se aktiegrænse struktur", "Se aktieavance struktur"})
        addAction(test, QStringLiteral("test:%1").arg(QString::fromUtf8(caption)),
                  QString::fromUtf8(caption));
    addAction(test, QStringLiteral("test:Kunde2XML (ORV VP)"), QStringLiteral("Kunde2XML (ORV VP)"), {},
              [this] { setup_.Kunde2Xml(); });
    for (const char* caption :
         {"Årsrulning (fra aktuel år - 1)", "&Recordsize", "Se &filversioner", "DllLog: Gem (reset) XML fil",
          "DllLog: Vis (reset) XML fil", "Kunde2SammenligningsXML", "Slet alle aktier pånær én",
          "DllFreeGlobals", "Test"})
        addAction(test, QStringLiteral("test:%1").arg(QString::fromUtf8(caption)),
                  QString::fromUtf8(caption));
    test->menuAction()->setVisible(IsTestMode());

    // ---- pop-up menu of the tree ----
    TreeView->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* unfold = new QAction(QStringLiteral("&Udfold alle"), TreeView);
    unfold->setObjectName(QStringLiteral("miUdfoldAlle"));
    connect(unfold, &QAction::triggered, this, [this] { TreeView->expandAll(); });
    auto* fold = new QAction(QStringLiteral("&Sammenfold alle"), TreeView);
    fold->setObjectName(QStringLiteral("miSammenfoldAlle"));
    connect(fold, &QAction::triggered, this, guarded([this] {
                TreeView->collapseAll();
                SelectTreeNode(NodeKunde, TreeView, 1);
            }));
    TreeView->addAction(unfold);
    TreeView->addAction(fold);
}

void TfTreeMain::UpdateMenus() {
    const bool open = kunde_ != nullptr;
    auto enable = [this](const char* name, bool on) {
        if (QAction* a = Action(QString::fromLatin1(name)))
            a->setEnabled(on);
    };
    auto enableMenu = [this](const char* name, bool on) {
        if (QMenu* m = Menu(QString::fromLatin1(name)))
            m->menuAction()->setEnabled(on);
    };
    enableMenu("mmiRediger", open);
    enableMenu("mmiBeregning", open);
    enableMenu("mmiDatahndtering", open);
    // Commands still waiting for their windows stay disabled whatever the state.
    for (const char* name : {"ActionClose", "ActionSave", "mmiSaveAs", "mmiRetKunde1", "ActionPerson1",
                             "mmiAutomatiskprincipskifte"})
        enable(name, open);
    enable("ActionPerson2", open && kunde_->CivilTilstand != 1);
    enable("mmiLoebeNr", !setup_.GetKundeFilNavn().empty());
    if (IsTestMode())
        enable("test:Kunde2XML (ORV VP)", open);
    if (!open) {
        for (const char* name : {"ActionCalculate", "ActionExcel", "ActionPlus", "ActionMinus"})
            enable(name, false);
        if (QAction* a = Action(QStringLiteral("mmiOpdaterstamdatamfl")))
            a->setVisible(true);
        if (QAction* a = Action(QStringLiteral("mmiOpdaterSeparator")))
            a->setVisible(true);
    }
    if (QAction* a = Action(QStringLiteral("mmiHlpSkat"))) {
        a->setText(QStringLiteral("Overførsel af &data til Brimmel Skat 2016"));
        a->setVisible(false);
    }
    if (QAction* a = Action(QStringLiteral("mmiSkatBem"))) {
        a->setText(QStringLiteral("&Begrænsninger vedr. overførsler til Brimmel Skat 2016"));
        a->setVisible(false);
    }
    if (QMenu* m = Menu(QStringLiteral("mmiOstrimInternMenu")))
        m->menuAction()->setVisible(IsTestMode());
}

void TfTreeMain::personSwitch(std::uint8_t person) {
    if (CurrentPanel && CurrentPanel != KundePanel)
        CurrentPanel->CommitPanel(false, false);
    if (!kunde_)
        return;
    Action(person == 0 ? QStringLiteral("ActionPerson1") : QStringLiteral("ActionPerson2"))->setChecked(true);
    kunde_->SetPersonValgt(person);
    RefreshNodePanel(GetSelectedNode());
    UpdateNodeCaptions();
}

void TfTreeMain::SelectPerson(bool person2) {
    personSwitch(person2 ? 1 : 0);
}

std::uint8_t TfTreeMain::SyncPersonButtons() {
    const std::uint8_t person = kunde_ ? kunde_->PersonValgt : 0;
    QAction* a = Action(person == 1 ? QStringLiteral("ActionPerson2") : QStringLiteral("ActionPerson1"));
    if (a && !a->isChecked())
        a->setChecked(true);
    return person;
}

void TfTreeMain::treeRefresh() {
    bool allow = true;
    TreeViewChanging(GetCurrentNode(), allow);
}

} // namespace kursvang
