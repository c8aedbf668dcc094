/*
 * Runs an opener while a dialog runner is installed that hands the opened dialog to the look and
 * answers mrCancel, so the opener carries on without a user.
 */
#include "snapshot_dialogs.h"

#include "kursvang/foundation/user_interface.h"
#include "kursvang/ui/forms/dialog_runner.h"

#include <QDialog>
#include <stdexcept>

void LookAtOpenedDialog(const SnapshotLook& look, const std::function<void()>& open) {
    kursvang::QuietUserInterface quiet;
    kursvang::ScopedUserInterface scoped(quiet);
    bool shown = false;
    kursvang::ScopedDialogRunner runner([&](QDialog& dialog) {
        look(dialog);
        shown = true;
        return int(kursvang::mrCancel);
    });
    open();
    if (!shown)
        throw std::runtime_error("dialogen blev ikke vist");
}
