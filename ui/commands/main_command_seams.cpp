// The registry of the dialogs the main window's commands reach.

#include "kursvang/ui/commands/main_command_seams.h"

namespace kursvang {

// The factory copies run, owner and call into the inner closure, so the dialog can be shown after
// the DialogCall passed to the factory is gone; owner stays a plain pointer and must still be
// alive then.
void MainDialogs::RegisterSimple(const std::string& name,
                                 std::function<DialogAnswer(QWidget* owner, const DialogCall& call)> run) {
    Register(name,
             [run = std::move(run)](QWidget* owner, const DialogCall& call) -> std::unique_ptr<SeamDialog> {
                 return std::make_unique<FunctionDialog>([run, owner, call] { return run(owner, call); });
             });
}

std::set<std::string> MainDialogs::Names() const {
    std::set<std::string> names;
    for (const auto& [name, factory] : factories_)
        names.insert(name);
    return names;
}

std::unique_ptr<SeamDialog> MainDialogs::Create(QWidget* owner, const DialogCall& call) const {
    const auto it = factories_.find(call.Dialog);
    // An entry with an empty function counts as unknown, since calling an empty std::function
    // throws.
    if (it == factories_.end() || !it->second)
        return nullptr;
    return it->second(owner, call);
}

DialogAnswer MainDialogs::Run(QWidget* owner, const DialogCall& call) const {
    std::unique_ptr<SeamDialog> dialog = Create(owner, call);
    // An unknown name gives a default DialogAnswer and shows nothing.
    return dialog ? dialog->Show() : DialogAnswer{};
}

} // namespace kursvang
