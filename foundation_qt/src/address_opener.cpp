#include "kursvang/foundation_qt/address_opener.h"

#include "kursvang/foundation/user_interface.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace kursvang {

std::string AddressNotOpenedText(const QString& address) {
    return "Adressen kunne ikke åbnes, fordi der ikke blev fundet et program (en browser eller et "
           "e-mailprogram), der kan åbne den.\r\n\r\nDu kan selv åbne adressen:\r\n" +
           address.toStdString();
}

bool OpenAddress(const QString& address) {
    const auto notOpened = [address] {
        ShowMessage(AddressNotOpenedText(address), MsgDlgType::Warning, mbOK);
    };
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty() || !QCoreApplication::instance()) {
        if (QDesktopServices::openUrl(QUrl(address)))
            return true;
        notOpened();
        return false;
    }
    // xdg-open tells by its exit code whether it found a program for the
    // address; on some desktops it waits for the browser it starts, so its end
    // is waited for by the event loop, not here. Its own complaint stays off the
    // program's standard error: the message says it.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(xdgOpen);
    process->setArguments({address});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
                     [process, notOpened](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if ((status != QProcess::NormalExit || exitCode != 0) &&
                             !QCoreApplication::closingDown())
                             notOpened();
                     });
    // A program that ends while xdg-open waits stops waiting, quietly; a browser it started keeps running.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, process, [process] {
        process->disconnect();
        process->kill();
        process->waitForFinished();
    });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, notOpened](QProcess::ProcessError e) {
                         if (e != QProcess::FailedToStart)
                             return;
                         process->deleteLater();
                         notOpened();
                     });
    process->start();
    return true;
}

} // namespace kursvang
