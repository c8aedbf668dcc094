// The main window's tree as a user meets it: mouse clicks and arrow keys on
// the real window with its real panels choose the panel, a refused change
// keeps node and panel, a new accounting period recomputes the accrued
// interest when the tree moves, the tables go back to their remembered rows
// as "&Husk senest valgte række" says, and a closed customer leaves the tree
// as it was before any customer was opened.

#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"
#include "kursvang/foundation_qt/message_dlg.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/obligation.h"
#include "kursvang/ui/main/tree_main.h"
#include "kursvang/ui/panels/kunde_panel.h"
#include "kursvang/ui/panels/tab_papir_ks.h"
#include "kursvang/ui/session/setup_obj.h"
#include "kursvang/ui/tables/ovc_table_ex.h"
#include "kursvang/ui/tables/table_manager.h"
#include "kursvang/ui/views/tab_eao.h"
#include "main_test_support.h"

#include <QDialog>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace kursvang {

namespace {

// A customer panel that refuses to be left.
class RefusingPanel : public TfTreePnl {
public:
    using TfTreePnl::TfTreePnl;
    bool CommitPanel(bool, bool) override { return false; }
    void ActivatePanel() override {}
};

void click(TfTreeMain& w, QTreeWidgetItem* node) {
    w.TreeView->scrollToItem(node);
    QTest::mouseClick(w.TreeView->viewport(), Qt::LeftButton, {}, w.TreeView->visualItemRect(node).center());
}

TOvcTableEx* tableOf(QWidget* panel) {
    return panel ? panel->findChild<TOvcTableEx*>() : nullptr;
}

} // namespace

class MainTreeTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::DemoWorld> world;
    ScriptedUserInterface ui;
    FixedClock fixedClock{42500.5};
    std::unique_ptr<TAnSetupObj> setup;
    std::unique_ptr<TfTreeMain> window;

    // The window as the program builds it, showing customer 10002.
    TfTreeMain& open(MainWindowServices s = {}) {
        setup = test::FreshSetup();
        s = test::QuietStart(std::move(s));
        s.showPrincipSkift = [](const std::vector<std::string>&) {};
        s.showSkatBem = [](const ProductNames&) {};
        window = test::OpenMainWindow(*setup, std::move(s), world->data() + "/10002.6D1");
        if (!window->WorkingKunde())
            qFatal("kunden 10002 kunne ikke åbnes");
        test::ShowActive(*window);
        ui.shown.clear();
        return *window;
    }

    static void writeHuskTabel(bool value) {
        WriteBoolToRegDB(0, GetRegDBPath("DefaultSetting"), "HuskTabel", value);
    }

