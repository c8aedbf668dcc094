#pragma once
// Start-up plumbing: the one-instance guard, the settings migration through the
// settings-copy program, starting a program and waiting, and a few small helpers.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace kursvang {

// True when another instance of the program runs for this user. The first
// instance keeps its lock until it ends. The lock is named after the upper-cased
// title the platform derives from the program file's name.
bool CheckSingleInstance();
// Called by CheckSingleInstance in a second instance, with the lock's name, so
// that the GUI can ask the running instance to come to the front.
void SetRaiseRunningInstance(std::function<void(const std::string& name)> raise);

inline constexpr const char* kOldSettingsKey = "Software\\Ostrim Zendrup\\Ostrim:Kursvang 2016";
inline constexpr const char* kNewSettingsKey = "Software\\Ostrim Zendrup\\Kursvang 2016";
// The command line of the settings-copy program (at most 4096 characters).
std::string MigrationCommandLine();
// When only the older settings key exists (current user), runs the
// settings-copy program and waits for it. Every error is swallowed.
void MigrateSettings();
// Starts the command line (quoted parts, program found in the program folder
// first, then PATH) and waits, letting the user interface process its events
// every 100 ms. True when the process started.
bool RunAndWait(const std::string& commandLine);

void RejectAmpersandKey(char& key);
void RejectDigitKey(char& key);
// 0 not yet known, 1 yes, 2 no: true only for 1.
bool TriStateIsYes(std::uint8_t value);

// The sizes the program expects of the calculation library's boundary records,
// in the order of the library's table; the first is the table's own size (168).
using TDekCheckSizeof = std::array<std::int32_t, 42>;
void GetExpectedRecordSizes(TDekCheckSizeof& sizes);

// The value with `decimals` decimals, decimal comma, no field width, no thousands separator.
void FormatAmount(int decimals, std::string& text, double value);

} // namespace kursvang
