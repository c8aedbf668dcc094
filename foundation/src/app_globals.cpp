/*
 * Holds program-wide values such as the title, the folders, the user and the screen scale in one
 * record behind one mutex. Getters of stored values return copies made under the lock, so no
 * thread keeps a reference into the record. Title and program folder fall back to what the
 * platform reports about the executable while nothing has been set; the Windows folder is not
 * stored but worked out from the environment at each call.
 */
#include "kursvang/foundation/app_globals.h"

#include "kursvang/platform/home_folder.h"
#include "kursvang/platform/process.h"

#include <cstdlib>
#include <mutex>

namespace kursvang {

namespace {
std::mutex& mutex() {
    static std::mutex m;
    return m;
}
struct Globals {
    std::string title;
    // Lets an empty title count as set, whereas an empty programFolder counts as not set.
    bool titleSet = false;
    std::string programFolder;
    std::string appIniName;
    std::string defaultIniName;
    std::string initials;
    std::string userName;
    double dpiFactor = 1.0;
};
Globals& globals() {
    static Globals g;
    return g;
}

// An empty text stays empty, so SetProgramFolder("") brings back the fallbacks of ProgramFolder.
std::string withSlash(std::string s) {
    if (!s.empty() && s.back() != '/')
        s += '/';
    return s;
}

// The first `count` characters of a UTF-8 text.
std::string firstChars(const std::string& s, std::size_t count) {
    std::size_t i = 0, chars = 0;
    while (i < s.size() && chars < count) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte tells the length of the sequence: "Åse" is C3 85 73 65, so i steps to 2, 3
        // and 4. The min below keeps a sequence cut off at the end from counting past the text.
        i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        ++chars;
    }
    return s.substr(0, std::min(i, s.size()));
}
} // namespace

std::string InitialApplicationTitle() {
    std::string name = platform::executableName();
    // "kurs.bin" gives "kurs"; a name whose only dot comes first, such as ".kurs", is kept whole.
    auto dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string ApplicationTitle() {
    std::lock_guard lock(mutex());
    return globals().titleSet ? globals().title : InitialApplicationTitle();
}

void SetApplicationTitle(const std::string& title) {
    std::lock_guard lock(mutex());
    globals().title = title;
    globals().titleSet = true;
}

std::string ProgramFolder() {
    {
        // The lock ends with this block, as the fallbacks below do not touch the record.
        std::lock_guard lock(mutex());
        if (!globals().programFolder.empty())
            return globals().programFolder;
    }
    const char* env = std::getenv("KURSVANG_PROGRAM_DIR");
    if (env && *env)
        return withSlash(env);
    return withSlash(platform::executableFolder().string());
}

void SetProgramFolder(const std::string& folder) {
    std::lock_guard lock(mutex());
    globals().programFolder = withSlash(folder);
}

std::string WindowsFolder() {
    const char* win = std::getenv("KURSVANG_WINDIR");
    if (win && *win) {
        std::string s = win;
        while (s.size() > 1 && s.back() == '/')
            s.pop_back();
        return s;
    }
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string config;
    if (xdg && *xdg) {
        config = xdg;
    } else {
        config = platform::HomeFolder() + "/.config";
    }
    return config + "/ostrim-zendrup/windows";
}

std::string AppIniName() {
    std::lock_guard lock(mutex());
    return globals().appIniName;
}
void SetAppIniName(const std::string& name) {
    std::lock_guard lock(mutex());
    globals().appIniName = name;
}
std::string DefaultIniNameOverride() {
    std::lock_guard lock(mutex());
    return globals().defaultIniName;
}
void SetDefaultIniNameOverride(const std::string& name) {
    std::lock_guard lock(mutex());
    globals().defaultIniName = name;
}
std::string BrugerInitialer() {
    std::lock_guard lock(mutex());
    return globals().initials;
}
void SetBrugerInitialer(const std::string& initials) {
    std::lock_guard lock(mutex());
    globals().initials = firstChars(initials, 3);
}
std::string BrugerNavn() {
    std::lock_guard lock(mutex());
    return globals().userName;
}
void SetBrugerNavn(const std::string& name) {
    std::lock_guard lock(mutex());
    globals().userName = name;
}
double DpiFactor() {
    std::lock_guard lock(mutex());
    return globals().dpiFactor;
}
void SetDpiFactor(double factor) {
    std::lock_guard lock(mutex());
    globals().dpiFactor = factor;
}

} // namespace kursvang
