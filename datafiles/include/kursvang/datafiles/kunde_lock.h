#pragma once
// Lock files of customer files. While a user works on a customer file, an
// empty file with the extension ".LCK" beside it is held open under an
// exclusive open-file-description lock; other users (and other opens in this
// process) cannot take it until the holder releases it. Every running number
// and year of one customer number in a folder shares one lock file.
//
// This process keeps one handle per lock path, so taking a second lock never
// loses the first. A lock file is deleted only by the process that holds it,
// and only while it still holds it: deleting another user's lock file would
// silently break that user's lock. A lock file left behind by a program that
// ended without releasing it is held by nobody and is simply taken over.
//
// The locks are advisory and only as reliable as the file system's support
// for open-file-description locks (some NFS and SMB set-ups grant them locally).

#include <string>
#include <string_view>

namespace kursvang {

/// True turns customer-file locking off. It is the inverse of the setting
/// Multiuser/CheckLock, read once at start (InitNoLocking); a change of the
/// setting takes effect at the next start. False until set.
bool NoLocking();
void SetNoLocking(bool off);

/// Reads Multiuser/CheckLock (default true) from this program's registry key,
/// with the program's INI file in the Windows folder as fallback, and sets
/// NoLocking to its inverse.
void InitNoLocking();

/// The lock file of a customer file: its name with the extension ".LCK"
/// ("/data/12345.6D1" gives "/data/12345.LCK").
std::string KundeLockFileName(std::string_view kundeFil);

/// Takes the lock of a customer. True when the caller may go on (the lock is
/// held now, or no lock is needed: a path on drive A: or B:, NoLocking, or
/// `lockWanted` false); false when the customer is taken, after a warning
/// through the user-interface seam. A mode other than 2 gives false. A lock
/// this process already holds is not granted a second time.
bool LockKundeFil(const std::string& kundeNr, const std::string& lockFile, bool forDeletion,
                  bool lockWanted = true, int mode = 2);

/// Releases a lock this process holds: the lock file is deleted while still
/// held, then closed. A lock file this process does not hold is left alone.
/// Nothing happens when NoLocking is set or the lock file does not exist.
void UnlockKundeFil(const std::string& lockFile);

/// True when this process holds the lock of that lock file.
bool HoldsKundeLock(const std::string& lockFile);

/// The number of lock files this process holds.
int HeldKundeLockCount();

/// The warning shown when a lock is refused (exact texts of the customer list).
std::string KundeLockRefusedText(const std::string& kundeNr, const std::string& lockFile, bool forDeletion);

/// A folder path with blanks and control characters removed at both ends and
/// then one trailing "\" (or "/") dropped; "C:\" gives "C:", "/" stays "/".
std::string StripBackslashKunde(std::string_view path);

} // namespace kursvang
