/*
 * Draws text, lines, rectangles and pictures with a QPainter, and measures text against a separate
 * paint device. A font specification becomes a QFont through QtFontFor, both for drawing and for
 * measuring, so the two agree on family and size. Measuring works at any time, but drawing needs a
 * painter handed over by SetPainter and throws without one. The canvas remembers the pen and brush
 * it last set, so any new code that changes them on the painter must keep pen_ and brush_ in step.
 */
#include "kursvang/print/engine.h"
#include "kursvang/print/qt_printers.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <cmath>
#include <cstdlib>

namespace kursvang::print {

// The comparison uses the trimmed, lower-case key, so " Arial " and "ARIAL" both give Liberation
// Sans, as does an empty name. An unlisted face is returned as it was passed, spaces and case
// included.
QString QtFamilyFor(const std::string& faceName) {
    QString name = QString::fromStdString(faceName);
    QString key = name.trimmed().toLower();
    if (key == "times new roman" || key == "times") {
        return QStringLiteral("Liberation Serif");
    }
    if (key == "courier new" || key == "courier") {
        return QStringLiteral("Liberation Mono");
    }
    if (key == "tahoma" || key == "ms sans serif" || key == "arial" || key.isEmpty()) {
        return QStringLiteral("Liberation Sans");
    }
    return name;
}

// Registers the same replacements for fonts that Qt code asks for by name, outside this canvas.
// The application font then gets a new family while its size and other attributes stay.
void InstallFormFont() {
    for (const char* face :
         {"Tahoma", "MS Sans Serif", "Arial", "Times New Roman", "Times", "Courier New", "Courier"})
        QFont::insertSubstitution(QString::fromLatin1(face), QtFamilyFor(face));
    QFont font = QGuiApplication::font();
    font.setFamily(QtFamilyFor("Tahoma"));
    QGuiApplication::setFont(font);
}

QFont QtFontFor(const FontSpec& font) {
    QFont f(QtFamilyFor(font.Name));
    // Heights may be negative, so the sign is dropped: -12 and 12 both give 12 pixels. A height of
    // 0 becomes 1, because Qt rejects a pixel size that is not positive.
    f.setPixelSize(std::max(1, std::abs(font.Height)));
    f.setBold(font.Style & fsBold);
    f.setItalic(font.Style & fsItalic);
    f.setUnderline(font.Style & fsUnderline);
    f.setStrikeOut(font.Style & fsStrikeOut);
    // Kerning and hinting would make a text's width depend on letter pairs and on the pixel grid.
    // Without them a width measured at one resolution scales more evenly to another.
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// The colour holds red in the lowest byte, then green, then blue: 0x0000FF is pure red and
// 0xFF0000 pure blue. Higher bits are ignored.
QColor QtColorFor(TColor c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

QtCanvas::QtCanvas(QPaintDevice* metricsDevice)
    : device_(metricsDevice) {
    qfont_ = QtFontFor(font_);
}

QtCanvas::~QtCanvas() = default;

void QtCanvas::SetPainter(QPainter* painter) {
    painter_ = painter;
    // The new painter has its own pen and brush, so what was remembered of the last one no longer
    // holds. An empty pen_ differs from every pen, which makes the first drawing call set one.
    pen_.reset();
    brush_ = {};
    if (painter_) {
        painter_->setFont(qfont_);
        painter_->setBackgroundMode(Qt::TransparentMode);
        painter_->setBrush(Qt::NoBrush);
    }
}

void QtCanvas::SetMetricsDevice(QPaintDevice* device) {
    device_ = device;
    // Stored widths were measured on the previous device and would be wrong at another resolution.
    // The prepared QFont can stay, since the device enters the measuring only through
    // QFontMetricsF.
    widths_.Clear();
}

QPainter& QtCanvas::Painter() {
    if (!painter_) {
        throw EPrinter("Printer udskriver ikke for øjeblikket");
    }
    return *painter_;
}

QPainter& QtCanvas::PainterWith(const PenSpec& pen) {
    QPainter& p = Painter();
    if (pen_ != pen) {
        QPen q(QtColorFor(pen.color));
        q.setWidth(pen.width);
        q.setStyle(pen.dashed ? Qt::DashLine : Qt::SolidLine);
        p.setPen(q);
        pen_ = pen;
    }
    return p;
}

QPainter& QtCanvas::PainterWith(const PenSpec& pen, const BrushSpec& brush) {
    QPainter& p = PainterWith(pen);
    if (!(brush_ == brush)) {
        if (brush.filled)
            p.setBrush(QtColorFor(brush.fill));
        else
            p.setBrush(Qt::NoBrush);
        brush_ = brush;
    }
    return p;
}

void QtCanvas::SetFont(const FontSpec& font) {
    if (font == font_) {
        return;
    }
    font_ = font;
    qfont_ = QtFontFor(font);
    if (painter_) {
        painter_->setFont(qfont_);
    }
}

int QtCanvas::TextWidth(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    // Built from the device and not from the painter, so a text can be measured before a job has
    // started.
    QFontMetricsF fm(qfont_, device_);
    return RoundEven(
        fm.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))));
}

// Measures in a font other than the current one without selecting it, so drawing is not disturbed.
// The last QFont built for this is kept, and a run of texts in one font builds it once.
int QtCanvas::TextWidthIn(const FontSpec& font, std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    return widths_.Get(font, text, [&] {
        if (!measureFontMade_ || !(measureSpec_ == font)) {
            measureFont_ = font == font_ ? qfont_ : QtFontFor(font);
            measureSpec_ = font;
            measureFontMade_ = true;
        }
        QFontMetricsF fm(measureFont_, device_);
        return RoundEven(
            fm.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))));
    });
}

