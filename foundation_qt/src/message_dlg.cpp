/*
 * Shows the program's message boxes with Danish captions, centred over their owner, and returns
 * the result code of the button pressed. CenteredMessageDlg does the work, and QtUserInterface
 * passes its messages to it without an owner, so that the main window serves as one. The main
 * window and the help handler are process-wide state, to be set through SetMainWindow and
 * SetHelpHandler before they can have an effect. The last functions measure captions and widen
 * windows whose title would be cut off.
 */
#include "kursvang/foundation_qt/message_dlg.h"

#include "kursvang/foundation/program_paths.h"
#include "kursvang/foundation_qt/help_context.h"
#include "kursvang/foundation_qt/ui_trace.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <memory>

namespace kursvang {

namespace {
// The QPointer turns null when the window is destroyed, so a message shown late in shutdown gets
// no dangling owner.
QPointer<QWidget>& mainWindow() {
    static QPointer<QWidget> w;
    return w;
}
std::function<void(int)>& helpHandler() {
    static std::function<void(int)> h;
    return h;
}

// Ties one bit of MsgDlgButtons to its caption, its result code and its Qt role. Qt arranges the
// buttons by role and platform, so the order of the table does not fix their order on screen.
struct ButtonInfo {
    MsgDlgBtn button;
    const char* caption;
    ModalResult result;
    QMessageBox::ButtonRole role;
};
const ButtonInfo kButtons[] = {
    {mbYes, "&Ja", mrYes, QMessageBox::YesRole},
    {mbNo, "&Nej", mrNo, QMessageBox::NoRole},
    {mbOK, "OK", mrOk, QMessageBox::AcceptRole},
    {mbCancel, "Annuller", mrCancel, QMessageBox::RejectRole},
    {mbAbort, "&Afbryd", mrAbort, QMessageBox::RejectRole},
    {mbRetry, "&Prøv igen", mrRetry, QMessageBox::AcceptRole},
    {mbIgnore, "&Ignorer", mrIgnore, QMessageBox::AcceptRole},
    {mbAll, "&Alle", mrAll, QMessageBox::YesRole},
    {mbNoToAll, "N&ej til alle", mrNoToAll, QMessageBox::NoRole},
    {mbYesToAll, "Ja til &alle", mrYesToAll, QMessageBox::YesRole},
    {mbHelp, "&Hjælp", mrNone, QMessageBox::HelpRole},
};

QString captionOf(MsgDlgType type) {
    switch (type) {
    case MsgDlgType::Warning:
        return QStringLiteral("Advarsel");
    case MsgDlgType::Error:
        return QStringLiteral("Fejl");
    case MsgDlgType::Information:
        return QStringLiteral("Information");
    case MsgDlgType::Confirmation:
        return QStringLiteral("Bekræft");
    case MsgDlgType::Custom:
        break;
    }
    // A Custom message has no caption of its own and bears the application's name.
    return QApplication::applicationName();
}

QMessageBox::Icon iconOf(MsgDlgType type) {
    switch (type) {
    case MsgDlgType::Warning:
        return QMessageBox::Warning;
    case MsgDlgType::Error:
        return QMessageBox::Critical;
    case MsgDlgType::Information:
        return QMessageBox::Information;
    case MsgDlgType::Confirmation:
        return QMessageBox::Question;
    case MsgDlgType::Custom:
        break;
    }
    return QMessageBox::NoIcon;
}
// Moves the box when its show event arrives. The filter returns false so that the box still
// handles the event itself. If the owner has been destroyed by then, the box stays where Qt put
// it.
class CentreOnShow : public QObject {
public:
    CentreOnShow(QWidget* box, QWidget* owner)
        : box_(box)
        , owner_(owner) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == box_ && event->type() == QEvent::Show && owner_)
            box_->move(CenteredPosition(owner_->frameGeometry(), box_->frameGeometry().size()));
        return false;
    }

private:
    QWidget* box_;
    QPointer<QWidget> owner_;
};
} // namespace

void SetMainWindow(QWidget* w) {
    mainWindow() = w;
}
QWidget* MainWindow() {
    return mainWindow().data();
}

// Puts the middle of the dialog on the middle of the owner. An owner at (100, 100) of 800 by 600
// and a dialog of 300 by 200 give x = 100 + 400 - 150 = 350 and y = 100 + 300 - 100 = 300. The
// result is not limited to the screen, so it can be negative.
QPoint CenteredPosition(const QRect& owner, const QSize& dialogSize) {
    return {owner.left() + owner.width() / 2 - dialogSize.width() / 2,
            owner.top() + owner.height() / 2 - dialogSize.height() / 2};
}

