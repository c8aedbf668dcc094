#pragma once
// The crash hook. When the program throws, the stack is taken before it
// unwinds and kept beside the thrown object. When an exception reaches the
// program's last resort (the Qt event boundary, the end of the main block, a
// thread that lets it escape) its record goes to the crash file first, then
// the message is shown. Fatal signals leave a record and end the program.
//
// Each program calls InstallCrashHook as the first statement of main() and
// links the throw wrapper (see cmake/KursvangCrashCapture.cmake). Under a
// debugger nothing is captured and nothing is written.

#include "kursvang/services/crash/crash_record.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace kursvang::crash {

// Installs the hook: throw capture, the record writer with the title line
// ("Kursvang 2016"; "Ostrim:Kursvang 2016" for the converter), the
// terminate handler and the handlers of SIGSEGV, SIGBUS, SIGFPE and SIGILL.
// Only the first call counts.
void InstallCrashHook(const std::string& titleLine);
// True once installed without a debugger.
bool CrashHookActive();

// The stack taken when the exception was thrown; empty when none was taken.
StackEntries CapturedStack(const std::exception_ptr& exception);

// The text an exception shows: what() up to its first NUL character;
// "Ukendt fejl" for an exception that is no std::exception.
std::string ExceptionMessage(const std::exception_ptr& exception);

// Writes the record of the exception (its message with a full stop, the time
// from the program clock, its captured stack) to the crash file and returns
// the message to show. Writes nothing while the hook is not active, and
// never raises: a file that cannot be written costs the record.
std::string WriteCrashRecord(const std::exception_ptr& exception) noexcept;

// Shows the message of an exception that reached the last resort. Until one
// is set, ShowMessage (an error box through the user-interface seam, which a
// quiet run logs).
using ExceptionHandler = std::function<void(const std::string& message)>;
void SetExceptionHandler(ExceptionHandler handler);

// The last resort, called inside a catch block: the record first, then the
// handler with the message. Never raises.
void HandleCurrentException() noexcept;

// Housekeeping of the main window once the per-user folder is known: a crash
// file above `limit` bytes is emptied. Never raises: a crash file that cannot
// be measured or emptied (a path that loops, a folder in its place) must not
// stop the program; the answer is then the reason ("" when all went well).
inline constexpr std::uintmax_t kCrashFileLimit = 25000;
std::string EmptyOversizedCrashFile(std::uintmax_t limit = kCrashFileLimit);

// Works out the crash file's path again for the signal path, which cannot do
// so itself; the last resort and the housekeeping call it too.
void RefreshCrashFilePath();

} // namespace kursvang::crash
