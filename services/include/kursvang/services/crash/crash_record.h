#pragma once
// The crash file: one record per exception that reached the program's last
// resort, appended to "<program file>.RIP" in the per-user data folder. Lines
// end in CR LF; the file is written in Windows-1252 like every text file the
// program leaves for its users.
//
// A record: an empty line; once per run the title line and an empty line;
// "Fault : <message>", "Date/time:<dd-mm-yyyy> <hh:mm:ss>", "Stack dump",
// "----------", one line per stack entry ("%08X"); then an empty line.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace kursvang::crash {

// Stack entries: return addresses in the program's code as the linker placed
// them (the running address minus the load bias), so the linker map of the
// same build names them.
using StackEntries = std::vector<std::uint64_t>;

// At most this many entries are recorded per exception.
inline constexpr std::size_t kMaxStackEntries = 24;

// The message as the record and the shown text carry it: a full stop is added
// unless it is empty or already ends in one.
std::string WithFullStop(const std::string& message);

// "dd-mm-yyyy" and "hh:mm:ss" of a date-time value (days since 30-12-1899).
std::string CrashDateText(double dateTime);
std::string CrashTimeText(double dateTime);

// The dump part of a record, from "Fault : " to the last entry line.
// `message` is used as given (see WithFullStop).
std::string FormatStackDump(const std::string& message, const std::string& dateText,
                            const std::string& timeText, const StackEntries& entries);

// The program file's name with the extension ".RIP".
std::string CrashFileName();
// The crash file of this run: the per-user data folder once it is known, the
// Windows folder before. Worked out again at every call.
std::string CrashFilePath();

// Appends records to a crash file; the title goes before the first record of
// the run only.
class CrashFileWriter {
public:
    explicit CrashFileWriter(std::string titleLine);

    // Appends one record with the dump (UTF-8). False when the file could be
    // neither opened for appending nor created: the record is lost, nothing is
    // raised.
    bool Append(const std::string& path, const std::string& dump);

    const std::string& TitleLine() const { return titleLine_; }
    // Set once the title is in the file; shared with the signal path.
    std::atomic<bool>& TitleWritten() { return titleWritten_; }

private:
    std::string titleLine_;
    std::atomic<bool> titleWritten_{false};
};

} // namespace kursvang::crash
