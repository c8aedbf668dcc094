#pragma once
// The centred message box, the program's main window, and the Qt implementation
// of the user-interface seam.

#include "kursvang/foundation/user_interface.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace kursvang {

// The main window over which messages are centred (none until it is set).
void SetMainWindow(QWidget* mainWindow);
QWidget* MainWindow();

// Where a dialog of `dialogSize` stands when its centre lies on the owner's
// centre (halves truncated towards zero).
QPoint CenteredPosition(const QRect& owner, const QSize& dialogSize);

// Shows a message box of the type and buttons centred over the owner and
// returns its ModalResult. No owner, or the customer panel ("fKunde"), means the
// main window; without a main window the box is placed by the window system.
int CenteredMessageDlg(const QString& msg, MsgDlgType type, MsgDlgButtons buttons, QWidget* owner,
                       int helpContext);
int CenteredMessageDlg(const std::string& msg, MsgDlgType type, MsgDlgButtons buttons, QWidget* owner,
                       int helpContext);

// Opens the help topic of a help context; the program installs how.
void SetHelpHandler(std::function<void(int helpContext)> handler);
void ShowHelpContext(int helpContext);

// The seam as the program sees it: messages centred over the main window,
// events processed while waiting, the hourglass cursor.
class QtUserInterface : public UserInterface {
public:
    int MessageBox(const std::string& text, MsgDlgType type, MsgDlgButtons buttons, int helpContext) override;
    /// Into the text log ("/logfile") and onto standard error.
    void Log(const std::string& text) override;
    void ProcessEvents() override;
    void SetBusyCursor(bool busy) override;
};

// Measures a text in the system's window-caption font.
int TextWidthInCaptionFont(const QString& text);
// The least width of a window whose title bar shows the caption whole: the text
// in the caption font and room for the window manager's icon and its buttons
// (minimise, maximise, close) beside it. 0 for no caption.
int WindowWidthForCaption(const QString& caption);
// Widens the window to WindowWidthForCaption each time it is shown, for a
// window outside the program's dialog family (which grows to its caption itself).
void KeepCaptionWhole(QWidget& window);

} // namespace kursvang
