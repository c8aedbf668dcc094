// The entries of a stored record's field table. A record lists its own
// fields once, in stored order, in a `static constexpr auto Felter()`; the
// walks in field_walk.h save, load, copy, compare, reset and write them to
// XML and the spreadsheet from that one list. A derived record lists only the
// fields it adds; its overrides walk the base's table through the base call.
//
// This header holds only the entry types, so a record's header can carry its
// table without pulling in streams, XML or the spreadsheet.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace kursvang {
class TExcelSink;
class TXmlTransformer;
} // namespace kursvang

namespace kursvang::felt {

// How two records compare a field.
enum class Compare : std::uint8_t {
    Exact,
    Round2, // rounded to two decimals first (values typed with more)
    None,   // not compared
};

// How a value is shown in XML and in a spreadsheet cell.
enum class Form : std::uint8_t {
    ByType,          // number, text or flag by the member's type
    Date,            // a date (in XML left out when 0)
    DateOrBlank,     // a date cell, an empty cell for 0
    DateTimeOrBlank, // a date-and-time cell, an empty cell for 0
    Text,            // through the field's text function
    Flag,            // in XML true when the value equals the field's flag value
    NonZero,         // in XML true when the value is not 0
};

// What Init gives a field that it resets: the member's own type, a text for
// a string member.
template <class T>
using InitialOf = std::conditional_t<std::is_same_v<T, std::string>, const char*, T>;

// One stored member of record R.
template <class R, class T>
struct Field {
    const char* name;
    T R::*member;
    std::int32_t since = 0; // the first file version that stores it
    Compare compare = Compare::Exact;
    bool (*equal)(const T&, const T&) = nullptr; // a compare rule of the field's own
    bool copied = true;
    void (*copy)(R&, const T&) = nullptr; // copies through the record's setter
    bool reset = true;                    // Init sets it to `initial`
    InitialOf<T> initial{};
    // XML: left out when `xmlName` is null.
    const char* xmlName = nullptr;
    Form xmlForm = Form::ByType;
    std::int8_t xmlPos = -1; // -1: in table order
    T flagValue{};
    std::string (*xmlText)(T) = nullptr;
    // The spreadsheet column (from 0 among the record's own columns); -1: none.
    std::int8_t column = -1;
    const char* header = nullptr;
    Form cellForm = Form::ByType;
    std::string (*cellText)(T) = nullptr;

    constexpr Field Since(std::int32_t version) const {
        Field f = *this;
        f.since = version;
        return f;
    }
    constexpr Field Rounded2() const {
        Field f = *this;
        f.compare = Compare::Round2;
        return f;
    }
    // Kept by copy and compare alike (a run-time field or one the owner sets).
    constexpr Field NotCopied() const {
        Field f = *this;
        f.copied = false;
        f.compare = Compare::None;
        return f;
    }
    constexpr Field ComparedBy(bool (*rule)(const T&, const T&)) const {
        Field f = *this;
        f.equal = rule;
        return f;
    }
    constexpr Field CopiedBy(void (*setter)(R&, const T&)) const {
        Field f = *this;
        f.copy = setter;
        return f;
    }
    // Copied but left out of compare.
    constexpr Field NotCompared() const {
        Field f = *this;
        f.compare = Compare::None;
        return f;
    }
    constexpr Field Initial(InitialOf<T> value) const {
        Field f = *this;
        f.initial = value;
        return f;
    }
    constexpr Field NotReset() const {
        Field f = *this;
        f.reset = false;
        return f;
    }
    constexpr Field NoXml() const {
        Field f = *this;
        f.xmlName = nullptr;
        return f;
    }
    constexpr Field Xml(Form form) const {
        Field f = *this;
        f.xmlForm = form;
        return f;
    }
    constexpr Field XmlText(std::string (*text)(T)) const {
        Field f = *this;
        f.xmlForm = Form::Text;
        f.xmlText = text;
        return f;
    }
    constexpr Field XmlFlag(T whenTrue) const {
        Field f = *this;
        f.xmlForm = Form::Flag;
        f.flagValue = whenTrue;
        return f;
    }
    constexpr Field XmlNamed(const char* xml) const {
        Field f = *this;
        f.xmlName = xml;
        return f;
    }
    constexpr Field XmlAt(std::int8_t position) const {
        Field f = *this;
        f.xmlPos = position;
        return f;
    }
    constexpr Field Column(std::int8_t index, const char* title, Form form = Form::ByType) const {
        Field f = *this;
        f.column = index;
        f.header = title;
        f.cellForm = form;
        return f;
    }
    // A column whose cells are the text `text` makes of the value.
    constexpr Field Column(std::int8_t index, const char* title, std::string (*text)(T)) const {
        Field f = Column(index, title, Form::Text);
        f.cellText = text;
        return f;
    }
};

// A member object of record R held by pointer and stored whole in the
// record's place (the movement's currency). Copy and compare take it when the
// mode asks for owned objects (mode not 0).
template <class R, class C>
struct Child {
    using Owner = R;
    const char* name;
    std::unique_ptr<C> R::*member;
    std::uint16_t regId;
    std::int32_t since = 0;
    bool inXml = true;
    std::int8_t xmlPos = -1;
    bool copied = true;

