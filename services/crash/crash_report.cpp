/*
 * Turns the lines of a RIP file into DOC lines and handles the text files involved. AddressTable
 * collects the addresses with AddLines, finds their names with Resolve and hands them to
 * MakeDocLines, in that order. Text is UTF-8 in memory and code page 1252 on disk.
 */
#include "kursvang/services/crash/crash_report.h"

#include "kursvang/foundation/cp1252.h"
#include "kursvang/foundation/exception.h"
#include "kursvang/platform/atomic_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace kursvang::crash {

void AddressTable::AddLines(const std::vector<std::string>& ripLines) {
    for (const auto& line : ripLines) {
        if (!IsAddressLine(line))
            continue;
        // The limit holds for the table as a whole, over several calls of AddLines, and counts
        // repeated addresses.
        if (addresses_.size() >= kMaxAddresses)
            throw Exception("RIP file too complex. Split in two or more");
        addresses_.push_back(HexToInt8(line));
    }
}

void AddressTable::Resolve(const LinkerMap& map) {
    for (std::uint32_t address : addresses_) {
        // An address that occurs again keeps the name it has. One the map doesn't know is not
        // stored, and NameOf then returns an empty string.
        if (names_.count(address))
            continue;
        if (auto name = map.Resolve(address))
            names_.emplace(address, std::move(*name));
    }
}

std::string AddressTable::NameOf(std::uint32_t address) const {
    auto it = names_.find(address);
    return it == names_.end() ? std::string{} : it->second;
}

std::vector<std::string> MakeDocLines(const std::vector<std::string>& ripLines, const AddressTable& table) {
    std::vector<std::string> doc;
    doc.reserve(ripLines.size());
    for (const auto& line : ripLines) {
        // Uses the same test and conversion as AddLines, so the lookup key matches. Lines without
        // a name are passed on unchanged.
        std::string name = IsAddressLine(line) ? table.NameOf(HexToInt8(line)) : std::string{};
        doc.push_back(name.empty() ? line : line + " (" + name + ")");
    }
    return doc;
}

// Returns false with the caller's lines untouched if the file can't be opened; after a read error
// they hold what was read so far.
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    lines.clear();
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(Cp1252ToUtf8(line));
    }
    return !in.bad();
}

bool WriteTextLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string data;
    for (const auto& line : lines)
        data += Utf8ToCp1252(line) + "\r\n";
    return platform::writeFileAtomically(path, data);
}

std::string WithExtension(const std::string& path, const std::string& extension) {
    return std::filesystem::path(path).replace_extension(extension).string();
}

// Cuts an oversized file down to its last kTrimKeepLines lines and returns true when it was
// rewritten. A file with no more lines than that stays as it is, however large.
bool TrimReportFile(const std::string& path, std::uintmax_t maxSize) {
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size <= maxSize)
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Lines counted from the end; a last line without its line end counts.
    std::size_t end = data.size();
    if (end > 0 && data[end - 1] == '\n')
        --end;
    std::size_t lines = 0;
    std::size_t cut = 0;
    while (true) {
        // At 0 the first line is empty, and end - 1 would wrap round and search the whole text.
        std::size_t lineStart = end == 0 ? std::string::npos : data.rfind('\n', end - 1);
        lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
        ++lines;
        // Keeping three lines of a, b, c, d, the third from the end is b, so the cut goes before
        // b. The file is rewritten once a fourth line is found.
        if (lines == kTrimKeepLines)
            cut = lineStart;
        if (lines > kTrimKeepLines)
            return platform::writeFileAtomically(path, data.substr(cut));
        if (lineStart == 0)
            break;
        end = lineStart - 1;
    }
    return false;
}

} // namespace kursvang::crash
