/*
 * Implements print objects that stand at their own coordinates: straight lines, boxes, pictures
 * and angled text. Each can clone, compare and dump itself, and Draw converts the stored position
 * to device units through the transform object before painting on its canvas. Straight lines may
 * first take coordinates from the running print position in Complete. Picture sizes come from a
 * reader function that has to be registered beforehand, and drawing a picture first checks that
 * its file exists.
 */
#include "kursvang/print/placed.h"

#include "kursvang/print/transform.h"

#include <cstdlib>
#include <filesystem>

namespace kursvang::print {

namespace {
PictureSizeReader& SizeReader() {
    static PictureSizeReader reader = nullptr;
    // Returning a reference lets SetPictureSizeReader assign the one pointer that ReadPictureSize
    // calls.
    return reader;
}

void DumpHead(std::ostream& out, int indent, const TCodeBaseObj& obj) {
    out << std::string(static_cast<std::size_t>(indent), ' ') << obj.GetDescription() << "\n";
}
} // namespace

void SetPictureSizeReader(PictureSizeReader reader) {
    SizeReader() = reader;
}

bool ReadPictureSize(const std::string& fileName, int& width, int& height) {
    // Without a registered reader the result is false and width and height are left alone.
    return SizeReader() && SizeReader()(fileName, width, height);
}

std::unique_ptr<TCodeBaseObj> TStregObj::Clone() const {
    auto s = std::make_unique<TStregObj>();
    s->CoorX = CoorX;
    s->CoorY = CoorY;
    s->StregType = StregType;
    s->Len = Len;
    s->PenStyle = PenStyle;
    s->Color = Color;
    s->Width = Width;
    s->StregMode = StregMode;
    return s;
}

bool TStregObj::IsEqual(const TCodeBaseObj& other) const {
    if (!SameClass(other)) {
        return false;
    }
    const auto& o = static_cast<const TStregObj&>(other);
    return PositionEqual(o) && StregType == o.StregType && Len == o.Len && PenStyle == o.PenStyle &&
           Color == o.Color && Width == o.Width && StregMode == o.StregMode;
}

void TStregObj::WriteDump(std::ostream& out, int indent) const {
    DumpHead(out, indent, *this);
    std::string pad(static_cast<std::size_t>(indent + 3), ' ');
    out << pad << "StregType=" << (StregType == 0 ? "HorzStreg" : "VertStreg") << "\n";
    out << pad << "Len=" << FormatLen(Len) << "\n";
}

// Bit value 1 takes x from the print position and bit value 2 takes y from the line, so mode 3
// takes both and mode 0 keeps the stored coordinates. It must run before Draw, which reads CoorX
// and CoorY.
void TStregObj::Complete(TTransObj& /*trans*/, double printX, double lineY) {
    if (StregMode & 1) {
        CoorX = printX;
    }
    if (StregMode & 2) {
        CoorY = lineY;
    }
}

void TStregObj::Draw(TTransObj& trans) {
    Canvas& c = trans.GetCanvas();
    int x = trans.PosToDevX(CoorX);
    int y = trans.PosToDevY(CoorY);
    if (StregType == 0) {
        // The start unit counts towards the length: from x 100 with 50 device units the end is
        // 149. Types other than 0 and 1 draw nothing.
        c.Line(x, y, x + trans.LenToDevX(Len) - 1, y, Width, Color, PenStyle);
    } else if (StregType == 1) {
        c.Line(x, y, x, y + trans.LenToDevY(Len) - 1, Width, Color, PenStyle);
    }
}

std::unique_ptr<TCodeBaseObj> TBoxObj::Clone() const {
    auto b = std::make_unique<TBoxObj>();
    b->CoorX = CoorX;
    b->CoorY = CoorY;
    b->XLen = XLen;
    b->YLen = YLen;
    b->PenStyle = PenStyle;
    b->Color = Color;
    b->Width = Width;
    b->HasBrush = HasBrush;
    b->BrushColor = BrushColor;
    return b;
}

bool TBoxObj::IsEqual(const TCodeBaseObj& other) const {
    if (!SameClass(other)) {
        return false;
    }
    const auto& o = static_cast<const TBoxObj&>(other);
    // The brush colour matters only when there is a brush, so two unfilled boxes that differ in
    // BrushColor alone are equal.
    return PositionEqual(o) && XLen == o.XLen && YLen == o.YLen && PenStyle == o.PenStyle &&
           Color == o.Color && Width == o.Width && HasBrush == o.HasBrush &&
           (!HasBrush || BrushColor == o.BrushColor);
}

void TBoxObj::WriteDump(std::ostream& out, int indent) const {
    DumpHead(out, indent, *this);
    std::string pad(static_cast<std::size_t>(indent + 3), ' ');
    out << pad << "XLen=" << FormatLen(XLen) << "\n";
    out << pad << "YLen=" << FormatLen(YLen) << "\n";
}

void TBoxObj::Draw(TTransObj& trans) {
    int x = trans.PosToDevX(CoorX);
    int y = trans.PosToDevY(CoorY);
    DevRect r{x, y, x + trans.LenToDevX(XLen) - 1, y + trans.LenToDevY(YLen) - 1};
    trans.GetCanvas().Rectangle(r, Width, Color, HasBrush, BrushColor);
}

TPicObj::TPicObj(std::string fileName)
    : FileName(std::move(fileName)) {
    ReadSize();
}

// Reads into locals first, so a failure keeps the sizes already stored. The error_code overload
// turns a file system error into a plain false instead of an exception.
bool TPicObj::ReadSize() {
    int w = 0;
    int h = 0;
    std::error_code ec;
    if (!std::filesystem::exists(FileName, ec) || !ReadPictureSize(FileName, w, h)) {
        return false;
    }
    OXFilePix = w;
    OYFilePix = h;
    return true;
}

std::unique_ptr<TCodeBaseObj> TPicObj::Clone() const {
    // The constructor tries to read the size from the file again; the assignments below then
    // overwrite it with this object's values, so a file changed or removed in the meantime does
    // not alter the clone.
    auto p = std::make_unique<TPicObj>(FileName);
    p->CoorX = CoorX;
    p->CoorY = CoorY;
    p->OXLen = OXLen;
    p->OYLen = OYLen;
    p->OXFilePix = OXFilePix;
    p->OYFilePix = OYFilePix;
    p->PosXMode = PosXMode;
    p->PosYMode = PosYMode;
    p->SizeXMode = SizeXMode;
    p->SizeYMode = SizeYMode;
    return p;
}

bool TPicObj::IsEqual(const TCodeBaseObj& other) const {
    if (!SameClass(other)) {
        return false;
    }
    const auto& o = static_cast<const TPicObj&>(other);
    return PositionEqual(o) && OXLen == o.OXLen && FileName == o.FileName && OYLen == o.OYLen &&
           OXFilePix == o.OXFilePix && OYFilePix == o.OYFilePix && PosXMode == o.PosXMode &&
           PosYMode == o.PosYMode && SizeXMode == o.SizeXMode && SizeYMode == o.SizeYMode;
}

void TPicObj::WriteDump(std::ostream& out, int indent) const {
    DumpHead(out, indent, *this);
    out << std::string(static_cast<std::size_t>(indent + 3), ' ') << "FileName=" << FileName << "\n";
}

void TPicObj::Draw(TTransObj& trans) {
    std::error_code ec;
    if (!std::filesystem::exists(FileName, ec)) {
        return;
    }
    int x = trans.PosToDevX(CoorX);
    int y = trans.PosToDevY(CoorY);
    DevRect r;
    // Both lengths must be positive to set the drawn size; with only one given, the file's pixel
    // size is used. Those pixels are taken as device units without conversion, so a picture 200
    // pixels wide spans 200 units.
    if (OXLen > 0 && OYLen > 0) {
        r = {x, y, x + trans.LenToDevX(OXLen) - 1, y + trans.LenToDevY(OYLen) - 1};
    } else {
        r = {x, y, x + OXFilePix - 1, y + OYFilePix - 1};
    }
    // A picture that cannot be read is skipped rather than ending the job half-way.
    trans.GetCanvas().DrawPicture(r, FileName);
}

// The caller's rectangle is already in device units and replaces the object's own position and
// size.
void TPicObj::DrawInRect(TTransObj& trans, const DevRect& rect) {
    std::error_code ec;
    if (std::filesystem::exists(FileName, ec)) {
        trans.GetCanvas().DrawPicture(rect, FileName);
    }
}

TFontExtObj::TFontExtObj(std::string text)
    : Text(std::move(text)) {}

std::unique_ptr<TCodeBaseObj> TFontExtObj::Clone() const {
    auto f = std::make_unique<TFontExtObj>(Text);
    f->CoorX = CoorX;
    f->CoorY = CoorY;
    f->Angle = Angle;
    f->FontName = FontName;
    f->FontSize = FontSize;
    f->FontStyle = FontStyle;
    f->FontColor = FontColor;
    return f;
}

bool TFontExtObj::IsEqual(const TCodeBaseObj& other) const {
    if (!SameClass(other)) {
        return false;
    }
    const auto& o = static_cast<const TFontExtObj&>(other);
    return PositionEqual(o) && Text == o.Text && Angle == o.Angle && FontName == o.FontName &&
           FontSize == o.FontSize && FontStyle == o.FontStyle && FontColor == o.FontColor;
}

void TFontExtObj::WriteDump(std::ostream& out, int indent) const {
    DumpHead(out, indent, *this);
    out << std::string(static_cast<std::size_t>(indent + 3), ' ') << "Text=" << Text << "\n";
}

void TFontExtObj::Draw(TTransObj& trans) {
    Canvas& c = trans.GetCanvas();
    // The canvas font also applies to whatever is drawn next, so it is put back after the text.
    FontSpec saved = c.Font();
    FontSpec f;
    f.Name = FontName;
    // The sign of FontSize is dropped, so -12 and 12 print at the same height.
    f.Height = trans.PointsToHeight(std::abs(FontSize));
    f.Style = FontStyle;
    f.Color = FontColor;
    c.SetFont(f);
    c.TextOutAngle(trans.PosToDevX(CoorX), trans.PosToDevY(CoorY), Angle, Text);
    c.SetFont(saved);
}

} // namespace kursvang::print
