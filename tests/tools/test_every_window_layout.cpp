// Every window the snapshot tool knows shows its texts whole at its opening
// size in the program's font: no label, caption, heading or cell text is cut
// by its widget, and no control lies outside its window or over another.
// A window is checked by registering its snapshot entry (see
// tools/snapshot/snapshot_registry.h); the checks themselves are in
// window_layout_check.cpp. The program runs under a Danish and a non-Danish
// locale and under the fonts of a fresh install (see CMakeLists.txt).
#include "../foundation_qt/qt_test_env.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/danish_qt_texts.h"
#include "kursvang/print/qt_printers.h"
#include "snapshot_registry.h"
#include "window_layout_check.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cstdlib>

using namespace kursvang;

namespace {

// A temporary folder of the test's own, so that whatever a window leaves
// behind shows.
struct OwnTemporaryFolder {
    OwnTemporaryFolder()
        : dir(QDir::tempPath() + QStringLiteral("/kursvang-layout-XXXXXX")) {
        ::setenv("TMPDIR", dir.path().toLocal8Bit().constData(), 1);
    }
    QStringList Entries() const {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }
    QTemporaryDir dir;
};

} // namespace

class EveryWindowLayoutTest : public QObject {
    Q_OBJECT

private:
    OwnTemporaryFolder temp;
    test::QtSettingsEnv env;

private slots:
    void initTestCase() {
        QVERIFY(temp.dir.isValid());
        MarkMainThread();
        // Qt's own texts (standard buttons, file dialogs) as the program shows them.
        InstallDanishQtTexts(*qApp);
        // The windows in the program's own font.
        print::InstallFormFont();
        tempBefore_ = temp.Entries();
        // Under the fonts of a fresh install the check must not see the
        // build machine's other fonts, or it would check those again.
        if (std::getenv("KURSVANG_FRESH_INSTALL_FONTS"))
            QVERIFY2(!QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")),
                     "the fonts of a fresh install include DejaVu Sans");
        qInfo("the windows' font: %s", qPrintable(QFontInfo(qApp->font()).family()));
    }

    void everyWindowShowsItsTextsWhole_data() {
        QTest::addColumn<QString>("entry");
        int windows = 0;
        for (const SnapshotEntry& e : SnapshotEntries())
            if (e.show) {
                QTest::newRow(e.name.c_str()) << QString::fromStdString(e.name);
                ++windows;
            }
        QVERIFY(windows > 50);
    }

    void everyWindowShowsItsTextsWhole() {
        QFETCH(QString, entry);
        const auto& entries = SnapshotEntries();
        const auto it = std::find_if(entries.begin(), entries.end(),
                                     [&](const SnapshotEntry& e) { return e.name == entry.toStdString(); });
        QVERIFY(it != entries.end());
        std::vector<std::string> problems;
        int shown = 0;
        it->show(SnapshotLook([&](const SnapshotView& view) {
            ++shown;
            const auto found = CheckWindowLayout(view);
            problems.insert(problems.end(), found.begin(), found.end());
        }));
        QCOMPARE(shown, 1);
        QString report;
        for (const std::string& p : problems)
            report += QLatin1String("\n  ") + QString::fromStdString(p);
        QVERIFY2(problems.empty(), qPrintable(entry + QLatin1String(":") + report));
    }

    void cleanupTestCase() {
        for (const QString& name : temp.Entries())
            if (!tempBefore_.contains(name))
                QFAIL(qPrintable(QLatin1String("left in the temporary folder: ") + name));
    }

private:
    QStringList tempBefore_;
};

QTEST_MAIN(EveryWindowLayoutTest)
#include "test_every_window_layout.moc"
