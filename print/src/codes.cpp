/*
 * Implements the code objects a laid-out text is made of: single marks, codes with one value,
 * texts, and wrapped texts with a width per part. Their storage comes from the code pool, and each
 * object gets an identity number when it is constructed. Copies are made through Clone, which runs
 * a constructor, so a copy starts with its own identity; IsEqual compares class and contents and
 * leaves the identity out. The descriptions and dumps turn the same fields into text. CloneList
 * and ListsEqual apply Clone and IsEqual to whole lists, element by element.
 */
#include "kursvang/print/codes.h"

#include "code_pool.h"
#include "kursvang/foundation/number_format.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/print/engine.h"
#include "text_chars.h"

namespace kursvang::print {

namespace {
// The kind is the position in the table, so 4 gives "TAB". The bound is written out by hand here
// and in the tables below: a name added to a table shows only once its bound is raised too, and a
// kind outside the bound gets the fallback name.
const char* SingName(int k) {
    static const char* names[] = {"SRT", "HRT",   "SPG",     "HPG",    "TAB",        "BLOCK",     "TMP",
                                  "CR",  "TBLON", "TBLHEAD", "SUMCOL", "HORZCOPYON", "CELLNOWRAP"};
    return k >= 0 && k < 13 ? names[k] : "Unknown";
}
const char* IntegerName(int k) {
    static const char* names[] = {"INTEGER_NONE", "FONTSIZE", "BEGINCELL", "ENDCELL", "SUMCOLINT"};
    return k >= 0 && k < 5 ? names[k] : "IntegerObj";
}
const char* LongIntName(int k) {
    static const char* names[] = {"LONGINT_NONE", "FONTCOLOR"};
    return k >= 0 && k < 2 ? names[k] : "TCodeLongIntObj";
}
const char* DoubleName(int k) {
    static const char* names[] = {"LINESPACE", "LMARGIN", "RMARGIN",    "TMARGIN",    "BMARGIN",
                                  "HORZPOS",   "VERTPOS", "HORZPOSREL", "VERTPOSREL", "EXTLEAD",
                                  "LINDENT",   "RINDENT", "DOUBLE"};
    return k >= 0 && k < 13 ? names[k] : "DoubleObj";
}
const char* BooleanName(int k) {
    static const char* names[] = {"BOOLEAN_NONE", "BOLD",     "ITALIC",  "UNDERLINE",
                                  "STRIKEOUT",    "PORTRAIT", "TABLEON", "TBLLINESON"};
    return k >= 0 && k < 8 ? names[k] : "BooleanObj";
}
const char* TxtName(int k) {
    static const char* names[] = {"TXT_NONE",  "FONTNAME",     "USERCODE1",
                                  "USERCODE2", "TBLUSERCODE1", "TBLUSERCODE2"};
    return k >= 0 && k < 6 ? names[k] : "TCodeTxtObj";
}
// The limit applies to the inside alone and the brackets are added after the cut, so a shortened
// description still ends in '>'.
std::string Bracket(const std::string& inside, std::size_t longest) {
    std::string out(1, '<');
    out += FirstChars(inside, longest);
    out += '>';
    return out;
}
} // namespace

std::string FormatLen(double value, int width, int decimals) {
    return FormatReal(width, decimals, false, value);
}

std::string Column(const std::string& label, const std::string& value, int valueCol) {
    std::string s = label;
    // `valueCol` counts from 1: a label of 8 characters with `valueCol` 12 gets 3 spaces, and the
    // value starts at the 12th character. A label of 11 or more gets no space at all. The
    // comparison also keeps the unsigned subtraction below from wrapping round.
    if (static_cast<int>(s.size()) < valueCol - 1) {
        s.append(static_cast<std::size_t>(valueCol - 1) - s.size(), ' ');
    }
    return s + value;
}

TCodeBaseObj::TCodeBaseObj()
    : identity_(NewObjectNumber()) {}

// Derived classes inherit this pair, and std::make_unique uses it too, so the clones made below
// also come from the pool.
void* TCodeBaseObj::operator new(std::size_t size) {
    return code_pool::Allocate(size);
}

// The pool finds the block's size class from `size`, so this must be the size the block was
// allocated with, that of the complete object and not of a base class.
void TCodeBaseObj::operator delete(void* block, std::size_t size) noexcept {
    code_pool::Release(block, size);
}

void TCodeBaseObj::TakeIdentitiesOfClone() {
    NumberAsClone(Engine().nextObjectId);
}

// Replaces the number the constructor took. The counter belongs to the caller and is moved on
// first: with `last` at 41, both the object and the counter end at 42.
void TCodeBaseObj::NumberAsClone(std::uint32_t& last) {
    identity_ = ++last;
}

std::string TCodeBaseObj::Identity() const {
    return ObjectIdentityText(identity_);
}

// A derived class that adds fields has to override this, or its clone would be a bare TCodeBaseObj
// without them.
std::unique_ptr<TCodeBaseObj> TCodeBaseObj::Clone() const {
    return std::make_unique<TCodeBaseObj>();
}

// Compares the exact dynamic types, so a TCodeTxtObj never equals a TCodeStrObj, even with the
// same text. The overrides of IsEqual rely on this before they cast `other` to their own class.
bool TCodeBaseObj::SameClass(const TCodeBaseObj& other) const {
    return typeid(*this) == typeid(other);
}

bool TCodeBaseObj::IsEqual(const TCodeBaseObj& other) const {
    return SameClass(other);
}

std::string TCodeBaseObj::GetDescription() const {
    return std::string("<") + ClassName() + ":" + std::to_string(RegId()) + ">";
}

// `indent` must not be negative, as the cast would turn it into a huge length.
void TCodeBaseObj::WriteDump(std::ostream& out, int indent) const {
    out << std::string(static_cast<std::size_t>(indent), ' ') << GetDescription() << "\n";
}

std::unique_ptr<TCodeBaseObj> TCodeSingObj::Clone() const {
    return std::make_unique<TCodeSingObj>(Kind);
}
bool TCodeSingObj::IsEqual(const TCodeBaseObj& o) const {
    return SameClass(o) && static_cast<const TCodeSingObj&>(o).Kind == Kind;
}
std::string TCodeSingObj::GetDescription() const {
    return std::string("<") + SingName(Kind) + ">";
}

std::unique_ptr<TCodeBaseObj> TCodeIntegerObj::Clone() const {
    return std::make_unique<TCodeIntegerObj>(Kind, Value);
}
bool TCodeIntegerObj::IsEqual(const TCodeBaseObj& o) const {
    if (!SameClass(o)) {
        return false;
    }
    const auto& x = static_cast<const TCodeIntegerObj&>(o);
    return x.Kind == Kind && x.Value == Value;
}
std::string TCodeIntegerObj::GetDescription() const {
    return Bracket(std::string(IntegerName(Kind)) + ":" + std::to_string(Value), 32);
}

std::unique_ptr<TCodeBaseObj> TCodeLongIntObj::Clone() const {
    return std::make_unique<TCodeLongIntObj>(Kind, Value);
}
bool TCodeLongIntObj::IsEqual(const TCodeBaseObj& o) const {
    if (!SameClass(o)) {
        return false;
    }
    const auto& x = static_cast<const TCodeLongIntObj&>(o);
    return x.Kind == Kind && x.Value == Value;
}
std::string TCodeLongIntObj::GetDescription() const {
    return Bracket(std::string(LongIntName(Kind)) + ":" + std::to_string(Value), 32);
}

std::unique_ptr<TCodeBaseObj> TCodeDoubleObj::Clone() const {
    return std::make_unique<TCodeDoubleObj>(Kind, Value);
}
bool TCodeDoubleObj::IsEqual(const TCodeBaseObj& o) const {
    if (!SameClass(o)) {
        return false;
    }
    const auto& x = static_cast<const TCodeDoubleObj&>(o);
    // Exact comparison without tolerance; a NaN value makes the code unequal even to itself.
    return x.Kind == Kind && x.Value == Value;
}
std::string TCodeDoubleObj::GetDescription() const {
    return Bracket(std::string(DoubleName(Kind)) + ":" + FormatLen(Value, 10, 3), 32);
}

std::unique_ptr<TCodeBaseObj> TCodeBooleanObj::Clone() const {
    return std::make_unique<TCodeBooleanObj>(Kind, Value);
}
bool TCodeBooleanObj::IsEqual(const TCodeBaseObj& o) const {
    if (!SameClass(o)) {
        return false;
    }
    const auto& x = static_cast<const TCodeBooleanObj&>(o);
    return x.Kind == Kind && x.Value == Value;
}
std::string TCodeBooleanObj::GetDescription() const {
    return Bracket(std::string(BooleanName(Kind)) + ":" + (Value ? "true" : "false"), 32);
}

std::unique_ptr<TCodeBaseObj> TCodeStrObj::Clone() const {
    return std::make_unique<TCodeStrObj>(Kind, Text);
}
bool TCodeStrObj::IsEqual(const TCodeBaseObj& o) const {
    if (!SameClass(o)) {
        return false;
    }
    const auto& x = static_cast<const TCodeStrObj&>(o);
    return x.Kind == Kind && x.Text == Text;
}
std::string TCodeStrObj::GetDescription() const {
    return "\"" + Text + "\"";
}
bool TCodeStrObj::HasText(std::string_view text, bool caseSensitive) const {
    // Searching for an empty string would succeed at position 0, so empty text on either side is
    // ruled out first and counts as not found.
    if (text.empty() || Text.empty()) {
        return false;
    }
    if (caseSensitive) {
        return Text.find(text) != std::string::npos;
    }
    return UpperStr(Text).find(UpperStr(text)) != std::string::npos;
}

std::unique_ptr<TCodeBaseObj> TCodeTxtObj::Clone() const {
    return std::make_unique<TCodeTxtObj>(TxtKind, Text);
}
bool TCodeTxtObj::IsEqual(const TCodeBaseObj& o) const {
    // The base comparison has already checked the class through SameClass, so the cast after it is
    // valid.
    return TCodeStrObj::IsEqual(o) && static_cast<const TCodeTxtObj&>(o).TxtKind == TxtKind;
}
std::string TCodeTxtObj::GetDescription() const {
    return Bracket(std::string(TxtName(TxtKind)) + ":" + Text, 64);
}

TCodeWrapObj::TCodeWrapObj(std::string text)
    : TCodeStrObj(0, std::move(text))
    , Separator(CellBreakChar) {
    // Needs both Text and Separator, which the initializers above have set by now.
    CountParts();
}

// One part more than there are separators, so an empty text still has one part. The widths are set
// back to zero, so a call after measuring discards what SetPartWidth stored.
void TCodeWrapObj::CountParts() {
    std::size_t n = 1;
    for (char c : Text) {
        if (c == Separator) {
            ++n;
        }
    }
    PartWidths.assign(n, 0.0f);
}

// Skips `index` separators, then takes the text up to the next one or the end. With '|' as
// separator, part 1 of "ab|c" finds the separator at 2, starts at 3 and gives "c". An index out of
// range gives an empty string, just as an empty part does.
std::string TCodeWrapObj::GetPart(int index) const {
    if (index < 0) {
        return {};
    }
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        std::size_t p = Text.find(Separator, start);
        if (p == std::string::npos) {
            return {};
        }
        start = p + 1;
    }
    std::size_t end = Text.find(Separator, start);
    return Text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

double TCodeWrapObj::GetPartWidth(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < PartWidths.size()
               ? PartWidths[static_cast<std::size_t>(index)]
               : 0.0;
}

void TCodeWrapObj::SetPartWidth(int index, double width) {
    if (index >= 0 && static_cast<std::size_t>(index) < PartWidths.size()) {
        // Widths are kept as float, so GetPartWidth may return a slightly rounded value.
        PartWidths[static_cast<std::size_t>(index)] = static_cast<float>(width);
    }
}

std::unique_ptr<TCodeBaseObj> TCodeWrapObj::Clone() const {
    auto c = std::make_unique<TCodeWrapObj>(Text);
    c->Kind = Kind;
    c->Separator = Separator;
    // The constructor counted the parts with CellBreakChar; copying the widths brings their number
    // in line with the source's own separator and keeps its measurements.
    c->PartWidths = PartWidths;
    c->Ascent = Ascent;
    c->Descent = Descent;
    return c;
}
bool TCodeWrapObj::IsEqual(const TCodeBaseObj& o) const {
    if (!TCodeStrObj::IsEqual(o)) {
        return false;
    }
    const auto& x = static_cast<const TCodeWrapObj&>(o);
    // Measured widths count as contents: two objects with the same text differ once only one of
    // them has been measured.
    return x.Separator == Separator && x.PartWidths == PartWidths && x.Descent == Descent &&
           x.Ascent == Ascent;
}
std::string TCodeWrapObj::GetDescription() const {
    // The quoted text is cut as a whole, so a long one loses its closing quote.
    return "<WRAP:" + FirstChars(TCodeStrObj::GetDescription(), 64) + ">";
}

std::unique_ptr<TCodeBaseObj> TCodeWrap0Obj::Clone() const {
    auto c = std::make_unique<TCodeWrap0Obj>();
    c->LineHeight = LineHeight;
    c->BaseLinePos = BaseLinePos;
    c->MaxDescent = MaxDescent;
    c->MaxAscent = MaxAscent;
    return c;
}
bool TCodeWrap0Obj::IsEqual(const TCodeBaseObj& o) const {
    if (!SameClass(o)) {
        return false;
    }
    const auto& x = static_cast<const TCodeWrap0Obj&>(o);
    return x.LineHeight == LineHeight && x.BaseLinePos == BaseLinePos && x.MaxDescent == MaxDescent &&
           x.MaxAscent == MaxAscent;
}
std::string TCodeWrap0Obj::GetDescription() const {
    std::string inner = FirstChars(TCodeBaseObj::GetDescription(), 64) + ": " + FormatLen(LineHeight) + "," +
                        FormatLen(BaseLinePos) + "," + FormatLen(MaxDescent) + "," + FormatLen(MaxAscent);
    // The second cut covers the class description and the measures together, so the last measures
    // may be missing here; WriteDump writes all four in full.
    return "<WRAP0:" + FirstChars(inner, 64) + ">";
}
void TCodeWrap0Obj::WriteDump(std::ostream& out, int indent) const {
    std::string pad(static_cast<std::size_t>(indent), ' ');
    out << pad << Column("LineHeihgt =", FormatLen(LineHeight)) << "\n";
    out << pad << Column("BaseLinePos=", FormatLen(BaseLinePos)) << "\n";
    out << pad << Column("MaxDescent =", FormatLen(MaxDescent)) << "\n";
    out << pad << Column("MaxAscent  =", FormatLen(MaxAscent)) << "\n";
}

CodeList CloneList(const CodeList& list) {
    CodeList out;
    out.reserve(list.size());
    for (const auto& c : list) {
        // Clone is virtual, so each copy keeps its element's class. The list must hold no null
        // entries, here and in ListsEqual.
        out.push_back(c->Clone());
    }
    return out;
}

bool ListsEqual(const CodeList& a, const CodeList& b) {
    // Checked first so that the loop can index both lists by the size of `a`. Order matters: the
    // same codes in another order are not equal.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!a[i]->IsEqual(*b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace kursvang::print
