/*
 * Writes a crash record for exceptions and for fatal signals, to the same file and in the same
 * layout. Exceptions go through WriteCrashRecord, called by HandleCurrentException or by the
 * terminate handler, and may allocate and lock. Signals go through writeSignalRecord, which can do
 * neither and so relies on globals filled beforehand by InstallCrashHook and publishPath. Both
 * paths share the flag that says whether the title line has been written. InstallCrashHook comes
 * first; until it has succeeded, WriteCrashRecord returns the message without writing a record.
 */
#include "kursvang/services/crash/crash_hook.h"

#include "kursvang/foundation/buff_dsk_obj.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/cp1252.h"
#include "kursvang/foundation/system_info.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/platform/atomic_file.h"
#include "kursvang/platform/file_lock.h"
#include "stack_capture.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <ucontext.h>
#include <unistd.h>

namespace kursvang::crash {
namespace {

// Set by the first InstallCrashHook call even when that call gives up, so later calls do nothing.
std::atomic<bool> g_installCalled{false};
std::atomic<bool> g_active{false};
// Guards g_writer, and with it the order of records written by different threads.
std::mutex g_recordMutex;
std::optional<CrashFileWriter> g_writer;
std::mutex g_handlerMutex;
ExceptionHandler g_handler;

// What the signal path needs, prepared outside it: the path (two buffers, so
// a new path never tears the one a handler may be reading), the title in the
// file's encoding and the local time's offset from UTC.
constexpr std::size_t kPathMax = 4096;
char g_paths[2][kPathMax];
// Index of the buffer in g_paths that holds the current path, or -1 before the first one is
// published; the signal path then writes nothing.
std::atomic<int> g_pathIndex{-1};
std::mutex g_pathMutex;
char g_title[512];
std::size_t g_titleLength = 0;
long g_utcOffsetSeconds = 0;
// Points into g_writer, which therefore must stay in place once installed. The install guard sees
// to that by letting emplace run once.
std::atomic<bool>* g_titleWritten = nullptr;
// Lets the first fatal signal write its record; a fault in another thread or inside the handler
// goes straight on to end the program.
std::atomic<bool> g_inSignal{false};
// A separate stack lets the handler run even when the fault is an overflow of the normal one.
alignas(16) char g_signalStack[1 << 16];

bool debuggerAttached() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The number after the ten characters of the label is the tracing process, and 0 means
        // none. Without the file or the line the answer is false.
        if (line.rfind("TracerPid:", 0) == 0)
            return std::strtol(line.c_str() + 10, nullptr, 10) != 0;
    }
    return false;
}

void publishPath(const std::string& path) {
    // The terminating null must fit too. A longer path is dropped and the one published before
    // stays in use.
    if (path.size() >= kPathMax)
        return;
    std::lock_guard lock(g_pathMutex);
    int next = g_pathIndex.load() == 0 ? 1 : 0;
    std::memcpy(g_paths[next], path.c_str(), path.size() + 1);
    // Stored after the copy, so a handler that sees the new index finds the complete path behind
    // it.
    g_pathIndex.store(next);
}

const void* thrownObjectOf(const std::exception_ptr& exception) {
    // The standard library's exception pointer holds exactly the address of
    // the thrown object, which is what the throw wrapper saw.
    static_assert(sizeof(std::exception_ptr) == sizeof(void*));
    const void* object = nullptr;
    // Copies the bare address without taking a reference, so the result is good only as long as
    // the caller holds the exception pointer.
    std::memcpy(&object, static_cast<const void*>(&exception), sizeof object);
    return object;
}

// ---- the signal path: async-signal-safe calls only ---------------------------

