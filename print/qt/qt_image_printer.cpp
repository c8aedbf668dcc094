/*
 * Prints to PNG files, one per page, by drawing each page on an A4-sized image in memory. BeginJob
 * and NewPage put a fresh image under the painter, and the files are written in EndJob. A separate
 * blank image, metrics_, gives the canvas something to measure on between jobs and supplies the
 * page size in pixels.
 */
#include "kursvang/print/engine.h"
#include "kursvang/print/qt_printers.h"

#include <QImage>
#include <QPainter>
#include <filesystem>
#include <vector>

namespace kursvang::print {

namespace {
class ImagePrinterDevice : public PrinterDevice {
public:
    ImagePrinterDevice(std::string file, int dpi)
        : file_(std::move(file))
        , dpi_(dpi)
        , metrics_(PageImage())
        , canvas_(&metrics_) {}

    DeviceCaps Caps() override {
        DeviceCaps c;
        bool portrait = orientation_ == TPrinterOrientation::poPortrait;
        c.HorzSize = portrait ? 210 : 297;
        c.VertSize = portrait ? 297 : 210;
        c.HorzRes = metrics_.width();
        c.VertRes = metrics_.height();
        c.LogPixelsX = c.LogPixelsY = dpi_;
        return c;
    }
    Canvas& GetCanvas() override { return canvas_; }
    void SetOrientation(TPrinterOrientation orientation) override {
        orientation_ = orientation;
        // The image is replaced in place, so its address stays the same, but the canvas must still
        // be told in order to forget widths measured before. A page already started keeps its old
        // shape; the next one takes the new orientation.
        metrics_ = PageImage();
        canvas_.SetMetricsDevice(&metrics_);
    }
    TPrinterOrientation Orientation() const override { return orientation_; }
    void BeginJob() override {
        pages_.clear();
        StartPage();
    }
    void NewPage() override {
        FinishPage();
        StartPage();
    }
    void EndJob() override {
        FinishPage();
        std::filesystem::path base(file_);
        for (std::size_t i = 0; i < pages_.size(); ++i) {
            std::filesystem::path out = base;
            if (i > 0) {
                // The first page keeps the given name and later ones get their number: "list.png",
                // "list-2.png", "list-3.png".
                out = base.parent_path() /
                      (base.stem().string() + "-" + std::to_string(i + 1) + base.extension().string());
            }
            if (!pages_[i].save(QString::fromStdString(out.string()), "PNG")) {
                throw Exception("Filen \"" + out.string() + "\" kan ikke gemmes");
            }
        }
        pages_.clear();
    }
    void AbortJob() override {
        // The canvas lets go of the painter before it ends, so no drawing can reach a finished
        // one. Dropping the pages is enough to undo the job, as nothing has been saved before
        // EndJob.
        canvas_.SetPainter(nullptr);
        if (painter_.isActive()) {
            painter_.end();
        }
        pages_.clear();
    }

private:
    QImage PageImage() const {
        // Millimetres to pixels, with the fraction cut off: at 300 dpi a portrait page is 2480 x
        // 3507. The dots per metre let Qt's font metrics see the same resolution.
        int w = static_cast<int>(210 / 25.4 * dpi_);
        int h = static_cast<int>(297 / 25.4 * dpi_);
        if (orientation_ == TPrinterOrientation::poLandscape) {
            std::swap(w, h);
        }
        QImage img(w, h, QImage::Format_RGB32);
        img.setDotsPerMeterX(static_cast<int>(dpi_ / 0.0254));
        img.setDotsPerMeterY(static_cast<int>(dpi_ / 0.0254));
        img.fill(Qt::white);
        return img;
    }
    void StartPage() {
        pages_.push_back(PageImage());
        // The painter holds a pointer into pages_, which adding a page may move in memory. The
        // previous page must therefore be finished before this is called, as NewPage does.
        painter_.begin(&pages_.back());
        painter_.setRenderHint(QPainter::Antialiasing);
        painter_.setRenderHint(QPainter::TextAntialiasing);
        canvas_.SetPainter(&painter_);
    }
    void FinishPage() {
        canvas_.SetPainter(nullptr);
        if (painter_.isActive()) {
            painter_.end();
        }
    }

    std::string file_;
    int dpi_;
    TPrinterOrientation orientation_ = TPrinterOrientation::poPortrait;
    // Built by PageImage() in the constructor, which reads dpi_ and orientation_, so both must be
    // declared above it. canvas_ takes its address and must come after it.
    QImage metrics_;
    QtCanvas canvas_;
    QPainter painter_;
    std::vector<QImage> pages_;
};
} // namespace

std::unique_ptr<PrinterDevice> ImageFilePrinterBackend::OpenPrinter(const std::string& /*name*/) {
    return std::make_unique<ImagePrinterDevice>(pngFile_, dpi_);
}

} // namespace kursvang::print
