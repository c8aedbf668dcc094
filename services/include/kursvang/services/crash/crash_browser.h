#pragma once
// The crash-report browser: reads the crash file and the linker map beside
// the program file, writes the crash file with the routine names behind its
// addresses as a ".DOC" file beside it, shows that in a read-only viewer and
// can print it. Afterwards the crash file is trimmed.

#include "kursvang/foundation_qt/base_forms.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <string>

class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace kursvang::crash {

// The browser form. Its work starts about a second after it is shown.
class TfMA : public TfOxBaseDialog {
    Q_OBJECT
public:
    explicit TfMA(QWidget* parent = nullptr);

    // True: the crash file lies beside the program file; false: in the
    // per-user data folder (the Windows folder while that is unknown).
    bool LookLocal = false;
    // The program file whose crash file and map are read; the running one
    // unless set.
    std::string ExecutablePath;

    // Works out the three paths. Shows "Der eksisterer ikke en fejlrapport til
    // programmet" or "Filen <map> er ikke fundet." and returns false when
    // there is nothing to show; else starts the timer.
    bool PrepareFiles();
    // The work: the crash file's addresses, the map, the DOC file, the viewer.
    // Failures are shown; "&Luk" is enabled again in every case.
    void ProcessReport();
    // "&Print...": the lines of the viewer on the printer, "Courier" 12.
    void PrintReport();
    // "&Luk": asks "Slet <DOC>?" when the DOC file exists, then closes.
    void CloseReport();

    const std::string& RipPath() const { return ripPath_; }
    const std::string& MapPath() const { return mapPath_; }
    const std::string& DocPath() const { return docPath_; }

    QPlainTextEdit* Viewer;
    QPushButton* btnLuk;
    QPushButton* btnPrint;
    QTimer* Timer;

    void done(int result) override;

private:
    std::string ripPath_;
    std::string mapPath_;
    std::string docPath_;
    bool deleteDoc_ = false;
};

// The browser component of the main window ("&Fejlrapport...").
class TRipRap : public TOxBaseComponent {
    Q_OBJECT
public:
    explicit TRipRap(QObject* owner = nullptr);

    bool LookLocal = false;
    std::int32_t MaxSize = 30000;
    // The form position: 4 centres the browser on the screen.
    std::uint8_t Position = 4;
    // The program file whose crash report is browsed; the running one unless set.
    std::string ExecutablePath;

    // Shows the browser for the crash file. False when there is nothing to
    // show, and also after browsing (the browser has no button that
    // confirms); the crash file is trimmed after browsing.
    bool Execute(QWidget* parent = nullptr);

    static bool TrimReportFile(const std::string& path, std::int32_t maxSize);
};

// Renders the browser, its work done, on the crash file and map beside
// `executablePath` into a PNG file (for looking at it without a display).
bool SnapshotCrashBrowser(const std::string& executablePath, const QString& pngPath);
// The same browser shown and handed to `look` while it stands; false when
// there is no crash file to show.
bool ShowCrashBrowser(const std::string& executablePath, const std::function<void(QWidget&)>& look);

} // namespace kursvang::crash
