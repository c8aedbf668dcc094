/*
 * Holds the lock on the open customer's file and swaps it for another without a gap. Take locks
 * the new file while the old lock still stands and records the old name in Taken; Settle must
 * follow and gives up the old lock or the new one. A true result from Take or MoveTo means the
 * lock was refused.
 */
#include "kursvang/ui/session/customer_file_lock.h"

#include "kursvang/datafiles/kunde_lock.h"
#include "kursvang/foundation/app_utils.h"
#include "kursvang/ui/session/path_parts.h"

namespace kursvang {

using namespace ui_paths;

CustomerFileLock::~CustomerFileLock() {
    Release();
}

bool CustomerFileLock::Take(const std::string& file, Taken& taken) {
    taken = {};
    if (NoLocking())
        return false;
    const std::string lock = KundeLockFileName(file);
    // Taking the file already held leaves taken empty, so a later Settle does nothing and the lock
    // stays.
    if (!lockFile_.empty() && lock == lockFile_ && HoldsKundeLock(lock))
        return false;
    if (!LockKundeFil(RemoveExtension(fileNameOf(file)), lock, false, true, 2))
        return true;
    taken = {true, lockFile_};
    lockFile_ = lock;
    return false;
}

void CustomerFileLock::Settle(const Taken& taken, bool keep) {
    if (!taken.taken)
        return;
    if (keep) {
        if (!taken.before.empty() && taken.before != lockFile_)
            UnlockKundeFil(taken.before);
        return;
    }
    UnlockKundeFil(lockFile_);
    lockFile_ = taken.before;
}

bool CustomerFileLock::MoveTo(const std::string& file) {
    // The new file is locked before the old lock goes: a refused lock leaves
    // the open customer locked.
    Taken taken;
    if (Take(file, taken))
        return true;
    Settle(taken, true);
    return false;
}

void CustomerFileLock::Release() {
    if (!lockFile_.empty()) {
        UnlockKundeFil(lockFile_);
        lockFile_.clear();
    }
}

} // namespace kursvang
