#pragma once
// The settings layer: a value is read from the registry key of its scope when
// it is there, else from an INI file, else the default; writers write the
// registry and mirror the value into an INI file, warning once per series when
// the INI file cannot be written.
//
// Scopes: 0 settings common to the maker's programs, 1 this program (the
// application title), 2 a named program, 3 settings common to a named family.

#include <cstdint>
#include <string>

namespace kursvang {

std::string MakeSettingsKey(const std::string& program, const std::string& section);
std::string GetCommonSettingsKey(const std::string& section);
std::string GetFamilySettingsKey(const std::string& program, const std::string& section);
// The key of a scope; any other scope gives an empty key.
std::string GetSettingsKey(int scope, const std::string& program, const std::string& section);
// "Software\Ostrim Zendrup\<application title>\DialogPos\<form name>".
std::string GetDialogPosKey(const std::string& formName);

// With removeFromIni set, a value found in the INI file is first written to the
// registry and only then deleted from the INI file (a value that the registry
// could not take stays in the INI file); a value already in the registry just
// has its INI copy deleted.
bool ReadBoolSetting(int root, const std::string& program, int scope, const std::string& section,
                     const std::string& valueName, const std::string& iniFile, const std::string& iniSection,
                     const std::string& iniKey, bool removeFromIni, bool def);
std::int32_t ReadIntSetting(int root, const std::string& program, int scope, const std::string& section,
                            const std::string& valueName, const std::string& iniFile,
                            const std::string& iniSection, const std::string& iniKey, bool removeFromIni,
                            std::int32_t def);
std::string ReadStrSetting(int root, const std::string& program, int scope, const std::string& section,
                           const std::string& valueName, const std::string& iniFile,
                           const std::string& iniSection, const std::string& iniKey, bool removeFromIni,
                           const std::string& def);

// warningShown and ok are initialised by the caller (false, true) and shared by
// a series of writes. Registry errors propagate as ERegistryException.
void WriteBoolSetting(bool writeRegistry, int root, const std::string& program, int scope,
                      const std::string& section, const std::string& valueName, bool skipIni,
                      const std::string& iniFile, const std::string& iniSection, const std::string& iniKey,
                      bool value, bool& warningShown, bool& ok);
void WriteIntSetting(bool writeRegistry, int root, const std::string& program, int scope,
                     const std::string& section, const std::string& valueName, bool skipIni,
                     const std::string& iniFile, const std::string& iniSection, const std::string& iniKey,
                     std::int32_t value, bool& warningShown, bool& ok);
void WriteStrSetting(bool writeRegistry, int root, const std::string& program, int scope,
                     const std::string& section, const std::string& valueName, bool skipIni,
                     const std::string& iniFile, const std::string& iniSection, const std::string& iniKey,
                     const std::string& value, bool& warningShown, bool& ok);

// The warning box shown when an INI file could not be written.
void ShowIniWriteWarning(const std::string& iniFile, const std::string& iniSection, const std::string& iniKey,
                         const std::string& oldText, const std::string& newText);
std::string IniWriteWarningText(const std::string& iniFile, const std::string& iniSection,
                                const std::string& iniKey, const std::string& oldText,
                                const std::string& newText);

// Settings of this program: the registry value under GetRegDBPath(section) when
// it exists, else the same section and name in the older INI file (AppIniName).
bool ReadAppBool(int root, const std::string& section, const std::string& name, bool def);
std::int32_t ReadAppInt(int root, const std::string& section, const std::string& name, std::int32_t def);
std::string ReadAppStr(int root, const std::string& section, const std::string& name, const std::string& def);
// A missing, empty or invalid INI text gives the default.
double ReadAppDate(int root, const std::string& section, const std::string& name, double def);

} // namespace kursvang
