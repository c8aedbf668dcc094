#pragma once
// What every benchmark shares: a private temporary folder per run, removed at
// the end; a heap pinned so that a work and its floor meet the same allocator
// whatever order they run in; and the plainest durable write and read of a
// file, the floor of everything that saves through a work file.
//
// A floor does the same work as its benchmark with the plainest code: the
// same bytes, the same sync and rename, plain block I/O, buffers reused.

#include <benchmark/benchmark.h>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <malloc.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kursvang::bench {

/// glibc hands freed memory back to the system when the top of the heap grows
/// free, and serves large blocks by mmap: a benchmark that allocates tens of
/// megabytes per iteration then pays page faults or not depending on what ran
/// before it. Pinning the heap (no trimming, no mmap) makes every run meet the
/// same allocator.
inline const bool kHeapPinned = [] {
    ::mallopt(M_MMAP_MAX, 0);
    ::mallopt(M_TRIM_THRESHOLD, 1 << 30);
    ::mallopt(M_TOP_PAD, 64 << 20);
    return true;
}();

/// The seconds (of the clock on the wall: the benchmarks register with
/// UseRealTime, since syncs wait on the disk) each benchmark runs at least per
/// repetition, so that slow iterations run several times and three
/// repetitions mean something.
inline constexpr double kMinSeconds = 2.0;

/// A folder of its own under the temporary folder, removed with everything in
/// it when the object goes (at program end for the shared one).
class TempFolder {
public:
    explicit TempFolder(const std::string& tag) {
        const std::string pattern =
            (std::filesystem::temp_directory_path() / ("kursvang-bench-" + tag + "-XXXXXX")).string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (::mkdtemp(name.data()) == nullptr) {
            throw std::runtime_error("mkdtemp: " + std::string(std::strerror(errno)));
        }
        path_ = name.data();
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

/// The block size the data files write and read with.
inline constexpr std::size_t kBlock = 4096;

inline void Check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
    }
}

/// Writes `size` bytes in blocks to an open descriptor.
inline void WriteBlocks(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const std::size_t n = size < kBlock ? size : kBlock;
        const ssize_t put = ::write(fd, p, n);
        Check(put > 0, "write");
        p += put;
        size -= static_cast<std::size_t>(put);
    }
}

/// Writes the bytes in blocks over `path`, without a sync: the floor of a
/// work that writes its file in place and leaves it to the system.
inline void WriteFilePlain(const std::string& path, const void* data, std::size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    Check(fd >= 0, "open");
    WriteBlocks(fd, data, size);
    Check(::close(fd) == 0, "close");
}

/// Moves a synced file over `path` and syncs the folder, the last steps of the program's atomic save.
inline void RenameDurably(const std::string& from, const std::string& path) {
    Check(::rename(from.c_str(), path.c_str()) == 0, "rename");
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    Check(dir >= 0, "open folder");
    ::fsync(dir);
    ::close(dir);
}

/// A file another writer (a PDF device, say) wrote beside `path`, made durable and moved over it as the
/// program's work files are: the file synced, renamed, the folder synced.
inline void CommitWrittenFile(const std::string& written, const std::string& path) {
    const int fd = ::open(written.c_str(), O_RDONLY | O_CLOEXEC);
    Check(fd >= 0, "open");
    Check(::fsync(fd) == 0, "fsync");
    Check(::close(fd) == 0, "close");
    RenameDurably(written, path);
}

/// A new file beside `path` that replaces it durably when committed: the same
/// steps as the program's atomic save (write, sync the file, rename, sync the folder).
class DurableFile {
public:
    explicit DurableFile(std::string path)
        : path_(std::move(path))
        , temp_(path_ + ".new") {
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        Check(fd_ >= 0, "open");
    }
    ~DurableFile() {
        if (fd_ >= 0) {
            ::close(fd_);
            ::unlink(temp_.c_str());
        }
    }
    int Fd() const { return fd_; }
    void Commit() {
        Check(::fsync(fd_) == 0, "fsync");
        Check(::close(fd_) == 0, "close");
        fd_ = -1;
        RenameDurably(temp_, path_);
    }

private:
    std::string path_;
    std::string temp_;
    int fd_ = -1;
};

/// Writes the bytes in blocks and replaces `path` durably.
inline void WriteFileDurably(const std::string& path, const void* data, std::size_t size) {
    DurableFile f(path);
    WriteBlocks(f.Fd(), data, size);
    f.Commit();
}

/// Reads the whole file into `into` (reused: its capacity stays) in blocks.
inline void ReadFilePlain(const std::string& path, std::vector<char>& into) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    Check(fd >= 0, "open");
    struct stat st {};
    Check(::fstat(fd, &st) == 0, "fstat");
    into.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < into.size()) {
        const std::size_t want = into.size() - done < kBlock ? into.size() - done : kBlock;
        const ssize_t got = ::read(fd, into.data() + done, want);
        Check(got > 0, "read");
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
}

/// The whole file as bytes (set-up only).
inline std::vector<char> FileBytes(const std::string& path) {
    std::vector<char> bytes;
    ReadFilePlain(path, bytes);
    return bytes;
}

} // namespace kursvang::bench