TextMetrics QtCanvas::GetTextMetrics() {
    QFontMetricsF fm(qfont_, device_);
    TextMetrics m;
    m.Ascent = RoundEven(fm.ascent());
    m.Descent = RoundEven(fm.descent());
    // The height is the sum of the rounded parts, so that ascent and descent fill it exactly. With
    // 10.4 and 3.4 it is 10 + 3 = 13, where rounding the sum 13.8 would give 14.
    m.Height = m.Ascent + m.Descent;
    m.AveCharWidth = RoundEven(fm.averageCharWidth());
    return m;
}

void QtCanvas::TextOut(int x, int y, std::string_view text) {
    QPainter& p = PainterWith({font_.Color});
    // Qt takes y as the baseline of the text, not its top edge.
    p.drawText(QPointF(x, y), QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void QtCanvas::TextRect(const DevRect& clip, int x, int y, std::string_view text) {
    // The pen is set before save(), so restore() brings back that same pen and pen_ stays true.
    // Setting it after save() would leave pen_ naming a pen the painter no longer has.
    QPainter& p = PainterWith({font_.Color});
    p.save();
    // Right and Bottom belong to the rectangle, hence the + 1: Left 10 and Right 19 make a width
    // of 10.
    p.setClipRect(QRect(clip.Left, clip.Top, clip.Right - clip.Left + 1, clip.Bottom - clip.Top + 1));
    p.drawText(QPointF(x, y), QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    p.restore();
}

void QtCanvas::Line(int x1, int y1, int x2, int y2, int penWidth, TColor color, int penStyle) {
    // A pen of width 0 is cosmetic in Qt: it stays one pixel wide however the window is mapped to
    // the viewport. Widths of 1 or less use it, while larger ones scale with the mapping.
    PainterWith({color, penWidth <= 1 ? 0 : penWidth, penStyle != 0}).drawLine(x1, y1, x2, y2);
}

void QtCanvas::FillRect(const DevRect& r, TColor color) {
    Painter().fillRect(QRect(r.Left, r.Top, r.Right - r.Left + 1, r.Bottom - r.Top + 1), QtColorFor(color));
}

void QtCanvas::Rectangle(const DevRect& r, int penWidth, TColor color, bool filled, TColor fill) {
    // No + 1 here, because Qt's outline of a rectangle reaches one pixel beyond its width and
    // height: Left 10 and Right 19 give width 9, and the right edge falls on 19. The fill colour
    // is set to 0 when unfilled, so that rectangles differing only in an unused colour share one
    // brush.
    PainterWith({color, penWidth <= 1 ? 0 : penWidth}, {filled, filled ? fill : 0})
        .drawRect(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top));
}

void QtCanvas::TextOutAngle(int x, int y, int angle, std::string_view text) {
    QPainter& p = PainterWith({font_.Color});
    p.save();
    p.translate(x, y);
    // The angle is in tenths of a degree, counter-clockwise, while Qt turns clockwise for positive
    // values: 900 becomes -90 and the text runs upwards. Translating first makes (x, y) the pivot.
    p.rotate(-angle / 10.0);
    p.drawText(QPointF(0, 0), QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    p.restore();
}

bool QtCanvas::DrawPicture(const DevRect& r, const std::string& fileName) {
    QImage img(QString::fromStdString(fileName));
    // A file that cannot be read is reported before the painter is asked for, so it gives false
    // and not an exception. Otherwise the image is stretched to the rectangle, whatever its
    // proportions.
    if (img.isNull()) {
        return false;
    }
    Painter().drawImage(QRect(r.Left, r.Top, r.Right - r.Left + 1, r.Bottom - r.Top + 1), img);
    return true;
}

void QtCanvas::SetMapping(bool isotropic, int windowX, int windowY, int viewLeft, int viewTop, int viewWidth,
                          int viewHeight) {
    if (!painter_ || windowX <= 0 || windowY <= 0) {
        return;
    }
    int w = viewWidth;
    int h = viewHeight;
    if (isotropic && w > 0 && h > 0) {
        // Keep the window's proportions, anchored at the viewport's origin.
        double sx = double(w) / windowX;
        double sy = double(h) / windowY;
        // The smaller scale fits both directions. A window of 2000 x 4000 in a viewport of 500 x
        // 500 gives 0.25 and 0.125, so 0.125 is used and the viewport shrinks to 250 x 500.
        double s = std::min(sx, sy);
        w = static_cast<int>(windowX * s);
        h = static_cast<int>(windowY * s);
    }
    painter_->setWindow(0, 0, windowX, windowY);
    painter_->setViewport(viewLeft, viewTop, w, h);
}

// Covers the whole metrics device, regardless of any clipping set on the painter, and is empty
// without a device.
DevRect QtCanvas::ClipBox() const {
    if (!device_) {
        return {};
    }
    return {0, 0, device_->width(), device_->height()};
}

namespace {
bool QtPictureSize(const std::string& fileName, int& width, int& height) {
    QImageReader reader(QString::fromStdString(fileName));
    // Asks the reader for the size without loading the picture. When no size can be told, width
    // and height are left untouched.
    QSize size = reader.size();
    if (!size.isValid()) {
        return false;
    }
    width = size.width();
    height = size.height();
    return true;
}
} // namespace

void InstallPictureReader();
void InstallPictureReader() {
    SetPictureSizeReader(&QtPictureSize);
}

} // namespace kursvang::print
