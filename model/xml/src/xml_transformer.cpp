#include "kursvang/model/xml_transformer.h"

#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/cp1252.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/number_format.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

namespace kursvang {
namespace {

// The text without the blanks and control characters at its ends.
std::string_view trimmedBlanks(std::string_view text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ') {
        ++first;
    }
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') {
        --last;
    }
    return text.substr(first, last - first);
}

std::string trimBlanks(const std::string& text) {
    return std::string(trimmedBlanks(text));
}

// What a character asks of the escaping: 0 nothing (most characters), 1 an
// entity or a character reference, 2 the double quote (in attribute values
// only), 3 the ">" (only after "]]").
constexpr std::array<std::uint8_t, 256> kMarkup = [] {
    std::array<std::uint8_t, 256> t{};
    for (int c = 0; c < 0x20; ++c) {
        t[static_cast<std::size_t>(c)] = 1;
    }
    t['&'] = 1;
    t['<'] = 1;
    t['"'] = 2;
    t['>'] = 3;
    return t;
}();

// The largest number of bytes the escaping makes of `n` bytes ("&quot;").
constexpr std::size_t escapedRoom(std::size_t n) {
    return 6 * n;
}

// Every text the writer puts into the document goes through here: the markup
// characters become entities, and the control characters (which a customer's
// text may carry in from a paste or an older file) become character
// references, so that no value can break the document or add elements to it.
// In attribute values the double quote is escaped as well. Written at `out`,
// which has room for escapedRoom of the value; answers the new end. Copied a
// byte at a time beside one table look-up: the texts are short (a field's id
// and value), and a large customer's document has a million fields.
char* writeEscaped(char* out, std::string_view value, bool quote) {
    const char* const text = value.data();
    const std::size_t size = value.size();
    for (std::size_t i = 0; i < size; ++i) {
        const auto u = static_cast<unsigned char>(text[i]);
        const std::uint8_t kind = kMarkup[u];
        if (kind == 0 || (kind == 2 && !quote) ||
            (kind == 3 && !(i >= 2 && text[i - 1] == ']' && text[i - 2] == ']'))) {
            *out++ = text[i]; // "]]>" may not stand in a document; a lone ">" may
            continue;
        }
        switch (u) {
        case '&':
            std::memcpy(out, "&amp;", 5);
            out += 5;
            break;
        case '"':
            std::memcpy(out, "&quot;", 6);
            out += 6;
            break;
        case '<':
            std::memcpy(out, "&lt;", 4);
            out += 4;
            break;
        case '>':
            std::memcpy(out, "&gt;", 4);
            out += 4;
            break;
        default: {
            *out++ = '&';
            *out++ = '#';
            out = std::to_chars(out, out + 3, u).ptr;
            *out++ = ';';
        }
        }
    }
    return out;
}

void appendEscaped(std::string& out, std::string_view value, bool quote) {
    const std::size_t at = out.size();
    out.resize(at + escapedRoom(value.size()));
    out.resize(static_cast<std::size_t>(writeEscaped(out.data() + at, value, quote) - out.data()));
}

std::string escapeXml(const std::string& value, bool quote) {
    std::string out;
    out.reserve(value.size());
    appendEscaped(out, value, quote);
    return out;
}

std::string escapeAttribute(const std::string& value) {
    return escapeXml(value, true);
}

std::string escapeContent(const std::string& value) {
    return escapeXml(value, false);
}

} // namespace

TXmlTransformer::TXmlTransformer(const std::string& programName, const std::string& version, bool startNow,
                                 double now)
    : now_(now) {
    if (startNow) {
        WriteHead(programName, version);
    }
}

void TXmlTransformer::Buffer::grow(std::size_t n) {
    const std::size_t capacity = std::max(std::max(2 * capacity_, size_ + n), std::size_t{4096});
    auto data = std::make_unique<char[]>(capacity);
    if (size_ != 0)
        std::memcpy(data.get(), data_.get(), size_);
    data_ = std::move(data);
    capacity_ = capacity;
}

void TXmlTransformer::Buffer::Append(std::string_view text) {
    char* end = Room(text.size());
    std::memcpy(end, text.data(), text.size());
    size_ += text.size();
}

void TXmlTransformer::line(const std::string& content) {
    text_.Append(content);
    text_.Append("\r\n");
    lineDone();
}

void TXmlTransformer::SendTo(Sink sink, std::size_t pieceSize) {
    sink_ = std::move(sink);
    pieceSize_ = pieceSize;
}

void TXmlTransformer::Flush() {
    if (!sink_ || text_.Size() == 0) {
        return;
    }
    // Whole lines only: a character's UTF-8 bytes never part between two pieces.
    text_.Resize(Utf8ToCp1252InPlace(text_.Data(), text_.Size()));
    sink_(text_.View());
    text_.Clear();
}

void TXmlTransformer::open(std::string_view name) {
    openNames_.emplace_back(name);
}

// The end tag of the element opened last, written in place.
void TXmlTransformer::close() {
    outdent();
    text_.Append(indent_);
    text_.Append("</");
    if (!openNames_.empty()) {
        text_.Append(openNames_.back());
        openNames_.pop_back();
    }
    text_.Append(">\r\n");
    lineDone();
}

void TXmlTransformer::outdent() {
    if (indent_.size() >= 2) {
        indent_.resize(indent_.size() - 2);
    } else {
        indent_.clear();
    }
}

