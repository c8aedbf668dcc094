#pragma once
// The engine on Qt: a canvas painting with QPainter and measuring on its
// device, printers through QPrinter (CUPS), the PDF printer that every
// printer list offers, and the virtual A4 printer that serves layout and
// preview where no printer exists.

#include "kursvang/foundation/kept_measures.h"
#include "kursvang/platform/atomic_file.h"
#include "kursvang/print/printer_device.h"

#include <QFont>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QPaintDevice;
class QPainter;
class QPrinter;

namespace kursvang::print {

/// The Qt font for an engine font: the Windows faces map to the Liberation
/// fonts, so layouts do not depend on the machine.
QFont QtFontFor(const FontSpec& font);
QString QtFamilyFor(const std::string& faceName);
/// Colours hold red in the low byte.
QColor QtColorFor(TColor color);
/// The windows' font. The forms name "Tahoma" (and the older "MS Sans
/// Serif"); every window is drawn in the face QtFamilyFor gives that name,
/// at the platform's size, and a widget or table that names a Windows face
/// gets the same face. So the windows look alike on every machine that has
/// the Liberation fonts, whatever else it has: the platform's own "sans
/// serif" differs from one machine's fonts to the next.
void InstallFormFont();

class QtCanvas : public Canvas {
public:
    explicit QtCanvas(QPaintDevice* metricsDevice);
    ~QtCanvas() override;
    /// The painter that draws; none while no job runs (drawing is then refused).
    void SetPainter(QPainter* painter);
    void SetMetricsDevice(QPaintDevice* device);

    void SetFont(const FontSpec& font) override;
    const FontSpec& Font() const override { return font_; }
    int TextWidth(std::string_view text) override;
    /// Kept per font and text while the metrics device stays: a layout measures the same cell texts page
    /// after page and report after report.
    int TextWidthIn(const FontSpec& font, std::string_view text) override;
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
    DevRect ClipBox() const override;

private:
    /// A pen as the canvas sets it: a text's is its colour's (width 1, solid).
    struct PenSpec {
        TColor color = 0;
        int width = 1;
        bool dashed = false;
        bool operator==(const PenSpec&) const = default;
    };
    struct BrushSpec {
        bool filled = false;
        TColor fill = 0;
        bool operator==(const BrushSpec&) const = default;
    };
    QPainter& Painter();
    /// The painter with this pen (and brush): set only when it differs from the one the canvas set last,
    /// since saving and restoring the painter's whole state around every table line and box is most of
    /// what drawing a table costs. Nothing else the canvas draws reads the pen or the brush.
    QPainter& PainterWith(const PenSpec& pen);
    QPainter& PainterWith(const PenSpec& pen, const BrushSpec& brush);
    QPaintDevice* device_;
    QPainter* painter_ = nullptr;
    /// The pen and brush set on the painter; no pen known until one is set.
    std::optional<PenSpec> pen_;
    BrushSpec brush_;
    FontSpec font_;
    QFont qfont_;
    /// The widths TextWidthIn measured, and the font it measured in last.
    KeptMeasures<FontSpec> widths_;
    FontSpec measureSpec_;
    QFont measureFont_;
    bool measureFontMade_ = false;
};

/// The PDF printer that the program's printer list always offers, after the
/// system's printers; the default printer when the system names none.
inline constexpr const char* kPdfFilePrinterName = "PDF-fil";

/// Asks which file a print on the PDF printer writes; none when the user
/// cancels (the print then ends quietly, see EPrintCancelled).
using PdfFileQuestion = std::function<std::optional<std::string>()>;
/// The question the PDF printer asks (the program installs its file dialog);
/// without one every print on the PDF printer is cancelled.
void SetPdfFileQuestion(PdfFileQuestion question);
const PdfFileQuestion& CurrentPdfFileQuestion();

/// A QPrinter-backed device: an installed printer, or a PDF printer.
class QtPrinterDevice : public PrinterDevice {
public:
    /// An installed printer by name.
    explicit QtPrinterDevice(const std::string& printerName);
    /// A PDF printer: A4, the whole page printable, 600 dpi. Each job asks
    /// `askFile` for its file (a cancelled question raises EPrintCancelled)
    /// and writes it through a work file renamed over it at the end, so a
    /// failed or abandoned job leaves an existing file as it was. Without a
    /// question the device only measures: a virtual printer.
    static std::unique_ptr<QtPrinterDevice> Pdf(PdfFileQuestion askFile);
    /// A PDF printer whose jobs write `pdfFile` (a virtual one when it is empty).
    static std::unique_ptr<QtPrinterDevice> Pdf(const std::string& pdfFile);
    ~QtPrinterDevice() override;

    DeviceCaps Caps() override;
    Canvas& GetCanvas() override { return *canvas_; }
    void SetOrientation(TPrinterOrientation orientation) override;
    TPrinterOrientation Orientation() const override;
    void SetCopies(int copies) override;
    void SetPaper(const std::string& paperName) override;
    void BeginJob() override;
    void NewPage() override;
    void EndJob() override;
    void AbortJob() override;

private:
    QtPrinterDevice();
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<QtCanvas> canvas_;
    PdfFileQuestion askFile_;
    // The running PDF job: the file asked for and the work file written.
    std::string pdfTarget_;
    platform::WorkFile workFile_;
};

/// Printers as the system lists them (CUPS), then the PDF printer, which
/// asks its question (SetPdfFileQuestion) at the start of each job.
class QtPrinterBackend : public PrinterBackend {
public:
    std::vector<std::string> PrinterNames() override;
    std::string DefaultPrinterName() override;
    std::unique_ptr<PrinterDevice> OpenPrinter(const std::string& name) override;
    std::unique_ptr<PrinterDevice> OpenVirtualPrinter() override;
};

/// One printer, "PDF", whose jobs write the given file (tests and tools).
class PdfFilePrinterBackend : public PrinterBackend {
public:
    explicit PdfFilePrinterBackend(std::string pdfFile)
        : pdfFile_(std::move(pdfFile)) {}
    std::vector<std::string> PrinterNames() override { return {"PDF"}; }
    std::string DefaultPrinterName() override { return "PDF"; }
    std::unique_ptr<PrinterDevice> OpenPrinter(const std::string& name) override;
    std::unique_ptr<PrinterDevice> OpenVirtualPrinter() override;

private:
    std::string pdfFile_;
};

/// Pages drawn on images and saved as PNG files: the first page as `pngFile`,
/// the next ones with "-2", "-3", ... before the extension. A4 at `dpi`.
class ImageFilePrinterBackend : public PrinterBackend {
public:
    explicit ImageFilePrinterBackend(std::string pngFile, int dpi = 150)
        : pngFile_(std::move(pngFile))
        , dpi_(dpi) {}
    std::vector<std::string> PrinterNames() override { return {"PNG"}; }
    std::string DefaultPrinterName() override { return "PNG"; }
    std::unique_ptr<PrinterDevice> OpenPrinter(const std::string& name) override;
    std::unique_ptr<PrinterDevice> OpenVirtualPrinter() override { return OpenPrinter("PNG"); }

private:
    std::string pngFile_;
    int dpi_;
};

/// Installs the system's printers into the program's printer object and the
/// picture reader of the placed elements (program start-up).
void InstallQtPrinters();

} // namespace kursvang::print