private slots:
    void initTestCase() {
        world = std::make_unique<test::DemoWorld>();
        SetUserInterface(&ui);
        SetCurrentClock(&fixedClock);
        SetBrugerInitialer("TST");
    }
    void cleanupTestCase() {
        SetUserInterface(nullptr);
        SetCurrentClock(nullptr);
        world.reset();
    }
    void init() {
        ui.shown.clear();
        ui.answers.clear();
    }
    void cleanup() {
        test::CloseMainWindow(window, setup);
        DeleteRegDBValue(0, GetRegDBPath("DefaultSetting"), "HuskTabel");
    }

    void aClickOnANodeShowsItsPanel_data() {
        QTest::addColumn<int>(
            "node"); // 0 Kunde, 1 Aktie, 2 its KS, 3 its yearly, 4 Obligation, 5 KS, 6 yearly
        QTest::addColumn<QString>("panel");
        QTest::addColumn<int>("layout"); // of the yearly-information panel, -1 for the others
        QTest::newRow("Aktie") << 1 << "kursvang::TfTabAkKs" << -1;
        QTest::newRow("Aktie, Køb og salg") << 2 << "kursvang::TfTabAkKs" << -1;
        QTest::newRow("Aktie, Årlige oplysninger")
            << 3 << "kursvang::TfTabEAO" << int(TfTabEAO::LayoutAktier);
        QTest::newRow("Obligation") << 4 << "kursvang::TfTabObKS" << -1;
        QTest::newRow("Obligation, Køb og salg") << 5 << "kursvang::TfTabObKS" << -1;
        QTest::newRow("Obligation, Årlige oplysninger")
            << 6 << "kursvang::TfTabEAO" << int(TfTabEAO::LayoutObligationer);
    }
    void aClickOnANodeShowsItsPanel() {
        QFETCH(int, node);
        QFETCH(QString, panel);
        QFETCH(int, layout);
        TfTreeMain& w = open();
        QTreeWidgetItem* nodes[] = {w.Tree().NodeKunde(),      w.Tree().NodeAktie(),
                                    w.Tree().NodeAktieKS(),    w.Tree().NodeAktieAarlig(),
                                    w.Tree().NodeObligation(), w.Tree().NodeOblKS(),
                                    w.Tree().NodeOblAarlig()};
        QCOMPARE(w.FrontPanel(), static_cast<QWidget*>(w.KundePanel()));
        click(w, nodes[node]);
        QCOMPARE(w.TreeView->currentItem(), nodes[node]);
        QCOMPARE(QString::fromLatin1(w.FrontPanel()->metaObject()->className()), panel);
        QCOMPARE(static_cast<QWidget*>(w.CurrentPanel), w.FrontPanel());
        if (layout >= 0)
            QCOMPARE(int(static_cast<TfTabEAO*>(w.AarligOpl())->Layout), layout);
        // Back to the customer by a click as well.
        click(w, w.Tree().NodeKunde());
        QCOMPARE(w.FrontPanel(), static_cast<QWidget*>(w.KundePanel()));
    }

    void theArrowKeysWalkThePanels() {
        TfTreeMain& w = open();
        w.TreeView->setFocus();
        const std::vector<std::pair<QTreeWidgetItem*, QWidget*>> walk{
            {w.Tree().NodeAktie(), w.AktieTabel()},      {w.Tree().NodeAktieKS(), w.AktieTabel()},
            {w.Tree().NodeAktieAarlig(), w.AarligOpl()}, {w.Tree().NodeObligation(), w.OblTabel()},
            {w.Tree().NodeOblKS(), w.OblTabel()},        {w.Tree().NodeOblAarlig(), w.AarligOpl()}};
        for (const auto& [node, panel] : walk) {
            QTest::keyClick(w.TreeView, Qt::Key_Down);
            QCOMPARE(w.TreeView->currentItem(), node);
            QCOMPARE(w.FrontPanel(), panel);
        }
        QCOMPARE(int(static_cast<TfTabEAO*>(w.AarligOpl())->Layout), int(TfTabEAO::LayoutObligationer));
        QTest::keyClick(w.TreeView, Qt::Key_Home);
        QCOMPARE(w.FrontPanel(), static_cast<QWidget*>(w.KundePanel()));
    }

    // Leaving the share table the user changed nothing in neither validates
    // its movements again nor builds its lines: a holding made negative behind
    // the table does not keep the user there, and the table's lines stand.
    void leavingAnUneditedShareTableChecksAndBuildsNothing() {
        TfTreeMain& w = open();
        click(w, w.Tree().NodeAktieKS());
        auto* table = dynamic_cast<TfTabPapirKS*>(w.AktieTabel());
        QVERIFY(table && table->Manager->LineCount() > 2);
        TKunde* k = w.WorkingKunde();
        auto* first = dynamic_cast<TBevagelseAktie*>(k->GetAktie(0)->GetBevaegelse(0));
        QVERIFY(first);
        first->AntalKorr = -1e9; // far more sold than ever bought
        for (std::int32_t i = 0; i < k->Aktier().Count(); ++i)
            k->GetAktie(i)->BeregnAarlige = false; // no yearly records waiting to be calculated
        const TLine* firstLine = &table->Manager->Line(1);
        click(w, w.Tree().NodeKunde());
        QCOMPARE(w.FrontPanel(), static_cast<QWidget*>(w.KundePanel()));
        QVERIFY2(ui.shown.empty(), ui.shown.empty() ? "" : ui.shown.back().text.c_str());
        QCOMPARE(&table->Manager->Line(1), firstLine);
    }

    // While a table shows, Insert in the tree starts a movement as in the table.
    void theTreeTakesTheTablesKeys_data() {
        QTest::addColumn<int>("node");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("share table") << 2 << "Aktier - køb og salg m.v. (indsæt bevægelse)";
        QTest::newRow("customer") << 0 << "";
    }
    void theTreeTakesTheTablesKeys() {
        QFETCH(int, node);
        QFETCH(QString, dialog);
        TfTreeMain& w = open();
        click(w, node == 2 ? w.Tree().NodeAktieKS() : w.Tree().NodeKunde());
        QString shown;
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                shown = modal->windowTitle();
                static_cast<QDialog*>(modal)->reject();
            }
        });
        closer.start(50);
        w.TreeView->setFocus();
        // The dialog runs its own loop, in which it is closed again.
        QTest::keyClick(w.TreeView, Qt::Key_Insert);
        QCOMPARE(shown, dialog);
    }

    void aPanelThatRefusesKeepsNodeAndHighlight() {
        MainWindowServices s;
        s.makeKundePanel = [](QWidget* owner) -> TfTreePnl* { return new RefusingPanel(owner); };
        TfTreeMain& w = open(s);
        click(w, w.Tree().NodeObligation());
        QTest::keyClick(w.TreeView, Qt::Key_Down);
        QCOMPARE(w.TreeView->currentItem(), w.Tree().NodeKunde());
        QCOMPARE(w.TreeView->selectedItems(), QList<QTreeWidgetItem*>{w.Tree().NodeKunde()});
        QCOMPARE(w.FrontPanel(), static_cast<QWidget*>(w.KundePanel()));
    }

    // Accrued interest runs to the value date; a new accounting period is
    // taken in when the user leaves the customer panel by the tree.
    void aNewPeriodRecomputesTheAccruedInterestWhenTheTreeMoves_data() {
        QTest::addColumn<QString>("startDate");
        QTest::addColumn<bool>("recomputed");
        QTest::newRow("period kept") << "" << false;
        QTest::newRow("new period") << "01-07-2016" << true;
    }
    void aNewPeriodRecomputesTheAccruedInterestWhenTheTreeMoves() {
        QFETCH(QString, startDate);
        QFETCH(bool, recomputed);
        TfTreeMain& w = open();
        TKunde& kunde = *w.WorkingKunde();
        // A bond bought with accrued interest that is computed, not typed.
        auto o = kunde.CreateObligation();
        o->Fondskode = "DK0009999995";
        o->Navn = "4% Prøvelån 2030";
        o->RenteSats = 4;
        o->Tilskriv = tsAarlig;
        TObligation* obligation = kunde.AddObligation(std::move(o));
        auto mv = obligation->CreateBevaegelse();
        auto* bevaegelse = static_cast<TBevagelseObligation*>(mv.get());
        bevaegelse->Dato = EncodeDate(2016, 5, 2);
        bevaegelse->ValoerDato = bevaegelse->Dato;
        bevaegelse->NomBelob = 10000;
        bevaegelse->Kurs = 101;
        bevaegelse->PostType = ptKob;
        bevaegelse->LaasHandelsRente = false;
        bevaegelse->HandelsRente = 12345;
        obligation->AddBevaegelse(std::move(mv));
        if (!startDate.isEmpty()) {
            auto* panel = static_cast<TfKunde*>(w.KundePanel());
            panel->deStartdato->setFocus();
            panel->deStartdato->selectAll();
            QTest::keyClicks(panel->deStartdato, QString(startDate).remove(QLatin1Char('-')));
        }
        click(w, w.Tree().NodeObligation());
        QCOMPARE(w.FrontPanel(), static_cast<QWidget*>(w.OblTabel()));
        QCOMPARE(bevaegelse->HandelsRente != 12345, recomputed);
        QCOMPARE(kunde.TraeSkift, std::uint8_t(0));
    }

    // The tables go back to the row the user left them on exactly when
    // "&Husk senest valgte række" is on.
    void theRememberedRowFollowsTheSetting_data() {
        QTest::addColumn<bool>("remember");
        QTest::addColumn<int>("node"); // 2 share table, 3 yearly information of shares
        QTest::newRow("share table, remembered") << true << 2;
        QTest::newRow("share table, not remembered") << false << 2;
        QTest::newRow("yearly information, remembered") << true << 3;
        QTest::newRow("yearly information, not remembered") << false << 3;
    }
    void theRememberedRowFollowsTheSetting() {
        QFETCH(bool, remember);
        QFETCH(int, node);
        writeHuskTabel(remember);
        TfTreeMain& w = open();
        QTreeWidgetItem* target = node == 2 ? w.Tree().NodeAktieKS() : w.Tree().NodeAktieAarlig();
        click(w, target);
        TOvcTableEx* table = tableOf(w.FrontPanel());
        QVERIFY(table);
        QCOMPARE(table->ActiveRow(), 1);
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_Down);
        const int left = table->ActiveRow();
        QVERIFY2(left > 1, "tabellen har for få linjer");
        click(w, w.Tree().NodeKunde());
        click(w, target);
        QCOMPARE(tableOf(w.FrontPanel())->ActiveRow(), remember ? left : 1);
    }

    void aClosedCustomerLeavesTheTreeAsAtStart() {
        TfTreeMain& w = open();
        QVERIFY(w.Tree().NodeAktie()->text(0) != QStringLiteral("Aktie (0)"));
        click(w, w.Tree().NodeAktieKS());
        w.CloseKunde();
        QCOMPARE(w.Tree().NodeAktie()->text(0), QStringLiteral("Aktie (0)"));
        QCOMPARE(w.Tree().NodeObligation()->text(0), QStringLiteral("Obligation (0)"));
        QVERIFY(w.TreeView->currentItem() == nullptr);
        QVERIFY(w.TreeView->selectedItems().isEmpty());
        QVERIFY(!w.Tree().NodeAktie()->isExpanded());
        // The commands no longer follow the node of the closed customer.
        QVERIFY(!w.Action(QStringLiteral("ActionExcel"))->isEnabled());
        QVERIFY(!w.Action(QStringLiteral("ActionPlus"))->isEnabled());
    }
};

} // namespace kursvang

QTEST_MAIN(kursvang::MainTreeTest)
#include "test_main_tree.moc"
