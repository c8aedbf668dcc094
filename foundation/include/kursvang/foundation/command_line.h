#pragma once
// The command line: the hand-over switches of the sibling tax program, a single
// customer file, and the diagnostic switches "/test" and "/logfile".
//
// An argument is a switch only when it equals the switch ("/R", "/TEST",
// compared without regard to case) or, for a switch that carries a value,
// begins with the switch followed by "=" ("/K=..."). Linux paths begin with "/",
// so "/root/12345.6D1" is no "/R" and "/K=/data/Q1/x" holds no "/Q".

#include <cstdint>
#include <string>
#include <vector>

namespace kursvang {

struct RTParamRec {
    bool HasSwitchValues = false;
    std::string OCode; // up to 3 characters
    bool NoZeroSwitch = true;
    std::string KundeFilNavn; // file-name part after parsing
    std::string KundeSti;     // folder part, without trailing separator
    std::string NCode;        // up to 1 character
    std::string StartKode;    // up to 1 character; "4" = started by the sibling tax program
    std::uint8_t ZNumber = 0;
    bool RFlag = true;
    bool IFlag = false;
    std::string VCode; // up to 10 characters
    bool SFlag = false;
    bool ImporterStamdata = false;
};

// The global record and values that ReadCommandLine fills.
extern RTParamRec RTParams;
extern std::string FirmaNavn;
extern std::string MinRuntimeVersion;
extern std::string MaxRuntimeVersion;
extern std::string QValue;
extern bool TestSwitchGiven;

// The program's arguments without the program name; main() records them once.
void SetProgramArguments(int argc, const char* const* argv);
void SetProgramArguments(const std::vector<std::string>& args);
const std::vector<std::string>& ProgramArguments();

// Fills the record and the globals from ProgramArguments().
void ReadCommandLine(RTParamRec& rec);
// Same from the given arguments (which must not hold the program name).
void ReadCommandLine(RTParamRec& rec, const std::vector<std::string>& args);

// A whole path ("/...") without its "." steps and doubled separators, and
// without a ".." step after a folder that is no link, with that folder: it
// names the same file. A ".." after a link stays. Any other name is returned
// as it is.
std::string WholePathWithoutSteps(const std::string& path);

std::string DigitsOnly(const std::string& text);
// Lowest <= Version <= Highest, each read as the integer of its digits
// (defaults 100, 90 and 110 when there are none), kept in 16 bits.
bool IsRuntimeVersionInRange(const std::string& version, const std::string& lowest,
                             const std::string& highest);
inline constexpr const char* kRuntimeVersionError = "Opstået fejl i fortolkning af runtime versionnumre!";

// True when an argument is exactly "/test" (with regard to case). Decided once.
bool IsTestMode();
// True when an argument is exactly "/logfile". Decided once; the first true
// answer starts the log with an empty line and a time stamp.
bool IsLogFileMode();
// Forgets both decisions (tests).
void ResetSwitchCaches();
// "d-m-yyyy h:n.s" without leading zeros.
std::string LogStampText(double dateTime);

} // namespace kursvang
