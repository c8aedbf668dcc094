#include "kursvang/datafiles/kunde_lock.h"

#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/ini_files.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/system_info.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/platform/file_lock.h"

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace kursvang {
namespace {

std::atomic<bool> g_noLocking{false};

// The locks this process holds, by normalised lock path.
struct LockTable {
    std::mutex mutex;
    std::map<std::string, platform::SharedFile> held;
};

LockTable& Locks() {
    static LockTable table;
    return table;
}

std::string LockKey(const std::string& lockFile) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(lockFile, ec);
    if (ec) {
        p = lockFile;
    }
    return p.lexically_normal().string();
}

// Drives A: and B: were diskette drives, which were never locked. The rule
// applies only to a path that literally begins with that letter and ":".
bool OnDisketteDrive(const std::string& path) {
    if (path.size() < 2 || path[1] != ':') {
        return false;
    }
    const char c = path[0];
    return c == 'a' || c == 'A' || c == 'b' || c == 'B';
}

// Whether the descriptor still belongs to the file at the path.
bool StillAtPath(int fd, const std::string& path) {
    struct stat byFd {};
    struct stat byPath {};
    if (::fstat(fd, &byFd) != 0 || ::stat(path.c_str(), &byPath) != 0) {
        return false;
    }
    return byFd.st_dev == byPath.st_dev && byFd.st_ino == byPath.st_ino;
}

bool IsBlankOrControl(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

} // namespace

bool NoLocking() {
    return g_noLocking.load();
}

void SetNoLocking(bool off) {
    g_noLocking.store(off);
}

void InitNoLocking() {
    const bool checkLock =
        ReadBoolSetting(0, ApplicationTitle(), 1, "Multiuser", "CheckLock",
                        WindowsDirSlash() + ExeIniFileName(), "Multiuser", "CheckLock", false, true);
    SetNoLocking(!checkLock);
}

std::string KundeLockFileName(std::string_view kundeFil) {
    return ForceFileExt(kundeFil, "LCK");
}

std::string KundeLockRefusedText(const std::string& kundeNr, const std::string& lockFile, bool forDeletion) {
    const std::string prefix = "Kunde nr. " + kundeNr;
    if (forDeletion) {
        return prefix + " er optaget - filerne bliver ikke slettet ";
    }
    const std::string taken = prefix + " er optaget. Vælg en anden kunde, eller vent til kunden er ledig";
    std::error_code ec;
    if (std::filesystem::exists(lockFile, ec)) {
        return taken;
    }
    std::string bareName = FileNameOnly(lockFile);
    if (const auto dot = bareName.rfind('.'); dot != std::string::npos) {
        bareName.resize(dot);
    }
    if (bareName.size() > 8 && IsRemotePath(FilePathOnly(lockFile))) {
        return prefix + " kan ikke låses. \nCheck om netværket kan håndtere filnavne på mere end 8 tegn";
    }
    return taken;
}

bool LockKundeFil(const std::string& kundeNr, const std::string& lockFile, bool forDeletion, bool lockWanted,
                  int mode) {
    if (OnDisketteDrive(lockFile)) {
        return true;
    }
    if (mode != 2) {
        return false;
    }
    if (NoLocking() || !lockWanted) {
        return true;
    }
    const std::string key = LockKey(lockFile);
    bool granted = false;
    {
        LockTable& table = Locks();
        std::lock_guard<std::mutex> guard(table.mutex);
        // A second open of a lock this process holds is refused by the lock
        // layer itself (the first open description still holds it), so the
        // entry of the first lock is never replaced.
        int error = 0;
        platform::SharedFile file = platform::SharedFile::Create(lockFile, error);
        if (file.IsOpen()) {
            table.held[key] = std::move(file);
            granted = true;
        }
    }
    if (granted) {
        return true;
    }
    ShowMessage(KundeLockRefusedText(kundeNr, lockFile, forDeletion), MsgDlgType::Warning, mbOK);
    return false;
}

void UnlockKundeFil(const std::string& lockFile) {
    std::error_code ec;
    if (NoLocking() || !std::filesystem::exists(lockFile, ec)) {
        return;
    }
    if (OnDisketteDrive(lockFile)) {
        return;
    }
    LockTable& table = Locks();
    std::lock_guard<std::mutex> guard(table.mutex);
    auto it = table.held.find(LockKey(lockFile));
    if (it == table.held.end()) {
        return;
    }
    // Delete while still holding the lock, and only when the path still names
    // the file we hold: another user's lock file is never removed.
    if (StillAtPath(it->second.Fd(), it->second.Path())) {
        ::unlink(it->second.Path().c_str());
    }
    it->second.Close();
    table.held.erase(it);
}

bool HoldsKundeLock(const std::string& lockFile) {
    LockTable& table = Locks();
    std::lock_guard<std::mutex> guard(table.mutex);
    return table.held.count(LockKey(lockFile)) != 0;
}

int HeldKundeLockCount() {
    LockTable& table = Locks();
    std::lock_guard<std::mutex> guard(table.mutex);
    return static_cast<int>(table.held.size());
}

std::string StripBackslashKunde(std::string_view path) {
    std::size_t begin = 0;
    std::size_t end = path.size();
    while (begin < end && IsBlankOrControl(path[begin])) {
        ++begin;
    }
    while (end > begin && IsBlankOrControl(path[end - 1])) {
        --end;
    }
    std::string text(path.substr(begin, end - begin));
    if (!text.empty() && (text.back() == '\\' || (text.back() == '/' && text.size() > 1))) {
        text.pop_back();
    }
    return text;
}

} // namespace kursvang
