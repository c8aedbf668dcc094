#pragma once
// The application object of both programs: the last resort at the Qt event
// boundary. An exception that leaves an event handler is recorded in the
// crash file and its message shown (crash::HandleCurrentException); the event
// counts as not handled and the program goes on.

#include <QApplication>

namespace kursvang::crash {

class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace kursvang::crash
