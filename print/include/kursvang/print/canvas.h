#pragma once
// The drawing surface the engine measures and draws on, in device units.
// The Qt implementation paints with QPainter; the recording canvas has fixed
// metrics and records every call for tests.

#include <cstdint>
#include <string>
#include <string_view>

namespace kursvang::print {

/// Colour value with red in the low byte ($00BBGGRR).
using TColor = std::uint32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;

enum FontStyleBits : int { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

/// A font as the engine selects it: `Height` negative is the character (em)
/// height in device units, as the engine's point conversion gives it.
struct FontSpec {
    std::string Name = "Times New Roman";
    int Height = -16;
    int Style = 0;
    TColor Color = clBlack;
    bool operator==(const FontSpec&) const = default;
};

struct TextMetrics {
    int Ascent = 0;
    int Descent = 0;
    int Height = 0;
    int AveCharWidth = 0;
};

struct DevRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const DevRect&) const = default;
};

/// The capabilities the engine reads of a device: the printable area in
/// pixels and millimetres and the resolution.
struct DeviceCaps {
    int HorzSize = 0; // mm
    int VertSize = 0; // mm
    int HorzRes = 0;  // pixels
    int VertRes = 0;  // pixels
    int LogPixelsX = 0;
    int LogPixelsY = 0;
    bool operator==(const DeviceCaps&) const = default;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    virtual void SetFont(const FontSpec& font) = 0;
    virtual const FontSpec& Font() const = 0;
    /// Width of the text in the current font (device units).
    virtual int TextWidth(std::string_view text) = 0;
    /// Width of the text in `font` (device units); the current font stays. A canvas may keep its answers.
    virtual int TextWidthIn(const FontSpec& font, std::string_view text) {
        const FontSpec saved = Font();
        SetFont(font);
        const int width = TextWidth(text);
        SetFont(saved);
        return width;
    }
    virtual TextMetrics GetTextMetrics() = 0;

    /// Draws text with its base line at y.
    virtual void TextOut(int x, int y, std::string_view text) = 0;
    /// As TextOut, clipped to the rectangle (right and bottom included).
    virtual void TextRect(const DevRect& clip, int x, int y, std::string_view text) = 0;
    virtual void Line(int x1, int y1, int x2, int y2, int penWidth, TColor color, int penStyle = 0) = 0;
    virtual void FillRect(const DevRect& rect, TColor color) = 0;
    /// Frame of a rectangle (right and bottom included), optionally filled.
    virtual void Rectangle(const DevRect& rect, int penWidth, TColor color, bool filled, TColor fill) = 0;
    /// Text at an angle in tenths of a degree, counter-clockwise.
    virtual void TextOutAngle(int x, int y, int angle, std::string_view text) = 0;
    /// Draws a picture file stretched into the rectangle; false when it cannot be read.
    virtual bool DrawPicture(const DevRect& rect, const std::string& fileName) = 0;

    /// The preview's logical window onto the viewport (no-op on a printer).
    virtual void SetMapping(bool /*isotropic*/, int /*windowX*/, int /*windowY*/, int /*viewLeft*/,
                            int /*viewTop*/, int /*viewWidth*/, int /*viewHeight*/) {}
    virtual DevRect ClipBox() const { return {}; }
};

/// Reads the size of a picture file in pixels; false when it cannot be read.
/// Installed by the Qt layer; without it pictures have no size.
using PictureSizeReader = bool (*)(const std::string& fileName, int& width, int& height);
void SetPictureSizeReader(PictureSizeReader reader);
bool ReadPictureSize(const std::string& fileName, int& width, int& height);

} // namespace kursvang::print
