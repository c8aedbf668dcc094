// The settings INI reader. Rules: every key a section lists exists and has a
// trimmed text (or the text the file quotes) as its value; writing one value
// into the file reads back as written and changes no other value; deleting it
// again leaves it absent.

#include "fuzz_support.h"
#include "kursvang/foundation/cp1252.h"
#include "kursvang/foundation/ini_files.h"
#include "kursvang/foundation/text_utils.h"

#include <map>
#include <sstream>

using namespace kursvang;
using namespace kursvang::fuzz;

namespace {

// The section names the file's lines give, as the reader takes them.
std::vector<std::string> SectionNames(std::string_view bytes) {
    std::vector<std::string> names;
    std::istringstream lines(Cp1252ToUtf8(bytes));
    std::string line;
    while (std::getline(lines, line) && names.size() < 16) {
        const std::string t = TrimBoth(line);
        const std::size_t end = t.find(']');
        if (t.size() >= 2 && t.front() == '[' && end != std::string::npos) {
            names.push_back(TrimBoth(t.substr(1, end - 1)));
        }
    }
    return names;
}

// Whether the file holds the value between double or single quotes.
bool Quoted(const std::string& text, const std::string& value) {
    return text.find('"' + value + '"') != std::string::npos ||
           text.find('\'' + value + '\'') != std::string::npos;
}

using Values = std::map<std::string, std::string>;

Values ReadAll(const std::string& file, const std::vector<std::string>& sections) {
    Values values;
    for (const std::string& section : sections) {
        for (const std::string& key : IniReadSection(file, section)) {
            const std::string value = IniReadString(file, section, key, "\x01");
            values[UpperStr(section) + '\x1F' + UpperStr(key)] = value;
        }
    }
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = WriteInput(Text(data, size), "Ostrim.ini");
    const std::vector<std::string> sections = SectionNames(Text(data, size));
    const std::string text = Cp1252ToUtf8(Text(data, size));
    // The values before the write, gathered while the listed keys are checked
    // (the reader opens the file at every call: each call counts).
    Values before;
    for (const std::string& section : sections) {
        for (const std::string& key : IniReadSection(file, section)) {
            Require(IsUtf8(key), "a key is no text");
            const std::string value = IniReadString(file, section, key, "\x01");
            before[UpperStr(section) + '\x1F' + UpperStr(key)] = value;
            if (TrimBoth(key).empty()) {
                continue;
            }
            Require(IniValueExists(file, section, key), "a listed key does not exist");
            // Quotes keep what they enclose, blanks too.
            Require(IsUtf8(value) && (value == TrimBoth(value) || Quoted(text, value)),
                    "a value is neither a trimmed text nor one the file quotes");
        }
    }
    const std::string section = sections.empty() ? std::string("Fuzz") : sections.front();
    if (section.empty() || IniValueExists(file, section, "KvFuzzNøgle")) {
        return 0;
    }
    IniWriteString(file, section, "KvFuzzNøgle", "værdi æøå");
    Require(IniReadString(file, section, "KvFuzzNøgle", "") == "værdi æøå",
            "a value written reads back otherwise");
    Values after = ReadAll(file, sections);
    after.erase(UpperStr(section) + '\x1F' + UpperStr(std::string("KvFuzzNøgle")));
    Require(after == before, "writing one value changed another");
    IniDeleteKey(file, section, "KvFuzzNøgle");
    Require(!IniValueExists(file, section, "KvFuzzNøgle"), "a deleted value is still there");
    return 0;
}
