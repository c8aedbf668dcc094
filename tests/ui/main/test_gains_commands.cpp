// The gains commands through the main window on the demo customers, with the program's own dialogs and the
// real calculation library: the bond gains check the customer before they look for a sale, as the share
// gains do.
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"
#include "kursvang/model/kunde.h"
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
};

QTEST_MAIN(GainsCommandsTest)
#include "test_gains_commands.moc"
