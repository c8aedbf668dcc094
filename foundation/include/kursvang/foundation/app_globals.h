#pragma once
// Program-wide values that the start-up sets and every part reads: the
// application title, the program and Windows folders, the legacy INI name, the
// current user's initials and name, and the screen scaling factor.
// Set them on the main thread before other threads start.

#include <string>

namespace kursvang {

// The application title. Until the set-up sets "Kursvang 2016" it is the title
// the platform derives from the program file's name (its name without extension).
std::string ApplicationTitle();
void SetApplicationTitle(const std::string& title);
// The title the platform derives from the program file's name ("Kursvang").
std::string InitialApplicationTitle();

// The program folder with a trailing "/": $KURSVANG_PROGRAM_DIR when set, else
// the folder of the running program file. SetProgramFolder overrides both.
std::string ProgramFolder();
void SetProgramFolder(const std::string& folder);

// The "Windows folder" of the fallback INI files: $KURSVANG_WINDIR, default
// $XDG_CONFIG_HOME/ostrim-zendrup/windows (~/.config/... without XDG_CONFIG_HOME).
// No trailing separator.
std::string WindowsFolder();

// The full name of the program's older INI file, which ReadAppBool and its
// relatives fall back to; the main block sets it from GetLegacyIniName.
std::string AppIniName();
void SetAppIniName(const std::string& name);

// The program-wide default INI name that ResolveIniName uses for an empty name
// before the program's own INI file in the Windows folder; empty = none.
std::string DefaultIniNameOverride();
void SetDefaultIniNameOverride(const std::string& name);

// Initials (at most 3 characters) and name of the current user.
std::string BrugerInitialer();
void SetBrugerInitialer(const std::string& initials);
std::string BrugerNavn();
void SetBrugerNavn(const std::string& name);

// Screen scaling factor; 1.0 until the main block sets it (GetDpiFactor).
double DpiFactor();
void SetDpiFactor(double factor);

// The program year "2016" and its two-digit form "16".
inline constexpr const char* kProgramYear = "2016";
inline constexpr const char* kProgramYear2 = "16";

} // namespace kursvang
