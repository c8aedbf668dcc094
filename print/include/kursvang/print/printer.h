#pragma once
// The program's printer object: the list of printers, the current printer,
// its metrics without a job, the print job and the page orientation. The
// whole engine prints only through the one instance `QwPrinter()`.

#include "kursvang/print/printer_device.h"

#include <memory>
#include <string>
#include <vector>

namespace kursvang::print {

class TPrinterDevice {
public:
    TPrinterDevice(std::string driver, std::string device, std::string port)
        : Driver(std::move(driver))
        , Device(std::move(device))
        , Port(std::move(port)) {}
    /// The device name must match; the port only when this entry has one.
    bool IsEqual(const std::string& driver, const std::string& device, const std::string& port) const;

    std::string Driver;
    std::string Device;
    std::string Port;
};

struct PrinterEntry {
    std::string Text;
    TPrinterDevice Device;
};

class TQwPrinter {
public:
    explicit TQwPrinter(std::unique_ptr<PrinterBackend> backend);
    ~TQwPrinter();
    TQwPrinter(const TQwPrinter&) = delete;
    TQwPrinter& operator=(const TQwPrinter&) = delete;

    /// Replaces where printers come from (start-up and tests); forgets the list.
    void SetBackend(std::unique_ptr<PrinterBackend> backend);

    /// Starts a spooled job on the current printer, named `title` (a PDF
    /// printer proposes it as the file's name). Without an installed printer
    /// raises "Der er ikke valgt en default printer".
    void BeginDoc(const std::string& title = std::string());
    /// A layout without a job (the preview): measures only.
    void BeginDocNoSpool();
    void EndDocNoSpool();
    /// Ends the running job: the pages are printed.
    void EndDoc();
    /// Discards the running job (or layout) and clears the printing state;
    /// nothing when no job runs. Every failure path uses it, never EndDoc.
    void Abort();
    void NewPage();

    bool Printing() const { return printing_; }
    /// The name of the job being started or running; empty outside a job.
    const std::string& JobTitle() const { return jobTitle_; }
    bool Spooling() const { return spooling_; }
    int PageNumber() const { return pageNumber_; }

    /// The canvas of the current printer (the virtual one when none is installed).
    Canvas& GetCanvas();
    /// Capabilities of the current printer's printable area.
    DeviceCaps Caps();
    int PageWidth();
    int PageHeight();

    TPrinterOrientation Orientation();
    void SetOrientation(TPrinterOrientation orientation);

    const std::vector<PrinterEntry>& Printers();
    int PrinterIndex();
    void SetPrinterIndex(int index);
    /// True when the current printer is an installed one (not the virtual one).
    bool HasInstalledPrinter();

    /// The current printer with its settings, for the printer set-up.
    PrinterSettings GetPrinter();
    /// Selects a printer by name and adopts its settings; a printer not in
    /// the list is appended with the text "<name> på <port>".
    void SetPrinter(const PrinterSettings& settings, const std::string& driver = "",
                    const std::string& port = "");

    /// Raises "Printer udskriver ikke for øjeblikket" or "Udskrivning i gang"
    /// when `Printing` differs from `expected`.
    void CheckPrinting(bool expected) const;

private:
    void SetToDefaultPrinter();
    PrinterDevice& Device();
    void CloseDevice();

    std::unique_ptr<PrinterBackend> backend_;
    std::unique_ptr<PrinterDevice> device_;
    bool deviceIsVirtual_ = false;
    std::vector<PrinterEntry> printers_;
    bool printersBuilt_ = false;
    int printerIndex_ = -1;
    bool printing_ = false;
    bool spooling_ = false;
    int pageNumber_ = 0;
    std::string jobTitle_;
    PrinterSettings settings_;
};

/// The program's printer object, created on first use. Until the program
/// installs its own backend (the Qt printers), a recording backend without
/// printers serves.
TQwPrinter& QwPrinter();

/// A font for the printer's canvas given in points, e.g. for lines printed
/// through `PrinterTextFile`: PrinterFont(QwPrinter(), "Courier New", 14, fsBold).
FontSpec PrinterFont(TQwPrinter& printer, const std::string& name, int points, int style = 0);

/// Device capability record in the fixed order of the platform's query.
struct TDeviceCapsRec {
    int Values[28] = {};
};
TDeviceCapsRec GetDeviceCapsRec(const DeviceCaps& caps);

} // namespace kursvang::print
