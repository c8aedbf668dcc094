#pragma once
// The codes a document line is made of: text runs, markers, values with
// their kinds, wrapped cell texts and line metrics. Lines, tables, settings
// and placed elements derive from the same root.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace kursvang::print {

class RecordWriter;

class TCodeBaseObj {
public:
    TCodeBaseObj();
    virtual ~TCodeBaseObj() = default;
    TCodeBaseObj(const TCodeBaseObj&) = delete;
    TCodeBaseObj& operator=(const TCodeBaseObj&) = delete;

    /// A layout makes and frees millions of small codes: they come from blocks kept per size.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    virtual const char* ClassName() const { return "TCodeBaseObj"; }
    /// Every class that has an identifier of its own states it as `kRegId` too (ExactCast tests by it).
    static constexpr int kRegId = 2000;
    virtual int RegId() const { return kRegId; }
    virtual std::unique_ptr<TCodeBaseObj> Clone() const;
    /// How many code objects Clone() makes, each taking the next identity.
    virtual std::uint32_t ObjectsInClone() const { return 1; }
    /// Takes, for itself and what it owns, the identities Clone() would give the copy, in the same order: an
    /// object changed in place is numbered as the copy that used to replace it.
    void TakeIdentitiesOfClone();
    /// The same numbered on from `last`, the last number given: a line renumbers every code of it on one
    /// running number instead of asking the engine's counter for each.
    virtual void NumberAsClone(std::uint32_t& last);
    /// True for an object of exactly the same class with equal fields.
    virtual bool IsEqual(const TCodeBaseObj& other) const;
    /// "<" class name ":" class identifier ">".
    virtual std::string GetDescription() const;
    virtual void WriteDump(std::ostream& out, int indent) const;
    virtual bool HasText(std::string_view /*text*/, bool /*caseSensitive*/) const { return false; }
    /// The stored record: the class identifier, then each class's fields.
    virtual void Save(RecordWriter& out) const;

    /// Stable identity for dumps: ":" and 8 hexadecimal digits.
    std::string Identity() const;

protected:
    bool SameClass(const TCodeBaseObj& other) const;

private:
    /// The number behind the identity: a layout makes millions of codes, each dumped rarely.
    std::uint32_t identity_;
};

using CodePtr = std::unique_ptr<TCodeBaseObj>;
using CodeList = std::vector<CodePtr>;

enum SingKind : std::uint8_t {
    SRT = 0,
    HRT,
    SPG,
    HPG,
    TAB,
    BLOCK,
    TMP,
    CR,
    TBLON,
    TBLHEAD,
    SUMCOL,
    HORZCOPYON,
    CELLNOWRAP
};
enum IntegerKind : std::uint8_t { INTEGER_NONE = 0, FONTSIZE, BEGINCELL, ENDCELL, SUMCOLINT };
enum LongIntKind : std::uint8_t { LONGINT_NONE = 0, FONTCOLOR };
enum DoubleKind : std::uint8_t {
    LINESPACE = 0,
    LMARGIN,
    RMARGIN,
    TMARGIN,
    BMARGIN,
    HORZPOS,
    VERTPOS,
    HORZPOSREL,
    VERTPOSREL,
    EXTLEAD,
    LINDENT,
    RINDENT,
    DOUBLE
};
enum BooleanKind : std::uint8_t {
    BOOLEAN_NONE = 0,
    BOLD,
    ITALIC,
    UNDERLINE,
    STRIKEOUT,
    PORTRAIT,
    TABLEON,
    TBLLINESON
};
enum TxtKind : std::uint8_t { TXT_NONE = 0, FONTNAME, USERCODE1, USERCODE2, TBLUSERCODE1, TBLUSERCODE2 };

class TCodeSingObj : public TCodeBaseObj {
public:
    explicit TCodeSingObj(std::uint8_t kind)
        : Kind(kind) {}
    const char* ClassName() const override { return "TCodeSingObj"; }
    static constexpr int kRegId = 2010;
    int RegId() const override { return kRegId; }
    void Save(RecordWriter& out) const override;
    std::unique_ptr<TCodeBaseObj> Clone() const override;
    bool IsEqual(const TCodeBaseObj& other) const override;
    std::string GetDescription() const override;
    std::uint8_t Kind;
};

