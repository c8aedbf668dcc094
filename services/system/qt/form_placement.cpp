/*
 * Fits a form to its contents and centres it on a visible owner or main window, or otherwise in
 * the free area of a screen.
 */
#include "form_placement.h"

#include "kursvang/foundation_qt/message_dlg.h"

#include <QGuiApplication>
#include <QScreen>

namespace kursvang::services {

void PlaceForm(QWidget* form, int position, QWidget* owner) {
    // Sized first, because both centring branches read the frame size.
    form->adjustSize();
    QWidget* centre = owner ? owner->window() : MainWindow();
    if (position == 6 && centre && centre->isVisible()) {
        form->move(CenteredPosition(centre->frameGeometry(), form->frameGeometry().size()));
        return;
    }
    QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (screen)
        form->move(CenteredPosition(screen->availableGeometry(), form->frameGeometry().size()));
}

} // namespace kursvang::services
