/*
 * Builds an export document line by line as UTF-8 text and converts it to Windows-1252 in Bytes.
 * Starting a section or element records its name, writes the start tag and indents; ending it
 * takes the latest name back, so the calls must nest in pairs. Field values are trimmed and
 * escaped on the way in, and the typed Add methods turn their values into text and go through
 * AddFelt. The head comes before all content and the foot after the last element is closed.
 */
#include "kursvang/model/xml_transformer.h"

#include "kursvang/foundation/clock.h"
#include "model_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace kursvang {
namespace {

constexpr int kPrecision = 15;

// Strips control characters such as tab and line ends as well as blanks; text of nothing else
// becomes empty.
std::string trimBlanks(const std::string& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    // Without the unsigned cast, UTF-8 bytes above 127 could count as negative and be trimmed
    // away.
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ') {
        ++first;
    }
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') {
        --last;
    }
    return text.substr(first, last - first);
}

// & and <, and with `quote` the double quote too.
std::string escapeXml(const std::string& value, bool quote) {
    std::string out;
    out.reserve(value.size());
    // One pass over the source means that the & of an entity just written is not escaped again:
    // "A<B & C" becomes "A&lt;B &amp; C".
    for (char c : value) {
        if (c == '&') {
            out += "&amp;";
        } else if (c == '"' && quote) {
            out += "&quot;";
        } else if (c == '<') {
            out += "&lt;";
        } else {
            out += c;
        }
    }
    return out;
}

// Attribute values: & first, then the double quote, then <.
std::string escapeAttribute(const std::string& value) {
    return escapeXml(value, true);
}

// Field content: a customer's address or a security's name may hold & or <,
// which would make the document malformed (or inject elements) if written raw.
std::string escapeContent(const std::string& value) {
    return escapeXml(value, false);
}

std::string two(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

} // namespace

// Writes up to 15 significant digits with a decimal comma. 1234.5 gives the digits 12345 and
// exponent 3, hence "1234,5".
std::string FloatToGeneralText(double value) {
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    if (value == 0) {
        return "0"; // also for -0
    }
    // 15 correctly rounded significant digits: d.dddddddddddddde±x
    char buf[64];
    // One digit stands before the point, so the precision is one less than the digits wanted.
    // Rounding here hides binary noise: 0.1 + 0.2 ends as "0,3".
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, kPrecision - 1);
    std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    bool negative = false;
    if (!sci.empty() && sci.front() == '-') {
        negative = true;
        sci.remove_prefix(1);
    }
    const std::size_t ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, ePos)) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    int exponent = 0;
    std::string_view expText = sci.substr(ePos + 1);
    // std::from_chars accepts a minus sign but no plus sign.
    if (!expText.empty() && expText.front() == '+') {
        expText.remove_prefix(1);
    }
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    if (digits == "0") {
        return "0";
    }
    std::string out = negative ? "-" : "";
    // exponent is that of d.ddd; the integer part has exponent + 1 digits.
    if (exponent + 1 > kPrecision || exponent < -4) {
        // Scientific form for sizes outside the plain range: 1e15 becomes "1E15" and 0.00001234
        // becomes "1,234E-5".
        out += digits[0];
        if (digits.size() > 1) {
            out += ',';
            out += digits.substr(1);
        }
        out += 'E';
        out += std::to_string(exponent);
        return out;
    }
    if (exponent >= 0) {
        const auto intDigits = static_cast<std::size_t>(exponent + 1);
        // Zeros dropped from the end of the integer part are put back: 1200 has the digits 12 and
        // needs four places.
        if (digits.size() <= intDigits) {
            out += digits;
            out.append(intDigits - digits.size(), '0');
        } else {
            out += digits.substr(0, intDigits);
            out += ',';
            out += digits.substr(intDigits);
        }
    } else {
        out += "0,";
        // For 0.05 the exponent is -2, so one zero goes between the comma and the 5.
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    }
    return out;
}

