#pragma once
// The crash-report browser's work without its window: the addresses of a
// crash file, their names from the linker map, the DOC file (the crash file
// with " (name)" behind every address line that has one) and the trimming of
// the crash file after browsing.

#include "kursvang/services/crash/linker_map.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kursvang::crash {

// The addresses of a crash file and their names.
class AddressTable {
public:
    static constexpr std::size_t kMaxAddresses = 16384;

    // One entry per address line. Raises kursvang::Exception "RIP file too
    // complex. Split in two or more" when more than kMaxAddresses would be
    // needed.
    void AddLines(const std::vector<std::string>& ripLines);
    // Names every address the map can name.
    void Resolve(const LinkerMap& map);
    // The name of an address; empty when it has none.
    std::string NameOf(std::uint32_t address) const;

    std::size_t Size() const { return addresses_.size(); }

private:
    std::vector<std::uint32_t> addresses_;
    std::map<std::uint32_t, std::string> names_;
};

// The DOC lines: every crash-file line, an address line with a name followed
// by " (" + name + ")".
std::vector<std::string> MakeDocLines(const std::vector<std::string>& ripLines, const AddressTable& table);

// A text file's lines as UTF-8, read as Windows-1252, line ends (CR LF or LF)
// removed. False when it cannot be read.
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines);
// Writes lines as Windows-1252 with CR LF, under a temporary name renamed over
// the file. False on failure.
bool WriteTextLines(const std::string& path, const std::vector<std::string>& lines);

// The file beside `path` with its extension replaced.
std::string WithExtension(const std::string& path, const std::string& extension);

// When the file is larger than maxSize bytes and holds more than 100 lines,
// only its last 100 lines remain. The shortened file is written beside it and
// renamed over it, so a failure leaves the file whole. True when it was cut.
inline constexpr std::size_t kTrimKeepLines = 100;
bool TrimReportFile(const std::string& path, std::uintmax_t maxSize);

} // namespace kursvang::crash
