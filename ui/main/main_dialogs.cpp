// The two small dialogs the main window brings itself: the input query and
// the opening of an address.

#include "kursvang/foundation_qt/address_opener.h"
#include "kursvang/ui/main/main_seams.h"

#include <QInputDialog>

namespace kursvang {

// Supplies handlers for the text query and for opening an address, each only where the registry
// has none yet, so one registered earlier stays in force.
void RegisterMainWindowDialogs(MainDialogs& dialogs) {
    if (!dialogs.Has(dlg::InputQuery))
        dialogs.RegisterSimple(dlg::InputQuery, [](QWidget* owner, const DialogCall& call) {
            bool ok = false;
            const QString text =
                QInputDialog::getText(owner, QString::fromStdString(call.Caption),
                                      QString::fromStdString(call.Text), QLineEdit::Normal, QString(), &ok);
            DialogAnswer answer;
            // Cancelling and confirming an empty field both yield empty text, so only ModalResult
            // tells them apart.
            answer.ModalResult = ok ? mrOk : mrCancel;
            answer.Text = text.toStdString();
            return answer;
        });
    if (!dialogs.Has(dlg::OpenUrl))
        dialogs.RegisterSimple(dlg::OpenUrl, [](QWidget*, const DialogCall& call) {
            DialogAnswer answer;
            // Text carries the address here, not a prompt, and a false from OpenAddress reaches
            // the caller as mrCancel.
            answer.ModalResult = OpenAddress(QString::fromStdString(call.Text)) ? mrOk : mrCancel;
            return answer;
        });
}

} // namespace kursvang
