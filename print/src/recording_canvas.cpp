/*
 * Stands in for a printer by writing drawing calls as lines of text in calls instead of printing
 * them. RecordingPrinterDevice adds the job stages to its canvas's list, so both kinds are kept in
 * the order they came, and it allows drawing only from BeginJob until the job ends or is aborted.
 * RecordingPrinterBackend creates the devices and remembers them in opened. Text sizes come from
 * the font height alone, so they do not depend on installed fonts.
 */
#include "kursvang/print/recording_canvas.h"

#include "kursvang/print/engine.h"
#include "text_chars.h"

#include <cstdlib>
#include <string>

namespace kursvang::print {

namespace {
// Bold and underline give "BU"; no style gives an empty string, which the callers leave out.
std::string StyleText(int style) {
    std::string s;
    if (style & fsBold) {
        s += 'B';
    }
    if (style & fsItalic) {
        s += 'I';
    }
    if (style & fsUnderline) {
        s += 'U';
    }
    if (style & fsStrikeOut) {
        s += 'O';
    }
    return s;
}
} // namespace

// Each character, not byte, is half the font height wide: at height -83, three characters give 3 *
// 41 = 123.
int RecordingCanvas::TextWidth(std::string_view text) {
    int h = std::abs(font_.Height);
    return static_cast<int>(CharCount(text)) * (h / 2);
}

// Whole-number division can make Height a little smaller than the font: 83 gives 66 + 16 = 82.
TextMetrics RecordingCanvas::GetTextMetrics() {
    int h = std::abs(font_.Height);
    TextMetrics m;
    m.Ascent = h * 8 / 10;
    m.Descent = h * 2 / 10;
    m.Height = m.Ascent + m.Descent;
    m.AveCharWidth = h / 2;
    return m;
}

void RecordingCanvas::Record(std::string line) {
    // Thrown before the line is added, so a refused call leaves no trace.
    if (!drawingAllowed) {
        throw EPrinter("Printer udskriver ikke for øjeblikket");
    }
    calls.push_back(std::move(line));
}

void RecordingCanvas::TextOut(int x, int y, std::string_view text) {
    std::string s = "text " + std::to_string(x) + " " + std::to_string(y) + " \"" + std::string(text) + "\"";
    std::string st = StyleText(font_.Style);
    if (!st.empty()) {
        s += " " + st;
    }
    if (font_.Color != clBlack) {
        s += " color=" + std::to_string(font_.Color);
    }
    Record(std::move(s));
}

// Of the clip, only the left and right edges are recorded.
void RecordingCanvas::TextRect(const DevRect& clip, int x, int y, std::string_view text) {
    std::string s = "text " + std::to_string(x) + " " + std::to_string(y) + " \"" + std::string(text) +
                    "\" clip " + std::to_string(clip.Left) + ".." + std::to_string(clip.Right);
    std::string st = StyleText(font_.Style);
    if (!st.empty()) {
        s += " " + st;
    }
    Record(std::move(s));
}

void RecordingCanvas::Line(int x1, int y1, int x2, int y2, int penWidth, TColor color, int /*penStyle*/) {
    std::string s = "line " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " +
                    std::to_string(y2) + " w" + std::to_string(penWidth);
    if (color != clBlack) {
        s += " color=" + std::to_string(color);
    }
    Record(std::move(s));
}

void RecordingCanvas::FillRect(const DevRect& r, TColor color) {
    Record("fill " + std::to_string(r.Left) + " " + std::to_string(r.Top) + " " + std::to_string(r.Right) +
           " " + std::to_string(r.Bottom) + " color=" + std::to_string(color));
}

void RecordingCanvas::Rectangle(const DevRect& r, int penWidth, TColor color, bool filled, TColor fill) {
    std::string s = "rect " + std::to_string(r.Left) + " " + std::to_string(r.Top) + " " +
                    std::to_string(r.Right) + " " + std::to_string(r.Bottom) + " w" +
                    std::to_string(penWidth) + " color=" + std::to_string(color);
    if (filled) {
        s += " fill=" + std::to_string(fill);
    }
    Record(std::move(s));
}

void RecordingCanvas::TextOutAngle(int x, int y, int angle, std::string_view text) {
    Record("angle " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(angle) + " \"" +
           std::string(text) + "\"");
}

// Reports success without opening the file.
bool RecordingCanvas::DrawPicture(const DevRect& r, const std::string& fileName) {
    Record("picture " + std::to_string(r.Left) + " " + std::to_string(r.Top) + " " + std::to_string(r.Right) +
           " " + std::to_string(r.Bottom) + " " + fileName);
    return true;
}

void RecordingCanvas::SetMapping(bool isotropic, int windowX, int windowY, int viewLeft, int viewTop,
                                 int viewWidth, int viewHeight) {
    // Added directly, not through Record, so a mapping may be set outside a job.
    calls.push_back("mapping " + std::string(isotropic ? "iso " : "aniso ") + std::to_string(windowX) + " " +
                    std::to_string(windowY) + " " + std::to_string(viewLeft) + " " + std::to_string(viewTop) +
                    " " + std::to_string(viewWidth) + " " + std::to_string(viewHeight));
}

RecordingPrinterDevice::RecordingPrinterDevice(DeviceCaps portraitCaps)
    : caps_(portraitCaps) {
    canvas.drawingAllowed = false;
}

// The full sheet: 210 mm at 600 dots per inch is about 4960 pixels, 297 mm about 7016.
DeviceCaps RecordingPrinterDevice::A4At600Dpi() {
    DeviceCaps c;
    c.HorzSize = 210;
    c.VertSize = 297;
    c.HorzRes = 4960;
    c.VertRes = 7016;
    c.LogPixelsX = 600;
    c.LogPixelsY = 600;
    return c;
}

DeviceCaps RecordingPrinterDevice::Caps() {
    DeviceCaps c = caps_;
    // caps_ stays portrait; landscape swaps a copy, giving 7016 by 4960 pixels for A4.
    if (orientation_ == TPrinterOrientation::poLandscape) {
        std::swap(c.HorzSize, c.VertSize);
        std::swap(c.HorzRes, c.VertRes);
    }
    return c;
}

void RecordingPrinterDevice::Stage(const std::string& stage) {
    // failAt runs before the stage is recorded and before its caller changes any state, so by
    // throwing it can play a stage that failed.
    if (failAt) {
        failAt(stage);
    }
    canvas.calls.push_back("job " + stage);
}

void RecordingPrinterDevice::BeginJob() {
    Stage("BeginJob");
    canvas.drawingAllowed = true;
    // The first page is open without a call to NewPage.
    pagesInJob = 1;
}

void RecordingPrinterDevice::NewPage() {
    Stage("NewPage");
    ++pagesInJob;
}

void RecordingPrinterDevice::EndJob() {
    Stage("EndJob");
    canvas.drawingAllowed = false;
    ++jobsEnded;
}

void RecordingPrinterDevice::AbortJob() {
    // Does not go through Stage, so failAt is not asked and an abort can follow a failed stage.
    canvas.calls.push_back("job AbortJob");
    canvas.drawingAllowed = false;
    ++jobsAborted;
}

RecordingPrinterBackend::RecordingPrinterBackend(std::vector<std::string> names, std::string defaultName)
    : names_(std::move(names))
    , default_(std::move(defaultName)) {
    // Tests the members, because the parameters have been moved from.
    if (default_.empty() && !names_.empty()) {
        default_ = names_.front();
    }
}

std::unique_ptr<PrinterDevice> RecordingPrinterBackend::OpenPrinter(const std::string& /*name*/) {
    auto dev = std::make_unique<RecordingPrinterDevice>(caps);
    // Plain pointers: the caller owns the device, so an entry is valid only until the caller
    // destroys it.
    opened.push_back(dev.get());
    if (onOpen) {
        onOpen(*dev);
    }
    return dev;
}

// Virtual devices therefore also appear in opened and pass through onOpen.
std::unique_ptr<PrinterDevice> RecordingPrinterBackend::OpenVirtualPrinter() {
    return OpenPrinter("");
}

} // namespace kursvang::print
