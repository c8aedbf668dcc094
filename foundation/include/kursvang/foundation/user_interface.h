#pragma once
// The seam through which core code asks the user or shows a message. The Qt
// layer installs its implementation at start-up; tests install a scripted one;
// the converter's quiet run installs QuietUserInterface, which never blocks.
//
// Only the main thread shows anything: ShowMessage on any other thread logs the
// text and answers the default button at once.

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace kursvang {

enum class MsgDlgType { Warning, Error, Information, Confirmation, Custom };

// Button set of a message box (bit flags, combine with |).
enum MsgDlgBtn : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    mbAll = 1u << 7,
    mbNoToAll = 1u << 8,
    mbYesToAll = 1u << 9,
    mbHelp = 1u << 10,
};
using MsgDlgButtons = unsigned;
constexpr MsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr MsgDlgButtons mbOKCancel = mbOK | mbCancel;

// Modal results, numbered as the forms and callers compare them.
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
    mrClose = 11,
};

// The answer a box gives when nobody can be asked: the first of OK, Yes,
// Yes to all, All, Retry, Ignore, No, Cancel, Abort that the box offers.
int DefaultAnswer(MsgDlgButtons buttons);

class UserInterface {
public:
    virtual ~UserInterface() = default;
    // Shows a modal message box centred over the main window; returns a ModalResult.
    virtual int MessageBox(const std::string& text, MsgDlgType type, MsgDlgButtons buttons,
                           int helpContext) = 0;
    // Lets pending window events run while the main thread waits for something.
    virtual void ProcessEvents() {}
    // Shows or ends the busy (hourglass) cursor.
    virtual void SetBusyCursor(bool /*busy*/) {}
    // Records a message that could not be shown (worker threads, quiet runs).
    virtual void Log(const std::string& text);
};

// The interface in use (a QuietUserInterface until one is installed).
UserInterface& CurrentUserInterface();
// Installs an interface (not owned; nullptr restores the quiet one).
void SetUserInterface(UserInterface* ui);

// Marks the calling thread as the one that may show windows (call from main()).
void MarkMainThread();
bool IsMainThread();

// Shows a message through the installed interface on the main thread; on any
// other thread only logs it and returns DefaultAnswer(buttons).
int ShowMessage(const std::string& text, MsgDlgType type, MsgDlgButtons buttons = mbOK, int helpContext = 0);

// Never blocks: logs every message to standard error and takes the default answer.
class QuietUserInterface : public UserInterface {
public:
    int MessageBox(const std::string& text, MsgDlgType type, MsgDlgButtons buttons, int helpContext) override;
};

// For tests: records every message and answers from a queue (then the default).
class ScriptedUserInterface : public UserInterface {
public:
    struct Shown {
        std::string text;
        MsgDlgType type;
        MsgDlgButtons buttons;
        int helpContext;
    };
    int MessageBox(const std::string& text, MsgDlgType type, MsgDlgButtons buttons, int helpContext) override;
    void Log(const std::string& text) override;
    void Answer(int result) { answers.push_back(result); }

    std::vector<Shown> shown;
    std::vector<std::string> logged;
    std::deque<int> answers;
    // Called for every box before it answers (tests that act "while it is shown").
    std::function<void(const Shown&)> onShow;

private:
    std::mutex mutex_;
};

// Installs an interface for a scope (tests).
class ScopedUserInterface {
public:
    explicit ScopedUserInterface(UserInterface& ui);
    ~ScopedUserInterface();
    ScopedUserInterface(const ScopedUserInterface&) = delete;
    ScopedUserInterface& operator=(const ScopedUserInterface&) = delete;

private:
    UserInterface* previous_;
};

} // namespace kursvang
