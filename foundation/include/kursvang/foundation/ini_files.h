#pragma once
// INI files as the settings layer and the older programs of the family use
// them: one file per call, sections and keys compared without regard to case,
// the first match wins, values trimmed, Booleans written as 1 and 0. The files
// are Windows-1252 on disk. Writes replace the file atomically.
//
// An empty file name means the default INI file (ResolveIniName). Texts are not
// cut to a length: folder paths on Linux are often longer than 100 characters.

#include <cstdint>
#include <string>
#include <vector>

namespace kursvang {

// The Windows folder with a trailing "/".
std::string WindowsDirSlash();
// The program's file name without folder, with the extension ".INI" ("Kursvang.INI").
std::string ExeIniFileName();
// The default INI file (the program's INI file in the Windows folder), created
// empty when missing; empty when it cannot be created.
std::string DefaultIniName();
// Name itself when not empty, else the program-wide default INI name when one
// was set (SetDefaultIniNameOverride), else DefaultIniName().
std::string ResolveIniName(const std::string& name);

std::string IniReadString(const std::string& name, const std::string& section, const std::string& key,
                          const std::string& def);
std::int32_t IniReadInteger(const std::string& name, const std::string& section, const std::string& key,
                            std::int32_t def);
bool IniReadBool(const std::string& name, const std::string& section, const std::string& key, bool def);
// The writers raise kursvang::Exception ("Unable to write to <file>") when the file cannot be written. A file
// another program held longer than the write could wait (platform/shared_file_waits.h) is no failure of the
// caller's: the value is not written, the text log says which, and the writer returns.
void IniWriteString(const std::string& name, const std::string& section, const std::string& key,
                    const std::string& value);
void IniWriteInteger(const std::string& name, const std::string& section, const std::string& key,
                     std::int32_t value);
void IniWriteBool(const std::string& name, const std::string& section, const std::string& key, bool value);
void IniEraseSection(const std::string& name, const std::string& section);
// When the key exists: deletes it, and erases the section when no value is left in it.
void IniDeleteKey(const std::string& name, const std::string& section, const std::string& key);
bool IniValueExists(const std::string& name, const std::string& section, const std::string& key);
// The key names of a section, in file order.
std::vector<std::string> IniReadSection(const std::string& name, const std::string& section);

} // namespace kursvang
