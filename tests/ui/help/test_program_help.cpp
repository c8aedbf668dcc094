// The program's help through its own wiring: the help handler the main block
// installs, the main window as the program builds it, and its windows. Each
// place a user asks for help (a menu item, F1 on a highlighted item, F1 in a
// field, a table cell or a window, a "Hjælp" button) opens the topic of its help
// context in the one help window; a missing or damaged help file says so once.

#include "../main/main_test_support.h"
#include "kursvang/datafiles_qt/kunde_valg.h"
#include "kursvang/datafiles_qt/kunde_valg_dialogs.h"
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/program_paths.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/help_context.h"
#include "kursvang/foundation_qt/message_dlg.h"
#include "kursvang/services/update/update_forms.h"
#include "kursvang/ui/dialogs/ks_aktie.h"
#include "kursvang/ui/dialogs/obligat_stam.h"
#include "kursvang/ui/help/help_window.h"
#include "kursvang/ui/help/program_help.h"
#include "kursvang/ui/main/kunde_liste_valg.h"
#include "kursvang/ui/main/kunde_nr_dialogs.h"
#include "kursvang/ui/main/tree_main.h"
#include "kursvang/ui/main/users.h"
#include "kursvang/ui/session/setup_obj.h"
#include "kursvang/ui/tables/ovc_table_ex.h"
#include "kursvang/ui/tables/standard_cells.h"
#include "kursvang/ui/tables/table_manager.h"
#include "kursvang/ui/tables/table_model.h"

#include <QAbstractButton>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>
#include <filesystem>
#include <fstream>

namespace kursvang {

namespace fs = std::filesystem;

namespace {

// The button a user clicks for help: the one captioned "Hjælp".
QAbstractButton* hjaelpButton(QWidget* window) {
    // Qt keeps the access-key mark in a button's text, so "&Hjælp" has to lose its "&" before the
    // comparison. The first match wins, and a window without such a button gives null, which the
    // caller checks.
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->text().remove(QLatin1Char('&')) == QStringLiteral("Hjælp"))
            return b;
    return nullptr;
}

// A window of the program with the field a user presses F1 in (none: the window).
struct Opened {
    // The window owns the field, so the field pointer is good only while this struct holds the
    // window. Keep the struct alive for as long as the field is in use.
    std::unique_ptr<QWidget> window;
    QWidget* field = nullptr;
    bool showable = true; // some edit dialogs need their object before they can be shown
};

} // namespace

// Each test makes one request for help and reads the title of the single help window that answers
// it. The demo data, the setup object and the main window are built once and shared, so a test
// starts from whatever tree node or help history the one before it left. Only the help window's
// visibility and the recorded messages are reset in between, by init().
class TestProgramHelp : public QObject {
    Q_OBJECT

    std::unique_ptr<test::DemoWorld> world;
    // Messages the program would show land in this object's list, where the tests count and read
    // them. It is registered by address, so it has to be unregistered before the fixture goes
    // away.
    ScriptedUserInterface ui;
    std::unique_ptr<TAnSetupObj> setup;
    std::unique_ptr<TfTreeMain> window;
    // The customer list that the search window is built on. TfSeek gets a bare pointer to it, so
    // the list is kept here and outlives the Opened struct that owns the search window.
    std::unique_ptr<TfKundeValg> kundeliste;

