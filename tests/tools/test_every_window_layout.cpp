// Every window the snapshot tool knows shows its texts whole at its opening
// size in the program's font: no label, caption, heading or cell text is cut
// by its widget, and no control lies outside its window or over another.
// A window is checked by registering its snapshot entry (see
// tools/snapshot/snapshot_registry.h); the checks themselves are in
// window_layout_check.cpp. The program runs under a Danish and a non-Danish
// locale and under the fonts of a fresh install (see CMakeLists.txt).
#include "../foundation_qt/qt_test_env.h"
#include "every_window_support.h"
#include "window_layout_check.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QtTest>
#include <cstdlib>

using namespace kursvang;

class EveryWindowLayoutTest : public QObject {
    Q_OBJECT

private:
    test::OwnTemporaryFolder temp{QStringLiteral("kursvang-layout")};
    test::QtSettingsEnv env;

private slots:
    void initTestCase() {
        QVERIFY(temp.IsValid());
        test::ShowWindowsAsTheProgram();
        temp.Mark();
        // Under the fonts of a fresh install the check must not see the
        // build machine's other fonts, or it would check those again.
        if (std::getenv("KURSVANG_FRESH_INSTALL_FONTS"))
            QVERIFY2(!QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")),
                     "the fonts of a fresh install include DejaVu Sans");
        qInfo("the windows' font: %s", qPrintable(QFontInfo(qApp->font()).family()));
        QVERIFY(test::WindowCount() > 50);
    }

    void everyWindowShowsItsTextsWhole_data() { test::AddWindowRows(); }

    void everyWindowShowsItsTextsWhole() {
        QFETCH(QString, entry);
        std::vector<std::string> problems;
        const int shown = test::LookAtWindow(entry, [&](const SnapshotView& view) {
            const auto found = CheckWindowLayout(view);
            problems.insert(problems.end(), found.begin(), found.end());
        });
        QCOMPARE(shown, 1);
        QString report;
        for (const std::string& p : problems)
            report += QLatin1String("\n  ") + QString::fromStdString(p);
        QVERIFY2(problems.empty(), qPrintable(entry + QLatin1String(":") + report));
    }

    void cleanupTestCase() {
        const QStringList left = temp.Left();
        QVERIFY2(left.isEmpty(),
                 qPrintable(QLatin1String("left in the temporary folder: ") + left.join(' ')));
    }
};

QTEST_MAIN(EveryWindowLayoutTest)
#include "test_every_window_layout.moc"