class SignalText {
public:
    void Add(const char* text) {
        while (*text)
            AddChar(*text++);
    }
    void Add(const char* text, std::size_t length) {
        for (std::size_t i = 0; i < length; ++i)
            AddChar(text[i]);
    }
    void AddChar(char c) {
        if (length_ < sizeof buffer_)
            buffer_[length_++] = c;
    }
    // Collects the digits from the last to the first, pads with zeros and then adds them in
    // reverse: 7 with width 2 gives 07. The width is a minimum, and the value must not be
    // negative.
    void AddDigits(long value, int width) {
        char digits[20];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value > 0 && n < 20);
        for (int i = n; i < width; ++i)
            AddChar('0');
        while (n > 0)
            AddChar(digits[--n]);
    }
    // Pads to eight digits like FormatStackDump, so 0x4A1F becomes 00004A1F; larger values take up
    // to the sixteen digits a 64-bit number can need.
    void AddHex(std::uint64_t value) {
        char digits[16];
        int n = 0;
        do {
            digits[n++] = "0123456789ABCDEF"[value & 0xF];
            value >>= 4;
        } while (value != 0);
        for (int i = n; i < 8; ++i)
            AddChar('0');
        while (n > 0)
            AddChar(digits[--n]);
    }
    const char* Data() const { return buffer_; }
    std::size_t Length() const { return length_; }

private:
    char buffer_[4096];
    std::size_t length_ = 0;
};

const char* signalDescription(int signal) {
    switch (signal) {
    case SIGSEGV:
        return "Access violation (SIGSEGV).";
    case SIGBUS:
        return "Bus error (SIGBUS).";
    case SIGFPE:
        return "Arithmetic fault (SIGFPE).";
    case SIGILL:
        return "Illegal instruction (SIGILL).";
    default:
        return "Fatal signal.";
    }
}

// Reads the program counter saved when the signal came. 0 stands for unknown, and the caller then
// adds no entry for it.
std::uintptr_t faultingAddress(void* context) {
    auto* uc = static_cast<ucontext_t*>(context);
    if (uc == nullptr)
        return 0;
#if defined(__x86_64__)
    return static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__i386__)
    return static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_EIP]);
#elif defined(__aarch64__)
    return static_cast<std::uintptr_t>(uc->uc_mcontext.pc);
#else
    return 0;
#endif
}

// Local date and time as "dd-mm-yyyy hh:mm:ss" without the C library's time
// zone routines, which may allocate.
void addLocalTime(SignalText& text) {
    long long seconds = static_cast<long long>(time(nullptr)) + g_utcOffsetSeconds;
    long long days = seconds / 86400;
    long long inDay = seconds % 86400;
    // Division rounds towards zero, so a time before 1970 leaves a negative remainder: -1 second
    // becomes day -1 and second 86399.
    if (inDay < 0) {
        inDay += 86400;
        --days;
    }
    // Civil date from days since 1-1-1970.
    long long z = days + 719468;
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    long long doe = z - era * 146097;
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long long mp = (5 * doy + 2) / 153;
    long long day = doy - (153 * mp + 2) / 5 + 1;
    long long month = mp < 10 ? mp + 3 : mp - 9;
    long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    text.AddDigits(static_cast<long>(day), 2);
    text.AddChar('-');
    text.AddDigits(static_cast<long>(month), 2);
    text.AddChar('-');
    text.AddDigits(static_cast<long>(year), 4);
    text.AddChar(' ');
    text.AddDigits(static_cast<long>(inDay / 3600), 2);
    text.AddChar(':');
    text.AddDigits(static_cast<long>(inDay / 60 % 60), 2);
    text.AddChar(':');
    text.AddDigits(static_cast<long>(inDay % 60), 2);
}

