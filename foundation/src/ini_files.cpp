/*
 * Reads and changes INI files that are stored in Windows-1252 with CRLF line ends and handled as
 * UTF-8 lines in memory. Each call first settles the file name through ResolveIniName. A read
 * loads the file anew and searches its lines, so nothing is cached between calls. A write hands
 * UpdateIni a function that edits the lines parsed under the lock, and any line index must be
 * found inside that function, since the file may have changed since an earlier read. Section and
 * key names match without regard to case, and the first match counts.
 */
#include "kursvang/foundation/ini_files.h"

#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/cp1252.h"
#include "kursvang/foundation/exception.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/platform/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace kursvang {

namespace fs = std::filesystem;

namespace {

// One INI file as lines (UTF-8), kept in order so that writes change only what they must.
struct IniText {
    // Without their line ends, which bytes() puts back.
    std::vector<std::string> lines;

    // Every read opens the file anew (another program may have changed it):
    // one read of the whole file, split in place.
    static IniText load(const std::string& file) {
        // A file that cannot be opened leaves this empty and so reads as one without sections;
        // callers then get their defaults.
        std::string raw;
        if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
            char block[4096];
            std::size_t n = 0;
            while ((n = std::fread(block, 1, sizeof block, f)) > 0)
                raw.append(block, n);
            std::fclose(f);
        }
        return parse(raw);
    }

    static IniText parse(const std::string& raw) {
        IniText t;
        const std::string text = Cp1252ToUtf8(raw);
        std::size_t start = 0;
        // A last line without a line end is still taken, and a final line end adds no empty line:
        // "a\r\n" gives the single line "a".
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            const std::size_t next = end == std::string::npos ? text.size() : end + 1;
            if (end == std::string::npos)
                end = text.size();
            if (end > start && text[end - 1] == '\r')
                --end;
            t.lines.emplace_back(text, start, end - start);
            start = next;
        }
        return t;
    }

    // Each line gets CRLF, so a file with bare line feeds is converted as a whole by its first
    // write. Characters that Windows-1252 lacks are written as question marks.
    std::string bytes() const {
        std::string text;
        for (const auto& l : lines)
            text += l + "\r\n";
        return Utf8ToCp1252(text);
    }

    // Text after the closing bracket is ignored: "[Main] x" is the section Main. A line without
    // the closing bracket is no header and belongs to the section before it.
    static std::optional<std::string> sectionName(const std::string& line) {
        std::string t = TrimBoth(line);
        if (t.size() >= 2 && t.front() == '[') {
            auto end = t.find(']');
            if (end != std::string::npos)
                return TrimBoth(t.substr(1, end - 1));
        }
        return std::nullopt;
    }

    // [first, last) line range of a section's body; first == npos when missing.
    std::pair<std::size_t, std::size_t> section(const std::string& name) const {
        // Only the first section of this name is found; a later one with the same name is never
        // looked at.
        for (std::size_t i = 0; i < lines.size(); ++i) {
            auto s = sectionName(lines[i]);
            if (s && SameTextCi(*s, name)) {
                std::size_t j = i + 1;
                while (j < lines.size() && !sectionName(lines[j]))
                    ++j;
                // The body starts after the header, so the header is always at first - 1. The
                // erasing methods rely on that.
                return {i + 1, j};
            }
        }
        return {std::string::npos, std::string::npos};
    }

    // Splits at the first equals sign, so "a=b=c" has the value "b=c". Comment lines and lines
    // without an equals sign give false and leave the outputs alone.
    static bool keyOf(const std::string& line, std::string& key, std::string& value) {
        std::string t = TrimLeading(line);
        if (t.empty() || t[0] == ';')
            return false;
        auto eq = line.find('=');
        if (eq == std::string::npos)
            return false;
        key = TrimBoth(line.substr(0, eq));
        value = TrimBoth(line.substr(eq + 1));
        // Removes one pair of matching quotes, which lets a stored value keep spaces at its ends.
        // The length test stops a single quote character from counting as both ends.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return true;
    }

    // Returns the line index or npos. `value` may be null when only the position is wanted, and it
    // is not touched when the key is missing.
    std::size_t findKey(const std::string& sectionNameWanted, const std::string& key,
                        std::string* value) const {
        auto [first, last] = section(sectionNameWanted);
        if (first == std::string::npos)
            return std::string::npos;
        for (std::size_t i = first; i < last; ++i) {
            std::string k, v;
            if (keyOf(lines[i], k, v) && SameTextCi(k, key)) {
                if (value)
                    *value = v;
                return i;
            }
        }
        return std::string::npos;
    }
};

