/*
 * A benchmark prints once through TeeBackend, whose printers wrap the canvas so that each drawing
 * call also appends a step to a list. DrawRecorded then draws that list as often as the benchmark
 * asks. The list and the table of fonts belong to the caller and are held here by reference, so
 * both must outlive the backend, its devices and their canvases. Text steps name their font by its
 * index in the table, so the caller has to make one QFont per table entry, in the same order,
 * before the first replay.
 */
#pragma once
// The pages a print to PDF drew, recorded once from the work's own printer
// and drawn again with plain QPainter calls on a QPdfWriter: the floor of
// every benchmark that prints to a PDF file. The tee passes each call on to
// the printer's canvas, so the recorded work writes its own file as usual.

#include "bench_support.h"
#include "kursvang/print/printer.h"
#include "kursvang/print/qt_printers.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace kursvang::bench {

using namespace kursvang::print;

/// A 600 dpi A4 PDF device, as the virtual printer measures on.
inline std::unique_ptr<QPdfWriter> PdfDevice(const QString& file) {
    auto w = std::make_unique<QPdfWriter>(file);
    // One unit is now 1/600 inch, so positions recorded on a 600 dpi printer are drawn without
    // scaling: a step of 300 units is half an inch.
    w->setResolution(600);
    w->setPageSize(QPageSize(QPageSize::A4));
    // Without margins the origin lies at the corner of the paper and recorded positions need no
    // offset.
    w->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    return w;
}

// One drawing step of a printed page, as the work's canvas received it.
struct DrawOp {
    // One flat record serves all kinds. Fields that a kind has no use for stay zero, and text
    // holds the file name when the kind is Picture. The canvas below fills the fields by position,
    // so adding or moving one means changing each braced list there.
    enum Kind { Text, ClippedText, Line, Fill, Box, AngledText, Page, Picture } kind;
    int font = 0; // index into the recorded fonts
    int x = 0, y = 0, x2 = 0, y2 = 0, pen = 0, style = 0, angle = 0;
    TColor color = 0, fill = 0;
    bool filled = false;
    DevRect rect{};
    QString text;
};

// A canvas that passes every call on to the printer's canvas and records the
// drawing, so that the floor can draw the very same pages.
class TeeCanvas final : public print::Canvas {
public:
    TeeCanvas(Canvas& inner, std::vector<DrawOp>& ops, std::vector<FontSpec>& fonts)
        : inner_(inner)
        , ops_(ops)
        , fonts_(fonts) {}
    void SetFont(const FontSpec& font) override { inner_.SetFont(font); }
    const FontSpec& Font() const override { return inner_.Font(); }
    // Measuring is passed on but not recorded, since it leaves no mark on the page; a replay uses
    // the positions that were worked out from it.
    int TextWidth(std::string_view text) override { return inner_.TextWidth(text); }
    TextMetrics GetTextMetrics() override { return inner_.GetTextMetrics(); }
    void TextOut(int x, int y, std::string_view text) override {
        inner_.TextOut(x, y, text);
        // The colour is taken from the current font at the time of the call, because the replay
        // draws text with a pen colour and looks for it in the step.
        ops_.push_back({DrawOp::Text, font(), x, y, 0, 0, 0, 0, 0, Font().Color, 0, false, {}, q(text)});
    }
    void TextRect(const DevRect& clip, int x, int y, std::string_view text) override {
        inner_.TextRect(clip, x, y, text);
        ops_.push_back(
            {DrawOp::ClippedText, font(), x, y, 0, 0, 0, 0, 0, Font().Color, 0, false, clip, q(text)});
    }
    void Line(int x1, int y1, int x2, int y2, int penWidth, TColor color, int penStyle) override {
        inner_.Line(x1, y1, x2, y2, penWidth, color, penStyle);
        ops_.push_back({DrawOp::Line, 0, x1, y1, x2, y2, penWidth, penStyle, 0, color, 0, false, {}, {}});
    }
    void FillRect(const DevRect& rect, TColor color) override {
        inner_.FillRect(rect, color);
        ops_.push_back({DrawOp::Fill, 0, 0, 0, 0, 0, 0, 0, 0, color, 0, false, rect, {}});
    }
    void Rectangle(const DevRect& rect, int penWidth, TColor color, bool filled, TColor fill) override {
        inner_.Rectangle(rect, penWidth, color, filled, fill);
        ops_.push_back({DrawOp::Box, 0, 0, 0, 0, 0, penWidth, 0, 0, color, fill, filled, rect, {}});
    }
    void TextOutAngle(int x, int y, int angle, std::string_view text) override {
        inner_.TextOutAngle(x, y, angle, text);
        ops_.push_back(
            {DrawOp::AngledText, font(), x, y, 0, 0, 0, 0, angle, Font().Color, 0, false, {}, q(text)});
    }
    bool DrawPicture(const DevRect& rect, const std::string& fileName) override {
        ops_.push_back({DrawOp::Picture, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, false, rect, q(fileName)});
        // The caller gets the inner canvas's answer, but the step is in the list whatever that
        // answer is.
        return inner_.DrawPicture(rect, fileName);
    }
    void SetMapping(bool isotropic, int windowX, int windowY, int viewLeft, int viewTop, int viewWidth,
                    int viewHeight) override {
        inner_.SetMapping(isotropic, windowX, windowY, viewLeft, viewTop, viewWidth, viewHeight);
    }
    DevRect ClipBox() const override { return inner_.ClipBox(); }

private:
    static QString q(std::string_view t) {
        // Makes an own copy of the UTF-8 text, as the view need not live longer than the call.
        return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
    }
    // Gives the index of the current font in the shared table and appends the font if it is not
    // there yet. Fonts used in the order A, B, A give 0, 1, 0 and a table of two. Indexes already
    // handed out stay valid because entries are never removed or moved to another place.
    int font() {
        const FontSpec& f = Font();
        for (std::size_t i = 0; i < fonts_.size(); ++i)
            if (fonts_[i] == f)
                return static_cast<int>(i);
        fonts_.push_back(f);
        return static_cast<int>(fonts_.size() - 1);
    }
    Canvas& inner_;
    std::vector<DrawOp>& ops_;
    std::vector<FontSpec>& fonts_;
};