// Puts the faulting address first and the program's frames after it, then writes the record with
// plain system calls. It takes no lock, since the interrupted thread might be holding it.
void writeSignalRecord(int signal, void* context) {
    int pathIndex = g_pathIndex.load();
    if (pathIndex < 0)
        return;
    std::uint64_t entries[kMaxStackEntries];
    std::size_t count = 0;
    std::uintptr_t pc = faultingAddress(context);
    if (pc != 0 && detail::InProgramCode(pc))
        entries[count++] = pc - detail::LoadBias();
    void* frames[64];
    int frameCount = backtrace(frames, 64);
    // The frames up to the faulting one belong to this handler and the
    // kernel's return path; the stack proper starts after it.
    int start = -1;
    for (int i = 0; i < frameCount && start < 0; ++i) {
        if (reinterpret_cast<std::uintptr_t>(frames[i]) == pc)
            start = i + 1;
    }
    for (int i = 0; i < frameCount && start < 0; ++i) {
        if (!detail::InProgramCode(reinterpret_cast<std::uintptr_t>(frames[i])))
            start = i + 1;
    }
    if (start < 0)
        start = frameCount;
    count = detail::KeepProgramFrames(frames, frameCount, start, entries, count, kMaxStackEntries);

    const char* path = g_paths[pathIndex];
    int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    bool appending = fd >= 0;
    if (!appending)
        fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    SignalText text;
    if (appending)
        text.Add("\r\n");
    // The exchange claims the title before the write, so only one record of the run gets it from
    // here. CrashFileWriter uses the same flag.
    if (g_titleWritten != nullptr && !g_titleWritten->exchange(true)) {
        text.Add(g_title, g_titleLength);
        text.Add("\r\n\r\n");
    }
    text.Add("Fault : ");
    text.Add(signalDescription(signal));
    text.Add("\r\nDate/time:");
    addLocalTime(text);
    text.Add("\r\nStack dump\r\n----------\r\n");
    for (std::size_t i = 0; i < count; ++i) {
        text.AddHex(entries[i]);
        text.Add("\r\n");
    }
    text.Add("\r\n");
    std::size_t done = 0;
    // A write may take only part of the text or be interrupted, so it goes on from where it
    // stopped. Any other error gives up the rest.
    while (done < text.Length()) {
        ssize_t n = ::write(fd, text.Data() + done, text.Length() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

void onFatalSignal(int signal, siginfo_t*, void* context) {
    int savedErrno = errno;
    if (!g_inSignal.exchange(true))
        writeSignalRecord(signal, context);
    errno = savedErrno;
    // The handler was reset to the default action on entry: the signal raised
    // again ends the program the way the fault would have without the hook.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// The alternate stack is registered before the handlers that ask for it with SA_ONSTACK. It
// applies to the calling thread.
void installSignalHandlers() {
    stack_t stack{};
    stack.ss_sp = g_signalStack;
    stack.ss_size = sizeof g_signalStack;
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        sigaction(signal, &action, nullptr);
}

void onTerminate() {
    // Keeps a second entry, from another thread or from a failure in here, from writing again; it
    // goes directly to abort.
    static std::atomic<bool> handled{false};
    if (!handled.exchange(true)) {
        if (std::exception_ptr exception = std::current_exception()) {
            std::string message = WriteCrashRecord(exception);
            try {
                CurrentUserInterface().Log(message);
            } catch (...) {
            }
        }
    }
    // SIGABRT is not among the hooked signals, so this adds no second record.
    std::abort();
}

} // namespace

// Fills what the handlers read before it installs them, because they read it without locks. With a
// debugger attached, or when InitCodeRanges fails, it leaves the program unhooked.
void InstallCrashHook(const std::string& titleLine) {
    if (g_installCalled.exchange(true))
        return;
    if (debuggerAttached())
        return;
    if (!detail::InitCodeRanges())
        return;
    {
        std::lock_guard lock(g_recordMutex);
        g_writer.emplace(titleLine);
        g_titleWritten = &g_writer->TitleWritten();
    }
    // Converted here because the conversion allocates. A title longer than the buffer is cut to
    // 512 bytes.
    std::string title = Utf8ToCp1252(titleLine);
    g_titleLength = std::min(title.size(), sizeof g_title);
    std::memcpy(g_title, title.data(), g_titleLength);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) != nullptr)
        g_utcOffsetSeconds = local.tm_gmtoff;
    publishPath(CrashFilePath());
    // The first call of backtrace loads the unwinder, which allocates: do it
    // here rather than in a signal handler.
    void* frames[4];
    backtrace(frames, 4);
    installSignalHandlers();
    std::set_terminate(onTerminate);
    detail::SetCapturing(true);
    // Comes last, so whoever sees the hook active also finds the writer in place.
    g_active.store(true);
}

bool CrashHookActive() {
    return g_active.load();
}

StackEntries CapturedStack(const std::exception_ptr& exception) {
    std::uint64_t entries[kMaxStackEntries];
    std::size_t count = detail::StackOf(thrownObjectOf(exception), entries, kMaxStackEntries);
    return StackEntries(entries, entries + count);
}

// Throws the exception again to learn its type. A null pointer gives an empty text, and anything
// not derived from std::exception a fixed one.
std::string ExceptionMessage(const std::exception_ptr& exception) {
    if (!exception)
        return {};
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        return CutAtNullChar(e.what());
    } catch (...) {
        return "Ukendt fejl";
    }
}

