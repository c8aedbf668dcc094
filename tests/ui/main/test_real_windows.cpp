// Windows under a real X server with a window manager (run by
// with_window_manager.sh): frames, focus and stacking come from the window
// manager, as on a user's desktop. The splash gives way to the program's
// windows, dialogs open where they were left however often they open, and a
// minimised main window is neither stored nor restored minimised.

#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/foundation_qt/base_forms.h"
#include "kursvang/foundation_qt/dialog_pos.h"
#include "kursvang/ui/main/splash.h"
#include "main_test_support.h"

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QVBoxLayout>
#include <QtTest>

namespace kursvang {

namespace {

// A dialog of the program's kind: fixed frame, position kept by its DialogPos.
class PlacedDialog : public TfOxBaseDialog {
public:
    PlacedDialog() {
        setObjectName(QStringLiteral("fPlacedDialog"));
        setWindowTitle(QStringLiteral("Placeret dialog"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Et felt"), this));
        setFixedSize(300, 120);
    }
};

// The stored value, -1 when none is stored.
int stored(const char* form, const char* name) {
    return ReadIntFromRegDB(0, GetDialogPosKey(form), name, -1);
}

} // namespace

class RealWindowsTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::DemoWorld> world;

private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        world = std::make_unique<test::DemoWorld>();
        SetApplicationTitle("Kursvang 2016");
    }
    void cleanupTestCase() { world.reset(); }

    void theSplashGivesWayToTheMainWindow() {
        QPointer<TAlphaSplashForm> splash = ShowAlphaSplash(QString());
        QVERIFY(splash);
        QMainWindow main;
        main.setWindowTitle(QStringLiteral("Hovedvindue"));
        main.resize(600, 400);
        main.show();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&main, 60000));
        QTRY_VERIFY_WITH_TIMEOUT(splash.isNull(), 60000);
    }

    void theSplashNeverStandsOverAModalDialog() {
        QPointer<TAlphaSplashForm> splash = ShowAlphaSplash(QString());
        QVERIFY(splash);
        QDialog question;
        question.setWindowTitle(QStringLiteral("Opstart"));
        question.resize(300, 150);
        question.setModal(true);
        question.open();
        QVERIFY(QTest::qWaitForWindowExposed(&question, 60000));
        QTRY_VERIFY_WITH_TIMEOUT(splash.isNull(), 60000);
        question.close();
    }

    // The window manager's frame is not known before a window is mapped: a
    // place stored as the frame's and given back as the client's moved the
    // dialog up by its title bar at every opening.
    void aDialogOpensWhereItWasLeft() {
        const std::string key = GetDialogPosKey("fPlacedDialog");
        WriteIntToRegDB(0, key, "FormXPos", 300);
        WriteIntToRegDB(0, key, "FormYPos", 243);
        for (int opening = 0; opening < 3; ++opening) {
            PlacedDialog dialog;
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog, 60000));
            QTRY_COMPARE_WITH_TIMEOUT(dialog.geometry().topLeft(), QPoint(300, 243), 60000);
            dialog.close();
            QCOMPARE(stored("fPlacedDialog", "FormYPos"), 243);
            QCOMPARE(stored("fPlacedDialog", "FormXPos"), 300);
        }
    }

    void aMinimisedWindowIsNotStoredNorRestoredMinimised() {
        DeleteRegDBKey(0, GetDialogPosKey("fMinimised"));
        {
            QWidget form;
            form.setObjectName(QStringLiteral("fMinimised"));
            auto* pos = new TDialogPos(&form);
            pos->Persistens = TPersistensType::ptRegistry;
            form.setGeometry(120, 140, 500, 300);
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form, 60000));
            form.showMinimized();
            QTRY_VERIFY_WITH_TIMEOUT(form.isMinimized(), 60000);
            // Minimising is no closing: nothing is stored.
            QTest::qWait(200);
            QCOMPARE(stored("fMinimised", "FormState"), -1);
            // A close while minimised stores the normal state and place.
            form.close();
            QCOMPARE(stored("fMinimised", "FormState"), 0);
            QCOMPARE(stored("fMinimised", "FormYPos"), 140);
        }
        // A state stored minimised (by an older run) opens as a normal window.
        WriteIntToRegDB(0, GetDialogPosKey("fMinimised"), "FormState", 1);
        QWidget again;
        again.setObjectName(QStringLiteral("fMinimised"));
        auto* pos = new TDialogPos(&again);
        pos->Persistens = TPersistensType::ptRegistry;
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again, 60000));
        QVERIFY(!again.isMinimized());
        QCOMPARE(again.geometry(), QRect(120, 140, 500, 300));
    }
};

} // namespace kursvang

QTEST_MAIN(kursvang::RealWindowsTest)
#include "test_real_windows.moc"