class TCodeIntegerObj : public TCodeBaseObj {
public:
    TCodeIntegerObj(std::uint8_t kind, std::int32_t value)
        : Kind(kind)
        , Value(value) {}
    const char* ClassName() const override { return "TCodeIntegerObj"; }
    static constexpr int kRegId = 2020;
    int RegId() const override { return kRegId; }
    void Save(RecordWriter& out) const override;
    std::unique_ptr<TCodeBaseObj> Clone() const override;
    bool IsEqual(const TCodeBaseObj& other) const override;
    std::string GetDescription() const override;
    std::uint8_t Kind;
    std::int32_t Value;
};

class TCodeLongIntObj : public TCodeBaseObj {
public:
    TCodeLongIntObj(std::uint8_t kind, std::int32_t value)
        : Kind(kind)
        , Value(value) {}
    const char* ClassName() const override { return "TCodeLongIntObj"; }
    static constexpr int kRegId = 2030;
    int RegId() const override { return kRegId; }
    void Save(RecordWriter& out) const override;
    std::unique_ptr<TCodeBaseObj> Clone() const override;
    bool IsEqual(const TCodeBaseObj& other) const override;
    std::string GetDescription() const override;
    std::uint8_t Kind;
    std::int32_t Value;
};

class TCodeDoubleObj : public TCodeBaseObj {
public:
    TCodeDoubleObj(std::uint8_t kind, double value)
        : Kind(kind)
        , Value(value) {}
    const char* ClassName() const override { return "TCodeDoubleObj"; }
    static constexpr int kRegId = 2040;
    int RegId() const override { return kRegId; }
    void Save(RecordWriter& out) const override;
    std::unique_ptr<TCodeBaseObj> Clone() const override;
    bool IsEqual(const TCodeBaseObj& other) const override;
    std::string GetDescription() const override;
    std::uint8_t Kind;
    double Value;
};

class TCodeBooleanObj : public TCodeBaseObj {
public:
    TCodeBooleanObj(std::uint8_t kind, bool value)
        : Kind(kind)
        , Value(value) {}
    const char* ClassName() const override { return "TCodeBooleanObj"; }
    static constexpr int kRegId = 2050;
    int RegId() const override { return kRegId; }
    void Save(RecordWriter& out) const override;
    std::unique_ptr<TCodeBaseObj> Clone() const override;
    bool IsEqual(const TCodeBaseObj& other) const override;
    std::string GetDescription() const override;
    std::uint8_t Kind;
    bool Value;
};

/// A run of printable text (kind 0), or with kind 1 a text code whose meaning lies in its text kind.
class TCodeStrObj : public TCodeBaseObj {
public:
    TCodeStrObj(std::uint8_t kind, std::string text)
        : Kind(kind)
        , Text(std::move(text)) {}
    const char* ClassName() const override { return "TCodeStrObj"; }
    static constexpr int kRegId = 2060;
    int RegId() const override { return kRegId; }
    std::unique_ptr<TCodeBaseObj> Clone() const override;
    bool IsEqual(const TCodeBaseObj& other) const override;
    std::string GetDescription() const override;
    bool HasText(std::string_view text, bool caseSensitive) const override;
    const std::string& GetText() const { return Text; }
    void SetText(std::string text) { Text = std::move(text); }
    std::uint8_t Kind;
    std::string Text;
};

class TCodeTxtObj : public TCodeStrObj {
public:
    TCodeTxtObj(std::uint8_t txtKind, std::string text)
        : TCodeStrObj(1, std::move(text))
        , TxtKind(txtKind) {}
    const char* ClassName() const override { return "TCodeTxtObj"; }
    static constexpr int kRegId = 2070;
    int RegId() const override { return kRegId; }
    void Save(RecordWriter& out) const override;
    std::unique_ptr<TCodeBaseObj> Clone() const override;
    bool IsEqual(const TCodeBaseObj& other) const override;
    std::string GetDescription() const override;
    std::uint8_t TxtKind;
};

