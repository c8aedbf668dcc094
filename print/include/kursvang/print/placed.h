#pragma once
// Elements drawn at a position of their own: rules, boxes, pictures and
// angled texts. Nothing creates them but copying; the output draws them.

#include "kursvang/print/table.h"

#include <memory>
#include <string>

namespace kursvang::print {

class TTransObj;

/// Base of the placed elements (the table is a positioned code too, but not placed).
class TPlacedObj : public TPosCodeObj {
public:
    /// Fills in the position from the print position where the element's mode asks for it.
    virtual void Complete(TTransObj& /*trans*/, double /*printX*/, double /*lineY*/) {}
    virtual void Draw(TTransObj& trans) = 0;
};

class TStregObj : public TPlacedObj {
public:
    const char* ClassName() const override { return "TStregObj"; }
    void Save(RecordWriter& out) const override;
    static constexpr int kRegId = 2130;
    int RegId() const override { return kRegId; }
    std::unique_ptr<TCodeBaseObj> Clone() const override;
    bool IsEqual(const TCodeBaseObj& other) const override;
    void WriteDump(std::ostream& out, int indent) const override;
    void Complete(TTransObj& trans, double printX, double lineY) override;
    void Draw(TTransObj& trans) override;
    std::uint8_t StregType = 0; // 0 horizontal, 1 vertical
    double Len = 0;
    std::uint8_t PenStyle = 0;
    TColor Color = clBlack;
    std::int32_t Width = 1;
    std::uint8_t StregMode = 0;
};

class TBoxObj : public TPlacedObj {
public:
    const char* ClassName() const override { return "TBoxObj"; }
    void Save(RecordWriter& out) const override;
    static constexpr int kRegId = 2140;
    int RegId() const override { return kRegId; }
    std::unique_ptr<TCodeBaseObj> Clone() const override;
    bool IsEqual(const TCodeBaseObj& other) const override;
    void WriteDump(std::ostream& out, int indent) const override;
    void Draw(TTransObj& trans) override;
    double XLen = 0;
    double YLen = 0;
    std::uint8_t PenStyle = 0;
    TColor Color = clBlack;
    std::int32_t Width = 2;
    bool HasBrush = false;
    TColor BrushColor = clWhite;
};

class TPicObj : public TPlacedObj {
public:
    explicit TPicObj(std::string fileName);
    const char* ClassName() const override { return "TPicObj"; }
    void Save(RecordWriter& out) const override;
    static constexpr int kRegId = 2150;
    int RegId() const override { return kRegId; }
    std::unique_ptr<TCodeBaseObj> Clone() const override;
    bool IsEqual(const TCodeBaseObj& other) const override;
    void WriteDump(std::ostream& out, int indent) const override;
    bool ReadSize();
    void Draw(TTransObj& trans) override;
    void DrawInRect(TTransObj& trans, const DevRect& rect);
    std::string FileName;
    double OXLen = -1;
    double OYLen = -1;
    std::int32_t OXFilePix = -1;
    std::int32_t OYFilePix = -1;
    std::uint8_t PosXMode = 4;
    std::uint8_t PosYMode = 4;
    std::uint8_t SizeXMode = 0;
    std::uint8_t SizeYMode = 0;
};

class TFontExtObj : public TPlacedObj {
public:
    explicit TFontExtObj(std::string text);
    const char* ClassName() const override { return "TFontExtObj"; }
    void Save(RecordWriter& out) const override;
    static constexpr int kRegId = 2151;
    int RegId() const override { return kRegId; }
    std::unique_ptr<TCodeBaseObj> Clone() const override;
    bool IsEqual(const TCodeBaseObj& other) const override;
    void WriteDump(std::ostream& out, int indent) const override;
    void Draw(TTransObj& trans) override;
    std::string Text;
    std::int32_t Angle = 0;
    /// The platform's default font (Liberation Sans 10 here).
    std::string FontName = "MS Sans Serif";
    int FontSize = 10;
    int FontStyle = 0;
    TColor FontColor = clBlack;
};

} // namespace kursvang::print
