/*
 * Routes messages to whichever UserInterface is installed, or to a quiet one that logs the text
 * and picks a default answer. ShowMessage is the entry point; off the main thread it opens no box
 * and only logs and answers by default.
 */
#include "kursvang/foundation/user_interface.h"

#include <atomic>
#include <cstdio>
#include <thread>

namespace kursvang {

namespace {
QuietUserInterface& quiet() {
    static QuietUserInterface q;
    return q;
}
std::atomic<UserInterface*> installed{nullptr};
// Set after mainThreadId is written and read before it, so a thread that sees true also sees the
// id. Until then every thread counts as the main one.
std::atomic<bool> mainThreadMarked{false};
std::thread::id mainThreadId;
} // namespace

int DefaultAnswer(MsgDlgButtons buttons) {
    // The order decides, not the caller's mask: Yes, No and Cancel together give mrYes, No and
    // Cancel give mrNo.
    static const std::pair<MsgDlgBtn, ModalResult> order[] = {
        {mbOK, mrOk},   {mbYes, mrYes},       {mbYesToAll, mrYesToAll},
        {mbAll, mrAll}, {mbRetry, mrRetry},   {mbIgnore, mrIgnore},
        {mbNo, mrNo},   {mbCancel, mrCancel}, {mbAbort, mrAbort},
    };
    for (const auto& [button, result] : order)
        if (buttons & button)
            return result;
    return mrOk;
}

void UserInterface::Log(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
}

UserInterface& CurrentUserInterface() {
    UserInterface* ui = installed.load();
    return ui ? *ui : quiet();
}

void SetUserInterface(UserInterface* ui) {
    installed.store(ui);
}

void MarkMainThread() {
    mainThreadId = std::this_thread::get_id();
    mainThreadMarked.store(true);
}

bool IsMainThread() {
    return !mainThreadMarked.load() || std::this_thread::get_id() == mainThreadId;
}

int ShowMessage(const std::string& text, MsgDlgType type, MsgDlgButtons buttons, int helpContext) {
    UserInterface& ui = CurrentUserInterface();
    if (!IsMainThread()) {
        ui.Log(text);
        return DefaultAnswer(buttons);
    }
    return ui.MessageBox(text, type, buttons, helpContext);
}

int QuietUserInterface::MessageBox(const std::string& text, MsgDlgType, MsgDlgButtons buttons, int) {
    Log(text);
    return DefaultAnswer(buttons);
}

int ScriptedUserInterface::MessageBox(const std::string& text, MsgDlgType type, MsgDlgButtons buttons,
                                      int helpContext) {
    Shown s{text, type, buttons, helpContext};
    {
        std::lock_guard lock(mutex_);
        shown.push_back(s);
    }
    // Runs without the lock, so the callback may call Log, which takes the same mutex. An answer
    // queued here already serves this box.
    if (onShow)
        onShow(s);
    std::lock_guard lock(mutex_);
    if (answers.empty())
        return DefaultAnswer(buttons);
    int r = answers.front();
    answers.pop_front();
    return r;
}

void ScriptedUserInterface::Log(const std::string& text) {
    std::lock_guard lock(mutex_);
    logged.push_back(text);
}

// Scopes must end in reverse order of creation, as each restores the pointer it found. ui is not
// owned and must outlive the scope.
ScopedUserInterface::ScopedUserInterface(UserInterface& ui)
    : previous_(installed.load()) {
    SetUserInterface(&ui);
}
ScopedUserInterface::~ScopedUserInterface() {
    SetUserInterface(previous_);
}

} // namespace kursvang
