#pragma once

// Starting another program and waiting for it.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kursvang::platform {

// Splits a command line into arguments: blanks separate, double quotes group
// (the quotes themselves are dropped).
std::vector<std::string> splitCommandLine(const std::string& commandLine);

// Finds an executable: a name with a "/" is taken as it is; otherwise the
// program folder first, then each folder of PATH. A name ending in ".exe" that
// is not found is looked for once more without that ending.
std::optional<std::filesystem::path> findExecutable(const std::string& name,
                                                    const std::filesystem::path& programFolder);

// Starts argv[0] (found with findExecutable) with the caller's environment and
// current folder, then waits for it to end, calling `pump` after every `step`
// so that the caller stays responsive. Returns the exit status, or nothing when
// the program could not be started.
std::optional<int> runAndWait(const std::vector<std::string>& argv,
                              const std::filesystem::path& programFolder,
                              const std::function<void()>& pump = {},
                              std::chrono::milliseconds step = std::chrono::milliseconds(100));

// The folder of the running executable (from /proc/self/exe).
std::filesystem::path executableFolder();
// The file name of the running executable.
std::string executableName();

} // namespace kursvang::platform