    // An empty string stands both for a help window that was never made and for one that is
    // hidden. Comparing with QString() therefore checks that no help is on the screen.
    static QString shownTitle() {
        HelpWindow* help = ProgramHelpWindow();
        return help && help->isVisible() ? help->TopicTitle() : QString();
    }
    static void hideHelp() {
        if (HelpWindow* help = ProgramHelpWindow())
            help->hide();
    }
    // The window has to be active before the field can take the keyboard focus, hence the wait
    // ahead of setFocus. A failed QVERIFY leaves only this helper: the key is then not sent, and
    // the calling test runs on to its own checks.
    void pressF1(QWidget* w) {
        w->window()->show();
        w->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w->window()));
        w->setFocus();
        QTest::keyClick(w, Qt::Key_F1);
    }

    // The windows whose help the table below asks for, made as the program makes them.
    Opened make(const QString& name) {
        // A name without a branch below leaves the window null, and the caller's QVERIFY(o.window)
        // stops there. A new row in the table thus needs a branch here with the same name.
        Opened o;
        const std::string system = world->system();
        if (name == "kundeliste" || name == "arkiv") {
            auto w = std::make_unique<TfKundeValg>(nullptr, KundeListeFolders(*setup));
            w->Setup(name == "kundeliste" ? 1 : 2, 2016, "6");
            // The field is read through w before w is moved into the struct, because w is null
            // afterwards. The other branches keep the same order.
            o.field = w->sgKundeListe;
            o.window = std::move(w);
        } else if (name == "soegning") {
            // Assigning here deletes the list of an earlier call. That is fine as long as the
            // search window made on it has gone first, which holds because the test keeps its
            // Opened in a local variable.
            kundeliste = std::make_unique<TfKundeValg>(nullptr, KundeListeFolders(*setup));
            kundeliste->Setup(1, 2016, "6");
            auto w = std::make_unique<TfSeek>(kundeliste.get());
            o.field = w->eSearchStr;
            o.window = std::move(w);
        } else if (name == "brugere") {
            o.window = std::make_unique<TfBrugLst>(system);
        } else if (name == "bruger") {
            auto w = std::make_unique<TfBruger>();
            o.field = w->edNavn;
            o.window = std::move(w);
        } else if (name == "initialer") {
            auto w = std::make_unique<TfStartValg>(system);
            o.field = w->UserId;
            o.window = std::move(w);
        } else if (name == "gem kunde") {
            o.window = std::make_unique<TfNytKundeNr>(nullptr, "6", world->data());
        } else if (name == "opdatering") {
            o.window = std::make_unique<TfrmUpdateVelkar>();
        } else if (name == "aktiebevaegelse") {
            auto w = std::make_unique<TfKSAktie>();
            o.field = w->pbAntal;
            o.window = std::move(w);
            // The test still compares the contexts of this window and its field and clicks the
            // help button, none of which needs the window on the screen. Only the F1 press is left
            // out, since that would show it.
            o.showable = false;
        } else if (name == "obligation") {
            auto w = std::make_unique<TfObligat>();
            o.field = w->pbTerminsdato;
            o.window = std::move(w);
            o.showable = false;
        }
        return o;
    }

