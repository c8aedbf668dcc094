#pragma once
// Temporary folders and whole-file reads for the tests.
//
// Every test that touches the file system works in a TempDir, which is
// removed with everything in it when the test ends, so that no test leaves
// files in the temporary folder (and no later run meets an earlier run's
// files under a reused name).

#include <filesystem>
#include <set>
#include <string>

namespace kursvang::test_support {

/// A fresh folder below the temporary folder, removed with its contents at the end.
class TempDir {
public:
    /// `prefix` names the folder ("<prefix>-XXXXXX") so that a leftover shows its owner.
    explicit TempDir(const std::string& prefix = "kv-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    /// The path of a file in the folder (not created).
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    /// Creates a sub-folder (with its parents) and answers its path.
    std::string Folder(const std::string& name) const;
    /// The names of the entries of the folder.
    std::set<std::string> Entries() const;

private:
    std::filesystem::path path_;
};

/// Sets an environment variable for the life of the object, then restores it.
class ScopedEnv {
public:
    ScopedEnv(const std::string& name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    bool had_ = false;
    std::string old_;
};

/// Another program's lock on a shared file, as the settings' update rule sees it: a write lock on the first
/// byte of "<file>.lock" through an open of its own (another open's lock is another program's to this one),
/// held while the object lives or until Release.
class HeldFileLock {
public:
    explicit HeldFileLock(const std::string& file);
    ~HeldFileLock();
    HeldFileLock(const HeldFileLock&) = delete;
    HeldFileLock& operator=(const HeldFileLock&) = delete;

    /// False when the lock could not be taken.
    bool Held() const { return held_; }
    void Release();

private:
    int fd_;
    bool held_ = false;
};

/// Every byte of a file; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);
/// Writes the bytes as the whole file (created or emptied first).
void WriteWholeFile(const std::string& path, const std::string& bytes);

} // namespace kursvang::test_support
