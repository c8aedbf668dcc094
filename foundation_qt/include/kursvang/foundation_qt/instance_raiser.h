#pragma once
// Brings the running instance to the front when a second one starts: the first
// instance listens on a local socket beside its lock file; the second sends
// "raise" there (through SetRaiseRunningInstance) before it ends.

#include <QObject>
#include <QPointer>
#include <QString>

class QLocalServer;
class QWidget;

namespace kursvang {

class TInstanceRaiser : public QObject {
    Q_OBJECT
public:
    // Listens for the given instance name (the lock's name) and raises `window`.
    TInstanceRaiser(const QString& name, QWidget* window, QObject* parent = nullptr);
    // Installs the sender used by CheckSingleInstance in a second instance.
    static void InstallSender();
    static QString SocketPath(const QString& name);

signals:
    void raiseRequested();

private:
    QLocalServer* server_;
    QPointer<QWidget> window_;
};

} // namespace kursvang