std::string DateToDanishText(double date) {
    int d = 0, m = 0, y = 0;
    model_text::DecodeDayNumber(date, y, m, d);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d, m, y);
    return buf;
}

std::string DateTimeToDanishText(double dateTime) {
    // Taking the floor keeps the time fraction from being negative, also for days before day 0.
    double day = std::floor(dateTime);
    long seconds = std::lround((dateTime - day) * 86400.0);
    // Half a second or less before midnight rounds up to 86400, which would print as 24:00:00; it
    // is held at 23:59:59 of the same day.
    if (seconds >= 86400) {
        seconds = 86399;
    }
    return DateToDanishText(day) + " " + two(static_cast<int>(seconds / 3600)) + ":" +
           two(static_cast<int>(seconds / 60 % 60)) + ":" + two(static_cast<int>(seconds % 60));
}

TXmlTransformer::TXmlTransformer(const std::string& programName, const std::string& version, bool startNow,
                                 double now)
    : now_(now) {
    // A virtual call from a constructor runs this class's WriteHead, even when a derived class
    // overrides it.
    if (startNow) {
        WriteHead(programName, version);
    }
}

void TXmlTransformer::line(const std::string& content) {
    text_ += content;
    text_ += "\r\n";
}

void TXmlTransformer::open(const std::string& name) {
    openNames_.push_back(name);
}

void TXmlTransformer::close() {
    const std::string name = openNames_.empty() ? std::string() : openNames_.back();
    if (!openNames_.empty()) {
        openNames_.pop_back();
    }
    // The indent is taken back before the line is written, so the end tag lines up with its start
    // tag.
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
    // Assigns rather than appends, so text written earlier is dropped. The encoding named here is
    // that of Bytes, not of the UTF-8 held in text_.
    text_ = "<?xml version=\"1.0\" encoding=\"Windows-1252\" standalone=\"yes\"?>\r\n";
    line("<Data>");
    if (!programName.empty()) {
        line("  <Meta ProgramName=\"" + programName + "\" Version=\"" + version + "\" Created=\"" +
             DateTimeToDanishText(now_ != 0 ? now_ : NowDateTime()) + "\" DateFormat=\"dd-mm-yyyy\"/>");
    }
    indent();
}

void TXmlTransformer::WriteFoot() {
    // Undoes the indent made by WriteHead; sections still open are not closed here.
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
    // Steps through name and value pairs; a last name without a value is left out.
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
    const std::string trimmed = trimBlanks(value);
    // Blank and zero fields are omitted unless forced, and a forced blank gives an empty element.
    // Only the exact text "0" counts as zero, so "0,00" is written.
    if (!force && (trimmed.empty() || trimmed == "0")) {
        return;
    }
    line(indent_ + "<Felt id=\"" + escapeAttribute(id) + "\">" + escapeContent(trimmed) + "</Felt>");
}

void TXmlTransformer::AddFeltPerson(const std::string& id, int person, const std::string& value) {
    const std::string trimmed = trimBlanks(value);
    // Unlike in AddFelt, a "0" is written here; only blank values are skipped.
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
        // Each person is judged alone: "5" and "0" without force give one line, for person 1.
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
    // Zero becomes "0" and is therefore left out by AddFelt.
    AddFelt(id, FloatToGeneralText(value), false);
}

void TXmlTransformer::AddBoolean(const std::string& id, int flag) {
    // Only 1 counts as true. Both texts pass AddFelt's filter, so a false flag is written too.
    AddFelt(id, flag == 1 ? "true" : "false", false);
}

void TXmlTransformer::AddDate(const std::string& id, double date) {
    // Day 0 stands for no date; without this test it would be written as 30-12-1899.
    if (date == 0) {
        return;
    }
    AddFelt(id, DateToDanishText(date), false);
}

std::string TXmlTransformer::Bytes() const {
    // Converts a copy; the held text stays as it is, so more can be added afterwards.
    return model_text::ToWindows1252(text_);
}

} // namespace kursvang
