#pragma once
// A fresh temporary folder as HOME with its own settings, machine and Windows
// folders, so that a datafiles test reads and writes no real settings. The
// folder goes with everything in it when the test ends.

#include "kursvang/test_support/files.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kursvang::testing_support {

class SettingsRoot : public test_support::TempDir {
public:
    /// `prefix` names the folder, so that a leftover shows its test.
    explicit SettingsRoot(const std::string& prefix)
        : test_support::TempDir(prefix) {
        const std::filesystem::path& root = Path();
        ::setenv("HOME", (root / "home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root / "home/.config").c_str(), 1);
        ::setenv("KURSVANG_MACHINE_DIR", (root / "machine").c_str(), 1);
        ::setenv("KURSVANG_WINDIR", (root / "windows").c_str(), 1);
        std::filesystem::create_directories(root / "windows");
    }
};

} // namespace kursvang::testing_support
