/*
 * Keeps one selected printer and at most one open device, and runs print jobs through them.
 * Printers are listed from a PrinterBackend on first use. The device is opened on first need,
 * falling back to a virtual one for measuring when no default printer is found. A job goes from
 * BeginDoc through NewPage and the canvas to EndDoc or Abort; the NoSpool pair passes through the
 * same states without starting a job on the device. Changing printer, backend or orientation is
 * refused while printing_ is set.
 */
#include "kursvang/print/printer.h"

#include "kursvang/print/engine.h"
#include "kursvang/print/recording_canvas.h"

namespace kursvang::print {

namespace {
constexpr const char* kNoDefault = "Der er ikke valgt en default printer";
constexpr const char* kNotPrinting = "Printer udskriver ikke for øjeblikket";
constexpr const char* kPrinting = "Udskrivning i gang";
constexpr const char* kIndexRange = "Printer-indeks overskrider værdimængde";
constexpr const char* kInvalid = "Valgte printer er ugyldig";
constexpr const char* kNoDevMode = "Operation ikke understøttet på valgte printer";
} // namespace

// An entry with no port matches a request for any port; the driver takes no part.
bool TPrinterDevice::IsEqual(const std::string& /*driver*/, const std::string& device,
                             const std::string& port) const {
    return Device == device && (Port.empty() || Port == port);
}

TQwPrinter::TQwPrinter(std::unique_ptr<PrinterBackend> backend)
    : backend_(std::move(backend)) {}

// Errors from Abort are swallowed, since an exception leaving a destructor ends the program.
TQwPrinter::~TQwPrinter() {
    if (printing_) {
        try {
            Abort();
        } catch (...) {
        }
    }
}

void TQwPrinter::SetBackend(std::unique_ptr<PrinterBackend> backend) {
    CheckPrinting(false);
    // The old device is closed before the backend that opened it is destroyed.
    CloseDevice();
    backend_ = std::move(backend);
    printers_.clear();
    printersBuilt_ = false;
    printerIndex_ = -1;
    settings_ = PrinterSettings{};
}

void TQwPrinter::CheckPrinting(bool expected) const {
    if (printing_ != expected) {
        throw EPrinter(expected ? kNotPrinting : kPrinting);
    }
}

const std::vector<PrinterEntry>& TQwPrinter::Printers() {
    if (!printersBuilt_) {
        printersBuilt_ = true;
        for (const auto& name : backend_->PrinterNames()) {
            printers_.push_back({name, TPrinterDevice("", name, "")});
        }
    }
    return printers_;
}

void TQwPrinter::SetToDefaultPrinter() {
    std::string name = backend_->DefaultPrinterName();
    const auto& list = Printers();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!name.empty() && list[i].Device.Device == name) {
            PrinterSettings s = settings_;
            s.PrinterName = name;
            // Passing the entry's own port makes SetPrinter match this same entry, so the list
            // does not grow and the references into it stay valid.
            SetPrinter(s, list[i].Device.Driver, list[i].Device.Port);
            return;
        }
    }
    throw EPrinter(kNoDefault);
}

int TQwPrinter::PrinterIndex() {
    if (printerIndex_ == -1) {
        SetToDefaultPrinter();
    }
    return printerIndex_;
}

void TQwPrinter::SetPrinterIndex(int index) {
    CheckPrinting(false);
    // -1 asks for the default printer again; if there is none, the call throws and no printer
    // stays selected.
    if (index == -1) {
        CloseDevice();
        printerIndex_ = -1;
        SetToDefaultPrinter();
        return;
    }
    // Checked before anything changes, so a bad index leaves the current choice in place.
    if (index < 0 || index >= static_cast<int>(Printers().size())) {
        throw EPrinter(kIndexRange);
    }
    printerIndex_ = index;
    settings_.PrinterName = printers_[static_cast<std::size_t>(index)].Device.Device;
    CloseDevice();
}

bool TQwPrinter::HasInstalledPrinter() {
    if (printerIndex_ == -1) {
        try {
            SetToDefaultPrinter();
        } catch (const EPrinter&) {
            return false;
        }
    }
    return printerIndex_ >= 0;
}

void TQwPrinter::CloseDevice() {
    device_.reset();
    deviceIsVirtual_ = false;
}

PrinterDevice& TQwPrinter::Device() {
    if (device_) {
        return *device_;
    }
    if (HasInstalledPrinter()) {
        device_ = backend_->OpenPrinter(printers_[static_cast<std::size_t>(printerIndex_)].Device.Device);
        if (!device_) {
            throw EPrinter(kInvalid);
        }
        deviceIsVirtual_ = false;
    } else {
        // No printer installed: layout and preview measure on the virtual
        // printer; a real job is refused in BeginDoc.
        device_ = backend_->OpenVirtualPrinter();
        if (!device_) {
            throw EPrinter(kNoDefault);
        }
        deviceIsVirtual_ = true;
    }
    // The settings are applied at each opening, so they survive a CloseDevice.
    device_->SetOrientation(settings_.Orientation);
    device_->SetCopies(settings_.Copies);
    device_->SetPaper(settings_.PaperName);
    return *device_;
}

void TQwPrinter::BeginDoc(const std::string& title) {
    CheckPrinting(false);
    PrinterDevice& dev = Device();
    if (deviceIsVirtual_) {
        throw EPrinter(kNoDefault);
    }
    // The device may ask for the job's file as it begins: the name is known then.
    jobTitle_ = title;
    try {
        dev.BeginJob();
    } catch (...) {
        jobTitle_.clear();
        throw;
    }
    // Set only after BeginJob has returned, so a failed start leaves the printer idle and the
    // destructor has nothing to abort.
    printing_ = true;
    spooling_ = true;
    pageNumber_ = 1;
}

