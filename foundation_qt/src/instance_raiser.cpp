/*
 * Lets a second start of the program bring the running one to the front over a local socket. The
 * running instance listens and, on the word "raise", restores and activates its window and emits
 * raiseRequested. The sender installed by InstallSender connects, writes that word and leaves.
 * Both sides derive the address from SocketPath, so they must be given the same name.
 */
#include "kursvang/foundation_qt/instance_raiser.h"

#include "kursvang/foundation/app_plumbing.h"
#include "kursvang/platform/single_instance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

namespace kursvang {

QString TInstanceRaiser::SocketPath(const QString& name) {
    // A slash in the name would point into a subdirectory, so "a/b" becomes the file "a_b.sock".
    QString file = name;
    file.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QString::fromStdString(platform::SingleInstanceLock::runtimeDir().string()) + QLatin1Char('/') +
           file + QStringLiteral(".sock");
}

TInstanceRaiser::TInstanceRaiser(const QString& name, QWidget* window, QObject* parent)
    : QObject(parent)
    , server_(new QLocalServer(this))
    , window_(window) {
    const QString path = SocketPath(name);
    QLocalServer::removeServer(path); // we hold the instance lock: any old socket is stale
    server_->listen(path);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        // One newConnection signal may stand for several waiting sockets, so the queue is emptied.
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().startsWith("raise")) {
                    if (window_) {
                        window_->showNormal();
                        window_->raise();
                        window_->activateWindow();
                    }
                    emit raiseRequested();
                }
                socket->disconnectFromServer();
            });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

void TInstanceRaiser::InstallSender() {
    SetRaiseRunningInstance([](const std::string& name) {
        QLocalSocket socket;
        socket.connectToServer(SocketPath(QString::fromStdString(name)));
        // Each wait blocks for at most half a second. If nobody answers, the sender gives up
        // silently.
        if (socket.waitForConnected(500)) {
            socket.write("raise");
            socket.waitForBytesWritten(500);
            socket.disconnectFromServer();
        }
    });
}

} // namespace kursvang
