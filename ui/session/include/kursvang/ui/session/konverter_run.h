#pragma once
// What the converter's quiet run tells the sibling tax program: an exit code
// and, when the run failed, exactly one Danish line on standard error. Exit 0
// means "the XML written for this run is this customer", nothing less.

#include "kursvang/foundation/log_failure.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/platform/folder_lock.h"

#include <chrono>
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
    /// The customer's securities or movements fail their checks, so its
    /// figures would be wrong (a sale beyond the holding, for one): no XML
    /// was written. The customer's own data (names, CPR numbers) never refuse.
    kExitInvalidCustomer = 9,
};

/// A failed run: its exit code and its one line.
struct ConverterFailure {
    int exitCode = kExitFailed;
    std::string line;
};

/// What a quiet conversion came to: why it failed (none: it did not), and
/// the XML file the export wrote (empty when none).
struct ConversionOutcome {
    std::optional<ConverterFailure> failure;
    std::string exported;
};

/// The handed-over customer file of the arguments ("/K=", read as the
/// program reads it, a relative name from the working folder, and found as
/// the set-up object finds it, whatever the case of its name): folder and
/// name, empty when none is handed over.
std::string HandedOverKundeFil(const std::vector<std::string>& args);

/// The XML file of a customer file: its name with the extension ".xml", in
/// the folder "VP" of the per-user data root.
std::string KundeXmlFile(const std::string& kundeFil);

/// The line that refuses the customer file when it is itself its XML's file
/// (handed over from the XML folder under the XML's name); nothing otherwise.
std::optional<std::string> XmlWouldReplaceKundeFil(const std::string& kundeFil);

/// How long a converter waits for another that converts into the same XML
/// folder before it gives up.
inline constexpr std::chrono::seconds kXmlFolderWait{120};

/// Takes the XML folder of the customer file for this run (made when
/// missing), waiting up to `wait` while another converter holds it: from the
/// removal of the earlier XML to the run's last word on its own XML, no other
/// converter removes or replaces an XML there, whatever its runtime folder (a
/// converter the single-instance guard does not see). A failure when the
/// folder cannot be made, or another converter still held it when the wait
/// ended; a file system that takes no lock on a folder leaves the run
/// unguarded (the text log says so).
std::optional<ConverterFailure> HoldXmlFolder(const std::string& kundeFil, platform::FolderLock& hold,
                                              std::chrono::milliseconds wait = kXmlFolderWait);

/// Removes the XML an earlier run left for the customer file, so that no
/// failure of this run can leave it to pass for this run's. A failure when it
/// stays (it could not be removed), and when the customer file itself bears
/// that name: the file handed over is never removed nor written over. Only a
/// run that holds the XML folder (HoldXmlFolder) removes it: a converter that
/// is refused changes nothing there.
std::optional<ConverterFailure> RemoveEarlierXml(const std::string& kundeFil);

/// The hand-over of a quiet run checked before anything else runs: a missing
/// customer file switch, a start-mode code other than exactly "4" (missing,
/// empty or another value), a missing file or anything but a regular file in
/// place of the customer file (a folder, a device, a pipe, which is never
/// opened), and a file the user may not reach or read. `args` are the
/// program's arguments, `kundeFil` the handed-over path (empty without
/// "/K="). Nothing when the run may go on.
std::optional<ConverterFailure> CheckQuietHandOver(const std::vector<std::string>& args,
                                                   const std::string& kundeFil);

/// The line of a run that ended before its conversion: the reason, then the
/// customer file that was not converted (when one was handed over).
std::string NotConvertedLine(const std::string& reason, const std::string& kundeFil);

/// A text as one line: line ends and tabs become blanks, runs of blanks one.
std::string OneLine(const std::string& text);

/// `line` with the handed-over customer file `kundeFil` named by its whole
/// path without steps (a ".." after a folder gone with the folder), as every
/// line of a run names it, however the path it was opened by was typed.
std::string NamingFileWithoutSteps(const std::string& line, const std::string& kundeFil);

/// The line that refuses a customer whose figures would be wrong: the file
/// and the problem in one sentence, without what the window tells the user
/// to edit.
std::string RefusedCustomerLine(const std::string& kundeFil, const std::string& problem);

/// What the converter does with a text log ("/logfile") that cannot be
/// written: one line on standard error, the first time only; the run goes on.
void TellUnwritableLogOnce(const LogFailure& failure);

/// The user interface of the quiet run: it never blocks, answers every box
/// with its default button and writes nothing to standard error (the run's
/// one line is the main block's); the texts go to the text log. The last box
/// is kept: a run that fails without a line of its own says what it showed.
class ConverterUserInterface : public UserInterface {
public:
    int MessageBox(const std::string& text, MsgDlgType type, MsgDlgButtons buttons, int helpContext) override;
    void Log(const std::string& text) override;
    /// The text of the last box, as one line; empty when none was shown.
    const std::string& LastMessage() const { return lastMessage_; }

private:
    std::string lastMessage_;
};

} // namespace kursvang