int CenteredMessageDlg(const QString& msg, MsgDlgType type, MsgDlgButtons buttons, QWidget* owner,
                       int helpContext) {
    // A missing owner is replaced by the main window, and so is the form named "fKunde". With no
    // main window set, the box has no owner and is not centred here.
    if ((!owner && MainWindow()) || (owner && owner->objectName() == QLatin1String("fKunde")))
        owner = MainWindow();
    QMessageBox box(iconOf(type), captionOf(type), msg, QMessageBox::NoButton, owner);
    box.setObjectName(QStringLiteral("CenteredMessageDlg"));
    SetHelpContext(&box, helpContext);
    // Maps each button to its result code, since the box itself only tells which button was
    // clicked.
    QMap<QAbstractButton*, int> results;
    QAbstractButton* help = nullptr;
    for (const auto& b : kButtons) {
        if (!(buttons & b.button))
            continue;
        QPushButton* pb = box.addButton(QString::fromUtf8(b.caption), b.role);
        results[pb] = b.result;
        if (b.button == mbHelp)
            help = pb;
    }
    // A mask without a known button would leave nothing to press, so the box gets an OK button.
    if (results.isEmpty())
        results[box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole)] = mrOk;
    if (help) {
        // The help button shows the topic and keeps the box open.
        help->disconnect();
        QObject::connect(help, &QAbstractButton::clicked, [helpContext] { ShowHelpContext(helpContext); });
    }
    // Declared after the box, so that it is destroyed before it. Qt drops a destroyed event filter
    // by itself.
    std::unique_ptr<QObject> centre;
    if (owner) {
        // Placed when shown, once the box has its final size.
        centre = std::make_unique<CentreOnShow>(&box, owner);
        box.installEventFilter(centre.get());
    }
    UiTrace(QStringLiteral("message ") + msg);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // The box can end without a clicked button. That counts as Cancel if Cancel was offered,
    // otherwise as mrNone, which callers must be ready to receive.
    if (!clicked)
        return buttons & mbCancel ? mrCancel : mrNone;
    return results.value(clicked, mrNone);
}

int CenteredMessageDlg(const std::string& msg, MsgDlgType type, MsgDlgButtons buttons, QWidget* owner,
                       int helpContext) {
    return CenteredMessageDlg(QString::fromStdString(msg), type, buttons, owner, helpContext);
}

void SetHelpHandler(std::function<void(int)> handler) {
    helpHandler() = std::move(handler);
}

void ShowHelpContext(int helpContext) {
    // Without a handler the request for help is dropped.
    if (helpHandler())
        helpHandler()(helpContext);
}

int QtUserInterface::MessageBox(const std::string& text, MsgDlgType type, MsgDlgButtons buttons,
                                int helpContext) {
    return CenteredMessageDlg(text, type, buttons, nullptr, helpContext);
}

void QtUserInterface::Log(const std::string& text) {
    // The window's text log ("/logfile") keeps what could not be shown; a terminal the program runs from
    // sees it too.
    WriteLogLine("", text);
    UserInterface::Log(text);
}

void QtUserInterface::ProcessEvents() {
    // Lets painting and timers run during long work. Clicks and keys are not lost but wait for the
    // next ordinary event processing, so the user cannot start something new in the middle of the
    // work.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtUserInterface::SetBusyCursor(bool busy) {
    // Each call with true pushes one more cursor, while a single call with false empties the whole
    // stack. Calls therefore need not be paired, but the innermost false already ends the busy
    // state.
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
}

int TextWidthInCaptionFont(const QString& text) {
    return QFontMetrics(QFontDatabase::systemFont(QFontDatabase::TitleFont)).horizontalAdvance(text);
}

int WindowWidthForCaption(const QString& caption) {
    if (caption.isEmpty())
        return 0;
    const QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    // The icon and three buttons, each about a line of the caption high with a
    // little space, and the frame's margins on both sides.
    const int decorations = 4 * (metrics.height() + 6) + 24;
    return metrics.horizontalAdvance(caption) + decorations;
}

namespace {

class CaptionWidthKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* window = qobject_cast<QWidget*>(watched)) {
                // The title is read at each show, so one set after KeepCaptionWhole still counts.
                // The window is only ever widened, and its height is kept.
                const int need = WindowWidthForCaption(window->windowTitle());
                if (window->width() < need)
                    window->resize(need, window->height());
            }
        return false;
    }
};

} // namespace

void KeepCaptionWhole(QWidget& window) {
    // The filter is a child of the window and is deleted with it.
    window.installEventFilter(new CaptionWidthKeeper(&window));
}

} // namespace kursvang
