/*
 * Implements the file helpers as objects that undo their work when destroyed: a folder is deleted,
 * an environment variable restored, a lock given up. Whole files are read and written in binary,
 * so line ends stay as they are.
 */
#include "kursvang/test_support/files.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace kursvang::test_support {

TempDir::TempDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so pattern holds the real path afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder from " + pattern);
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Folder(const std::string& name) const {
    const std::filesystem::path p = path_ / name;
    std::filesystem::create_directories(p);
    return p.string();
}

std::set<std::string> TempDir::Entries() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path_)) {
        names.insert(e.path().filename().string());
    }
    return names;
}

ScopedEnv::ScopedEnv(const std::string& name, const std::string& value)
    : name_(name) {
    // The old value is copied before setenv, which may invalidate the pointer; had_ tells an empty
    // variable from an unset one.
    if (const char* old = std::getenv(name.c_str())) {
        had_ = true;
        old_ = old;
    }
    ::setenv(name.c_str(), value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
    if (had_) {
        ::setenv(name_.c_str(), old_.c_str(), 1);
    } else {
        ::unsetenv(name_.c_str());
    }
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

HeldFileLock::HeldFileLock(const std::string& file)
    : fd_(::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_len = 1;
    // The lock belongs to this open file, so it also conflicts with another open in the same
    // process. F_OFD_SETLK does not wait: a lock held elsewhere leaves held_ false.
    held_ = fd_ >= 0 && ::fcntl(fd_, F_OFD_SETLK, &fl) == 0;
}

HeldFileLock::~HeldFileLock() {
    Release();
}

void HeldFileLock::Release() {
    if (fd_ >= 0)
        ::close(fd_);
    // Makes a second Release, such as the destructor's, do nothing.
    fd_ = -1;
}

} // namespace kursvang::test_support
