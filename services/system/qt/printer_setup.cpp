/*
 * Lets the user pick printer settings and applies them to the printer object. ExecutePrinterSetup
 * collects the printer names and gives RunPrinterSetup a callback that opens the Qt dialog;
 * RunPrinterSetup passes that callback a copy of the current settings and writes it back only
 * after an accepted dialog.
 */
#include "kursvang/services/system/printer_setup.h"

#include "kursvang/foundation_qt/message_dlg.h"
#include "kursvang/services/system/printer_setup_form.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <exception>

namespace kursvang::services {
using print::PrinterSettings;
using print::TPrinterOrientation;

bool RunPrinterSetup(print::TQwPrinter& printer, const PrinterSetupDialog& dialog) {
    const bool virtualPrinter = !printer.HasInstalledPrinter();
    PrinterSettings settings = printer.GetPrinter();
    // An empty callback counts as a cancel, and the printer stays untouched.
    if (!dialog || !dialog(settings, virtualPrinter))
        return false;
    if (virtualPrinter || settings.PrinterName.empty()) {
        // Only the virtual printer exists: it keeps the orientation for layout
        // and preview.
        printer.SetOrientation(settings.Orientation);
        return true;
    }
    // Both stay empty when no listed device carries the chosen name; SetPrinter is called all the
    // same.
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

bool QtPrinterSetupDialog(PrinterSettings& settings, const std::vector<std::string>& printers,
                          QWidget* owner) {
    TfPrinterValg dialog(printers, owner ? owner : MainWindow());
    dialog.SetSettings(settings);
    // Across the screen's middle, a third of the way down, once it has its size.
    QTimer::singleShot(0, &dialog, [&dialog] {
        if (QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            // With a 1920 x 1080 area at 0,0 and a 400 x 300 dialog this gives x = 760 and y =
            // 260.
            dialog.move(area.x() + (area.width() - dialog.width()) / 2,
                        area.y() + (area.height() - dialog.height()) / 3);
        }
    });
    if (dialog.exec() != mrOk)
        return false;
    // Written only after OK, so a cancel leaves the caller's settings alone.
    settings = dialog.Settings();
    return true;
}

bool ExecutePrinterSetup(QWidget* owner) {
    try {
        print::TQwPrinter& printer = print::QwPrinter();
        // The list every print chooses from: the system's printers, then the PDF printer.
        std::vector<std::string> printers;
        for (const auto& entry : printer.Printers())
            printers.push_back(entry.Device.Device);
        return RunPrinterSetup(printer, [owner, printers](PrinterSettings& s, bool) {
            return QtPrinterSetupDialog(s, printers, owner);
        });
    } catch (const std::exception& e) {
        // The caller gets the same false as for a cancel; only the message tells the two apart.
        CenteredMessageDlg(std::string(e.what()), MsgDlgType::Error, mbOK, owner, 0);
        return false;
    }
}

} // namespace kursvang::services
