#pragma once
// The programs' entry sequence: single instance, settings, the set-up
// object, start-mode and installation checks, the splash, the main window and
// the event loop. The converter runs the same sequence without a window and
// without an event loop.

#include "kursvang/ui/session/konverter_run.h"

#include <functional>
#include <string>
#include <vector>

namespace kursvang {

class TAnSetupObj;
class ProgramModelContext;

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
    /// Told just before the converter's run begins and when it has ended,
    /// while the application stands (tests watch what the run makes).
    std::function<void()> converting;
    std::function<void()> converted;
};

/// The converter's run, with no window: the calculation library, the
/// program's facts and a customer session on the set-up object. Quiet (the
/// set-up object's options), the handed-over customer is converted.
/// Otherwise the run does what the program's start does (its window then
/// closed at once without asking): the price update begins, the handed-over
/// customer is opened as the program opens it and closed again without
/// export, and the start page's list keeps the customers shown. A failure on
/// the way is noted on the run's customer session; what the conversion came
/// to is returned. The program's model context (when given) follows the
/// session's open file while it runs.
ConversionOutcome RunConverterWithoutWindow(TAnSetupObj& setup, ProgramModelContext* modelContext = nullptr);

/// Runs the program; the process's exit code.
int RunMainBlock(int argc, char** argv, const MainBlockOptions& options);

/// Copies the read-only program files of an installation that are missing
/// from the writable program folder (first start of an installed copy).
void CopyMissingProgramFiles(const std::string& installedFolder, const std::string& programFolder);

/// Checks the installation: shows the missing files and the installation
/// message and returns false when something is missing.
bool CheckInstallation(const std::string& programFolder, const std::string& systemFolder);

} // namespace kursvang
