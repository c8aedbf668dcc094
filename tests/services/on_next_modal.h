#pragma once
// For the services' window tests: acting on a modal window that a call shows
// and waits on, from a timer that fires while its event loop runs.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace kursvang::test {

/// Runs `act` on the next modal window as soon as it shows.
inline void OnNextModal(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start();
}

} // namespace kursvang::test
