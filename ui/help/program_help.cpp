/*
 * Opens the help topic for a context in a single window that is made at the first request and then
 * reused. ShowProgramHelp first makes sure the help file in memory is current, then sets the
 * topic, places the window if it is hidden, ties it to a running modal dialog and shows it. The
 * window and the file read last live in function statics shared by these steps. InstallProgramHelp
 * makes this the handler behind the help buttons and F1.
 */
#include "kursvang/ui/help/program_help.h"

#include "kursvang/foundation/program_paths.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/help_context.h"
#include "kursvang/foundation_qt/message_dlg.h"
#include "kursvang/ui/help/help_window.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <algorithm>

namespace kursvang {

namespace {

// A QPointer turns null by itself when the window is deleted, so callers find no window rather
// than a dangling pointer.
QPointer<HelpWindow>& helpWindow() {
    static QPointer<HelpWindow> window;
    return window;
}

// The help file read last, read again only when it changed on disk.
struct LoadedHelpFile {
    QString path;
    qint64 size = -1;
    QDateTime modified;
    std::optional<HelpFile> file;
};

LoadedHelpFile& loaded() {
    static LoadedHelpFile l;
    return l;
}

// Reads the help file; false (after its one message) when it is missing or damaged.
bool loadHelpFile() {
    const QString path = QString::fromStdString(HelpFilePath());
    const QFileInfo info(path);
    LoadedHelpFile& l = loaded();
    // Same path, size and time of change mean the pages in memory still hold, and nothing is read.
    if (l.file && l.path == path && info.exists() && l.size == info.size() &&
        l.modified == info.lastModified())
        return true;
    if (!info.isFile()) {
        ShowMessage(MissingHelpFileText(path).toStdString(), MsgDlgType::Error, mbOK);
        return false;
    }
    QFile file(path);
    std::optional<HelpFile> parsed;
    // A file that cannot be opened leaves parsed empty and gets the same message as one that
    // cannot be parsed.
    if (file.open(QIODevice::ReadOnly))
        parsed = HelpFile::Parse(file.readAll());
    if (!parsed) {
        ShowMessage(DamagedHelpFileText(path).toStdString(), MsgDlgType::Error, mbOK);
        return false;
    }
    // Replaced only after a successful parse, so a failed reading leaves the earlier pages and an
    // open window as they were.
    l = LoadedHelpFile{path, info.size(), info.lastModified(), std::move(parsed)};
    // On the first request there is no window yet; ShowProgramHelp gives it the file when it
    // creates it.
    if (helpWindow())
        helpWindow()->SetHelpFile(*l.file);
    return true;
}

// Beside the program, on the screen the program is on.
void placeBesideProgram(HelpWindow& help) {
    QWidget* program = MainWindow() ? MainWindow() : QApplication::activeWindow();
    // With no other window to stand beside, the help window keeps the place and size it has.
    if (!program || program == &help)
        return;
    const QScreen* screen = program->screen();
    const QRect frame = program->frameGeometry();
    // The window never gets narrower than its buttons and search field need.
    const int least = help.minimumSizeHint().width();
    const QRect place = HelpWindowPlace(frame, screen ? screen->availableGeometry() : frame,
                                        help.size().expandedTo(QSize(least, 0)), least);
    help.resize(place.size());
    help.move(place.topLeft());
}

// A window shown while a modal dialog runs is blocked unless it belongs to
// that dialog: the help window is made its transient, so both stay usable.
void attachToModalDialog(HelpWindow& help) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == &help)
        return;
    // Asking for winId makes Qt create the native windows; until then windowHandle may be null.
    help.winId();
    modal->winId();
    QWindow* helpHandle = help.windowHandle();
    QWindow* modalHandle = modal->windowHandle();
    if (!helpHandle || !modalHandle || helpHandle->transientParent() == modalHandle)
        return;
    // The tie is changed while the window is hidden, and only a window that was visible is shown
    // again here.
    const bool visible = help.isVisible();
    if (visible)
        help.hide();
    helpHandle->setTransientParent(modalHandle);
    if (visible)
        help.show();
}

} // namespace

// On an area 1920 wide with 520 wanted, a program over x 100 to 1099 leaves 820 on the right, so
// help starts at 1100. Over 100 to 1499 only 420 is left, so help narrows to that at 1500. Over
// 300 to 1599 neither side reaches 360, and help covers the program from 1400.
QRect HelpWindowPlace(const QRect& program, const QRect& area, const QSize& wanted, int narrowest) {
    const int kNarrowest = std::max(360, narrowest);
    const int height = std::min(std::max(wanted.height(), program.height()), area.height());
    // QRect's bottom is its last row, hence the + 1. In an area of 1080 rows from 0, a height of
    // 800 moves a top of 400 up to 280. The inner max keeps the upper limit from falling below the
    // lower, which clamp requires.
    const int top = std::clamp(program.top(), area.top(), std::max(area.top(), area.bottom() + 1 - height));
    const int right = area.right() - program.right();
    const int left = program.left() - area.left();
    if (right >= wanted.width())
        return {program.right() + 1, top, wanted.width(), height};
    if (left >= wanted.width())
        return {program.left() - wanted.width(), top, wanted.width(), height};
    if (std::max(left, right) >= kNarrowest)
        return right >= left ? QRect(program.right() + 1, top, right, height)
                             : QRect(area.left(), top, left, height);
    return {area.right() + 1 - wanted.width(), top, wanted.width(), height};
}

QString MissingHelpFileText(const QString& path) {
    return QStringLiteral("Hjælpefilen %1 findes ikke, så hjælpen kan ikke vises. "
                          "Installer programmet igen for at få hjælpefilen tilbage.")
        .arg(path);
}

QString DamagedHelpFileText(const QString& path) {
    return QStringLiteral("Hjælpefilen %1 er beskadiget, så hjælpen kan ikke vises. "
                          "Installer programmet igen for at få en hel hjælpefil.")
        .arg(path);
}

void ShowProgramHelp(int helpContext) {
    if (!loadHelpFile())
        return;
    HelpWindow* help = helpWindow();
    const bool first = !help;
    if (first) {
        help = new HelpWindow;
        helpWindow() = help;
        help->setAttribute(Qt::WA_DeleteOnClose, false);
        // Help open beside the program never keeps it running.
        help->setAttribute(Qt::WA_QuitOnClose, false);
        help->SetHelpFile(*loaded().file);
        // The window lives until the program ends.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, help, &QObject::deleteLater);
    }
    help->ShowTopic(loaded().file->TopicFor(helpContext));
    // A window already open stays where the user has put it; one that was closed is placed afresh.
    if (!help->isVisible())
        placeBesideProgram(*help);
    // Done before show, so that a new window is already tied to the dialog when it first appears.
    attachToModalDialog(*help);
    help->show();
    help->raise();
    help->activateWindow();
}

HelpWindow* ProgramHelpWindow() {
    return helpWindow();
}

void InstallProgramHelp() {
    SetHelpHandler(&ShowProgramHelp);
    InstallF1Help();
}

} // namespace kursvang
