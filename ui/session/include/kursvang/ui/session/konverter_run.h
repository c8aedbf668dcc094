#pragma once
// What the converter's quiet run tells the sibling tax program: an exit code
// and, when the run failed, exactly one Danish line on standard error. Exit 0
// means "the XML written for this run is this customer", nothing less.

#include "kursvang/foundation/user_interface.h"

#include <optional>
#include <string>
#include <vector>

namespace kursvang {

/// Exit codes of the converter.
enum ConverterExit {
    kExitOk = 0,
    /// The customer file could not be read or its XML could not be written.
    kExitFailed = 1,
    kExitSecondInstance = 2,
    /// The program's version lies outside "/M=".."/X=".
    kExitStartMode = 3,
    kExitInstallation = 4,
    /// No customer file handed over, or the file does not exist.
    kExitNoFile = 5,
    /// The handed-over file is no customer file (random bytes, a text file, an
    /// empty file, a folder) or holds no customer block.
    kExitNotCustomerFile = 6,
    /// The export lacked parts (a calculation failed): no XML was written.
    kExitPartial = 7,
    /// The start-mode code "/W=" is missing, empty or not 4.
    kExitHandOver = 8,
};

/// A failed run: its exit code and its one line.
struct ConverterFailure {
    int exitCode = kExitFailed;
    std::string line;
};

/// The hand-over of a quiet run checked before anything else runs: a missing
/// customer file switch, a start-mode code other than "4" (missing, empty or
/// another value), a folder or a missing file in place of the customer file.
/// `args` are the program's arguments, `kundeFil` the handed-over path
/// (folder and name; empty without "/K="). Nothing when the run may go on.
std::optional<ConverterFailure> CheckQuietHandOver(const std::vector<std::string>& args,
                                                   const std::string& kundeFil);

/// A text as one line: line ends and tabs become blanks, runs of blanks one.
std::string OneLine(const std::string& text);

/// The user interface of the quiet run: it never blocks, answers every box
/// with its default button and writes nothing to standard error (the run's
/// one line is the main block's); the texts go to the text log.
class ConverterUserInterface : public UserInterface {
public:
    int MessageBox(const std::string& text, MsgDlgType type, MsgDlgButtons buttons, int helpContext) override;
    void Log(const std::string& text) override;
};

} // namespace kursvang
