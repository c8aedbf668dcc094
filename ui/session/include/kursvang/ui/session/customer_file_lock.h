#pragma once
// The lock held for the open customer's file: taken before a file is read or
// written, moved to another file only once the new lock holds, and released
// when the customer closes (at the latest when the holder goes).

#include <string>

namespace kursvang {

class CustomerFileLock {
public:
    CustomerFileLock() = default;
    ~CustomerFileLock();
    CustomerFileLock(const CustomerFileLock&) = delete;
    CustomerFileLock& operator=(const CustomerFileLock&) = delete;

    /// A lock taken for a file about to be opened, beside the lock held before.
    struct Taken {
        bool taken = false;
        std::string before;
    };
    /// Locks `file` while the lock held so far stays held; true means refused.
    bool Take(const std::string& file, Taken& taken);
    /// Keeps the taken lock and releases the one held before (`keep`), or
    /// releases the taken lock and holds the one of before again.
    void Settle(const Taken& taken, bool keep);
    /// Moves the lock to `file`; true means refused (the lock held so far is kept then).
    bool MoveTo(const std::string& file);
    /// Releases the lock held now.
    void Release();
    /// The lock file held now (empty when none).
    const std::string& Held() const { return lockFile_; }

private:
    std::string lockFile_;
};

} // namespace kursvang
