// The registry of the dialogs the main window's commands reach, and the two
// small ones the window brings itself: the input query and the opening of an
// address.

#include "kursvang/ui/main/main_command_seams.h"

#include <QDesktopServices>
#include <QInputDialog>
#include <QUrl>

namespace kursvang {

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
    if (it == factories_.end() || !it->second)
        return nullptr;
    return it->second(owner, call);
}

DialogAnswer MainDialogs::Run(QWidget* owner, const DialogCall& call) const {
    std::unique_ptr<SeamDialog> dialog = Create(owner, call);
    return dialog ? dialog->Show() : DialogAnswer{};
}

void RegisterMainWindowDialogs(MainDialogs& dialogs) {
    if (!dialogs.Has(dlg::InputQuery))
        dialogs.RegisterSimple(dlg::InputQuery, [](QWidget* owner, const DialogCall& call) {
            bool ok = false;
            const QString text =
                QInputDialog::getText(owner, QString::fromStdString(call.Caption),
                                      QString::fromStdString(call.Text), QLineEdit::Normal, QString(), &ok);
            DialogAnswer answer;
            answer.ModalResult = ok ? mrOk : mrCancel;
            answer.Text = text.toStdString();
            return answer;
        });
    if (!dialogs.Has(dlg::OpenUrl))
        dialogs.RegisterSimple(dlg::OpenUrl, [](QWidget*, const DialogCall& call) {
            DialogAnswer answer;
            answer.ModalResult =
                QDesktopServices::openUrl(QUrl(QString::fromStdString(call.Text))) ? mrOk : mrCancel;
            return answer;
        });
}

} // namespace kursvang
