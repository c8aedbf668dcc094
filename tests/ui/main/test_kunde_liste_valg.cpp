// The customer-list windows joined to the set-up object and the main window,
// headless: the set-up services the lists reach, the entry a save writes into
// the local list, and the running-number command's rule.

#include "kursvang/datafiles/kunde_list.h"
#include "kursvang/datafiles/setup_services.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/message_dlg.h"
#include "kursvang/ui/main/kunde_liste_valg.h"
#include "kursvang/ui/main/setup_obj.h"
#include "kursvang/ui/main/tree_main.h"
#include "main_test_support.h"

#include <QListWidget>
#include <QMenu>
#include <QtTest>
#include <filesystem>

namespace kursvang {

namespace fs = std::filesystem;

class KundeListeValgTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::DemoWorld> world;
    ScriptedUserInterface ui;
    FixedClock fixedClock{42500.5};

    std::unique_ptr<TAnSetupObj> makeSetup() {
        SetProgramArguments({});
        RTParams = RTParamRec{};
        auto setup = std::make_unique<TAnSetupObj>();
        SetAnSetupObj(setup.get());
        return setup;
    }

    static MainWindowServices quietServices() {
        MainWindowServices s;
        s.startPriceUpdate = [](QObject*) {};
        s.askInitials = [](QWidget*) { return int(mrOk); };
        s.openFile = [](const std::string&) { return std::string(); };
        s.saveFile = [](const std::string&, const std::string&, const std::string&) { return std::string(); };
        // The principle-change and transfer-remarks dialogs are modal windows of their own.
        s.showPrincipSkift = [](const std::vector<std::string>&) {};
        s.showSkatBem = [] {};
        return s;
    }

    static QStringList recentMenuTexts(TfTreeMain& w) {
        QStringList texts;
        for (QAction* a : w.Menu(QStringLiteral("mmiFile"))->actions())
            if (a->text().contains(QStringLiteral("kunde")))
                texts << a->text();
        return texts;
    }

private slots:
    void initTestCase() {
        world = std::make_unique<test::DemoWorld>();
        SetUserInterface(&ui);
        SetCurrentClock(&fixedClock);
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

    void setupObjectAnswersTheListsWhileItLives() {
        SetupServices* before = &CurrentSetupServices();
        {
            auto setup = makeSetup();
            setup->Initialer = "ABC";
            QVERIFY(&CurrentSetupServices() != before);
            QCOMPARE(CurrentSetupServices().Initialer(), std::string("ABC"));
            QCOMPARE(CurrentSetupServices().DataAarSti(), setup->GetKundeSti());
            // Without a window there is no list to remove from.
            QVERIFY(!CurrentSetupServices().RemoveLastUsed("x", ""));
        }
        QCOMPARE(&CurrentSetupServices(), before);
    }

    void removalsReachTheRecentFilesAndTheStartPanel() {
        auto setup = makeSetup();
        TfTreeMain w(*setup, quietServices());
        const std::string file = world->data() + "/10001.6D1";
        w.OpenKundeFil(file);
        QVERIFY(w.WorkingKunde() != nullptr);
        w.CloseKunde();
        QCOMPARE(recentMenuTexts(w).size(), 1);
        QCOMPARE(w.StartDialog()->LastUsedObj().Count(), 1);

        // The list names the file without its folder, in any case.
        CurrentSetupServices().RemoveFromFileHistory("10001.6d1");
        QVERIFY(recentMenuTexts(w).isEmpty());
        QVERIFY(!CurrentSetupServices().RemoveLastUsed(world->data() + "/10002.6D1", ""));
        QVERIFY(CurrentSetupServices().RemoveLastUsed(file, ""));
        QCOMPARE(w.StartDialog()->LastUsedObj().Count(), 0);
        QVERIFY(w.StartPanel()->findChild<QWidget*>(QStringLiteral("LastUsed1")) == nullptr);
    }

    void aSavedCustomerIsWrittenIntoTheLocalList() {
        auto setup = makeSetup();
        const std::string listFile = setup->GetDataSti() + "/" + kLokalListeNavn;
        fs::remove(listFile);
        TKundeValgListe liste(*setup);
        std::string error;
        QVERIFY2(liste.UpdateKundeListe(world->data() + "/10001.6D1", error), error.c_str());
        TPrvdKundeListObj list;
        QVERIFY(list.LoadFromFile(listFile));
        const int idx = list.IndexOfKundeId("10001");
        QVERIFY(idx >= 0);
        QCOMPARE(list.EntryAt(idx)->GetNavn(), std::string("Karen Holm"));
        QCOMPARE(int(list.EntryAt(idx)->Year), 2016);
        QCOMPARE(int(list.EntryAt(idx)->LoebeNr), 1);

        // A file that names no customer is no entry, and says so.
        error.clear();
        QVERIFY(!liste.UpdateKundeListe(world->data() + "/missing.6D1", error));
        QVERIFY(!error.empty());
    }

    void runningNumberNeedsASavedUnchangedCustomer() {
        auto setup = makeSetup();
        TfTreeMain w(*setup, quietServices());
        QAction* loebeNr = w.Action(QStringLiteral("mmiLoebeNr"));
        QVERIFY(loebeNr != nullptr);
        QVERIFY(!loebeNr->isEnabled());
        w.OpenKundeFil(world->data() + "/10001.6D1");
        QVERIFY(loebeNr->isEnabled());
        w.CloseKunde();
        QVERIFY(!loebeNr->isEnabled());

        // Without an open customer the command only says why.
        emit loebeNr->triggered();
        QCOMPARE(ui.shown.size(), std::size_t(1));
        QCOMPARE(ui.shown[0].text, std::string("Kunden skal gemmes, før du kan oprette nye løbenumre."));
    }
};

} // namespace kursvang

QTEST_MAIN(kursvang::KundeListeValgTest)
#include "test_kunde_liste_valg.moc"