// Read-modify-write of one INI file under the lock rule that every shared
// settings file follows (the registry stand-in too): the file is re-read under
// an exclusive lock on its companion lock file, which exists even while the
// file does not, and replaced atomically. There is never a write without the
// lock: a lock that cannot be had is a clear error. Only a lock another program held longer than the write
// could wait (platform/shared_file_waits.h) is none of the caller's: `setting` is not saved, the text log
// says so, and the caller goes on as if it had been.
void UpdateIni(const std::string& file, const std::string& setting,
               const std::function<bool(IniText&)>& change) {
    // An existing file that we may not write stays as it is, as on Windows.
    if (fs::exists(file) && ::access(file.c_str(), W_OK) != 0)
        throw Exception("Unable to write to " + file);
    try {
        platform::UpdateFileLocked(file, [&](std::string& content, bool) {
            // Parsed from the content read under the lock, not from an earlier load, so changes
            // made by others in the meantime are kept.
            IniText t = IniText::parse(content);
            if (!change(t))
                return false;
            content = t.bytes();
            return true;
        });
    } catch (const platform::SharedFileHeld& e) {
        CurrentUserInterface().Log("Indstillingen " + setting + " i " + file +
                                   " blev ikke gemt: " + e.what());
    } catch (const platform::FileUpdateError& e) {
        throw Exception("Unable to write to " + file + ": " + e.what());
    }
}

} // namespace

std::string WindowsDirSlash() {
    return WindowsFolder() + "/";
}

std::string ExeIniFileName() {
    return InitialApplicationTitle() + ".INI";
}

// Creates the folder and an empty file when missing, so even a read can leave a new file behind.
// Gives an empty name when the file cannot be created.
std::string DefaultIniName() {
    std::string name = WindowsDirSlash() + ExeIniFileName();
    // With an error code these calls do not throw; a folder that cannot be made shows as the open
    // failing below.
    std::error_code ec;
    if (!fs::exists(name, ec)) {
        fs::create_directories(WindowsFolder(), ec);
        // Opened for appending, so that content another program wrote after the exists test is not
        // cut off.
        std::ofstream out(name, std::ios::binary | std::ios::app);
        if (!out)
            return {};
    }
    return name;
}

// A given name wins, then the configured override, then the default file. The result may be empty,
// which each caller must handle.
std::string ResolveIniName(const std::string& name) {
    if (!name.empty())
        return name;
    std::string configured = DefaultIniNameOverride();
    return configured.empty() ? DefaultIniName() : configured;
}

// `def` is for a missing file, section or key. A key that is present with nothing after the equals
// sign gives an empty string instead.
std::string IniReadString(const std::string& name, const std::string& section, const std::string& key,
                          const std::string& def) {
    std::string file = ResolveIniName(name);
    if (file.empty())
        return def;
    std::string value;
    if (IniText::load(file).findKey(section, key, &value) == std::string::npos)
        return def;
    return value;
}

// Accepts decimal, and hexadecimal after 0x or $: "$1F" gives 31. Missing, empty or malformed text
// and numbers beyond 32 bits give `def`.
std::int32_t IniReadInteger(const std::string& name, const std::string& section, const std::string& key,
                            std::int32_t def) {
    std::string text = IniReadString(name, section, key, "");
    if (text.empty())
        return def;
    // A fixed base keeps leading zeros from meaning octal: "010" is 10.
    int base = 10;
    std::string digits = text;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits = digits.substr(2);
    } else if (digits.size() > 1 && digits[0] == '$') {
        base = 16;
        digits = digits.substr(1);
    }
    // strtoll reports overflow only through errno and does not clear it on success, so it must be
    // reset first.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(digits.c_str(), &end, base);
    // *end must be the terminator, so a number followed by other text, such as "12 px", is refused
    // whole.
    if (errno != 0 || end == digits.c_str() || *end != '\0' || v < INT32_MIN || v > INT32_MAX)
        return def;
    return static_cast<std::int32_t>(v);
}

// Any number other than 0 is true. A word such as "true" is no number and gives `def`.
bool IniReadBool(const std::string& name, const std::string& section, const std::string& key, bool def) {
    return IniReadInteger(name, section, key, def ? 1 : 0) != 0;
}

