// The gains commands and the entry values through the main window on the demo customers, with the program's
// own dialogs and the real calculation library: the bond gains check the customer before they look for a
// sale, as the share gains do, and the limit control asks for the entry prices of every group it controls
// (two shares or more, or a listed share from before 2006), once, and the entry-value command of such a
// group shows its table.
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/granser.h"
#include "kursvang/model/kunde.h"
#include "kursvang/tools/demo_customers.h"
#include "kursvang/tools/kunde_bygning.h"
#include "kursvang/ui/dialogs/result_dlg.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "kursvang/ui/main/tree_main.h"
#include "kursvang/ui/panels/kunde_panel.h"
#include "kursvang/ui/session/setup_obj.h"
#include "main_test_support.h"

#include <QtTest>

using namespace kursvang;

namespace {

const char* const kIngenAktieSalg = "Der findes ingen aktier med salg for den valgte person.";
const char* const kIngenObligationSalg = "Der findes ingen obligationer med salg for den valgte person.";
const char* const kCprMangler = "CPR-nr. for person1 skal angives.";
const char* const kIkkeRelevante =
    "Indgangsværdier er ikke relevante for den valgte person, idet antallet af "
    "aktier (før 31/12 2005) er 0 eller 1 (for lavt).";

} // namespace

class GainsCommandsTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::DemoWorld> world;
    ScriptedUserInterface ui;
    std::unique_ptr<TAnSetupObj> setup;
    std::unique_ptr<TfTreeMain> window;

    TfTreeMain& open(const std::string& kunde) {
        setup = test::FreshSetup();
        window = test::OpenMainWindow(*setup, test::QuietServices(), world->data() + "/" + kunde + ".6D1");
        test::ShowActive(*window);
        ui.shown.clear();
        return *window;
    }
    int shown(const std::string& start) const {
        int n = 0;
        for (const auto& m : ui.shown)
            n += m.text.rfind(start, 0) == 0;
        return n;
    }

