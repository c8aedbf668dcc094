#pragma once
// Breaking cell texts into lines, tidying a finished document, the tree of
// kept-together blocks and the code statistics of the document trace.

#include "kursvang/print/lines.h"
#include "kursvang/print/settings.h"

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace kursvang::print {

class TDocuObj;
class TTransObj;

struct WrappedLine {
    std::string Text;
    double Width = 0;
};
using WrappedLines = std::vector<WrappedLine>;

/// A cell's text code that gives way to a new one: a wrapped text (its parts joined by the cell break,
/// their widths and the font's ascent and descent) or a plain text.
struct CellCodeChange {
    int CodeIndex = -1;
    std::string Text;
    /// The code keeps its own text (then `Text` is left empty): only its number is renewed.
    bool KeepsText = false;
    bool Wrapped = false;
    std::vector<float> PartWidths;
    float Ascent = 0;
    float Descent = 0;
};

/// Operations on lines and documents used by the layout.
namespace TDivCalcObj {
bool LineHasNoText(const TLineObj& line);
/// Breaks a text into lines no wider than `width` (cm) in the document's
/// current font. With `numberCheck` a number that does not fit becomes a row
/// of "*" and `numberCheck` stays set to report it.
WrappedLines WrapText(TDocuObj& doc, const std::string& text, bool noWrap, double width, bool& numberCheck);
/// The codes of the line's cells that change when their texts are wrapped to the cells' widths (a wrapped
/// cell, a number too wide for its cell, a cell with leaders); empty when nothing changes.
std::vector<CellCodeChange> WrapCells(TDocuObj& doc, const TLineObj& line, bool& replaced, TTableObj* table);
/// Puts the changed codes into the line in place; the line and its other codes stay as they are. The
/// objects are numbered as the copy of the whole line that wrapping once made (traces stay the same).
/// True when the changes renewed only the numbers: every changed code was a plain text that kept its text.
bool ApplyCellCodeChanges(TLineObj& line, const std::vector<CellCodeChange>& changes);
/// What ApplyCellCodeChanges numbers, passed over for a line that does not take the changes.
void PassOverCellCodeChanges(const TLineObj& line, const std::vector<CellCodeChange>& changes);
bool LineIsEmpty(const TLineObj& line);
bool PageIsEmpty(const TPageObj& page);
int TrailingEmptyPages(const TDocuObj& doc);
} // namespace TDivCalcObj

enum BlockType : std::uint8_t { bt_None = 0, bt_PageProtect = 1, bt_Other = 2 };
enum BlockAction : std::uint8_t { bac_None = 0, bac_PageProtect = 1, bac_WrBlock = 2, bac_DropBlock = 3 };

/// The document's writing position saved when a block begins.
struct BlockSavedState {
    int PageNo = 0;
    int LineNo = 0;
    int CodeNo = 0;
    TLineObj* Line = nullptr;
    TPageObj* Page = nullptr;
    double LineTop = 0;
    double LineDescent = 0;
    double CurY = 0;
};

class TBlockObj {
public:
    TBlockObj(std::string name, TBlockObj* parent, TTransObj* trans);
    ~TBlockObj();

    TBlockObj* Child(int index) const;
    int ChildCount() const { return static_cast<int>(Children.size()); }
    TLineObj* LastLine(int& childIdx, int& lineIdx) const;
    int LastLineOfChildren(int index, TLineObj*& line) const;
    TLineObj* PrevLine(const TLineObj* line, bool& fromParent, int& lineIdx, int& childIdx) const;
    void ReleaseAll();
    void WriteDump(std::ostream& out, int indent) const;
    bool Dropped() const { return BlockAction == bac_DropBlock; }

    std::string BlockId;
    std::vector<std::unique_ptr<TBlockObj>> Children;
    TSettingsRec StartSettings;
    TSettingsRec EndSettings;
    double StartExtLead = 0;
    double EndExtLead = 0;
    TBlockObj* ParentBlock = nullptr;
    int ParentListNr = -1;
    TTransObj* Trans = nullptr;
    int AfterParLinNr = -1;
    std::uint8_t BlockType = bt_None;
    std::uint8_t BlockAction = bac_None;
    bool HasPage = false;
    std::unique_ptr<TPageObj> BlockPage;
    BlockSavedState Saved;
    double HeightPage = 0;
    double HeightTree = 0;
    std::unique_ptr<TTableObj> Table;
    std::unique_ptr<TTblHeadObj> TableHead;
    std::string Identity;
};

class TBlockStruct {
public:
    explicit TBlockStruct(TTransObj* trans);
    TBlockObj& BeginBlock(const std::string& name, std::uint8_t blockType, double extLead,
                          const TSettingsRec& settings);
    /// True when the outermost block has just ended.
    bool EndBlock(std::uint8_t action, const TSettingsRec& settings, double extLead);
    void SetTrans(TTransObj* trans);
    void CalcHeights();
    void WriteDump(std::ostream& out, int indent) const;
    TBlockObj& Root() { return *root_; }
    TBlockObj& Current() { return *current_; }
    bool InBlock() const { return current_ != root_.get(); }

private:
    std::unique_ptr<TBlockObj> root_;
    TBlockObj* current_;
    TTransObj* trans_;
    std::string identity_;
};

class TAnalyseObj {
public:
    void Count(const TCodeBaseObj& code);
    void Analyse(const TDocuObj& doc);
    void WriteAnalyse(std::ostream& out, int indent) const;

private:
    std::array<int, 59> counters_{};
    std::string identity_;
};

} // namespace kursvang::print
