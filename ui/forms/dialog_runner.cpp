/*
 * Sends modal dialogs through one shared runner, or plain exec() when that is empty.
 */
#include "kursvang/ui/forms/dialog_runner.h"

#include <QDialog>

namespace kursvang {

namespace {
DialogRunner& installed() {
    static DialogRunner runner;
    return runner;
}
} // namespace

int RunModal(QDialog& dialog) {
    if (installed())
        return installed()(dialog);
    return dialog.exec();
}

ScopedDialogRunner::ScopedDialogRunner(DialogRunner runner)
    : previous_(std::move(installed())) {
    installed() = std::move(runner);
}

ScopedDialogRunner::~ScopedDialogRunner() {
    // Nested scopes must end in reverse order, or an outdated runner comes back.
    installed() = std::move(previous_);
}

} // namespace kursvang
