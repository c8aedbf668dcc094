/*
 * Holds the page model of a print job: a page owns its lines, a line owns its codes and a separate
 * list of special objects, and a tab code owns its stops. Copies are deep, equality walks the same
 * tree, and dumps print it with growing indents. Object numbering runs in parallel to copying, so
 * the counting and numbering methods have to follow what the copy methods create. Calls with an
 * index out of range report it through null, -1, a flag or the handed-back object, or append
 * instead.
 */
#include "kursvang/print/lines.h"

#include "kursvang/foundation/text_utils.h"
#include "kursvang/print/engine.h"
#include "kursvang/print/settings.h"

#include <cstring>

namespace kursvang::print {

std::unique_ptr<TCodeBaseObj> TLineObj::Clone() const {
    return CloneLine();
}

std::unique_ptr<TLineObj> TLineObj::CloneLine() const {
    // A field added to the line has to be copied here and compared in IsEqual, since both name the
    // members one by one.
    auto l = std::make_unique<TLineObj>();
    l->System = System;
    l->PosFromTop = PosFromTop;
    l->Height_Line = Height_Line;
    l->MaxDescent = MaxDescent;
    l->LineSpace = LineSpace;
    l->HasLineSpaceCode = HasLineSpaceCode;
    l->HasTabCode = HasTabCode;
    l->HasTableCode = HasTableCode;
    l->IsTableOn = IsTableOn;
    l->LineTop = LineTop;
    l->Codes = CloneList(Codes);
    l->SpecObjList = CloneList(SpecObjList);
    return l;
}

// Counts this line plus what its codes and special objects report, so a line with three codes and
// one special object of one object each gives 5.
std::uint32_t TLineObj::ObjectsInClone() const {
    std::uint32_t n = 1;
    for (const auto& c : Codes) {
        n += c->ObjectsInClone();
    }
    for (const auto& c : SpecObjList) {
        n += c->ObjectsInClone();
    }
    return n;
}

// Walks in the order CloneLine fills a line: the line itself, then Codes, then SpecObjList. The
// two orders have to change together, or the numbers no longer follow those of a clone.
void TLineObj::NumberAsClone(std::uint32_t& last) {
    TCodeBaseObj::NumberAsClone(last);
    for (const auto& c : Codes) {
        c->NumberAsClone(last);
    }
    for (const auto& c : SpecObjList) {
        c->NumberAsClone(last);
    }
}

bool TLineObj::IsEqual(const TCodeBaseObj& other) const {
    if (!SameClass(other)) {
        return false;
    }
    const auto& o = static_cast<const TLineObj&>(other);
    return System == o.System && PosFromTop == o.PosFromTop && Height_Line == o.Height_Line &&
           MaxDescent == o.MaxDescent && LineSpace == o.LineSpace && HasLineSpaceCode == o.HasLineSpaceCode &&
           HasTabCode == o.HasTabCode && HasTableCode == o.HasTableCode && IsTableOn == o.IsTableOn &&
           LineTop == o.LineTop && ListsEqual(Codes, o.Codes) && ListsEqual(SpecObjList, o.SpecObjList);
}

std::string TLineObj::GetDescription() const {
    std::string s = "<LINE:";
    for (const auto& c : Codes) {
        s += c->GetDescription();
    }
    return s + ">";
}

bool TLineObj::HasText(std::string_view text, bool caseSensitive) const {
    for (const auto& c : Codes) {
        if (c->HasText(text, caseSensitive)) {
            return true;
        }
    }
    return false;
}

// The pointer is borrowed: the line keeps ownership, and an index outside the list gives null.
TCodeBaseObj* TLineObj::Code(int index) const {
    return index >= 0 && index < CodeCount() ? Codes[static_cast<std::size_t>(index)].get() : nullptr;
}

// With an index in range the code lands in front of or behind that entry; other indexes, -1
// included, append it and ignore before.
void TLineObj::InsertCode(int index, CodePtr code, bool before) {
    if (index >= 0 && index < CodeCount()) {
        int at = before ? index : index + 1;
        Codes.insert(Codes.begin() + at, std::move(code));
    } else {
        Codes.push_back(std::move(code));
    }
}

void TLineObj::InsertClones(const CodeList& list, int index, bool before) {
    // With four codes, index 1 and before false, at starts at 2; advancing it after each insertion
    // puts the clones at 2, 3 and so on in list order. The list must not be this line's own Codes,
    // because inserting can move the elements being walked.
    int at = index >= 0 && index < CodeCount() ? (before ? index : index + 1) : CodeCount();
    for (const auto& c : list) {
        Codes.insert(Codes.begin() + at, c->Clone());
        ++at;
    }
}

void TLineObj::AppendLineClones(const TLineObj& line) {
    for (const auto& c : line.Codes) {
        Codes.push_back(c->Clone());
    }
}

CodePtr TLineObj::ReplaceCode(int index, CodePtr code) {
    if (index < 0 || index >= CodeCount()) {
        return code;
    }
    // After the swap code holds the old entry, so the caller receives what was replaced, or its
    // own object back when the index missed.
    std::swap(Codes[static_cast<std::size_t>(index)], code);
    return code;
}

// True means the index was out of range and nothing was removed; a successful deletion returns
// false and shifts later codes down by one.
bool TLineObj::DeleteCodeBeyondEnd(int index) {
    if (index < 0 || index >= CodeCount()) {
        return true;
    }
    Codes.erase(Codes.begin() + index);
    return false;
}

TCodeBaseObj* TLineObj::SpecObj(int index) const {
    return index >= 0 && index < static_cast<int>(SpecObjList.size())
               ? SpecObjList[static_cast<std::size_t>(index)].get()
               : nullptr;
}

int TLineObj::Wrap0Index() const {
    for (std::size_t i = 0; i < SpecObjList.size(); ++i) {
        if (CodeAs<TCodeWrap0Obj>(SpecObjList[i].get())) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int TLineObj::LeadSettingsIndex() const {
    for (std::size_t i = 0; i < SpecObjList.size(); ++i) {
        if (CodeAs<TSettingsLeadObj>(SpecObjList[i].get())) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void TLineObj::WriteLineDump(std::ostream& out, int indent) const {
    std::string pad(static_cast<std::size_t>(indent), ' ');
    out << pad << "****TLineObj****" << Identity() << "\n";
    out << pad << Column("System=", "   " + std::to_string(System)) << "\n";
    out << pad << Column("PosFromTop=", FormatLen(PosFromTop)) << "\n";
    out << pad << Column("Height_Line=", FormatLen(Height_Line)) << "\n";
    out << pad << Column("MaxDescent=", FormatLen(MaxDescent)) << "\n";
    out << pad << Column("LineSpace=", FormatLen(LineSpace)) << "\n";
    auto flag = [&](const char* label, bool v) { out << pad << label << (v ? "= TRUE" : "= FALSE") << "\n"; };
    flag("HasLineSpaceCode=", HasLineSpaceCode);
    flag("HasTabCode=", HasTabCode);
    flag("HasTableCode=", HasTableCode);
    flag("IsTableOn=", IsTableOn);
    out << pad << Column("LineTop=", FormatLen(LineTop)) << "\n";
    out << pad << "SPECOBJLIST:"
        << "\n";
    for (const auto& s : SpecObjList) {
        s->WriteDump(out, indent + 3);
    }
    out << pad << "CODELIST:"
        << "\n";
    for (const auto& c : Codes) {
        c->WriteDump(out, indent + 10);
    }
}

TPageObj::TPageObj() {
    // Each new page starts with one empty line, which Copy, ObjectsInCopy and NumberAsCopy have to
    // allow for.
    Lines.push_back(std::make_unique<TLineObj>());
}

bool TPageObj::IsEqual(const TCodeBaseObj& other) const {
    if (!SameClass(other)) {
        return false;
    }
    const auto& o = static_cast<const TPageObj&>(other);
    if (Height_Page != o.Height_Page || Lines.size() != o.Lines.size()) {
        return false;
    }
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        if (!Lines[i]->IsEqual(*o.Lines[i])) {
            return false;
        }
    }
    return true;
}

std::unique_ptr<TPageObj> TPageObj::Copy() const {
    auto p = std::make_unique<TPageObj>();
    // Drops the constructor's empty line, which would otherwise stand in front of the copied ones.
    p->Lines.clear();
    p->Height_Page = Height_Page;
    for (const auto& l : Lines) {
        p->Lines.push_back(l->CloneLine());
    }
    return p;
}

// Two lines that count 5 objects each make 12, that is 2 + 5 + 5. The starting line counts
// although Copy discards it, because it was constructed as well.
std::uint32_t TPageObj::ObjectsInCopy() const {
    std::uint32_t n = 2; // the page and the empty line a new page starts with
    for (const auto& l : Lines) {
        n += l->ObjectsInClone();
    }
    return n;
}

void TPageObj::TakeIdentitiesOfCopy() {
    // The engine's counter goes in by reference, so it moves on as if the page had been copied,
    // though no copy is made.
    NumberAsCopy(Engine().nextObjectId);
}

void TPageObj::NumberAsCopy(std::uint32_t& last) {
    TCodeBaseObj::NumberAsClone(last);
    ++last; // the empty line the new page starts with
    for (const auto& l : Lines) {
        l->NumberAsClone(last);
    }
}

TLineObj* TPageObj::Line(int index) const {
    return index >= 0 && index < LineCount() ? Lines[static_cast<std::size_t>(index)].get() : nullptr;
}

int TPageObj::AddNewLine() {
    auto line = std::make_unique<TLineObj>();
    // A page's lines are mostly alike (a report's rows): room for as many codes as the line before holds.
    if (!Lines.empty()) {
        line->Codes.reserve(Lines.back()->Codes.size());
    }
    Lines.push_back(std::move(line));
    return LineCount() - 1;
}

int TPageObj::AddLine(LinePtr line) {
    Lines.push_back(std::move(line));
    return LineCount() - 1;
}

// Ownership works as in ReplaceCode: the caller gets the old line, or its own line back when the
// index missed.
LinePtr TPageObj::SetLine(int index, LinePtr line) {
    if (index < 0 || index >= LineCount()) {
        return line;
    }
    std::swap(Lines[static_cast<std::size_t>(index)], line);
    return line;
}

bool TPageObj::DeleteLineBeyondEnd(int index) {
    if (index < 0 || index >= LineCount()) {
        return true;
    }
    Lines.erase(Lines.begin() + index);
    return false;
}

// Compares addresses, not contents, so a different line with equal contents does not match.
int TPageObj::IndexOf(const TLineObj* line) const {
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        if (Lines[i].get() == line) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

LinePtr TPageObj::TakeLine(int index) {
    if (index < 0 || index >= LineCount()) {
        return nullptr;
    }
    // The line is moved out before the erase, which would otherwise destroy it.
    LinePtr l = std::move(Lines[static_cast<std::size_t>(index)]);
    Lines.erase(Lines.begin() + index);
    return l;
}

void TPageObj::WriteDump(std::ostream& out, int indent) const {
    std::string pad(static_cast<std::size_t>(indent), ' ');
    out << pad << "****TPageObj****" << Identity() << "\n";
    out << pad << Column("Height_Page=", FormatLen(Height_Page)) << "\n";
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        out << "\n";
        out << pad << "LINE " << i << " - section"
            << "\n";
        out << pad << "-------------------"
            << "\n";
        Lines[i]->WriteLineDump(out, indent + 5);
    }
}

std::unique_ptr<TCodeBaseObj> TCodeTabObj::Clone() const {
    auto t = std::make_unique<TCodeTabObj>();
    CopyTo(*t);
    return t;
}

// Returns the new stop's id rather than its index, because sorting can place it anywhere in the
// list.
int TCodeTabObj::AddStop(std::uint8_t align, double pos) {
    ++LastId;
    Stops.push_back({pos, align, LastId});
    // Each entry goes before the first placed entry at an equal or greater
    // position, so among equal positions the later entry stands first.
    std::vector<Stop> sorted;
    for (const auto& s : Stops) {
        auto it = sorted.begin();
        while (it != sorted.end() && it->Pos < s.Pos) {
            ++it;
        }
        sorted.insert(it, s);
    }
    Stops = std::move(sorted);
    return LastId;
}

bool TCodeTabObj::GetStop(int index, double& pos, std::uint8_t& align) const {
    if (index < 0 || index >= StopCount()) {
        return false;
    }
    pos = Stops[static_cast<std::size_t>(index)].Pos;
    align = Stops[static_cast<std::size_t>(index)].Align;
    return true;
}

// pos is both input and output: with stops at 2 and 5, a pos of 3 yields index 1 and pos 5, and a
// stop exactly at pos counts. The first hit is the nearest because AddStop keeps the list
// ascending. Without a hit the arguments stay as they were.
bool TCodeTabObj::FindStop(int& index, double& pos, std::uint8_t& align) const {
    for (std::size_t i = 0; i < Stops.size(); ++i) {
        if (Stops[i].Pos >= pos) {
            index = static_cast<int>(i);
            pos = Stops[i].Pos;
            align = Stops[i].Align;
            return true;
        }
    }
    return false;
}

void TCodeTabObj::CopyTo(TCodeTabObj& dest) const {
    dest.Stops.clear();
    dest.LastId = LastId;
    for (const auto& s : Stops) {
        dest.AddStop(s.Align, s.Pos);
    }
}

void TCodeTabObj::WriteDump(std::ostream& out, int indent) const {
    std::string pad(static_cast<std::size_t>(indent), ' ');
    out << pad << GetDescription() << "\n";
    static const char* letters[] = {" ", "L", "R", "C", "D"};
    for (std::size_t i = 0; i < Stops.size(); ++i) {
        std::string line(4, ' ');
        line += std::to_string(i);
        line = Column(line, FormatLen(Stops[i].Pos), 12);
        // Align is unsigned, so the upper bound alone keeps the index within the five letters;
        // larger values print as a question mark.
        line = Column(line, Stops[i].Align < 5 ? letters[Stops[i].Align] : "?", 22);
        out << pad << line << "\n";
    }
}

} // namespace kursvang::print
