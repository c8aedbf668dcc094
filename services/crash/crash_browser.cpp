/*
 * Shows a crash report in a dialog, with the addresses of its stack dump given names from the
 * linker map. PrepareFiles works out the RIP, MAP and DOC paths and has to succeed first; it
 * starts a timer whose timeout runs ProcessReport, which makes the DOC file from the other two and
 * puts it in the viewer. TRipRap runs the form modally and trims the RIP file afterwards, while
 * ShowCrashBrowser drives the same form without a modal loop and hands it to a callback.
 */
#include "kursvang/services/crash/crash_browser.h"

#include "kursvang/foundation/exception.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/platform/process.h"
#include "kursvang/services/crash/crash_record.h"
#include "kursvang/services/crash/crash_report.h"
#include "kursvang/services/crash/crash_report_printer.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>

namespace kursvang::crash {
namespace {

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

std::string runningProgram() {
    return (platform::executableFolder() / platform::executableName()).string();
}

// Keeps the hourglass for a scope.
class BusyCursor {
public:
    BusyCursor() { CurrentUserInterface().SetBusyCursor(true); }
    ~BusyCursor() { CurrentUserInterface().SetBusyCursor(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace

TfMA::TfMA(QWidget* parent)
    : TfOxBaseDialog(parent) {
    setObjectName(QStringLiteral("fMA"));
    resize(640, 480);
    Viewer = new QPlainTextEdit(this);
    Viewer->setReadOnly(true);
    Viewer->setLineWrapMode(QPlainTextEdit::NoWrap);
    Viewer->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    btnLuk = new QPushButton(QStringLiteral("&Luk"), this);
    btnPrint = new QPushButton(QStringLiteral("&Print..."), this);
    // Stays off until ProcessReport has written a DOC file without an exception.
    btnPrint->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnLuk);
    buttons->addWidget(btnPrint);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Viewer, 1);
    layout->addLayout(buttons);
    Timer = new QTimer(this);
    // A single shot a second after PrepareFiles lets the dialog come up before ProcessReport,
    // which runs on the GUI thread, holds up the event loop.
    Timer->setSingleShot(true);
    Timer->setInterval(1000);
    connect(Timer, &QTimer::timeout, this, [this] { ProcessReport(); });
    connect(btnLuk, &QPushButton::clicked, this, [this] { CloseReport(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { PrintReport(); });
}

// Sets the three paths and returns false, after telling the user, when the RIP or the MAP file is
// missing. The DOC file need not exist, since ProcessReport creates it.
bool TfMA::PrepareFiles() {
    Timer->stop();
    const std::string program = ExecutablePath.empty() ? runningProgram() : ExecutablePath;
    if (LookLocal) {
        ripPath_ = WithExtension(program, ".RIP");
    } else {
        std::filesystem::path folder = std::filesystem::path(CrashFilePath()).parent_path();
        // Takes the folder from the crash file path but the name from the program: /opt/kurs.exe
        // with a crash file in /home/data gives /home/data/kurs.RIP.
        ripPath_ = (folder / std::filesystem::path(program).filename()).replace_extension(".RIP").string();
    }
    docPath_ = WithExtension(ripPath_, ".DOC");
    // The map is looked for beside the program whatever LookLocal says.
    mapPath_ = WithExtension(program, ".MAP");
    // With an error code the file tests return false instead of throwing, so a path that can't be
    // examined is reported like a missing one.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(ripPath_, ec)) {
        ShowMessage("Der eksisterer ikke en fejlrapport til programmet", MsgDlgType::Information, mbOK);
        return false;
    }
    if (!std::filesystem::is_regular_file(mapPath_, ec)) {
        ShowMessage("Filen " + mapPath_ + " er ikke fundet.", MsgDlgType::Information, mbOK);
        return false;
    }
    Timer->start();
    return true;
}

// Reads the RIP lines, collects their addresses, resolves them against the map and writes the DOC
// lines, in that order because each step needs the result of the one before. A failure is shown to
// the user and does not leave this method as an exception.
void TfMA::ProcessReport() {
    // ShowCrashBrowser calls this directly while the timer is still pending; stopping it keeps the
    // report from being made a second time.
    Timer->stop();
    btnLuk->setEnabled(false);
    try {
        // Lives inside the try block, so unwinding puts the normal cursor back before the catch
        // block opens its message box.
        BusyCursor busy;
        setWindowTitle(q("Parsing RIP file " + ripPath_));
        std::vector<std::string> ripLines;
        if (!ReadTextLines(ripPath_, ripLines))
            throw Exception("Filen " + ripPath_ + " kan ikke læses.");
        AddressTable addresses;
        addresses.AddLines(ripLines);

        setWindowTitle(q("Parsing MAP file " + mapPath_));
        LinkerMap map;
        if (!LinkerMap::Load(mapPath_, map))
            throw Exception("Filen " + mapPath_ + " kan ikke læses.");
        addresses.Resolve(map);

        setWindowTitle(q("Creating DOC file " + docPath_));
        if (!WriteTextLines(docPath_, MakeDocLines(ripLines, addresses)))
            throw Exception("Filen " + docPath_ + " kan ikke skrives.");
        btnPrint->setEnabled(true);
    } catch (const std::exception& e) {
        ShowMessage(e.what(), MsgDlgType::Error, mbOK);
    }
    btnLuk->setEnabled(true);
    setWindowTitle(q("Browsing DOC file " + docPath_));
    // The text is read back from disk, also after a failure: a DOC file left from an earlier run
    // is then what the viewer shows, and with no such file it stays empty.
    std::vector<std::string> docLines;
    Viewer->clear();
    if (ReadTextLines(docPath_, docLines)) {
        QStringList lines;
        for (const auto& line : docLines)
            lines << q(line);
        Viewer->setPlainText(lines.join(QLatin1Char('\n')));
    }
    Viewer->setFocus();
}

void TfMA::PrintReport() {
    CrashReportPrinter& printer = CurrentCrashReportPrinter();
    // A job still running is ended before the user is asked for a printer, so that the new one
    // starts on its own.
    if (printer.JobRunning())
        printer.EndJob();
    if (!printer.ChoosePrinter(this))
        return;
    BusyCursor busy;
    btnPrint->setEnabled(false);
    try {
        printer.PrintLines(Viewer->toPlainText().split(QLatin1Char('\n')),
                           QFont(QStringLiteral("Courier"), 12));
    } catch (const std::exception& e) {
        ShowMessage(e.what(), MsgDlgType::Error, mbOK);
    }
    btnPrint->setEnabled(true);
}

// Only notes the wish to delete; reject() leads to done(), which removes the file. Closing the
// dialog another way asks nothing and keeps the DOC file.
void TfMA::CloseReport() {
    std::error_code ec;
    if (!docPath_.empty() && std::filesystem::exists(docPath_, ec) &&
        ShowMessage("Slet " + docPath_ + "?", MsgDlgType::Confirmation, mbYes | mbNo) == mrYes)
        deleteDoc_ = true;
    reject();
}

void TfMA::done(int result) {
    Viewer->clear();
    if (deleteDoc_) {
        // Cleared first, so that a second call of done() does not try to delete again.
        deleteDoc_ = false;
        std::error_code ec;
        if (!std::filesystem::remove(docPath_, ec) || ec)
            ShowMessage("Error deleteing DOC-file...", MsgDlgType::Error, mbOK);
    }
    TfOxBaseDialog::done(result);
}

TRipRap::TRipRap(QObject* owner)
    : TOxBaseComponent(owner) {}

bool TRipRap::Execute(QWidget* parent) {
    TfMA form(parent);
    form.LookLocal = LookLocal;
    form.ExecutablePath = ExecutablePath;
    if (Position == 4) {
        form.DialogPos->SavePosition = false;
        // Centres the form on the parent's screen, or on the primary one without a parent. A 640
        // by 480 form on a free area of 1920 by 1080 at the origin lands at 640, 300.
        if (QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
            form.move(screen->availableGeometry().center() - form.rect().center());
    }
    if (!form.PrepareFiles())
        return false;
    int result = form.exec();
    // Trimming waits until the dialog has closed, because ProcessReport reads the RIP file while
    // it is open.
    TrimReportFile(form.RipPath(), MaxSize);
    return result == QDialog::Accepted;
}

bool TRipRap::TrimReportFile(const std::string& path, std::int32_t maxSize) {
    // A negative size would become a huge unsigned limit, so it counts as 0.
    return crash::TrimReportFile(path, maxSize < 0 ? 0 : static_cast<std::uintmax_t>(maxSize));
}

bool ShowCrashBrowser(const std::string& executablePath, const std::function<void(QWidget&)>& look) {
    TfMA form;
    form.LookLocal = true;
    form.ExecutablePath = executablePath;
    form.DialogPos->SavePosition = false;
    form.DialogPos->SaveSize = false;
    if (!form.PrepareFiles())
        return false;
    form.ProcessReport();
    form.show();
    form.resize(900, 600);
    // Lets the shown and resized form handle its pending events before the callback looks at it.
    QApplication::processEvents();
    look(form);
    form.hide();
    return true;
}

bool SnapshotCrashBrowser(const std::string& executablePath, const QString& pngPath) {
    bool saved = false;
    // The operands must keep this order: saved gets its value while ShowCrashBrowser runs.
    return ShowCrashBrowser(executablePath, [&](QWidget& form) { saved = form.grab().save(pngPath); }) &&
           saved;
}

} // namespace kursvang::crash
