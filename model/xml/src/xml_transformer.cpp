#include "kursvang/model/xml_transformer.h"

#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/cp1252.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/number_format.h"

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

// Every text the writer puts into the document goes through here: the markup
// characters become entities, and the control characters (which a customer's
// text may carry in from a paste or an older file) become character
// references, so that no value can break the document or add elements to it.
// In attribute values the double quote is escaped as well. Appended straight
// to the document, runs of plain characters whole: a large customer's
// document has a million fields.
void appendEscaped(std::string& out, std::string_view value, bool quote) {
    std::size_t plain = 0; // the start of the run of plain characters not yet appended
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        const auto u = static_cast<unsigned char>(c);
        const char* entity = nullptr;
        if (c == '&') {
            entity = "&amp;";
        } else if (c == '"' && quote) {
            entity = "&quot;";
        } else if (c == '<') {
            entity = "&lt;";
        } else if (c == '>' && i >= 2 && value[i - 1] == ']' && value[i - 2] == ']') {
            entity = "&gt;"; // "]]>" may not stand in a document; a lone ">" may
        } else if (u >= 0x20) {
            continue;
        }
        out.append(value.data() + plain, i - plain);
        plain = i + 1;
        if (entity) {
            out += entity;
        } else {
            out += "&#" + std::to_string(u) + ";";
        }
    }
    out.append(value.data() + plain, value.size() - plain);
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

void TXmlTransformer::open(const std::string& name) {
    openNames_.push_back(name);
}

void TXmlTransformer::close() {
    const std::string name = openNames_.empty() ? std::string() : openNames_.back();
    if (!openNames_.empty()) {
        openNames_.pop_back();
    }
    outdent();
    line(indent_ + "</" + name + ">");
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

void TXmlTransformer::BeginSection(const std::string& id) {
    open("Section");
    line(indent_ + "<Section id=\"" + escapeAttribute(id) + "\">");
    indent();
}

void TXmlTransformer::BeginSectionPerson(const std::string& id, int person) {
    open("Section");
    line(indent_ + "<Section id=\"" + escapeAttribute(id) + "\" person=\"" + std::to_string(person) + "\">");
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

void TXmlTransformer::AddFelt(const std::string& id, const std::string& value, bool force) {
    const std::string_view trimmed = trimmedBlanks(value);
    if (!force && (trimmed.empty() || trimmed == "0")) {
        return;
    }
    // The line written in place (see line()): fields are most of a document.
    text_ += indent_;
    text_ += "<Felt id=\"";
    appendEscaped(text_, id, true);
    text_ += "\">";
    appendEscaped(text_, trimmed, false);
    text_ += "</Felt>\r\n";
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

void TXmlTransformer::AddString(const std::string& id, const std::string& text) {
    AddFelt(id, text, false);
}

void TXmlTransformer::AddInteger(const std::string& id, std::int64_t number, bool force) {
    AddFelt(id, std::to_string(number), force);
}

void TXmlTransformer::AddFloat(const std::string& id, double value) {
    AddFelt(id, FloatToGeneralText(value), false);
}

void TXmlTransformer::AddBoolean(const std::string& id, int flag) {
    AddFelt(id, flag == 1 ? "true" : "false", false);
}

void TXmlTransformer::AddDate(const std::string& id, double date) {
    if (date == 0) {
        return;
    }
    AddFelt(id, DateToDanishText(date), false);
}

std::string TXmlTransformer::Bytes() const {
    return Utf8ToCp1252(text_);
}

std::string TXmlTransformer::TakeBytes() {
    Utf8ToCp1252InPlace(text_);
    return std::exchange(text_, std::string());
}

} // namespace kursvang
