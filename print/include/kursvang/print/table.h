#pragma once
// One row layout of a table: its cells with widths, alignment, margins, frame
// lines, shading and wrapping; row metrics and the drawing of a row's frame.

#include "kursvang/print/canvas.h"
#include "kursvang/print/codes.h"

#include <array>
#include <memory>
#include <vector>

namespace kursvang::print {

class TTransObj;
class TLineObj;

/// A code with a position on the page (cm).
class TPosCodeObj : public TCodeBaseObj {
public:
    const char* ClassName() const override { return "TPosCodeObj"; }
    void Save(RecordWriter& out) const override;
    static constexpr int kRegId = 2120;
    int RegId() const override { return kRegId; }
    std::unique_ptr<TCodeBaseObj> Clone() const override;
    bool IsEqual(const TCodeBaseObj& other) const override;
    double CoorX = 0;
    double CoorY = 0;

protected:
    bool PositionEqual(const TPosCodeObj& o) const { return CoorX == o.CoorX && CoorY == o.CoorY; }
};

enum CellTyp : std::uint8_t { LeftCell = 0, CenterCell = 1, RightCell = 2, DecimCell = 3 };
enum CellLineKind : std::uint8_t { None = 0, Sing = 1, Dobb = 2 };

struct CellRec {
    std::uint8_t CellTyp = LeftCell;
    float Height = 0;
    float Width = 0;
    std::uint16_t HeightPix = 0;
    std::uint16_t WidthPix = 0;
    float LMargin = 0;
    float RMargin = 0;
    float DecimalOffset = 0;
    float XPos = 0;
    std::uint16_t XPosPix = 0;
    std::int32_t TopLinW = 1;
    std::int32_t BotLinW = 0;
    std::int32_t LeftLinW = 1;
    std::int32_t RightLinW = 0;
    double DoubleGap = 0;
    TColor FrameColor = clBlack;
    TColor ShadeColor = clWhite;
    bool Autowidth = false;
    std::array<std::uint8_t, 3> CellLines{};
    bool CellClipOn = true;
    bool CellWrapOn = true;
    std::uint8_t FixFlags = 0;
    char FillChar = '.';
    std::uint8_t FillSpace = 0;
    bool FillOn = false;
    bool operator==(const CellRec&) const = default;
};

class TCellObj : public TCodeBaseObj {
public:
    const char* ClassName() const override { return "TCellObj"; }
    void Save(RecordWriter& out) const override;
    static constexpr int kRegId = 2250;
    int RegId() const override { return kRegId; }
    std::unique_ptr<TCodeBaseObj> Clone() const override;
    bool IsEqual(const TCodeBaseObj& other) const override;
    void WriteDump(std::ostream& out, int indent) const override;
    void SetWidth(double w) { Rec.Width = w < 0 ? 0.0f : static_cast<float>(w); }
    /// Low byte: top rule, second byte: centre, third: bottom; a zero byte leaves that rule.
    void SetCellLines(std::uint32_t packed);
    CellRec Rec;
};

struct TableRec {
    float CellLineGap = 0.05f;
    float CellUpFact = 0.1f;
    float CellDownFact = 0.1f;
    bool TableHeightCalled = false;
    float TableHeight = 0;
    bool TableLMarginCalled = false;
    float TableLMargin = 0;
    bool TableRMarginCalled = false;
    float TableRMargin = 0;
    std::uint8_t Region = 0;
    bool operator==(const TableRec&) const = default;
};

struct RowMetricsResult {
    double Height = 0;
    double BaseLine = 0;
};

/// A class deriving from it keeps its identifier (CodeAs finds tables by it).
class TTableObj : public TPosCodeObj {
public:
    const char* ClassName() const override { return "TTableObj"; }
    void Save(RecordWriter& out) const override;
    static constexpr int kRegId = 2240;
    int RegId() const override { return kRegId; }
    std::unique_ptr<TCodeBaseObj> Clone() const override;
    std::unique_ptr<TTableObj> CloneTable() const;
    std::uint32_t ObjectsInClone() const override { return 1 + static_cast<std::uint32_t>(Cells.size()); }
    void NumberAsClone(std::uint32_t& last) override;
    bool IsEqual(const TCodeBaseObj& other) const override;
    std::string GetDescription() const override { return "<Table Object>"; }
    void WriteDump(std::ostream& out, int indent) const override;

    void SetTrans(TTransObj* trans) { Trans = trans; }
    int CellCount() const { return static_cast<int>(Cells.size()); }
    /// The cell at index, appending copies of the last cell up to it.
    TCellObj& Cell(int index);
    TCellObj* CellAt(int index) const;
    int AddCell(std::unique_ptr<TCellObj> cell);
    bool DeleteCell(int index);
    /// DeleteCell(0) `count` times (at most every cell), the cells laid out once.
    void DeleteFirstCells(int count);
    /// Works out every cell's position and device sizes from the widths; while a hold lasts, once at its end.
    void Relayout();
    /// Many cell changes in a row (a report row sets a dozen attributes per cell): the positions depend only
    /// on the final widths, so they are worked out once, when the last hold is released.
    void HoldRelayout() { ++relayoutHolds_; }
    void ReleaseRelayout();
    double TotalWidth() const;
    void FitWidth(double avail);
    double RowHeight() const { return Rec.TableHeight; }
    void SetRowHeight(double h);
    int MergeVertLines();
    RowMetricsResult RowMetrics(double ascent, double descent, bool useFixedHeight = true) const;
    /// A row with wrapped cells: its height and the base line of the last
    /// lines of its wrapped cells, which is also where the cells that did not
    /// wrap stand. A fixed row height does not apply to it.
    RowMetricsResult WrappedRowMetrics(const TLineObj& line, double ascent, double descent) const;
    /// The base line of part `partNo` (from 1) of a wrapped cell whose last
    /// part stands on `lastBase`, the row's base line; false beyond the last part.
    bool PartBaseLine(const TCodeWrapObj& wrap, int partNo, double lastBase, double& base) const;
    bool CellRect(int index, int prevBottom, double minHeight, double y, double x, DevRect& rect) const;
    int DrawRow(Canvas& canvas, double minHeight, double y, double x);
    void CopyTo(TTableObj& dest) const;

    TableRec Rec;
    std::vector<std::unique_ptr<TCellObj>> Cells;
    TTransObj* Trans = nullptr;

private:
    /// A new cell as a new TCellObj would be (the next identity, `rec`), reusing a deleted one: the bound
    /// table of a report's print has its cells deleted and made again for every row.
    std::unique_ptr<TCellObj> NewCell(const CellRec& rec);
    std::vector<std::unique_ptr<TCellObj>> spareCells_;
    int relayoutHolds_ = 0;
    bool relayoutDue_ = false;
};

/// Rules inside a range of cells of the next row drawn.
class TCellLineObj : public TCodeBaseObj {
public:
    const char* ClassName() const override { return "TCellLineObj"; }
    void Save(RecordWriter& out) const override;
    static constexpr int kRegId = 2110;
    int RegId() const override { return kRegId; }
    std::unique_ptr<TCodeBaseObj> Clone() const override;
    bool IsEqual(const TCodeBaseObj& other) const override;
    std::string GetDescription() const override { return "<CellLine>"; }
    void WriteDump(std::ostream& out, int indent) const override;
    std::int32_t FirstColl = 1;
    std::int32_t NrOfColls = 1;
    std::array<std::uint8_t, 3> CellLineArr{};
};

/// Two device coordinates at most 4 units apart count as one; the earlier stays.
int Snap(int value, int previous);

} // namespace kursvang::print