void TXmlTransformer::WriteHead(const std::string& programName, const std::string& version) {
    text_.Clear();
    text_.Append("<?xml version=\"1.0\" encoding=\"Windows-1252\" standalone=\"yes\"?>\r\n");
    line("<Data>");
    if (!programName.empty()) {
        line("  <Meta ProgramName=\"" + escapeAttribute(programName) + "\" Version=\"" +
             escapeAttribute(version) + "\" Created=\"" +
             DateTimeToDanishText(now_ != 0 ? now_ : NowDateTime()) + "\" DateFormat=\"dd-mm-yyyy\"/>");
    }
    indent();
}

void TXmlTransformer::WriteFoot() {
    outdent();
    line("</Data>");
}

void TXmlTransformer::BeginSection(std::string_view id) {
    openSection(id, nullptr);
}

void TXmlTransformer::BeginSectionPerson(std::string_view id, int person) {
    openSection(id, &person);
}

// A section's line, with its person when one is given: written in place, as a field is.
void TXmlTransformer::openSection(std::string_view id, const int* person) {
    open("Section");
    char* out = text_.Room(indent_.size() + 13 + escapedRoom(id.size()) + 10 + 12 + 4);
    std::memcpy(out, indent_.data(), indent_.size());
    out += indent_.size();
    std::memcpy(out, "<Section id=\"", 13);
    out = writeEscaped(out + 13, id, true);
    if (person) {
        std::memcpy(out, "\" person=\"", 10);
        out = std::to_chars(out + 10, out + 22, *person).ptr;
    }
    std::memcpy(out, "\">\r\n", 4);
    text_.EndAt(out + 4);
    lineDone();
    indent();
}

void TXmlTransformer::EndSection() {
    close();
}

void TXmlTransformer::AddElement(const std::string& name, const std::vector<std::string>& attributes) {
    open(name);
    std::string tag = indent_ + "<" + name;
    for (std::size_t i = 0; i + 1 < attributes.size(); i += 2) {
        tag += " " + attributes[i] + "=\"" + escapeAttribute(attributes[i + 1]) + "\"";
    }
    tag += ">";
    line(tag);
    indent();
}

void TXmlTransformer::EndElement() {
    close();
}

void TXmlTransformer::AddFelt(std::string_view id, std::string_view value, bool force) {
    const std::string_view trimmed = trimmedBlanks(value);
    if (!force && (trimmed.empty() || trimmed == "0")) {
        return;
    }
    // The line written in place after one look for room: fields are most of a document.
    char* out =
        text_.Room(indent_.size() + 10 + escapedRoom(id.size()) + 2 + escapedRoom(trimmed.size()) + 9);
    std::memcpy(out, indent_.data(), indent_.size());
    out += indent_.size();
    std::memcpy(out, "<Felt id=\"", 10);
    out = writeEscaped(out + 10, id, true);
    std::memcpy(out, "\">", 2);
    out = writeEscaped(out + 2, trimmed, false);
    std::memcpy(out, "</Felt>\r\n", 9);
    text_.EndAt(out + 9);
    lineDone();
}

void TXmlTransformer::AddFeltPerson(const std::string& id, int person, const std::string& value) {
    const std::string trimmed = trimBlanks(value);
    if (trimmed.empty()) {
        return;
    }
    line(indent_ + "<Felt id=\"" + escapeAttribute(id) + "\" person=\"" + std::to_string(person) + "\">" +
         escapeContent(trimmed) + "</Felt>");
}

void TXmlTransformer::AddFeltPersoner(const std::string& id, const std::string& valueP1,
                                      const std::string& valueP2, bool force) {
    const std::string values[2] = {valueP1, valueP2};
    for (int p = 0; p < 2; ++p) {
        const std::string trimmed = trimBlanks(values[p]);
        if (force || (!trimmed.empty() && trimmed != "0")) {
            line(indent_ + "<Felt id=\"" + escapeAttribute(id) + "\" person=\"" + std::to_string(p + 1) +
                 "\">" + escapeContent(trimmed) + "</Felt>");
        }
    }
}

void TXmlTransformer::AddString(std::string_view id, std::string_view text) {
    AddFelt(id, text, false);
}

void TXmlTransformer::AddInteger(std::string_view id, std::int64_t number, bool force) {
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    AddFelt(id, std::string_view(digits, static_cast<std::size_t>(end - digits)), force);
}

void TXmlTransformer::AddFloat(std::string_view id, double value) {
    GeneralTextBuffer text;
    AddFelt(id, FloatToGeneralText(value, text), false);
}

void TXmlTransformer::AddBoolean(std::string_view id, int flag) {
    AddFelt(id, flag == 1 ? std::string_view("true") : std::string_view("false"), false);
}

void TXmlTransformer::AddDate(std::string_view id, double date) {
    if (date == 0) {
        return;
    }
    DanishDateBuffer text;
    AddFelt(id, DateToDanishText(date, text), false);
}

std::string TXmlTransformer::Bytes() const {
    return Utf8ToCp1252(text_.View());
}

std::string TXmlTransformer::TakeBytes() {
    text_.Resize(Utf8ToCp1252InPlace(text_.Data(), text_.Size()));
    std::string bytes(text_.View());
    text_ = Buffer();
    return bytes;
}

} // namespace kursvang
