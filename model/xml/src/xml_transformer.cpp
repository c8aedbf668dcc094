#include "kursvang/model/xml_transformer.h"

#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/cp1252.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/number_format.h"

#include <array>
#include <charconv>
#include <cstdint>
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

// Every text the writer puts into the document goes through here: the markup
// characters become entities, and the control characters (which a customer's
// text may carry in from a paste or an older file) become character
// references, so that no value can break the document or add elements to it.
// In attribute values the double quote is escaped as well. Appended straight
// to the document, runs of plain characters whole, found by one table look-up
// a character: a large customer's document has a million fields.
void appendEscaped(std::string& out, std::string_view value, bool quote) {
    const char* const text = value.data();
    const std::size_t size = value.size();
    std::size_t plain = 0; // the start of the run of plain characters not yet appended
    for (std::size_t i = 0; i < size; ++i) {
        const auto u = static_cast<unsigned char>(text[i]);
        const std::uint8_t kind = kMarkup[u];
        if (kind == 0 || (kind == 2 && !quote) ||
            (kind == 3 && !(i >= 2 && text[i - 1] == ']' && text[i - 2] == ']'))) {
            continue; // "]]>" may not stand in a document; a lone ">" may
        }
        out.append(text + plain, i - plain);
        plain = i + 1;
        switch (u) {
        case '&':
            out.append("&amp;", 5);
            break;
        case '"':
            out.append("&quot;", 6);
            break;
        case '<':
            out.append("&lt;", 4);
            break;
        case '>':
            out.append("&gt;", 4);
            break;
        default: {
            char reference[8] = {'&', '#'};
            char* end = std::to_chars(reference + 2, reference + sizeof reference - 1, u).ptr;
            *end++ = ';';
            out.append(reference, static_cast<std::size_t>(end - reference));
        }
        }
    }
    out.append(text + plain, size - plain);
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

void TXmlTransformer::line(const std::string& content) {
    text_ += content;
    text_ += "\r\n";
    lineDone();
}

void TXmlTransformer::SendTo(Sink sink, std::size_t pieceSize) {
    sink_ = std::move(sink);
    pieceSize_ = pieceSize;
}

void TXmlTransformer::Flush() {
    if (!sink_ || text_.empty()) {
        return;
    }
    // Whole lines only: a character's UTF-8 bytes never part between two pieces.
    Utf8ToCp1252InPlace(text_);
    sink_(text_);
    text_.clear();
}

void TXmlTransformer::open(std::string_view name) {
    openNames_.emplace_back(name);
}

// The end tag of the element opened last, written in place.
void TXmlTransformer::close() {
    outdent();
    text_ += indent_;
    text_.append("</", 2);
    if (!openNames_.empty()) {
        text_ += openNames_.back();
        openNames_.pop_back();
    }
    text_.append(">\r\n", 3);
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
    text_ = "<?xml version=\"1.0\" encoding=\"Windows-1252\" standalone=\"yes\"?>\r\n";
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
    open("Section");
    text_ += indent_;
    text_.append("<Section id=\"", 13);
    appendEscaped(text_, id, true);
    text_.append("\">\r\n", 4);
    lineDone();
    indent();
}

// A section a movement or a year opens: written in place, as a field is.
void TXmlTransformer::BeginSectionPerson(std::string_view id, int person) {
    open("Section");
    text_ += indent_;
    text_.append("<Section id=\"", 13);
    appendEscaped(text_, id, true);
    text_.append("\" person=\"", 10);
    char number[16];
    text_.append(
        number, static_cast<std::size_t>(std::to_chars(number, number + sizeof number, person).ptr - number));
    text_.append("\">\r\n", 4);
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
    // The line written in place (see line()): fields are most of a document.
    text_ += indent_;
    text_.append("<Felt id=\"", 10);
    appendEscaped(text_, id, true);
    text_.append("\">", 2);
    appendEscaped(text_, trimmed, false);
    text_.append("</Felt>\r\n", 9);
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
    AddFelt(id, FloatToGeneralText(value), false);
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
    return Utf8ToCp1252(text_);
}

std::string TXmlTransformer::TakeBytes() {
    Utf8ToCp1252InPlace(text_);
    return std::exchange(text_, std::string());
}

} // namespace kursvang
