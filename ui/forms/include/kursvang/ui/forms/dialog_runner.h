#pragma once
// How a modal dialog is run: by default its own event loop (exec); tests
// install a runner that shows it, works its controls and hands back the
// result without blocking.

#include <functional>

class QDialog;

namespace kursvang {

using DialogRunner = std::function<int(QDialog& dialog)>;

// Runs the dialog modally through the installed runner; answers its result.
int RunModal(QDialog& dialog);

// Installs a runner for a scope (tests, snapshots).
class ScopedDialogRunner {
public:
    explicit ScopedDialogRunner(DialogRunner runner);
    ~ScopedDialogRunner();
    ScopedDialogRunner(const ScopedDialogRunner&) = delete;
    ScopedDialogRunner& operator=(const ScopedDialogRunner&) = delete;

private:
    DialogRunner previous_;
};

} // namespace kursvang
