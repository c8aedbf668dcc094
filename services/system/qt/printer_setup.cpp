#include "kursvang/services/system/printer_setup.h"

#include "kursvang/foundation_qt/message_dlg.h"
#include "kursvang/print/qt_printers.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QTimer>
#include <exception>

namespace kursvang::services {
using print::PrinterSettings;
using print::TPrinterOrientation;

bool RunPrinterSetup(print::TQwPrinter& printer, const PrinterSetupDialog& dialog) {
    const bool virtualPrinter = !printer.HasInstalledPrinter();
    PrinterSettings settings = printer.GetPrinter();
    if (!dialog || !dialog(settings, virtualPrinter))
        return false;
    if (virtualPrinter || settings.PrinterName.empty()) {
        // Only the virtual printer exists: it keeps the orientation for layout
        // and preview.
        printer.SetOrientation(settings.Orientation);
        return true;
    }
    std::string driver, port;
    for (const auto& entry : printer.Printers()) {
        if (entry.Device.Device == settings.PrinterName) {
            driver = entry.Device.Driver;
            port = entry.Device.Port;
            break;
        }
    }
    printer.SetPrinter(settings, driver, port);
    return true;
}

namespace {

QPageSize PageSizeOf(const std::string& paperName) {
    const QString name = QString::fromStdString(paperName);
    for (int id = 0; id <= static_cast<int>(QPageSize::LastPageSize); ++id) {
        QPageSize size(static_cast<QPageSize::PageSizeId>(id));
        if (size.name().compare(name, Qt::CaseInsensitive) == 0 ||
            QPageSize::key(size.id()).compare(name, Qt::CaseInsensitive) == 0)
            return size;
    }
    return QPageSize(QPageSize::A4);
}

} // namespace

bool QtPrinterSetupDialog(PrinterSettings& settings, bool virtualPrinter, QWidget* owner) {
    QPrinter qprinter(QPrinter::HighResolution);
    // The dialog's own PDF output stands for the program's PDF printer.
    const bool pdf =
        virtualPrinter || settings.PrinterName.empty() || settings.PrinterName == print::kPdfFilePrinterName;
    if (pdf)
        qprinter.setOutputFormat(QPrinter::PdfFormat);
    else
        qprinter.setPrinterName(QString::fromStdString(settings.PrinterName));
    qprinter.setPageSize(PageSizeOf(settings.PaperName));
    qprinter.setPageOrientation(settings.Orientation == TPrinterOrientation::poLandscape
                                    ? QPageLayout::Landscape
                                    : QPageLayout::Portrait);
    qprinter.setCopyCount(settings.Copies);
    QPrintDialog dialog(&qprinter, owner ? owner : MainWindow());
    dialog.setWindowTitle(QStringLiteral("Printervalg"));
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    // Across the screen's middle, a third of the way down, once it has its size.
    QTimer::singleShot(0, &dialog, [&dialog] {
        if (QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            dialog.move(area.x() + (area.width() - dialog.width()) / 2,
                        area.y() + (area.height() - dialog.height()) / 3);
        }
    });
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (qprinter.outputFormat() != QPrinter::PdfFormat)
        settings.PrinterName = qprinter.printerName().toStdString();
    else
        settings.PrinterName = virtualPrinter ? std::string() : std::string(print::kPdfFilePrinterName);
    settings.Orientation = qprinter.pageLayout().orientation() == QPageLayout::Landscape
                               ? TPrinterOrientation::poLandscape
                               : TPrinterOrientation::poPortrait;
    settings.PaperName = QPageSize::key(qprinter.pageLayout().pageSize().id()).toStdString();
    settings.Copies = qprinter.copyCount();
    return true;
}

bool ExecutePrinterSetup(QWidget* owner) {
    try {
        return RunPrinterSetup(print::QwPrinter(), [owner](PrinterSettings& s, bool virtualPrinter) {
            return QtPrinterSetupDialog(s, virtualPrinter, owner);
        });
    } catch (const std::exception& e) {
        CenteredMessageDlg(std::string(e.what()), MsgDlgType::Error, mbOK, owner, 0);
        return false;
    }
}

} // namespace kursvang::services
