/*
 * Gives the Qt tests their own home, machine, Windows and program folders under one temporary
 * directory by setting environment variables.
 */
#pragma once
// Temporary settings folders for the Qt tests (registry, Windows folder).

#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

namespace kursvang::test {

class QtSettingsEnv {
public:
    // Must run before the code under test reads these variables. They stay set after the object is
    // gone, while the directory is deleted with dir.
    QtSettingsEnv() {
        const std::string root = dir.path().toStdString();
        ::setenv("HOME", (root + "/home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root + "/home/.config").c_str(), 1);
        ::setenv("KURSVANG_MACHINE_DIR", (root + "/machine").c_str(), 1);
        ::setenv("KURSVANG_WINDIR", (root + "/windows").c_str(), 1);
        ::setenv("KURSVANG_PROGRAM_DIR", (root + "/program").c_str(), 1);
        for (const char* d : {"home/.config", "machine", "windows", "program"})
            QDir().mkpath(dir.path() + "/" + d);
    }
    std::string path(const std::string& rel) const { return dir.path().toStdString() + "/" + rel; }
    QTemporaryDir dir;
};

} // namespace kursvang::test
