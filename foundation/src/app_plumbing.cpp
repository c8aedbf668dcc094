/*
 * Start-up and form helpers: a guard against a second running instance, the move of old settings
 * by an outside program, and small key and value routines. CheckSingleInstance keeps its lock
 * object in a static, so the guard lasts as long as the process. MigrateSettings builds a command
 * line and hands it to RunAndWait, which passes ProcessEvents along for the time of the wait.
 */
#include "kursvang/foundation/app_plumbing.h"

#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/number_format.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/platform/process.h"
#include "kursvang/platform/single_instance.h"

#include <memory>
#include <mutex>

namespace kursvang {

namespace {
std::mutex& guardMutex() {
    static std::mutex m;
    return m;
}
std::unique_ptr<platform::SingleInstanceLock>& heldLock() {
    static std::unique_ptr<platform::SingleInstanceLock> lock;
    return lock;
}
std::function<void(const std::string&)>& raiser() {
    static std::function<void(const std::string&)> r;
    return r;
}
} // namespace

// True means that another instance holds the lock. The name comes from the executable and not from
// SetApplicationTitle, so a changed title leaves the guard as it is. A second call in the same
// process finds heldLock filled and answers false.
bool CheckSingleInstance() {
    std::string name = UpperStr(InitialApplicationTitle());
    {
        std::lock_guard lock(guardMutex());
        if (heldLock())
            return false;
        auto candidate = std::make_unique<platform::SingleInstanceLock>(name);
        // A guard that cannot be set up at all says nothing of another
        // instance: the program runs unguarded rather than end as if one ran.
        if (candidate->held() || candidate->error() != 0) {
            heldLock() = std::move(candidate);
            return false;
        }
    }
    // Runs after guardMutex is released, so a slow callback does not hold up other callers.
    if (raiser())
        raiser()(name);
    return true;
}

void SetRaiseRunningInstance(std::function<void(const std::string& name)> raise) {
    raiser() = std::move(raise);
}

std::string MigrationCommandLine() {
    std::string line = std::string("\"Tavlund.exe\" \"") + kOldSettingsKey + "\" \"" + kNewSettingsKey + "\"";
    return line.substr(0, 4096);
}

void MigrateSettings() {
    try {
        // Once the new key exists the outside program is no longer started, so later starts skip
        // the move.
        if (RegDBKeyExists(0, kOldSettingsKey) && !RegDBKeyExists(0, kNewSettingsKey))
            RunAndWait(MigrationCommandLine());
    } catch (...) {
        // The program goes on with whatever settings it has.
    }
}

bool RunAndWait(const std::string& commandLine) {
    auto argv = platform::splitCommandLine(commandLine.substr(0, 4096));
    auto result = platform::runAndWait(argv, ProgramFolder(), [] { CurrentUserInterface().ProcessEvents(); });
    // True says only that a result came back; the value inside it is not looked at.
    return result.has_value();
}

void RejectAmpersandKey(char& key) {
    if (key == '&')
        key = '\0';
}

void RejectDigitKey(char& key) {
    if (key >= '0' && key <= '9')
        key = '\0';
}

bool TriStateIsYes(std::uint8_t value) {
    return value == 1;
}

void GetExpectedRecordSizes(TDekCheckSizeof& sizes) {
    sizes = {168, 2,  8,   4,  9,  16,  13, 4,   31, 101, 9,  16,  240, 137, 587, 433, 437, 21, 32, 112, 24,
             480, 24, 232, 19, 33, 103, 67, 102, 41, 24,  48, 388, 112, 29,  24,  25,  82,  87, 78, 269, 112};
}

void FormatAmount(int decimals, std::string& text, double value) {
    text = FormatReal(0, decimals, false, value);
}

} // namespace kursvang
