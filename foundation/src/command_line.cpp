#include "kursvang/foundation/command_line.h"

#include "kursvang/foundation/app_plumbing.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/program_paths.h"
#include "kursvang/foundation/text_utils.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string_view>

namespace kursvang {

RTParamRec RTParams;
std::string FirmaNavn;
std::string MinRuntimeVersion;
std::string MaxRuntimeVersion;
std::string QValue;
bool TestSwitchGiven = false;

namespace {
std::vector<std::string>& arguments() {
    static std::vector<std::string> args;
    return args;
}
std::atomic<std::uint8_t> testCache{0};
std::atomic<std::uint8_t> logCache{0};
std::mutex logDecision;

std::string firstChars(const std::string& s, std::size_t n) {
    return CutToChars(s, n);
}

// `arg` is the bare switch (case-insensitive).
bool isSwitch(const std::string& arg, const char* sw) {
    return SameTextCi(arg, sw);
}
// `arg` is "<sw>=value"; `value` gets the text after "=" as typed.
bool isValueSwitch(const std::string& arg, const char* sw, std::string& value) {
    std::string prefix = std::string(sw) + "=";
    if (arg.size() < prefix.size() || !SameTextCi(arg.substr(0, prefix.size()), prefix))
        return false;
    value = arg.substr(prefix.size());
    return true;
}

// Drops the "." steps and doubled separators of a whole path, and a ".."
// step after a folder that is no link, with that folder: the path names the
// same file. A ".." after a link, or after a name that is no folder, stays: it
// leads where the system leads it.
std::filesystem::path withoutSteps(const std::filesystem::path& whole) {
    std::error_code ec;
    std::filesystem::path absolute;
    for (const std::filesystem::path& part : whole) {
        if (part == "." || part.empty())
            continue;
        if (part == ".." && absolute.has_relative_path() && absolute.filename() != ".." &&
            std::filesystem::is_directory(std::filesystem::symlink_status(absolute, ec)))
            absolute = absolute.parent_path();
        else
            absolute /= part;
    }
    return absolute;
}

bool separator(char c) {
    return c == '/' || c == '\\';
}

// A customer file named relative to the working folder, as a caller at a
// shell names it, is that folder's file: made absolute, without its steps,
// before anything looks at it, so that its folder is never taken for the root.
// A whole name is opened as given, and so is a name in the other system's
// form ("C:\Data\1234.6D1", "\\server\Data\1234.6D1").
std::string fromWorkingFolder(const std::string& file) {
    if (file.empty() || file.front() == '/' || file.front() == '\\' || (file.size() >= 2 && file[1] == ':'))
        return file;
    std::error_code ec;
    const std::filesystem::path working = std::filesystem::current_path(ec);
    if (ec)
        return file;
    // A name that ends in a separator, a "." or a ".." step names a folder, and still does.
    const auto endsInStep = [&](std::string_view step) {
        return file.size() >= step.size() &&
               file.compare(file.size() - step.size(), step.size(), step) == 0 &&
               (file.size() == step.size() || separator(file[file.size() - step.size() - 1]));
    };
    const bool folder = separator(file.back()) || endsInStep(".") || endsInStep("..");
    const std::string cleaned = withoutSteps(working / file).string();
    return cleaned + (folder && cleaned.back() != '/' ? "/" : "");
}

std::int32_t strToIntDef(const std::string& text, std::int32_t def) {
    if (text.empty())
        return def;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || end == text.c_str() || v < INT32_MIN || v > INT32_MAX)
        return def;
    return static_cast<std::int32_t>(v);
}
} // namespace

void SetProgramArguments(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    SetProgramArguments(args);
}

void SetProgramArguments(const std::vector<std::string>& args) {
    arguments() = args;
}

const std::vector<std::string>& ProgramArguments() {
    return arguments();
}

void ReadCommandLine(RTParamRec& rec) {
    ReadCommandLine(rec, ProgramArguments());
}