// Returns the message for display whether or not the record could be written. It gets its full
// stop only when the hook is active, and an exception in here gives an empty string.
std::string WriteCrashRecord(const std::exception_ptr& exception) noexcept {
    try {
        std::string message = ExceptionMessage(exception);
        if (!CrashHookActive())
            return message;
        message = WithFullStop(message);
        double now = NowDateTime();
        std::string dump =
            FormatStackDump(message, CrashDateText(now), CrashTimeText(now), CapturedStack(exception));
        std::string path = CrashFilePath();
        // Published again on each record, so a later signal writes to the same file if the folder
        // has changed meanwhile.
        publishPath(path);
        std::lock_guard lock(g_recordMutex);
        if (g_writer)
            g_writer->Append(path, dump);
        return message;
    } catch (...) {
        return {};
    }
}

void SetExceptionHandler(ExceptionHandler handler) {
    std::lock_guard lock(g_handlerMutex);
    g_handler = std::move(handler);
}

// Has to be called while an exception is being handled, as in a catch block; otherwise there is no
// current exception and it returns at once.
void HandleCurrentException() noexcept {
    try {
        std::exception_ptr exception = std::current_exception();
        if (!exception)
            return;
        std::string message = WriteCrashRecord(exception);
        ExceptionHandler handler;
        {
            std::lock_guard lock(g_handlerMutex);
            // The handler is copied under the lock and called after its release, so it may itself
            // call SetExceptionHandler without a deadlock.
            handler = g_handler;
        }
        if (handler)
            handler(message);
        else
            ShowMessage(message, MsgDlgType::Error, mbOK);
    } catch (...) {
    }
}

// Returns an empty string when there is nothing to report, which includes a missing file, and
// otherwise a message for the user. With a limit of 1000 a file of 1000 bytes stays and one of
// 1001 is emptied.
std::string EmptyOversizedCrashFile(std::uintmax_t limit) {
    try {
        std::string path = CrashFilePath();
        publishPath(path);
        auto failure = [&path](int err) {
            const int code = platform::ErrnoToWinError(err, path);
            return "Fejlfilen " + path + " kunne ikke kontrolleres (I/O error " + std::to_string(code) +
                   ": " + std::strerror(err) + ")";
        };
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0)
            return errno == ENOENT ? std::string() : failure(errno);
        if (!S_ISREG(info.st_mode))
            return failure(EISDIR);
        if (static_cast<std::uintmax_t>(info.st_size) <= limit)
            return {};
        if (!platform::writeFileAtomically(path, {}))
            return failure(errno);
        return {};
    } catch (const std::exception& e) {
        return std::string("Fejlfilen kunne ikke kontrolleres: ") + e.what();
    }
}

// An exception here leaves the path published before in force.
void RefreshCrashFilePath() {
    try {
        publishPath(CrashFilePath());
    } catch (...) {
    }
}

} // namespace kursvang::crash