// Replaces the value where the key stands, or adds the key to its section, or adds the section at
// the end of the file. Unlike a read, it throws when no file name can be settled.
void IniWriteString(const std::string& name, const std::string& section, const std::string& key,
                    const std::string& value) {
    std::string file = ResolveIniName(name);
    if (file.empty())
        throw Exception("Unable to write to " + name);
    UpdateIni(file, "[" + section + "] " + key, [&](IniText& t) {
        std::size_t at = t.findKey(section, key, nullptr);
        if (at != std::string::npos) {
            std::string k, v;
            IniText::keyOf(t.lines[at], k, v);
            // Keeps the key as the file spells it, though spaces around the equals sign are lost.
            t.lines[at] = k + "=" + value;
        } else {
            auto [first, last] = t.section(section);
            if (first == std::string::npos) {
                // Puts one blank line before the new section, unless the file is empty or already
                // ends with one.
                if (!t.lines.empty() && !TrimBoth(t.lines.back()).empty())
                    t.lines.push_back("");
                t.lines.push_back("[" + section + "]");
                t.lines.push_back(key + "=" + value);
            } else {
                // After the section's last non-empty line.
                std::size_t insert = last;
                while (insert > first && TrimBoth(t.lines[insert - 1]).empty())
                    --insert;
                t.lines.insert(t.lines.begin() + static_cast<std::ptrdiff_t>(insert), key + "=" + value);
            }
        }
        return true;
    });
}

void IniWriteInteger(const std::string& name, const std::string& section, const std::string& key,
                     std::int32_t value) {
    IniWriteString(name, section, key, std::to_string(value));
}

void IniWriteBool(const std::string& name, const std::string& section, const std::string& key, bool value) {
    IniWriteString(name, section, key, value ? "1" : "0");
}

// Removes the header and everything up to the next header, comments and blank lines included. A
// missing file name or section is not an error.
void IniEraseSection(const std::string& name, const std::string& section) {
    std::string file = ResolveIniName(name);
    if (file.empty())
        return;
    UpdateIni(file, "[" + section + "]", [&](IniText& t) {
        auto [first, last] = t.section(section);
        if (first == std::string::npos)
            return false;
        // Starts at first - 1 to take the header line too.
        t.lines.erase(t.lines.begin() + static_cast<std::ptrdiff_t>(first - 1),
                      t.lines.begin() + static_cast<std::ptrdiff_t>(last));
        return true;
    });
}

// Deletes the key, and the section with it when no other key is left.
void IniDeleteKey(const std::string& name, const std::string& section, const std::string& key) {
    std::string file = ResolveIniName(name);
    // Looks first without the lock, so that a key that is not there costs no locked update.
    if (file.empty() || !IniValueExists(file, section, key))
        return;
    UpdateIni(file, "[" + section + "] " + key, [&](IniText& t) {
        std::size_t at = t.findKey(section, key, nullptr);
        // Tested again under the lock, as another program may have removed the key since the first
        // look.
        if (at == std::string::npos)
            return false;
        t.lines.erase(t.lines.begin() + static_cast<std::ptrdiff_t>(at));
        // Fetched after the erase, because removing the line moved the end of the section.
        auto [first, last] = t.section(section);
        bool empty = true;
        for (std::size_t i = first; i < last; ++i) {
            std::string k, v;
            empty = empty && !IniText::keyOf(t.lines[i], k, v);
        }
        // Only key lines count, so a section left with nothing but comments or blank lines goes as
        // a whole.
        if (empty)
            t.lines.erase(t.lines.begin() + static_cast<std::ptrdiff_t>(first - 1),
                          t.lines.begin() + static_cast<std::ptrdiff_t>(last));
        return true;
    });
}

// True also for a key with an empty value, which IniReadString alone cannot tell from a missing
// key when the default is empty.
bool IniValueExists(const std::string& name, const std::string& section, const std::string& key) {
    std::string file = ResolveIniName(name);
    return !file.empty() && IniText::load(file).findKey(section, key, nullptr) != std::string::npos;
}

// Gives the key names, without values, in file order. A key written twice appears twice, and a
// missing section gives an empty list.
std::vector<std::string> IniReadSection(const std::string& name, const std::string& section) {
    std::vector<std::string> keys;
    std::string file = ResolveIniName(name);
    if (file.empty())
        return keys;
    IniText t = IniText::load(file);
    auto [first, last] = t.section(section);
    if (first == std::string::npos)
        return keys;
    for (std::size_t i = first; i < last; ++i) {
        std::string k, v;
        if (IniText::keyOf(t.lines[i], k, v))
            keys.push_back(k);
    }
    return keys;
}

} // namespace kursvang
