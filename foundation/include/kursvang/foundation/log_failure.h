#pragma once
// What a text log ("/logfile") that cannot be written does. Without a
// handler, WriteLogLine does what it always did: a folder that cannot be
// made is shown through the user-interface seam, a file that cannot be
// written raises the I/O error. A program that must go on (the converter)
// sets a handler instead. Either way a report that writes to the log again
// writes nothing, so a log can never report itself without end.

#include <functional>
#include <string>

namespace kursvang {

/// Why a line could not go to the log: its file, the system's error number,
/// and whether its folder was what could not be made.
struct LogFailure {
    std::string file;
    int error = 0;
    bool folder = false;
};

using LogFailureHandler = std::function<void(const LogFailure&)>;

/// Sets what a log that cannot be written does (empty restores the above).
void SetLogFailureHandler(LogFailureHandler handler);

} // namespace kursvang
