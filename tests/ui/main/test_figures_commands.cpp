// The commands that ask for figures (the share gains, the bond gains, the simulation) through the main window
// with the program's own dialogs and the real calculation library, on every demo customer and for either
// person of the couple: they show their results and leave the customer as it was read. Nothing is asked at
// "Luk", and the file keeps its bytes. (The selected person is stored with the customer: the couple's file is
// saved with person 2 selected first, so that it opens as the user left it.)
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"
#include "kursvang/model/kunde.h"
#include "kursvang/test_support/files.h"
#include "kursvang/ui/dialogs/result_dlg.h"
#include "kursvang/ui/dialogs/simula.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "kursvang/ui/main/tree_main.h"
#include "kursvang/ui/session/setup_obj.h"
#include "main_test_support.h"

#include <QComboBox>
#include <QtTest>

using namespace kursvang;

namespace {

// Types a text into a field as a user does: everything selected, the keys.
void typeInto(QWidget* field, const QString& text) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

} // namespace

class FiguresCommandsTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::DemoWorld> world;
    ScriptedUserInterface ui;
    // Past the income year, so that a simulated sale can be dated after today.
    FixedClock clock{EncodeDate(2026, 3, 2) + 0.5};
    std::unique_ptr<TAnSetupObj> setup;
    std::unique_ptr<TfTreeMain> window;

private slots:
    void initTestCase() {
        world = std::make_unique<test::DemoWorld>();
        SetUserInterface(&ui);
        SetCurrentClock(&clock);
        SetBrugerInitialer("TST");
    }
    void cleanup() { test::CloseMainWindow(window, setup); }
    void cleanupTestCase() {
        SetUserInterface(nullptr);
        SetCurrentClock(nullptr);
        world.reset();
    }

    void figuresLeaveTheCustomerUnchanged_data() {
        QTest::addColumn<QString>("kunde");
        QTest::addColumn<int>("person");
        QTest::newRow("single person") << "10001" << 0;
        QTest::newRow("couple, person 1") << "10002" << 0;
        QTest::newRow("couple, person 2") << "10002" << 1;
        QTest::newRow("company") << "10003" << 0;
    }
    void figuresLeaveTheCustomerUnchanged() {
        QFETCH(QString, kunde);
        QFETCH(int, person);
        const std::string file = world->data() + "/" + kunde.toStdString() + ".6D1";
        const std::string kept = test_support::ReadWholeFile(file);
        setup = test::FreshSetup();
        window = test::OpenMainWindow(*setup, test::QuietServices(), file);
        QVERIFY(window->WorkingKunde());
        if (person == 1) {
            window->Action(QStringLiteral("ActionPerson2"))->trigger();
            window->Action(QStringLiteral("ActionSave"))->trigger();
        }
        QCOMPARE(int(window->WorkingKunde()->PersonValgt), person);
        QVERIFY(!window->Session().IsModified());
        // As the opening left it (a company's first check of its principles is saved at once).
        const std::string before = test_support::ReadWholeFile(file);

        int results = 0;
        ScopedDialogRunner runner([&](QDialog& d) -> int {
            if (auto* sim = dynamic_cast<TfSimula*>(&d)) {
                // The first share of the person, sold a year after today at 300 in steps of 100 nominal.
                sim->show();
                sim->cbNavn->setCurrentIndex(0);
                typeInto(sim->pbKursSalg, QStringLiteral("300"));
                typeInto(sim->deSimDato, QStringLiteral("02032027"));
                typeInto(sim->pbNominelInterval, QStringLiteral("100"));
                QTest::mouseClick(sim->btnOK, Qt::LeftButton);
                return sim->result();
            }
            auto& result = dynamic_cast<TfResult&>(d);
            result.show();
            if (result.Kind() != TfResult::Indgangsvaerdier)
                ++results;
            result.btnOK->click();
            return result.result();
        });
        ui.shown.clear();
        for (const char* command : {"mmiAvanceaktier1", "mmiAvanceObl", "mmiAvanceSimulering"}) {
            window->Action(QString::fromLatin1(command))->trigger();
            QVERIFY2(!window->Session().IsModified(), command);
        }
        // Each person of the demo has a share sale, a bond sale and a share to simulate.
        QCOMPARE(results, 3);

        ui.shown.clear();
        window->Action(QStringLiteral("ActionClose"))->trigger();
        QVERIFY(!window->WorkingKunde());
        for (const auto& shown : ui.shown)
            QVERIFY2(shown.text.find("Data er ændrede") == std::string::npos, shown.text.c_str());
        QVERIFY(test_support::ReadWholeFile(file) == before);
        test_support::WriteWholeFile(file, kept);
    }
};

QTEST_MAIN(FiguresCommandsTest)
#include "test_figures_commands.moc"