// Opens the device for measuring but starts no job, so a virtual printer is accepted here.
void TQwPrinter::BeginDocNoSpool() {
    CheckPrinting(false);
    Device();
    printing_ = true;
    spooling_ = false;
    pageNumber_ = 1;
}

void TQwPrinter::EndDocNoSpool() {
    CheckPrinting(true);
    printing_ = false;
    spooling_ = false;
    pageNumber_ = 0;
}

void TQwPrinter::EndDoc() {
    CheckPrinting(true);
    if (spooling_) {
        try {
            Device().EndJob();
        } catch (...) {
            // The state is reset before AbortJob, whose own error is dropped so that the caller
            // gets the one from EndJob.
            printing_ = false;
            spooling_ = false;
            pageNumber_ = 0;
            jobTitle_.clear();
            try {
                device_->AbortJob();
            } catch (...) {
            }
            throw;
        }
    }
    printing_ = false;
    spooling_ = false;
    pageNumber_ = 0;
    jobTitle_.clear();
}

// Does nothing when idle, so error paths can call it at any time. The state is cleared first, so a
// failing AbortJob still leaves the printer idle.
void TQwPrinter::Abort() {
    if (!printing_) {
        return;
    }
    bool wasSpooling = spooling_;
    printing_ = false;
    spooling_ = false;
    pageNumber_ = 0;
    jobTitle_.clear();
    if (wasSpooling && device_) {
        device_->AbortJob();
    }
}

void TQwPrinter::NewPage() {
    CheckPrinting(true);
    if (spooling_) {
        Device().NewPage();
    }
    ++pageNumber_;
}

Canvas& TQwPrinter::GetCanvas() {
    return Device().GetCanvas();
}

DeviceCaps TQwPrinter::Caps() {
    return Device().Caps();
}

int TQwPrinter::PageWidth() {
    return Caps().HorzRes;
}

int TQwPrinter::PageHeight() {
    return Caps().VertRes;
}

TPrinterOrientation TQwPrinter::Orientation() {
    try {
        return Device().Orientation();
    } catch (const EPrinter&) {
        throw EPrinter(kNoDevMode);
    }
}

void TQwPrinter::SetOrientation(TPrinterOrientation orientation) {
    CheckPrinting(false);
    try {
        Device().SetOrientation(orientation);
    } catch (const EPrinter&) {
        throw EPrinter(kNoDevMode);
    }
    // Stored only once the device has taken it, and applied again when a device is next opened.
    settings_.Orientation = orientation;
}

PrinterSettings TQwPrinter::GetPrinter() {
    PrinterSettings s = settings_;
    if (HasInstalledPrinter()) {
        s.PrinterName = printers_[static_cast<std::size_t>(printerIndex_)].Device.Device;
    } else {
        s.PrinterName.clear();
    }
    return s;
}

// Selects an entry by name and port, adding one if none matches. An entry without a port takes
// over the port asked for: after "A" is chosen on LPT1, a request for "A" on LPT2 no longer
// matches and adds "A på LPT2". The device is left closed, so the new settings take effect when
// Device next opens one.
void TQwPrinter::SetPrinter(const PrinterSettings& settings, const std::string& driver,
                            const std::string& port) {
    CheckPrinting(false);
    CloseDevice();
    Printers();
    int found = -1;
    for (std::size_t i = 0; i < printers_.size(); ++i) {
        if (printers_[i].Device.IsEqual(driver, settings.PrinterName, port)) {
            printers_[i].Device.Port = port;
            found = static_cast<int>(i);
            break;
        }
    }
    if (found < 0) {
        printers_.push_back(
            {settings.PrinterName + " på " + port, TPrinterDevice(driver, settings.PrinterName, port)});
        found = static_cast<int>(printers_.size()) - 1;
    }
    printerIndex_ = found;
    settings_ = settings;
}

namespace {
// Names no printers and opens none, so BeginDoc throws on it while measuring still works on a
// recording device.
class NoPrinterBackend : public PrinterBackend {
public:
    std::vector<std::string> PrinterNames() override { return {}; }
    std::string DefaultPrinterName() override { return {}; }
    std::unique_ptr<PrinterDevice> OpenPrinter(const std::string&) override { return nullptr; }
    std::unique_ptr<PrinterDevice> OpenVirtualPrinter() override {
        return std::make_unique<RecordingPrinterDevice>();
    }
};
} // namespace

// Built on the first call and shared by all callers; SetBackend can give it other printers later.
TQwPrinter& QwPrinter() {
    static TQwPrinter printer(std::make_unique<NoPrinterBackend>());
    return printer;
}

// The negative height asks for character height, as in a Windows font. At 600 pixels per inch, 10
// points give 83.3, cut to -83.
FontSpec PrinterFont(TQwPrinter& printer, const std::string& name, int points, int style) {
    FontSpec f;
    f.Name = name;
    f.Height = -static_cast<int>(printer.Caps().LogPixelsY * points / 72.0);
    f.Style = style;
    return f;
}

TDeviceCapsRec GetDeviceCapsRec(const DeviceCaps& caps) {
    TDeviceCapsRec r;
    // Order: DRIVERVERSION, TECHNOLOGY, HORZSIZE, VERTSIZE, HORZRES, VERTRES,
    // LOGPIXELSX, LOGPIXELSY, then 20 values the engine does not use.
    r.Values[2] = caps.HorzSize;
    r.Values[3] = caps.VertSize;
    r.Values[4] = caps.HorzRes;
    r.Values[5] = caps.VertRes;
    r.Values[6] = caps.LogPixelsX;
    r.Values[7] = caps.LogPixelsY;
    return r;
}

} // namespace kursvang::print