private slots:
    void initTestCase() {
        // The order matters: the demo world supplies the paths used below, and the setup object
        // must exist before the main window that takes it. The message recorder is in place before
        // anything here could report a problem.
        world = std::make_unique<test::DemoWorld>();
        SetUserInterface(&ui);
        // What the main block does: the program's help behind every help request.
        InstallProgramHelp();
        setup = test::FreshSetup();
        window = test::OpenMainWindow(*setup, test::QuietStart(), world->data() + "/10002.6D1");
        // Without an open customer the tree nodes and tables that later tests ask for would have
        // nothing to stand on, so the run ends here.
        QVERIFY(window->WorkingKunde());
        // This geometry is also an input later on: oneHelpWindowBesideTheProgram works out the
        // help window's expected position from this window's frame.
        window->setGeometry(0, 0, 250, 300);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    // Things go in the reverse order of their making. The windows are deleted before the setup
    // object they were given, the global pointer to that object is cleared before it is deleted,
    // and the demo world goes last because its data was in use until then.
    void cleanupTestCase() {
        kundeliste.reset();
        window.reset();
        SetAnSetupObj(nullptr);
        setup.reset();
        SetUserInterface(nullptr);
        world.reset();
    }
    // Qt Test calls this before each data row as well as before each plain test. Without it, a
    // title left over from the row before could pass for the answer to the next request, and the
    // message counts would add up.
    void init() {
        hideHelp();
        ui.shown.clear();
    }

    void menuItemsOpenTheirTopics_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("title");
        QTest::newRow("Hjælp til Kursvang 2016") << "mmiHelpContents" << 5000 << "Indhold";
        QTest::newRow("tool button Hjælp") << "ActionHelp" << 5000 << "Indhold";
        QTest::newRow("Support") << "mmiSupport" << 1397 << "Menuen Hjælp";
        QTest::newRow("Sidste nyt") << "mmiSidstenyt" << 1450 << "Sidste nyt og automatisk principskifte";
        QTest::newRow("transfer help") << "mmiHlpSkat" << 53210 << "Overførsel af data til Brimmel Skat";
    }
    void menuItemsOpenTheirTopics() {
        QFETCH(QString, item);
        QFETCH(int, context);
        QFETCH(QString, title);
        QAction* a = window->Action(item);
        QVERIFY(a);
        // Checking the context before triggering tells two failures apart: a wrong number on the
        // item, or a right number that leads to the wrong topic.
        QCOMPARE(HelpContextOf(a), context);
        a->trigger();
        QCOMPARE(shownTitle(), title);
    }

    void f1OnAHighlightedItemOpensItsTopic_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("title");
        QTest::newRow("item") << "mmiBeregning"
                              << "mmiAvanceObl" << 1019 << "Avanceberegning";
        QTest::newRow("sub-menu") << "mmiRediger"
                                  << "mmiObligationer" << 1015 << "Obligationer: køb og salg";
        QTest::newRow("item of a sub-menu")
            << "mmiAvanceAktier"
            << "mmiIndgangsvrdierkurser1" << 1459 << "Indgangsværdier (kurser)";
        QTest::newRow("action") << "mmiFile"
                                << "ActionOpen" << 1058 << "Menuen Fil";
        // The menu has to answer with 1029 for this item too, not with 0, which would open the
        // contents page "Indhold" instead of "Menuen Hjælp".
        QTest::newRow("item without its own context") << "mmiHelp"
                                                      << "Kontaktsupport1" << 1029 << "Menuen Hjælp";
        QTest::newRow("system settings") << "mmiSystem"
                                         << "mmiSystemopstning" << 51300 << "Systemopsætning";
        QTest::newRow("running number") << "mmiDatahndtering"
                                        << "mmiLoebeNr" << 1062 << "Løbenumre";
    }
    void f1OnAHighlightedItemOpensItsTopic() {
        QFETCH(QString, menu);
        QFETCH(QString, item);
        QFETCH(int, context);
        QFETCH(QString, title);
        QMenu* m = window->Menu(menu);
        QVERIFY(m);
        QAction* a = window->Action(item);
        // A sub-menu such as mmiObligationer is not found as an action of that name. Its entry in
        // the parent menu is the sub-menu's own menuAction(), and that is what gets highlighted.
        if (!a)
            a = window->Menu(item)->menuAction();
        // popup() returns at once, where exec() would block until the menu closed and leave no
        // chance to send the key.
        m->popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(m));
        // This highlights the item without triggering it, as the arrow keys would.
        // ActiveMenuHelpContext and the F1 key both go by the highlighted item.
        m->setActiveAction(a);
        QCOMPARE(ActiveMenuHelpContext(m), context);
        QTest::keyClick(m, Qt::Key_F1);
        m->close();
        QCOMPARE(shownTitle(), title);
    }

    void f1InTheMainWindowFollowsTheFocus_data() {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("title");
        // The field column holds the name of a widget in the main window, apart from "OvcTable"
        // and "yearly", which the test turns into the tables of the share panel and the yearly
        // panel.
        QTest::newRow("customer field") << "Kunde"
                                        << "cbBeskatning" << 1325 << "Kundestamdata";
        QTest::newRow("address field") << "Kunde"
                                       << "pbAdr2" << 1301 << "Kundestamdata";
        // The tree opens the topic of the panel its node shows.
        QTest::newRow("tree, customer") << "Kunde"
                                        << "TreeView" << 1011 << "Kundestamdata";
        QTest::newRow("tree, yearly information of the shares") << "AktieAarlig"
                                                                << "TreeView" << 1413 << "Årlige oplysninger";
        QTest::newRow("tree, yearly information of the bonds") << "OblAarlig"
                                                               << "TreeView" << 1416 << "Årlige oplysninger";
        QTest::newRow("tree beside the shares") << "Aktie"
                                                << "TreeView" << 1014 << "Aktier: køb og salg";
        QTest::newRow("tree beside the bonds") << "Obligation"
                                               << "TreeView" << 1015 << "Obligationer: køb og salg";
        QTest::newRow("share table") << "Aktie"
                                     << "OvcTable" << 1014 << "Aktier: køb og salg";
        QTest::newRow("yearly information of the bonds") << "OblAarlig"
                                                         << "yearly" << 1416 << "Årlige oplysninger";
    }
    void f1InTheMainWindowFollowsTheFocus() {
        QFETCH(QString, node);
        QFETCH(QString, field);
        QFETCH(int, context);
        QFETCH(QString, title);
        const std::map<QString, QTreeWidgetItem*> nodes{{"Kunde", window->Tree().NodeKunde()},
                                                        {"Aktie", window->Tree().NodeAktie()},
                                                        {"Obligation", window->Tree().NodeObligation()},
                                                        {"AktieAarlig", window->Tree().NodeAktieAarlig()},
                                                        {"OblAarlig", window->Tree().NodeOblAarlig()}};
        // The node is selected before the context is read because the tree's answer depends on it:
        // the same TreeView gives 1011 on the customer node, 1413 on the shares' yearly node and
        // 1416 on the bonds'.
        SelectTreeNode(nodes.at(node), window->TreeView, 1);
        QWidget* w = nullptr;
        if (field == "yearly")
            w = window->AarligOpl()->findChild<TOvcTableEx*>();
        else if (field == "OvcTable")
            w = window->AktieTabel()->findChild<TOvcTableEx*>();
        else
            w = window->findChild<QWidget*>(field);
        QVERIFY(w);
        // For the yearly table the check is made through the title alone; the 1416 in its row is
        // not compared with the widget's context.
        if (field != "yearly")
            QCOMPARE(HelpContextFor(w), context);
        pressF1(w);
        QCOMPARE(shownTitle(), title);
    }

    // The windows' own help: the "Hjælp" button shows the window's topic, F1 in a
    // field the field's.
    void helpButtonsAndF1InTheProgramsWindows_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("windowContext");
        QTest::addColumn<QString>("windowTitle");
        QTest::addColumn<int>("fieldContext");
        QTest::addColumn<QString>("fieldTitle");
        QTest::newRow("customer list") << "kundeliste" << 52600 << "Kundelisten" << 52600 << "Kundelisten";
        QTest::newRow("archive list") << "arkiv" << 53211 << "Arkivet" << 53211 << "Arkivet";
        QTest::newRow("customer search") << "soegning" << 56400 << "Kundelisten" << 56400 << "Kundelisten";
        // Rows with 0 and an empty title belong to windows for which make() names no field, and
        // the field half of the test is skipped for them.
        QTest::newRow("users") << "brugere" << 51500 << "Brugerhåndtering" << 0 << "";
        QTest::newRow("new user, name")
            << "bruger" << 51600 << "Brugerhåndtering" << 51601 << "Brugerhåndtering";
        QTest::newRow("initials") << "initialer" << 1045 << "Brugeridentifikation (initialer)" << 1041
                                  << "Brugeridentifikation (initialer)";
        QTest::newRow("save customer") << "gem kunde" << 54200 << "Kundenummer" << 0 << "";
        QTest::newRow("update schedule") << "opdatering" << 11100 << "Programopdatering" << 0 << "";
        // This window and the bond's are not shown, so the field's context is compared but its
        // title is not. The number alone tells field and window apart here, 1322 against 1417, as
        // both lead to the same topic.
        QTest::newRow("share movement, number")
            << "aktiebevaegelse" << 1417 << "Aktiebevægelse: køb, salg og aktiesplit" << 1322
            << "Aktiebevægelse: køb, salg og aktiesplit";
        QTest::newRow("bond master data, term date")
            << "obligation" << 1422 << "Obligationens stamdata" << 1400 << "Obligationens stamdata";
    }
    void helpButtonsAndF1InTheProgramsWindows() {
        QFETCH(QString, name);
        QFETCH(int, windowContext);
        QFETCH(QString, windowTitle);
        QFETCH(int, fieldContext);
        QFETCH(QString, fieldTitle);
        Opened o = make(name);
        QVERIFY(o.window);
        QAbstractButton* help = hjaelpButton(o.window.get());
        QVERIFY(help);
        // click() works on a button that is not on the screen, so the button is tested for the
        // windows that can't be shown as well.
        help->click();
        QCOMPARE(shownTitle(), windowTitle);
        QCOMPARE(HelpContextFor(o.window.get()), windowContext);
        if (o.field) {
            // Window and field often share a topic, "Kundelisten" for both in the customer list.
            // Hiding the help window first makes sure that the title read after F1 comes from that
            // key press and not from the button.
            hideHelp();
            QCOMPARE(HelpContextFor(o.field), fieldContext);
            if (o.showable) {
                pressF1(o.field);
                QCOMPARE(shownTitle(), fieldTitle);
            }
        }
        o.window->hide();
    }

    void f1OnTheCustomerListsMenuItems_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("title");
        QTest::newRow("Søg") << "miSearch" << 56400 << "Kundelisten";
        QTest::newRow("Slet kunde") << "miDelete" << 52605 << "Kundelisten";
        // The archive command leads to another topic than its neighbours in the same menu, so an
        // answer taken from the window or the menu button would be caught here.
        QTest::newRow("Arkiver kunde") << "miArkiver" << 52609 << "Arkivet";
        QTest::newRow("Genopbyg kundeliste") << "miGenopbyg" << 52612 << "Kundelisten";
    }
    void f1OnTheCustomerListsMenuItems() {
        QFETCH(QString, item);
        QFETCH(int, context);
        QFETCH(QString, title);
        Opened o = make(QStringLiteral("kundeliste"));
        // The cast holds because make() builds a TfKundeValg for this name. The struct keeps
        // ownership, so the list lives until the test returns.
        auto* list = static_cast<TfKundeValg*>(o.window.get());
        list->show();
        // The menu button has a context of its own, 52610, different from those of the items
        // expected in its menu.
        QCOMPARE(HelpContextOf(list->MenuBtn), 52610);
        QAction* a = list->PopupMenu->findChild<QAction*>(item);
        QVERIFY(a);
        list->PopupMenu->popup(QPoint(20, 20));
        QVERIFY(QTest::qWaitForWindowExposed(list->PopupMenu));
        list->PopupMenu->setActiveAction(a);
        QCOMPARE(ActiveMenuHelpContext(list->PopupMenu), context);
        QTest::keyClick(list->PopupMenu, Qt::Key_F1);
        list->PopupMenu->close();
        QCOMPARE(shownTitle(), title);
        list->hide();
    }

    void f1InATableCellFollowsTheActiveRow() {
        QWidget holder;
        auto* layout = new QVBoxLayout(&holder);
        auto* table = new TOvcTableEx(&holder);
        layout->addWidget(table);
        TTableManager manager;
        table->SetTabMan(&manager);
        manager.SetColCount(2);
        AddStandardCellDefs(manager);
        manager.AddLineDef("LINE_A", -1, {"STD_CELL_E", "STD_CELL_E"});
        manager.HandlesHelpContext = true;
        manager.AddLine("LINE_A", {Text("Overskrift"), Text("")});
        // The last argument gives the line its help context: 1417 here, 1419 on the next line and
        // an empty list on the one after. That last line answers with 0, and F1 then opens the
        // contents page.
        manager.AddLine("LINE_A", {Text("Aktie"), Text("køb")}, 0, {1417});
        manager.AddLine("LINE_A", {Text("Obligation"), Text("køb")}, 0, {1419});
        manager.AddLine("LINE_A", {Text("Uden"), Text("emne")}, 0, {});
        manager.SetAllowRedraw(true);
        holder.resize(400, 200);
        const struct {
            int row;
            int context;
            const char* title;
        } cases[] = {{1, 1417, "Aktiebevægelse: køb, salg og aktiesplit"},
                     {2, 1419, "Obligationsbevægelse: køb og salg/udtrækning"},
                     {3, 0, "Indhold"}};
        for (const auto& c : cases) {
            table->setCurrentIndex(table->TableModel()->index(c.row - 1, 1));
            QCOMPARE(HelpContextFor(table), c.context);
            hideHelp();
            pressF1(table);
            QCOMPARE(shownTitle(), QString::fromUtf8(c.title));
        }
        // The manager is declared after the holder and is destroyed before it, while the table
        // lives on as the holder's child. Detaching here keeps the table from pointing at a
        // manager that no longer exists.
        table->SetTabMan(nullptr);
    }

    void oneHelpWindowBesideTheProgram() {
        ShowHelpContext(52600);
        HelpWindow* first = ProgramHelpWindow();
        QVERIFY(first && first->isVisible());
        QCOMPARE(first->windowTitle(), QStringLiteral("Hjælp til Kursvang"));
        // Placed by the rule below, from the main window and its screen.
        const int least = first->minimumSizeHint().width();
        // The wished size is raised to the least width before it is passed on, so the rule is
        // never asked for a window narrower than its buttons.
        const QRect place = HelpWindowPlace(window->frameGeometry(), window->screen()->availableGeometry(),
                                            first->size().expandedTo(QSize(least, 0)), least);
        QCOMPARE(first->pos(), place.topLeft());
        // Wide enough for its buttons and search field, and within the screen.
        QVERIFY(first->width() >= least);
        ShowHelpContext(1011);
        // A second request has to reuse the same object, not just look the same. The count of
        // top-level windows below also catches a second help window that ProgramHelpWindow() would
        // not return.
        QCOMPARE(ProgramHelpWindow(), first);
        QCOMPARE(first->TopicTitle(), QStringLiteral("Kundestamdata"));
        int helpWindows = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            helpWindows += qobject_cast<HelpWindow*>(w) != nullptr;
        QCOMPARE(helpWindows, 1);
        // Back, forward, index and search in the window itself.
        QTest::mouseClick(first->BackButton, Qt::LeftButton);
        // Back returns to the topic of the first request, 52600, so a request that changes the
        // page must leave the old one in the history.
        QCOMPARE(first->TopicTitle(), QStringLiteral("Kundelisten"));
        QTest::mouseClick(first->IndexButton, Qt::LeftButton);
        QCOMPARE(first->TopicTitle(), QStringLiteral("Indeks"));
        first->SearchEdit->setText(QStringLiteral("valørdato"));
        QTest::mouseClick(first->SearchButton, Qt::LeftButton);
        // The result is looked for in the page text, since a search lists its hits in the browser
        // instead of opening one of them.
        QVERIFY(first->Browser->toPlainText().contains(QStringLiteral("Obligationsbevægelse")));
    }

    // Escape closes the help window, as it closes every window of the program
    // but the main window; the window opens in its search field.
    void theHelpWindowClosesOnEscape() {
        pressF1(window->TreeView);
        HelpWindow* help = ProgramHelpWindow();
        QVERIFY(help && help->isVisible());
        help->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(help));
        QCOMPARE(QApplication::focusWidget(), help->SearchEdit);
        // The key goes to the search field, which has the focus, and not to the window itself. The
        // test thus also shows that the field lets Escape through to the window.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!help->isVisible());
    }

    void theHelpWindowStandsBesideTheProgram_data() {
        QTest::addColumn<QRect>("program");
        QTest::addColumn<QRect>("place");
        const QRect area(0, 0, 1600, 900);
        // The program ends at 100 + 800 = 900, which leaves 1600 - 900 = 700 pixels on the right.
        // The wished width of 520 fits, so the window starts at 900, level with the program's top.
        QTest::newRow("room on the right") << QRect(100, 50, 800, 600) << QRect(900, 50, 520, 620);
        // Here the right side has 1600 - 1550 = 50 pixels and the left side 900. The help window
        // ends where the program begins, at 900 - 520 = 380.
        QTest::newRow("room on the left only") << QRect(900, 50, 650, 600) << QRect(380, 50, 520, 620);
        // The sides have 500 and 300 pixels, and neither takes 520. The wider one still holds the
        // least width of 480, so the window shrinks to 500 and fills it.
        QTest::newRow("narrower on the wider side") << QRect(500, 50, 800, 600) << QRect(0, 50, 500, 620);
        // Both sides have 200 pixels, less than 480. The window keeps its full width and is set
        // against the screen's right edge, 1600 - 520 = 1080, covering part of the program.
        QTest::newRow("no room: over the program") << QRect(200, 50, 1200, 600) << QRect(1080, 50, 520, 620);
        // The height grows from 620 to the program's 850. From the program's top at 100 that would
        // end at 950, below the screen's 900, so the window moves up to 50.
        QTest::newRow("as high as a tall program, within the screen")
            << QRect(0, 100, 800, 850) << QRect(800, 50, 520, 850);
        // A boundary case: 1600 - 1130 = 470 pixels, ten short of the least width, so the window
        // covers the program rather than shrinking to the gap.
        QTest::newRow("room narrower than the window's buttons: over the program")
            << QRect(0, 50, 1130, 600) << QRect(1080, 50, 520, 620);
    }
    void theHelpWindowStandsBesideTheProgram() {
        QFETCH(QRect, program);
        QFETCH(QRect, place);
        // The window's buttons and search field need 480 pixels.
        QCOMPARE(HelpWindowPlace(program, QRect(0, 0, 1600, 900), QSize(520, 620), 480), place);
    }

    // Help asked for in a modal dialog leaves both usable: the help window takes
    // clicks while the dialog runs, and the dialog still closes on its own button.
    void helpFromAModalDialogBlocksNothing() {
        QDialog dialog(window.get());
        SetHelpContext(&dialog, 51300);
        auto* close = new QPushButton(QStringLiteral("Luk"), &dialog);
        connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
        QString pageWhileModal;
        // exec() below blocks, so the steps are queued to run inside its event loop. A QVERIFY
        // that fails in here leaves only the lambda; the dialog then stays open until the timer
        // rejects it, and the comparison with Accepted fails.
        QTimer::singleShot(0, &dialog, [&] {
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QTest::keyClick(&dialog, Qt::Key_F1);
            HelpWindow* help = ProgramHelpWindow();
            QVERIFY(help && help->isVisible());
            QCOMPARE(help->TopicTitle(), QStringLiteral("Systemopsætning"));
            // Through the window system, which drops input to a window a modal dialog blocks.
            QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {},
                              help->IndexButton->mapTo(help, help->IndexButton->rect().center()));
            // The page is noted while the dialog is still open and compared after exec() has
            // returned. Reading it only then would not show that the click got through during the
            // modal state.
            pageWhileModal = help->CurrentPage();
            // A click sent to a window handle takes window coordinates, so the button's centre is
            // mapped from the button to the dialog. If the click is lost, the dialog is not
            // accepted.
            QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {},
                              close->mapTo(&dialog, close->rect().center()));
        });
        QTimer::singleShot(60000, &dialog, &QDialog::reject); // never hangs
        ShowHelpContext(52600);                               // open already when the dialog starts
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(pageWhileModal, QStringLiteral("indeks.html"));
    }

    void aMissingOrDamagedHelpFileIsNamedOnce_data() {
        QTest::addColumn<bool>("damaged");
        QTest::newRow("missing") << false;
        QTest::newRow("damaged") << true;
    }
    void aMissingOrDamagedHelpFileIsNamedOnce() {
        QFETCH(bool, damaged);
        // Both copies go: the per-user one (when the program made it) and the program folder's.
        const std::string path = ProgramFolder() + kHelpFileName;
        // The per-user copy is added only if there is one. Moving just one of two copies away
        // would leave the program a good file to open, and no message would come.
        std::vector<std::string> copies{path};
        if (!UserDataRoot().empty() && fs::exists(UserDataRoot() + "/help/" + kHelpFileName))
            copies.push_back(UserDataRoot() + "/help/" + kHelpFileName);
        for (const std::string& copy : copies)
            fs::rename(copy, copy + ".kept");
        // The unnamed stream is closed at the end of the statement, so the text is on disk before
        // help is asked for. Only the program folder gets a damaged file, and its path is the one
        // both messages are expected to name.
        if (damaged)
            std::ofstream(path) << "<html>ikke en hjælpefil</html>";
        ShowHelpContext(52600);
        // The files are put back before the first check, because a failing QCOMPARE returns at
        // once and would leave later tests without a help file. The damaged copy is removed first
        // to make room for the good one; in the missing case there is nothing to remove, which is
        // no error.
        fs::remove(path);
        for (const std::string& copy : copies)
            fs::rename(copy + ".kept", copy);
        QCOMPARE(int(ui.shown.size()), 1);
        const QString expected = damaged ? DamagedHelpFileText(QString::fromStdString(path))
                                         : MissingHelpFileText(QString::fromStdString(path));
        QCOMPARE(QString::fromStdString(ui.shown[0].text), expected);
        QVERIFY(ui.shown[0].text.find(kHelpFileName) != std::string::npos);
        // The failed request must not bring up an empty help window beside the message.
        QCOMPARE(shownTitle(), QString());
        // With the file back, help opens again.
        ShowHelpContext(52600);
        QCOMPARE(shownTitle(), QStringLiteral("Kundelisten"));
        // The count is still 1 after the second request, so a request that succeeds adds no
        // message of its own.
        QCOMPARE(int(ui.shown.size()), 1);
    }
};

} // namespace kursvang

QTEST_MAIN(kursvang::TestProgramHelp)
#include "test_program_help.moc"