// The work's PDF printer with its drawing recorded.
class TeeDevice final : public PrinterDevice {
public:
    // canvas_ is built from inner_, so inner_ must be declared first, and it must not be null.
    TeeDevice(std::unique_ptr<PrinterDevice> inner, std::vector<DrawOp>& ops, std::vector<FontSpec>& fonts)
        : inner_(std::move(inner))
        , ops_(ops)
        , canvas_(inner_->GetCanvas(), ops, fonts) {}
    DeviceCaps Caps() override { return inner_->Caps(); }
    Canvas& GetCanvas() override { return canvas_; }
    void SetOrientation(TPrinterOrientation o) override { inner_->SetOrientation(o); }
    TPrinterOrientation Orientation() const override { return inner_->Orientation(); }
    void SetCopies(int copies) override { inner_->SetCopies(copies); }
    void SetPaper(const std::string& paper) override { inner_->SetPaper(paper); }
    void BeginJob() override { inner_->BeginJob(); }
    void NewPage() override {
        inner_->NewPage();
        // The page break is a step of its own, since the order of the list is all that tells a
        // replay which page a drawing belongs to.
        ops_.push_back({DrawOp::Page, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, false, {}, {}});
    }
    void EndJob() override { inner_->EndJob(); }
    void AbortJob() override { inner_->AbortJob(); }

private:
    std::unique_ptr<PrinterDevice> inner_;
    std::vector<DrawOp>& ops_;
    TeeCanvas canvas_;
};

class TeeBackend final : public PrinterBackend {
public:
    TeeBackend(const std::string& file, std::vector<DrawOp>& ops, std::vector<FontSpec>& fonts)
        : pdf_(file)
        , ops_(ops)
        , fonts_(fonts) {}
    std::vector<std::string> PrinterNames() override { return pdf_.PrinterNames(); }
    std::string DefaultPrinterName() override { return pdf_.DefaultPrinterName(); }
    std::unique_ptr<PrinterDevice> OpenPrinter(const std::string& name) override {
        auto inner = pdf_.OpenPrinter(name);
        // A printer that could not be opened stays null for the caller to see; wrapping it would
        // dereference the null pointer.
        return inner ? std::make_unique<TeeDevice>(std::move(inner), ops_, fonts_) : nullptr;
    }
    // Handed out unwrapped, so work on the virtual printer adds nothing to the list.
    std::unique_ptr<PrinterDevice> OpenVirtualPrinter() override { return pdf_.OpenVirtualPrinter(); }

private:
    PdfFilePrinterBackend pdf_;
    std::vector<DrawOp>& ops_;
    std::vector<FontSpec>& fonts_;
};

