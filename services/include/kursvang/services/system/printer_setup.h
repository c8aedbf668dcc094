#pragma once
// The printer set-up: the print engine's printer object hands its current
// printer and settings to the set-up window and takes the user's choice back. The dialog sits behind a
// function, so tests script it.

#include "kursvang/print/printer.h"

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace kursvang::services {

// Runs the set-up dialog on the settings; false when the user cancelled.
// `virtualPrinter` tells that no printer is installed (the PDF printer stands in).
using PrinterSetupDialog = std::function<bool(print::PrinterSettings& settings, bool virtualPrinter)>;

// Shows the dialog for the printer object's current printer; on OK selects the
// chosen printer with its paper, orientation and copies, so every later job of
// the run uses them. Cancelling changes nothing. True when confirmed.
bool RunPrinterSetup(print::TQwPrinter& printer, const PrinterSetupDialog& dialog);

// The set-up window "Printervalg" on the settings, listing `printers` (the
// printer object's list), centred across the screen and a third of the way down.
bool QtPrinterSetupDialog(print::PrinterSettings& settings, const std::vector<std::string>& printers,
                          QWidget* owner);

// The menu's and the report choice's entry: the program's printer object and
// its set-up window. True when the user confirmed.
bool ExecutePrinterSetup(QWidget* owner = nullptr);

} // namespace kursvang::services
