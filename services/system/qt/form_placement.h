#pragma once
// Where the system windows open: position 6 centres a form on its owner (the
// main window when none is given), any other position on the screen.

#include <QWidget>

namespace kursvang::services {

void PlaceForm(QWidget* form, int position, QWidget* owner);

// Runs a handler of a window event: an exception is shown as an error
// message and the window stays usable.
template <typename F>
void Guarded(QWidget* form, F&& f);

} // namespace kursvang::services

#include "kursvang/foundation_qt/message_dlg.h"

#include <exception>
#include <string>

namespace kursvang::services {

template <typename F>
void Guarded(QWidget* form, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        CenteredMessageDlg(std::string(e.what()), MsgDlgType::Error, mbOK, form, 0);
    }
}

} // namespace kursvang::services
