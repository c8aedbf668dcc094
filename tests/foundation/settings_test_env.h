/*
 * Constructing a SettingsEnv makes a fresh folder under /tmp and points the environment variables
 * into it; destroying it deletes the folder but leaves the variables set. It must therefore exist
 * before the code under test reads them. Tests plant and inspect files below root with write and
 * read.
 */
#pragma once
// A temporary HOME with its own XDG folders, Windows folder, machine store and
// runtime folder, so that settings tests never touch the real ones.

#include "kursvang/test_support/files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace kursvang::test {

class SettingsEnv {
public:
    SettingsEnv() {
        char tmpl[] = "/tmp/kv-settings-XXXXXX";
        // mkdtemp replaces the X's in place, so the template has to be a writable array.
        root = ::mkdtemp(tmpl);
        set("HOME", root / "home");
        set("XDG_CONFIG_HOME", root / "home/.config");
        set("XDG_DATA_HOME", root / "home/.local/share");
        set("XDG_RUNTIME_DIR", root / "run");
        set("KURSVANG_MACHINE_DIR", root / "machine");
        set("KURSVANG_WINDIR", root / "windows");
        set("KURSVANG_PROGRAM_DIR", root / "program");
        for (const char* d : {"home/.config", "run", "machine", "windows", "program"})
            std::filesystem::create_directories(root / d);
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~SettingsEnv() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // Creates missing parent folders first, so a test can name a file in a folder that does not
    // exist yet.
    static void write(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        test_support::WriteWholeFile(file.string(), text);
    }
    static std::string read(const std::filesystem::path& file) {
        return test_support::ReadWholeFile(file.string());
    }
    std::string windows() const { return (root / "windows").string(); }
    std::filesystem::path root;

private:
    static void set(const char* name, const std::filesystem::path& value) {
        ::setenv(name, value.c_str(), 1);
    }
};

} // namespace kursvang::test