void ReadCommandLine(RTParamRec& rec, const std::vector<std::string>& args) {
    rec = RTParamRec{};
    FirmaNavn.clear();
    MinRuntimeVersion.clear();
    MaxRuntimeVersion.clear();
    QValue.clear();
    TestSwitchGiven = false;
    std::string kundeFil;
    for (const auto& arg : args) {
        std::string v;
        if (isValueSwitch(arg, "/T", v)) {
            FirmaNavn = ReplaceChar(v, '_', ' ');
        } else if (isValueSwitch(arg, "/V", v)) {
            rec.VCode = firstChars(v, 10);
            rec.HasSwitchValues = true;
        } else if (isValueSwitch(arg, "/O", v)) {
            rec.OCode = firstChars(v, 3);
            rec.HasSwitchValues = true;
        } else if (isSwitch(arg, "/0")) {
            rec.NoZeroSwitch = false;
        } else if (isValueSwitch(arg, "/K", v)) {
            kundeFil = v;
            rec.HasSwitchValues = true;
        } else if (isValueSwitch(arg, "/N", v)) {
            rec.NCode = firstChars(v, 1);
            rec.HasSwitchValues = true;
        } else if (isValueSwitch(arg, "/W", v)) {
            rec.StartKode = firstChars(v, 1);
            rec.HasSwitchValues = true;
        } else if (isValueSwitch(arg, "/Z", v)) {
            if (UpperStr(TrimBoth(v)) == "IMPORTERSTAMDATA")
                rec.ImporterStamdata = true;
            else
                rec.ZNumber = static_cast<std::uint8_t>(strToIntDef(v, 0) & 0xFF);
            rec.HasSwitchValues = true;
        } else if (isValueSwitch(arg, "/L", v)) {
            // accepted; nothing reads it
        } else if (isSwitch(arg, "/R")) {
            rec.RFlag = false;
        } else if (isSwitch(arg, "/I")) {
            rec.IFlag = true;
        } else if (isSwitch(arg, "/S")) {
            rec.SFlag = true;
        } else if (isValueSwitch(arg, "/M", v)) {
            MinRuntimeVersion = v;
            rec.HasSwitchValues = true;
        } else if (isValueSwitch(arg, "/X", v)) {
            MaxRuntimeVersion = v;
            rec.HasSwitchValues = true;
        } else if (isValueSwitch(arg, "/Q", v)) {
            QValue = v;
            rec.HasSwitchValues = true;
        } else if (isSwitch(arg, "/TEST")) {
            TestSwitchGiven = true;
            rec.HasSwitchValues = true;
        } else if (args.size() == 1) {
            std::error_code ec;
            if (std::filesystem::is_regular_file(arg, ec))
                kundeFil = arg;
        }
    }
    kundeFil = fromWorkingFolder(kundeFil);
    if (!kundeFil.empty()) {
        rec.KundeSti = FilePathOnly(kundeFil);
        rec.KundeFilNavn = FileNameOnly(kundeFil);
    }
}

std::string WholePathWithoutSteps(const std::string& path) {
    if (path.empty() || path.front() != '/')
        return path;
    const std::string cleaned = withoutSteps(path).string();
    return cleaned + (separator(path.back()) && cleaned.back() != '/' ? "/" : "");
}

std::string DigitsOnly(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c >= '0' && c <= '9')
            out += c;
    return out;
}

bool IsRuntimeVersionInRange(const std::string& version, const std::string& lowest,
                             const std::string& highest) {
    auto value = [](const std::string& t, std::int32_t def) {
        return static_cast<std::uint16_t>(strToIntDef(DigitsOnly(t), def));
    };
    std::uint16_t v = value(version, 100), lo = value(lowest, 90), hi = value(highest, 110);
    return lo <= v && v <= hi;
}

bool IsTestMode() {
    if (testCache.load() == 0) {
        std::uint8_t result = 2;
        for (const auto& arg : ProgramArguments())
            if (arg == "/test") {
                result = 1;
                break;
            }
        testCache.store(result);
    }
    return TriStateIsYes(testCache.load());
}

bool IsLogFileMode() {
    if (logCache.load() == 0) {
        std::unique_lock lock(logDecision);
        if (logCache.load() == 0) {
            logCache.store(2);
            for (const auto& arg : ProgramArguments()) {
                bool found = arg == "/logfile";
                if (found)
                    logCache.store(1);
                lock.unlock();
                // The writer asks again and gets the cached answer: only the pass
                // that found the switch reaches the log.
                WriteLogLine("", "");
                WriteLogLine("", LogStampText(NowDateTime()));
                lock.lock();
                if (found)
                    break;
            }
        }
    }
    return TriStateIsYes(logCache.load());
}

void ResetSwitchCaches() {
    testCache.store(0);
    logCache.store(0);
}

std::string LogStampText(double dateTime) {
    int y, m, d, h, n, s;
    DecodeDate(dateTime, y, m, d);
    DecodeTime(dateTime, h, n, s);
    return std::to_string(d) + "-" + std::to_string(m) + "-" + std::to_string(y) + " " + std::to_string(h) +
           ":" + std::to_string(n) + "." + std::to_string(s);
}

} // namespace kursvang
