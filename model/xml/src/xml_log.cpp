/*
 * Collects logged calls in memory as a pugixml tree and writes the whole tree to disk in one go.
 * AddCallNode hands out a node for each call, which the xmllog helpers fill with formatted text,
 * amounts and dates; saveTo then writes the tree and drops it. Master and the numbered switches
 * decide whether the tree is built and saved, while the plain text log follows TextLog alone and
 * is appended line by line.
 */
#include "kursvang/model/xml_log.h"

#include "kursvang/foundation/cp1252.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/number_format.h"
#include "kursvang/model/model_context.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kursvang {

TXMLLog::TXMLLog() = default;
TXMLLog::~TXMLLog() = default;

bool TXMLLog::switchOn(int number) const {
    // Numbers run from 1, so slot 0 is never read; 0, 19 or a negative number gives false before
    // the array is indexed.
    return number >= 1 && number <= 18 && switches_[static_cast<std::size_t>(number)];
}

void TXMLLog::setSwitch(int number, bool value) {
    if (number >= 1 && number <= 18)
        switches_[static_cast<std::size_t>(number)] = value;
}

void TXMLLog::setAllSwitches(bool value) {
    // Master is left as it is, so IsEnabled can still be true after every switch is cleared.
    for (int i = 1; i <= 18; ++i)
        setSwitch(i, value);
}

bool TXMLLog::IsEnabled() const {
    if (Master)
        return true;
    for (int i = 1; i <= 18; ++i)
        if (switchOn(i))
            return true;
    return false;
}

void TXMLLog::OpenDocument() {
    if (!IsEnabled())
        return;
    // A tree not yet saved is discarded here.
    doc_ = std::make_unique<pugi::xml_document>();
}

void TXMLLog::saveTo(const std::filesystem::path& file) {
    if (!IsEnabled() || !doc_)
        return;
    const std::string text = documentText();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::runtime_error("Kan ikke skrive logfilen " + file.string());
    out << text;
    // Closing flushes the buffer, so a full disk may show only now; hence the second check of the
    // stream.
    out.close();
    if (!out)
        throw std::runtime_error("Kan ikke skrive logfilen " + file.string());
    // Reached only after a good write: a throw above keeps the tree, so it can be saved again.
    doc_.reset();
}

void TXMLLog::SaveAndClose() {
    saveTo(programFolder_ / kLogFileName);
}

void TXMLLog::SaveToFileAndClose(const std::filesystem::path& fileName) {
    saveTo(fileName);
}

pugi::xml_node TXMLLog::AddCallNode(std::string_view name) {
    // The empty node lets callers go on without asking first, since addText and addPair return at
    // once on it.
    if (!IsEnabled())
        return {};
    if (!doc_)
        doc_ = std::make_unique<pugi::xml_document>();
    pugi::xml_node root = doc_->child("VelkarVaerdipapir");
    if (!root) {
        root = doc_->append_child("VelkarVaerdipapir");
        pugi::xml_node info = root.append_child("VersionsInformation");
        const std::string version = versionText_.empty() ? CurrentModelContext().VersionText() : versionText_;
        info.append_attribute("EXE") = ("Kursvang 2016 " + version).c_str();
        const double dll = libraryVersion_ ? libraryVersion_() : 0.0;
        info.append_attribute("DLL") = xmllog::amount(dll).c_str();
    }
    return root.append_child(std::string(name).c_str());
}

void TXMLLog::WriteTextLog(std::string_view line) {
    if (!TextLog)
        return;
    std::ofstream out(textLogFolder_ / kTextLogFileName, std::ios::binary | std::ios::app);
    out << line << "\r\n";
}

std::string TXMLLog::documentText() const {
    if (!doc_)
        return {};
    std::ostringstream s;
    doc_->save(s, "  ", pugi::format_default, pugi::encoding_utf8);
    return s.str();
}

namespace xmllog {

std::string amount(double value) {
    return FormatReal(0, 2, false, value);
}

std::string date(double dayNumber) {
    return DateToDanishText(dayNumber);
}

std::string recDate(const char* field) {
    return date(RecDateToDate(field));
}

std::string text(const char* field, std::size_t size) {
    std::size_t n = 0;
    // A field filled to its full size has no terminator: with size 4, "ABCD" gives four
    // characters, and "AB" followed by a zero gives two.
    while (n < size && field[n] != '\0')
        ++n;
    return Cp1252ToUtf8(std::string_view(field, n));
}

void addText(pugi::xml_node parent, const char* name, std::string_view value) {
    if (!parent)
        return;
    parent.append_child(name).text().set(std::string(value).c_str());
}

void addInt(pugi::xml_node parent, const char* name, long long value) {
    addText(parent, name, std::to_string(value));
}

void addAmount(pugi::xml_node parent, const char* name, double value) {
    addText(parent, name, amount(value));
}

void addPair(pugi::xml_node parent, const char* name, double p1, double p2) {
    if (!parent)
        return;
    pugi::xml_node n = parent.append_child(name);
    n.append_attribute("P1") = amount(p1).c_str();
    n.append_attribute("P2") = amount(p2).c_str();
}

} // namespace xmllog

} // namespace kursvang
