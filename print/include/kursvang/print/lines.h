#pragma once
// Document lines with their measured values, page areas of lines, and the
// sorted tab-stop table.

#include "kursvang/print/codes.h"

#include <memory>
#include <vector>

namespace kursvang::print {

class TLineObj : public TCodeBaseObj {
public:
    const char* ClassName() const override { return "TLineObj"; }
    void Save(RecordWriter& out) const override;
    static constexpr int kRegId = 2090;
    int RegId() const override { return kRegId; }
    std::unique_ptr<TCodeBaseObj> Clone() const override;
    std::unique_ptr<TLineObj> CloneLine() const;
    std::uint32_t ObjectsInClone() const override;
    void NumberAsClone(std::uint32_t& last) override;
    bool IsEqual(const TCodeBaseObj& other) const override;
    std::string GetDescription() const override;
    bool HasText(std::string_view text, bool caseSensitive) const override;
    void WriteLineDump(std::ostream& out, int indent) const;

    TCodeBaseObj* Code(int index) const;
    int CodeCount() const { return static_cast<int>(Codes.size()); }
    /// Inline: a layout adds every code of every line through here.
    int AddCode(CodePtr code) {
        Codes.push_back(std::move(code));
        return CodeCount() - 1;
    }
    void InsertCode(int index, CodePtr code, bool before);
    void InsertClones(const CodeList& list, int index, bool before);
    void AppendLineClones(const TLineObj& line);
    /// Puts `code` in place of the code at `index` and hands the old one back.
    CodePtr ReplaceCode(int index, CodePtr code);
    /// False when a code was removed; true (nothing done) when `index` lies beyond the last code.
    bool DeleteCodeBeyondEnd(int index);
    void ClearCodes() { Codes.clear(); }
    TCodeBaseObj* SpecObj(int index) const;
    int Wrap0Index() const;
    int LeadSettingsIndex() const;

    // The line record.
    std::uint16_t System = 0;
    double PosFromTop = 0;
    double Height_Line = 0;
    double MaxDescent = 0;
    double LineSpace = 0;
    bool HasLineSpaceCode = false;
    bool HasTabCode = false;
    bool HasTableCode = false;
    bool IsTableOn = false;
    double LineTop = 0;

    CodeList Codes;
    CodeList SpecObjList;
};

using LinePtr = std::unique_ptr<TLineObj>;

class TPageObj : public TCodeBaseObj {
public:
    /// A new page holds one empty line.
    TPageObj();
    const char* ClassName() const override { return "TPageObj"; }
    void Save(RecordWriter& out) const override;
    static constexpr int kRegId = 2100;
    int RegId() const override { return kRegId; }
    bool IsEqual(const TCodeBaseObj& other) const override;
    void WriteDump(std::ostream& out, int indent) const override;
    /// A new page holding clones of exactly this page's lines.
    std::unique_ptr<TPageObj> Copy() const;
    /// How many code objects Copy() makes, and the identities it gives them.
    std::uint32_t ObjectsInCopy() const;
    void TakeIdentitiesOfCopy();
    void NumberAsCopy(std::uint32_t& last);

    TLineObj* Line(int index) const;
    int LineCount() const { return static_cast<int>(Lines.size()); }
    TLineObj* LastLine() const { return Lines.empty() ? nullptr : Lines.back().get(); }
    int AddNewLine();
    int AddLine(LinePtr line);
    LinePtr SetLine(int index, LinePtr line);
    bool DeleteLineBeyondEnd(int index);
    int IndexOf(const TLineObj* line) const;
    /// Takes a line out of the page without freeing it.
    LinePtr TakeLine(int index);

    double Height_Page = 0;
    std::vector<LinePtr> Lines;
};

class TCodeTabObj : public TCodeBaseObj {
public:
    struct Stop {
        double Pos = 0;
        std::uint8_t Align = 0;
        std::int32_t Id = 0;
    };
    const char* ClassName() const override { return "TCodeTabObj"; }
    void Save(RecordWriter& out) const override;
    static constexpr int kRegId = 2260;
    int RegId() const override { return kRegId; }
    std::unique_ptr<TCodeBaseObj> Clone() const override;
    std::string GetDescription() const override { return "<CodeTab Object>"; }
    void WriteDump(std::ostream& out, int indent) const override;

    int AddStop(std::uint8_t align, double pos);
    int StopCount() const { return static_cast<int>(Stops.size()); }
    bool GetStop(int index, double& pos, std::uint8_t& align) const;
    bool FindStop(int& index, double& pos, std::uint8_t& align) const;
    void ClearStops() { Stops.clear(); }
    void CopyTo(TCodeTabObj& dest) const;

    std::int32_t LastId = 0;
    std::vector<Stop> Stops;
};

} // namespace kursvang::print