    constexpr Child Since(std::int32_t version) const {
        Child c = *this;
        c.since = version;
        return c;
    }
    // Copy and compare are left to the record (they must come after its lists).
    constexpr Child CopiedApart() const {
        Child c = *this;
        c.copied = false;
        return c;
    }
    constexpr Child XmlAt(std::int8_t position) const {
        Child c = *this;
        c.xmlPos = position;
        return c;
    }
};

// A spreadsheet column worked out from the record rather than stored as one
// member (the currency's code and rate of a movement), written by `write`.
template <class R>
struct Column {
    const char* header;
    std::int8_t column;
    void (*write)(TExcelSink&, const R&);
};

// An XML field worked out from the record and its surroundings (a name looked
// up by number, a value kept in memory only), written by `write` at its place
// among the XML fields (in table order unless placed).
template <class R>
struct XmlItem {
    std::int8_t xmlPos;
    void (*write)(TXmlTransformer&, const R&);
};

template <class R>
constexpr XmlItem<R> MakeXmlItem(std::int8_t position, void (*write)(TXmlTransformer&, const R&)) {
    return XmlItem<R>{position, write};
}

template <class R>
constexpr XmlItem<R> MakeXmlItem(void (*write)(TXmlTransformer&, const R&)) {
    return XmlItem<R>{-1, write};
}

template <class R, class T>
constexpr Field<R, T> MakeField(const char* name, T R::*member) {
    Field<R, T> f{name, member};
    f.xmlName = name;
    if constexpr (std::is_same_v<T, std::string>) {
        f.initial = "";
    }
    return f;
}

template <class R, class C>
constexpr Child<R, C> MakeChild(const char* name, std::unique_ptr<C> R::*member, std::uint16_t regId) {
    return Child<R, C>{name, member, regId};
}

template <class R>
constexpr Column<R> MakeColumn(std::int8_t column, const char* header, void (*write)(TExcelSink&, const R&)) {
    return Column<R>{header, column, write};
}

namespace detail {

template <class R, class T, class Owner, class U>
constexpr void matchMember(const Field<Owner, U>& f, std::string_view name, T R::*& found) {
    if constexpr (std::is_same_v<T, U> && std::is_base_of_v<Owner, R>) {
        if (found == nullptr && name == f.name) {
            found = f.member;
        }
    }
}

template <class R, class T, class Entry>
constexpr void matchMember(const Entry&, std::string_view, T R::*&) {}

} // namespace detail

// The member of type T that `table` (R's own or a base's) names `name`, for code that binds to a stored
// field by its name, such as a form. Evaluated at compile time, a name the table lacks, or one of another
// type, does not compile.
template <class R, class T, class Table>
constexpr T R::*Member(const Table& table, std::string_view name) {
    T R::*found = nullptr;
    std::apply([&](const auto&... entry) { (detail::matchMember<R, T>(entry, name, found), ...); }, table);
    if (found == nullptr) {
        throw "the table has no field of that name and type";
    }
    return found;
}

} // namespace kursvang::felt