private slots:
    void initTestCase() {
        world = std::make_unique<test::DemoWorld>();
        SetUserInterface(&ui);
        SetBrugerInitialer("TST");
    }
    void cleanup() { test::CloseMainWindow(window, setup); }
    void cleanupTestCase() {
        SetUserInterface(nullptr);
        world.reset();
    }

    // 10001 without shares or without bonds, its CPR number deleted in the customer panel: either gains
    // command names the missing number and says nothing of a sale; once the number is typed again, it says
    // that there is no sale.
    void theGainsCheckTheCustomerBeforeTheyLookForASale_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("noSale");
        QTest::newRow("share gains") << "mmiAvanceaktier1" << kIngenAktieSalg;
        QTest::newRow("bond gains") << "mmiAvanceObl" << kIngenObligationSalg;
    }
    void theGainsCheckTheCustomerBeforeTheyLookForASale() {
        QFETCH(QString, command);
        QFETCH(QString, noSale);
        TfTreeMain& w = open("10001");
        if (command == "mmiAvanceObl")
            w.WorkingKunde()->DeleteObligationerExcept("XX0000000000");
        else
            w.WorkingKunde()->DeleteAktierExcept("XX0000000000");
        int dialogs = 0;
        ScopedDialogRunner runner([&](QDialog& d) -> int {
            ++dialogs;
            d.reject();
            return d.result();
        });
        auto& panel = dynamic_cast<TfKunde&>(*w.KundePanel());
        panel.exCPRPerson1->setFocus();
        panel.exCPRPerson1->selectAll();
        QTest::keyClick(panel.exCPRPerson1, Qt::Key_Delete);
        w.Action(command)->trigger();
        QCOMPARE(shown(kCprMangler), 1);
        QCOMPARE(shown(noSale.toStdString()), 0);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(panel.exCPRPerson1));

        ui.shown.clear();
        QTest::keyClicks(panel.exCPRPerson1, QStringLiteral("0304651234"));
        w.Action(command)->trigger();
        QCOMPARE(shown(kCprMangler), 0);
        QCOMPARE(shown(noSale.toStdString()), 1);
        QCOMPARE(dialogs, 0);
    }

    // The groups of the limit control, each as the share gains, the entry-value command and a second
    // control find it. The single person 10001 keeps some of its shares or gets new ones; the married couple
    // 10002 keeps its one table of both spouses' shares (complete as saved) with Inger, who holds one share
    // from 2015, selected.
    void theLimitControlAsksForTheEntryPricesOfEveryGroupItControls_data() {
        QTest::addColumn<QString>("kunde");
        QTest::addColumn<QString>("shares");
        QTest::addColumn<int>("gainsTables"); // entry-value tables the share gains show
        QTest::addColumn<bool>("message");    // the entry-value command says they are not relevant
        QTest::addColumn<int>("rows");        // the group's limit rows after the entry-value command
        QTest::newRow("two listed shares from 2010 beside an unlisted one from 2003")
            << "10001"
            << "2010" << 1 << false << 2;
        // Its entry prices are those the demo keeps.
        QTest::newRow("one listed share from 2004") << "10001"
                                                    << "Hedebo" << 0 << false << 1;
        QTest::newRow("one listed share from 2013") << "10001"
                                                    << "Kattegat" << 0 << true << -1;
        QTest::newRow("a married couple's table handed back") << "10002"
                                                              << "" << 0 << false << 4;
    }
    void theLimitControlAsksForTheEntryPricesOfEveryGroupItControls() {
        QFETCH(QString, kunde);
        QFETCH(QString, shares);
        QFETCH(int, gainsTables);
        QFETCH(bool, message);
        QFETCH(int, rows);
        TfTreeMain& w = open(kunde.toStdString());
        TKunde& k = *w.WorkingKunde();
        if (shares == "2010") {
            namespace b = tools::bygning;
            k.DeleteAktierExcept("XX0000000000");
            b::AktieStam unoteret{"DK0060000308", "Limfjorden Holding ApS"};
            unoteret.noteret = false;
            b::AktieBevaegelse(*b::NyAktie(k, unoteret), pPerson1, EncodeDate(2003, 9, 1), 10, 500);
            TAktie& a = *b::NyAktie(k, {"DK0060000316", "Skagen Rederi A/S"});
            b::AktieBevaegelse(a, pPerson1, EncodeDate(2010, 3, 1), 100, 120);
            b::AktieBevaegelse(a, pPerson1, EncodeDate(2016, 6, 1), -50, 150);
            b::AktieOpl(a, pPerson1, 2015, 140);
            b::AktieOpl(a, pPerson1, 2016, 150);
            TAktie& c = *b::NyAktie(k, {"DK0060000324", "Djursland Energi A/S"});
            b::AktieBevaegelse(c, pPerson1, EncodeDate(2010, 9, 1), 100, 80);
            b::AktieOpl(c, pPerson1, 2015, 90);
            b::AktieOpl(c, pPerson1, 2016, 95);
        } else if (shares == "Hedebo") {
            k.DeleteAktierExcept(tools::demo::kHedebo);
        } else if (shares == "Kattegat") {
            k.DeleteAktierExcept(tools::demo::kKattegat);
        } else {
            w.Action(QStringLiteral("ActionPerson2"))->trigger();
        }
        auto tableRows = [&] {
            const TAktieGranserPerson& granser = k.AktieGranserPerson();
            const std::int32_t index = k.IndgangsvaerdiIndex();
            return granser.CountAktieGraenseAll() > index
                       ? granser.GetAktieGraenseAll(index).CountAktieGranser()
                       : -1;
        };
        int tables = 0, results = 0, shownRows = -1;
        ScopedDialogRunner runner([&](QDialog& d) -> int {
            auto& result = dynamic_cast<TfResult&>(d);
            result.show();
            if (result.Kind() == TfResult::Indgangsvaerdier) {
                ++tables;
                shownRows = tableRows();
            } else {
                ++results;
            }
            result.btnOK->click();
            return result.result();
        });

        w.Action(QStringLiteral("mmiAvanceaktier1"))->trigger();
        QCOMPARE(tables, gainsTables);
        QCOMPARE(results, 1);
        QCOMPARE(shown("Flere kurser mangler"), 0);

        tables = 0;
        w.Action(QStringLiteral("mmiAktieEkstrakurser"))->trigger();
        QCOMPARE(shown(kIkkeRelevante), message ? 1 : 0);
        QCOMPARE(tables, message ? 0 : 1);
        if (!message)
            QCOMPARE(shownRows, rows);
        QCOMPARE(w.Session().GranseKontrol(), 0);
    }
};

QTEST_MAIN(GainsCommandsTest)
#include "test_gains_commands.moc"
