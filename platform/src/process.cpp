/*
 * Splits command lines, finds programs and runs them to their end while the caller's own work goes
 * on. `runAndWait` looks its first argument up through `findExecutable`, which tries the program
 * folder before `PATH`, then spawns and polls the child. Two more functions tell where the running
 * program lies and its file name, read from `/proc/self/exe`.
 */
#include "kursvang/platform/process.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace kursvang::platform {

namespace fs = std::filesystem;

// Quotes group and are dropped, and `any` marks an argument as begun even when it has no
// characters: `a "b c"d ""` gives `a`, `b cd` and an empty argument. A quote left open runs to the
// end.
std::vector<std::string> splitCommandLine(const std::string& commandLine) {
    std::vector<std::string> args;
    std::string current;
    bool inQuotes = false, any = false;
    for (char c : commandLine) {
        if (c == '"') {
            inQuotes = !inQuotes;
            any = true;
        } else if ((c == ' ' || c == '\t') && !inQuotes) {
            if (any)
                args.push_back(current);
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any)
        args.push_back(current);
    return args;
}

namespace {
bool isExecutableFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

std::optional<fs::path> search(const std::string& name, const fs::path& programFolder) {
    // A name with a slash is a path of its own, so neither the program folder nor `PATH` is
    // searched.
    if (name.find('/') != std::string::npos)
        return isExecutableFile(name) ? std::optional<fs::path>(name) : std::nullopt;
    if (!programFolder.empty() && isExecutableFile(programFolder / name))
        return programFolder / name;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (!dir.empty() && isExecutableFile(fs::path(dir) / name))
            return fs::path(dir) / name;
        start = end + 1;
    }
    return std::nullopt;
}
} // namespace

std::optional<fs::path> findExecutable(const std::string& name, const fs::path& programFolder) {
    if (name.empty())
        return std::nullopt;
    if (auto found = search(name, programFolder))
        return found;
    // `Tool.EXE` is tried as `Tool` only after the full name failed; a bare `.exe` is too short to
    // be cut to nothing.
    if (name.size() > 4) {
        std::string ext = name.substr(name.size() - 4);
        for (char& c : ext)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext == ".exe")
            return search(name.substr(0, name.size() - 4), programFolder);
    }
    return std::nullopt;
}

std::optional<int> runAndWait(const std::vector<std::string>& argv, const fs::path& programFolder,
                              const std::function<void()>& pump, std::chrono::milliseconds step) {
    if (argv.empty())
        return std::nullopt;
    auto exe = findExecutable(argv[0], programFolder);
    if (!exe)
        return std::nullopt;
    std::vector<char*> args;
    // The pointers borrow from `argv`, which outlives the spawn; the child sees `argv[0]` as
    // given, not the path found.
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, exe->c_str(), nullptr, nullptr, args.data(), environ) != 0)
        return std::nullopt;
    int status = 0;
    for (;;) {
        // `WNOHANG` returns 0 while the child runs, so `pump` gets its turn after each `step`.
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid)
            break;
        if (r < 0 && errno != EINTR)
            return -1;
        std::this_thread::sleep_for(step);
        if (pump)
            pump();
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // Ended by a signal, so there is no exit code; an empty result instead means that no child was
    // started.
    return -1;
}

fs::path executableFolder() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path(ec) : self.parent_path();
}

std::string executableName() {
    // The process's own file does not change while it runs; settings look it up on every read.
    static const std::string name = [] {
        std::error_code ec;
        fs::path self = fs::read_symlink("/proc/self/exe", ec);
        return ec ? std::string("kursvang") : self.filename().string();
    }();
    return name;
}

} // namespace kursvang::platform