/// A cell text the layout divided into lines joined by the separator "_".
/// The number of parts is not limited to one byte.
class TCodeWrapObj : public TCodeStrObj {
public:
    explicit TCodeWrapObj(std::string text);
    const char* ClassName() const override { return "TCodeWrapObj"; }
    static constexpr int kRegId = 2080;
    int RegId() const override { return kRegId; }
    void Save(RecordWriter& out) const override;
    std::unique_ptr<TCodeBaseObj> Clone() const override;
    bool IsEqual(const TCodeBaseObj& other) const override;
    std::string GetDescription() const override;

    void CountParts();
    std::size_t PartCount() const { return PartWidths.size(); }
    std::string GetPart(int index) const;
    double GetPartWidth(int index) const;
    void SetPartWidth(int index, double width);

    char Separator;
    float Descent = 0;
    float Ascent = 0;
    std::vector<float> PartWidths;
};

/// The measured geometry of one line.
class TCodeWrap0Obj : public TCodeBaseObj {
public:
    const char* ClassName() const override { return "TCodeWrap0Obj"; }
    static constexpr int kRegId = 2081;
    int RegId() const override { return kRegId; }
    void Save(RecordWriter& out) const override;
    std::unique_ptr<TCodeBaseObj> Clone() const override;
    bool IsEqual(const TCodeBaseObj& other) const override;
    std::string GetDescription() const override;
    void WriteDump(std::ostream& out, int indent) const override;
    float LineHeight = 0;
    float BaseLinePos = 0;
    float MaxDescent = 0;
    float MaxAscent = 0;
};

/// `FormatReal` with a decimal comma and no thousands separator.
std::string FormatLen(double value, int width = 8, int decimals = 3);
/// Indent blanks, then `label` from column 1 and `value` from column `valueCol`.
std::string Column(const std::string& label, const std::string& value, int valueCol = 20);

/// Exact class test (a descendant does not count). A class with its own identifier is told apart by it
/// first: comparing the type of two different classes compares their names, and a layout asks this of
/// every code of every line several times.
/// `regId` is the code's own identifier, for a caller that tests one code against several classes and asks
/// it once.
template <class T>
bool IsExactly(const TCodeBaseObj& code, int regId) {
    if constexpr (requires { T::kRegId; }) {
        if (regId != T::kRegId) {
            return false;
        }
    }
    return typeid(code) == typeid(T);
}
template <class T>
bool IsExactly(const TCodeBaseObj& code) {
    return IsExactly<T>(code, code.RegId());
}
template <class T>
const T* ExactCast(const TCodeBaseObj* code) {
    return code != nullptr && IsExactly<T>(*code) ? static_cast<const T*>(code) : nullptr;
}
/// ExactCast for a code whose identifier the caller already asked.
template <class T>
const T* ExactCast(const TCodeBaseObj* code, int regId) {
    return code != nullptr && IsExactly<T>(*code, regId) ? static_cast<const T*>(code) : nullptr;
}
template <class T>
T* ExactCast(TCodeBaseObj* code) {
    return code != nullptr && IsExactly<T>(*code) ? static_cast<T*>(code) : nullptr;
}

/// `dynamic_cast` to a class whose descendants keep its identifier (a table): the identifier rules out every
/// other code before the costlier cast, which a layout would make on every code of every line.
template <class T>
const T* CodeAs(const TCodeBaseObj* code) {
    return code != nullptr && code->RegId() == T::kRegId ? dynamic_cast<const T*>(code) : nullptr;
}
/// A plain text or a wrapped cell text (exactly those classes), or null: the codes that print as text.
inline const TCodeStrObj* PrintedText(const TCodeBaseObj* code) {
    if (code == nullptr) {
        return nullptr;
    }
    const int id = code->RegId();
    if (const auto* s = ExactCast<TCodeStrObj>(code, id)) {
        return s;
    }
    return ExactCast<TCodeWrapObj>(code, id);
}

CodeList CloneList(const CodeList& list);
bool ListsEqual(const CodeList& a, const CodeList& b);

} // namespace kursvang::print
