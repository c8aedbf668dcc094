#pragma once

// Replacing a file as a whole, and the work files that do it.
//
// Every file the programs replace is written as a work file beside it and
// renamed over it once complete, so that a reader (and a program killed at
// any moment) sees the old file or the new one, never a part, and a new file
// appears under its name only complete.
//
// A work file is named "<target>.~kv<tag>XXXXXX" (six random characters; of a
// target whose name is too long to keep whole in it, as much of the name as
// leaves room for the rest, so that such a target is written as any other) and
// gets the permissions the target has, or those a new file gets. While its
// writer lives it holds a lock on the work file; a work file that nobody
// holds was left by an interrupted save and is removed by the next save of
// the same target (RemoveOrphanWorkFiles), by whatever program makes it.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kursvang::platform {

/// The mark that names a work file: "<target>" + kWorkFileMark + tag + six characters.
inline constexpr const char* kWorkFileMark = ".~kv";

/// A work file beside a target, held by this object. Move-only; the file is
/// removed when the object goes without having replaced its target.
class WorkFile {
public:
    WorkFile() = default;
    ~WorkFile();
    WorkFile(WorkFile&& other) noexcept;
    WorkFile& operator=(WorkFile&& other) noexcept;
    WorkFile(const WorkFile&) = delete;
    WorkFile& operator=(const WorkFile&) = delete;

    /// Creates and holds a new, empty work file for `target`. On failure the
    /// result is not open and `err` holds the errno.
    static WorkFile Create(const std::string& target, const std::string& tag, int& err);

    bool IsOpen() const { return fd_ >= 0; }
    /// A descriptor open for reading and writing. Other descriptors of the
    /// same open (dup) may be handed out; the hold lasts until all are closed.
    int Fd() const { return fd_; }
    const std::string& Path() const { return path_; }

    /// Forces the work file to the disk and renames it over `target`, then
    /// forces the folder entry to the disk. With `onlyIfAbsent` the name is
    /// taken only when no file has it: false with err EEXIST otherwise. On
    /// any failure the answer is false with `err` set, and the work file is
    /// still held (the caller may drop it). On success the object is empty.
    bool Replace(const std::string& target, bool onlyIfAbsent, int& err);

    /// Removes the work file now.
    void Discard() noexcept;

private:
    int fd_ = -1;
    std::string path_;
};

/// Writes every byte of `data` to the descriptor; false with errno set
/// (ENOSPC when the disk took nothing more).
bool WriteAll(int fd, std::string_view data);

/// Writes `data` into a work file and replaces `path` by it. False when a
/// step failed, with errno telling which; the old file then stays.
bool writeFileAtomically(const std::string& path, const std::string& data);

/// Removes the work files of `target` that no process holds, left by saves
/// that were interrupted. Answers how many were removed. Never throws.
int RemoveOrphanWorkFiles(const std::string& target);

/// Forces the folder entry of `path` to the disk (after a rename or link).
void SyncFolderOf(const std::string& path);

/// The permissions a file replacing `target` gets: those of `target`, or the
/// usual ones of a new file (0666 less the umask) when it does not exist.
unsigned PermissionsFor(const std::string& target);

/// Raised when a shared file cannot be changed under its update lock.
class FileUpdateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Raised when another program held a shared file's lock longer than the write could wait (its own wait, or
/// what its run had left), and for every later write of a run that gave one up: nothing was written.
class SharedFileHeld : public FileUpdateError {
public:
    using FileUpdateError::FileUpdateError;
};

/// Read-modify-write of a small file that several programs share (settings,
/// the registry stand-in): one rule for all of them. An exclusive lock on the
/// companion file "<path>.lock" (which exists even while `path` does not) is
/// taken, waiting up to `waitMs` and never longer than the calling thread's run allows
/// (shared_file_waits.h: a run that gave up a write refuses the next at once); then `path` is read (empty and
/// `exists` false when missing), `change` edits the text and answers whether it changed it, and a changed
/// text replaces the file atomically before the lock is released. Raises SharedFileHeld when another program
/// held the lock past that wait, FileUpdateError when the lock cannot be taken otherwise or the file cannot
/// be written: there is never a write without the lock. Answers what `change` answered.
bool UpdateFileLocked(const std::string& path,
                      const std::function<bool(std::string& content, bool exists)>& change,
                      int waitMs = 10000);

} // namespace kursvang::platform
