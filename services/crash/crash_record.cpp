/*
 * Names the crash file, formats a stack dump as text and appends it to that file. A record is
 * built in UTF-8 with CR LF line ends and converted to code page 1252 just before it is written.
 * CrashFileWriter puts the title line before the first record that gets through.
 */
#include "kursvang/services/crash/crash_record.h"

#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/cp1252.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/program_paths.h"
#include "kursvang/platform/process.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace kursvang::crash {

std::string WithFullStop(const std::string& message) {
    // An empty message stays empty instead of becoming a lone full stop.
    if (message.empty() || message.back() == '.')
        return message;
    return message + ".";
}

std::string CrashDateText(double dateTime) {
    return FormatDateTimeStr("dd/mm/yyyy", dateTime);
}

std::string CrashTimeText(double dateTime) {
    return FormatDateTimeStr("hh:nn:ss", dateTime);
}

std::string FormatStackDump(const std::string& message, const std::string& dateText,
                            const std::string& timeText, const StackEntries& entries) {
    std::string dump = "Fault : " + message + "\r\nDate/time:" + dateText + " " + timeText +
                       "\r\nStack dump\r\n----------\r\n";
    for (std::uint64_t entry : entries) {
        char line[24];
        // At least eight digits: 0x4A1F gives 00004A1F. The longest line, sixteen digits with line
        // end and null, takes 19 of the 24 bytes.
        std::snprintf(line, sizeof line, "%08llX\r\n", static_cast<unsigned long long>(entry));
        dump += line;
    }
    return dump;
}

std::string CrashFileName() {
    std::string name = platform::executableName();
    auto dot = name.rfind('.');
    // Cuts the last extension, so kurs.exe gives kurs.RIP, but a name whose only dot comes first
    // is kept whole.
    if (dot != std::string::npos && dot != 0)
        name.erase(dot);
    return name + ".RIP";
}

std::string CrashFilePath() {
    std::string folder = UserDataRoot();
    if (folder.empty())
        folder = WindowsFolder();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + CrashFileName();
}

CrashFileWriter::CrashFileWriter(std::string titleLine)
    : titleLine_(std::move(titleLine)) {}

namespace {
bool writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}
} // namespace

// Callers must not run this at the same time on one writer, since the title flag is read here and
// set after the write; WriteCrashRecord holds a mutex.
bool CrashFileWriter::Append(const std::string& path, const std::string& dump) {
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    bool appending = fd >= 0;
    if (!appending)
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    std::string record;
    if (appending)
        record += "\r\n";
    bool withTitle = !titleWritten_.load();
    if (withTitle)
        record += titleLine_ + "\r\n\r\n";
    record += dump + "\r\n";
    bool ok = writeAll(fd, Utf8ToCp1252(record));
    ::close(fd);
    if (ok && withTitle)
        titleWritten_.store(true);
    return ok;
}

} // namespace kursvang::crash
