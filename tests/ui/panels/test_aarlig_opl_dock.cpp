// The yearly-information panel docked in the real main window: each of the
// two yearly-information nodes shows its own layout, also when the tree goes
// straight from one of them to the other, and other nodes leave it idle.

#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/obligation.h"
#include "kursvang/ui/main/tree_main.h"
#include "kursvang/ui/session/setup_obj.h"
#include "kursvang/ui/views/tab_eao.h"
#include "main_test_support.h"

#include <QtTest>

using namespace kursvang;

namespace {

// Yearly records for every security with movements of a person, so that the
// panel has nothing to ask the calculation library for.
void GivAarligeOpl(TBusinessObjList& liste) {
    for (std::int32_t i = 0; i < liste.Count(); ++i) {
        auto& p = *static_cast<TVaerdiPapir*>(liste.GetItem(i));
        for (TPersonNavn person : {pPerson1, pPerson2}) {
            if (p.CountBevaegelserPerson(person) == 0 || p.CountAarligOplPerson(person) > 0)
                continue;
            auto r = p.CreateAarligOpl();
            r->Aar = 2016;
            r->Person = person;
            p.AddAarligOpl(std::move(r));
        }
    }
}

} // namespace

class AarligOplDockTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::DemoWorld> world;
    ScriptedUserInterface ui;
    FixedClock fixedClock{42500.5};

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

    void eachNodeShowsItsLayout() {
        auto setup = test::FreshSetup();
        MainWindowServices s = test::QuietStart();
        s.openFile = [](const std::string&) { return std::string(); };
        s.saveFile = [](const std::string&, const std::string&, const std::string&) { return std::string(); };
        TfTreeMain w(*setup, s);
        w.SetKursOpdateringKoerer(false);
        QCoreApplication::processEvents(); // the window is up and running
        w.OpenKundeFil(world->data() + "/10002.6D1");
        QVERIFY(w.WorkingKunde());
        GivAarligeOpl(w.WorkingKunde()->Aktier());
        GivAarligeOpl(w.WorkingKunde()->Obligationer());
        auto* panel = qobject_cast<TfTabEAO*>(w.AarligOpl());
        QVERIFY(panel);

        SelectTreeNode(w.Tree().NodeAktieKS(), w.TreeView, 1);
        SelectTreeNode(w.Tree().NodeAktieAarlig(), w.TreeView, 1);
        QCOMPARE(w.CurrentPanel, w.AarligOpl());
        QVERIFY(panel->Built());
        QCOMPARE(int(panel->Layout), int(TfTabEAO::LayoutAktier));
        QCOMPARE(panel->BusinessObj, static_cast<TBusinessObj*>(&w.WorkingKunde()->Aktier()));
        QCOMPARE(panel->Manager().ColCount(), 12);

        SelectTreeNode(w.Tree().NodeOblAarlig(), w.TreeView, 1);
        QCOMPARE(int(panel->Layout), int(TfTabEAO::LayoutObligationer));
        QCOMPARE(panel->Manager().ColCount(), 13);

        SelectTreeNode(w.Tree().NodeKunde(), w.TreeView, 1);
        QCOMPARE(w.TreeView->currentItem(), w.Tree().NodeKunde());
        for (const auto& m : ui.shown)
            QVERIFY2(false, m.text.c_str());
    }
};

QTEST_MAIN(AarligOplDockTest)
#include "test_aarlig_opl_dock.moc"
