#pragma once
// A canvas and printer with fixed metrics that record every call, so that
// layout and output can be checked exactly without fonts or a printer.
//
// Metrics for a font of character height h device units: every character is
// h/2 wide, ascent is 8h/10, descent 2h/10 (integer division).

#include "kursvang/print/printer_device.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kursvang::print {

class RecordingCanvas : public Canvas {
public:
    void SetFont(const FontSpec& font) override { font_ = font; }
    const FontSpec& Font() const override { return font_; }
    int TextWidth(std::string_view text) override;
    TextMetrics GetTextMetrics() override;
    void TextOut(int x, int y, std::string_view text) override;
    void TextRect(const DevRect& clip, int x, int y, std::string_view text) override;
    void Line(int x1, int y1, int x2, int y2, int penWidth, TColor color, int penStyle) override;
    void FillRect(const DevRect& rect, TColor color) override;
    void Rectangle(const DevRect& rect, int penWidth, TColor color, bool filled, TColor fill) override;
    void TextOutAngle(int x, int y, int angle, std::string_view text) override;
    bool DrawPicture(const DevRect& rect, const std::string& fileName) override;
    void SetMapping(bool isotropic, int windowX, int windowY, int viewLeft, int viewTop, int viewWidth,
                    int viewHeight) override;
    DevRect ClipBox() const override { return clipBox; }

    /// One line per drawing call, e.g. `text 590 900 "Hansen" B`.
    std::vector<std::string> calls;
    /// When false, drawing calls are refused as on a printer without a job.
    bool drawingAllowed = true;
    DevRect clipBox;

private:
    void Record(std::string line);
    FontSpec font_;
};

/// A printer device on a recording canvas; the job calls are recorded in the
/// canvas's call list too. `failAt` lets a test raise at a named stage
/// ("BeginJob", "NewPage", "EndJob").
class RecordingPrinterDevice : public PrinterDevice {
public:
    explicit RecordingPrinterDevice(DeviceCaps portraitCaps = A4At600Dpi());
    static DeviceCaps A4At600Dpi();

    DeviceCaps Caps() override;
    Canvas& GetCanvas() override { return canvas; }
    void SetOrientation(TPrinterOrientation orientation) override { orientation_ = orientation; }
    TPrinterOrientation Orientation() const override { return orientation_; }
    void BeginJob() override;
    void NewPage() override;
    void EndJob() override;
    void AbortJob() override;

    RecordingCanvas canvas;
    std::function<void(const std::string& stage)> failAt;
    int jobsEnded = 0;
    int jobsAborted = 0;
    int pagesInJob = 0;

private:
    void Stage(const std::string& stage);
    DeviceCaps caps_;
    TPrinterOrientation orientation_ = TPrinterOrientation::poPortrait;
};

/// A backend over recording devices: the named printers all share the caps
/// given; the first is the default unless `defaultName` says otherwise.
class RecordingPrinterBackend : public PrinterBackend {
public:
    explicit RecordingPrinterBackend(std::vector<std::string> names = {"Test"}, std::string defaultName = "");
    std::vector<std::string> PrinterNames() override { return names_; }
    std::string DefaultPrinterName() override { return default_; }
    std::unique_ptr<PrinterDevice> OpenPrinter(const std::string& name) override;
    std::unique_ptr<PrinterDevice> OpenVirtualPrinter() override;

    /// The devices opened so far (owned by the printer object; valid while it keeps them).
    std::vector<RecordingPrinterDevice*> opened;
    /// Capabilities (portrait) of the devices opened from now on.
    DeviceCaps caps = RecordingPrinterDevice::A4At600Dpi();
    std::function<void(RecordingPrinterDevice&)> onOpen;

private:
    std::vector<std::string> names_;
    std::string default_;
};

} // namespace kursvang::print
