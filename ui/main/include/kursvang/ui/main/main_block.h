#pragma once
// The programs' entry sequence: single instance, settings, the set-up
// object, start-mode and installation checks, the splash, the main window and
// the event loop. The converter runs the same sequence quietly, without an
// event loop.

#include "kursvang/ui/main/main_seams.h"
#include "kursvang/ui/session/konverter_run.h"

#include <functional>
#include <string>
#include <vector>

namespace kursvang {

class TfTreeMain;

/// The converter's own switches (compared with regard to case).
struct ConverterSwitches {
    bool quiet = false;
    std::string initials;
    bool xmlLog = false;
    bool autoMem = true;
    bool textLog = false;
    bool noAutoMemGiven = false;
};
ConverterSwitches ReadConverterSwitches(const std::vector<std::string>& args);

/// True when the splash shows: no argument is exactly "/test" and the first
/// argument is not exactly "/0".
bool SplashWanted(const std::vector<std::string>& args);

struct MainBlockOptions {
    bool converter = false;
    /// Lets a test or the converter's caller fill in the services.
    std::function<void(MainWindowServices&)> configure;
    /// Told when the quiet converter's conversion has ended, while the
    /// application still stands (tests look at what it made).
    std::function<void()> converted;
};

/// Runs the program; the process's exit code.
int RunMainBlock(int argc, char** argv, const MainBlockOptions& options);

/// Copies the read-only program files of an installation that are missing
/// from the writable program folder (first start of an installed copy).
void CopyMissingProgramFiles(const std::string& installedFolder, const std::string& programFolder);

/// Checks the installation: shows the missing files and the installation
/// message and returns false when something is missing.
bool CheckInstallation(const std::string& programFolder, const std::string& systemFolder);

} // namespace kursvang
