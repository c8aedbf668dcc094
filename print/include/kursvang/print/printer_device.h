#pragma once
// One physical or virtual printer as the printer object drives it: the
// metrics device without a job, and the job calls.

#include "kursvang/print/canvas.h"

#include <memory>
#include <string>
#include <vector>

namespace kursvang::print {

enum class TPrinterOrientation : unsigned char { poPortrait = 0, poLandscape = 1 };

/// The printer settings exchanged with the printer set-up in place of a device
/// mode and its names: printer name, paper, orientation and copies.
struct PrinterSettings {
    std::string PrinterName;
    std::string PaperName = "A4";
    TPrinterOrientation Orientation = TPrinterOrientation::poPortrait;
    int Copies = 1;
    bool operator==(const PrinterSettings&) const = default;
};

class PrinterDevice {
public:
    virtual ~PrinterDevice() = default;
    /// Capabilities of the printable area in the current orientation.
    virtual DeviceCaps Caps() = 0;
    /// The canvas: measures at any time, draws only during a job.
    virtual Canvas& GetCanvas() = 0;
    virtual void SetOrientation(TPrinterOrientation orientation) = 0;
    virtual TPrinterOrientation Orientation() const = 0;
    virtual void SetCopies(int /*copies*/) {}
    virtual void SetPaper(const std::string& /*paperName*/) {}
    /// Starts a spooled job; after it the canvas draws on page 1.
    virtual void BeginJob() = 0;
    virtual void NewPage() = 0;
    /// Ends the job and sends it.
    virtual void EndJob() = 0;
    /// Discards the job: nothing is printed.
    virtual void AbortJob() = 0;
};

/// Where the printer object gets its printers from.
class PrinterBackend {
public:
    virtual ~PrinterBackend() = default;
    virtual std::vector<std::string> PrinterNames() = 0;
    /// The default printer's name, empty when there is none.
    virtual std::string DefaultPrinterName() = 0;
    /// A device for the named printer; none when it cannot be opened.
    virtual std::unique_ptr<PrinterDevice> OpenPrinter(const std::string& name) = 0;
    /// The device that serves layout and preview when no printer is installed.
    virtual std::unique_ptr<PrinterDevice> OpenVirtualPrinter() = 0;
};

} // namespace kursvang::print
