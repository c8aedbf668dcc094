// The small dialogs of the main window headless.
#include <QtTest>
class MainDialogsTest : public QObject {
    Q_OBJECT
};
QTEST_MAIN(MainDialogsTest)
#include "test_main_dialogs.moc"
