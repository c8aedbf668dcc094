#pragma once
// What the tests that go through every window of the snapshot program share:
// a temporary folder of their own (whatever a window leaves behind shows),
// the program's own texts and font, one data row per window, and showing a
// window by its name.

#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/danish_qt_texts.h"
#include "kursvang/print/qt_printers.h"
#include "snapshot_registry.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cstdlib>
#include <functional>

namespace kursvang::test {

class OwnTemporaryFolder {
public:
    explicit OwnTemporaryFolder(const QString& prefix)
        : dir_(QDir::tempPath() + QLatin1Char('/') + prefix + QStringLiteral("-XXXXXX")) {
        ::setenv("TMPDIR", dir_.path().toLocal8Bit().constData(), 1);
    }
    bool IsValid() const { return dir_.isValid(); }
    // Remembers what is there now.
    void Mark() { before_ = entries(); }
    // What came since Mark.
    QStringList Left() const {
        QStringList left;
        for (const QString& name : entries())
            if (!before_.contains(name))
                left << name;
        return left;
    }

private:
    QStringList entries() const {
        return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }
    QTemporaryDir dir_;
    QStringList before_;
};

// The windows as the program shows them: Qt's own texts (standard buttons,
// file dialogs) in Danish and the program's font.
inline void ShowWindowsAsTheProgram() {
    MarkMainThread();
    InstallDanishQtTexts(*qApp);
    print::InstallFormFont();
}

inline int WindowCount() {
    const auto& entries = SnapshotEntries();
    return static_cast<int>(
        std::count_if(entries.begin(), entries.end(), [](const SnapshotEntry& e) { return bool(e.show); }));
}

// A data row "entry" for every window.
inline void AddWindowRows() {
    QTest::addColumn<QString>("entry");
    for (const SnapshotEntry& e : SnapshotEntries())
        if (e.show)
            QTest::newRow(e.name.c_str()) << QString::fromStdString(e.name);
}

// Shows the window of the name and hands it to `look`; the number of times
// the look ran (1 for a window that shows).
inline int LookAtWindow(const QString& name, const std::function<void(const SnapshotView&)>& look) {
    const auto& entries = SnapshotEntries();
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&](const SnapshotEntry& e) { return e.name == name.toStdString(); });
    if (it == entries.end() || !it->show)
        return 0;
    int shown = 0;
    it->show(SnapshotLook([&](const SnapshotView& view) {
        ++shown;
        look(view);
    }));
    return shown;
}

} // namespace kursvang::test