// The recorded pages drawn with QPainter on a QPdfWriter, the fonts made once.
inline void DrawRecorded(const std::vector<DrawOp>& ops, const std::vector<QFont>& fonts,
                         const std::string& file) {
    const std::string work = file + ".new";
    {
        // The painter goes out of scope before the writer, so the PDF is ended and its file closed
        // before CommitWrittenFile takes it over.
        auto writer = PdfDevice(QString::fromStdString(work));
        QPainter p(writer.get());
        p.setBackgroundMode(Qt::TransparentMode);
        // Matches no index, so the first text sets its font.
        int font = -1;
        // The pen (colour, width, dashed) and brush (filled, colour) set last, set again only when they
        // differ, as the printer's canvas sets them.
        std::optional<std::tuple<TColor, int, bool>> penSet;
        // Equals the state of a new painter, which has no brush, so a first unfilled box sets
        // nothing. The pen starts as an empty optional instead, so the first pen is set whatever
        // its values.
        std::pair<bool, TColor> brushSet{false, 0};
        auto setPen = [&](TColor color, int width, bool dashed) {
            if (penSet == std::tuple(color, width, dashed))
                return;
            QPen pen(QtColorFor(color));
            pen.setWidth(width);
            pen.setStyle(dashed ? Qt::DashLine : Qt::SolidLine);
            p.setPen(pen);
            penSet = std::tuple(color, width, dashed);
        };
        for (const DrawOp& op : ops) {
            switch (op.kind) {
            case DrawOp::Page:
                writer->newPage();
                break;
            case DrawOp::Text:
            case DrawOp::ClippedText:
            case DrawOp::AngledText:
                if (op.font != font) {
                    font = op.font;
                    p.setFont(fonts[static_cast<std::size_t>(font)]);
                }
                setPen(op.color, 1, false);
                if (op.kind == DrawOp::Text) {
                    p.drawText(QPointF(op.x, op.y), op.text);
                } else if (op.kind == DrawOp::ClippedText) {
                    // Font and pen are set before the save, so the restore leaves them in force
                    // and the remembered values stay true; only the clip is undone.
                    p.save();
                    // Right and Bottom count as part of the area: Left 10 and Right 19 make a
                    // width of 10.
                    p.setClipRect(QRect(op.rect.Left, op.rect.Top, op.rect.Right - op.rect.Left + 1,
                                        op.rect.Bottom - op.rect.Top + 1));
                    p.drawText(QPointF(op.x, op.y), op.text);
                    p.restore();
                } else {
                    p.save();
                    p.translate(op.x, op.y);
                    // The angle is in tenths of a degree and counter-clockwise, while QPainter
                    // turns clockwise: 900 becomes -90 and the text runs upwards.
                    p.rotate(-op.angle / 10.0);
                    p.drawText(QPointF(0, 0), op.text);
                    p.restore();
                }
                break;
            case DrawOp::Line:
                // Width 0 is Qt's cosmetic pen, one device pixel wide under any transform; widths
                // from 2 up are used as they are.
                setPen(op.color, op.pen <= 1 ? 0 : op.pen, op.style != 0);
                p.drawLine(op.x, op.y, op.x2, op.y2);
                break;
            case DrawOp::Picture:
                p.drawImage(QRect(op.rect.Left, op.rect.Top, op.rect.Right - op.rect.Left + 1,
                                  op.rect.Bottom - op.rect.Top + 1),
                            QImage(op.text));
                break;
            case DrawOp::Fill:
                p.fillRect(QRect(op.rect.Left, op.rect.Top, op.rect.Right - op.rect.Left + 1,
                                 op.rect.Bottom - op.rect.Top + 1),
                           QtColorFor(op.color));
                break;
            case DrawOp::Box: {
                setPen(op.color, op.pen <= 1 ? 0 : op.pen, false);
                // An unfilled box is compared with colour 0, so two of them with different fill
                // values do not set the brush again.
                const std::pair<bool, TColor> brush{op.filled, op.filled ? op.fill : 0};
                if (brush != brushSet) {
                    if (op.filled)
                        p.setBrush(QtColorFor(op.fill));
                    else
                        p.setBrush(Qt::NoBrush);
                    brushSet = brush;
                }
                // No 1 is added here, because drawRect puts its right and bottom edges at left
                // plus width and top plus height: 10 to 19 is width 9 with the last edge at 19.
                p.drawRect(QRect(op.rect.Left, op.rect.Top, op.rect.Right - op.rect.Left,
                                 op.rect.Bottom - op.rect.Top));
                break;
            }
            }
        }
    }
    // The printer syncs its PDF and the folder as it puts the file in place, as every save does.
    CommitWrittenFile(work, file);
}

} // namespace kursvang::bench
