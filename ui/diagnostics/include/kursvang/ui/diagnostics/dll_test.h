#pragma once
// The calculation library's diagnostics without widgets: the record-size
// comparison, the test driver that runs the open customer's calculations
// one by one with their times, and the lines both write.

#include "kursvang/foundation/app_plumbing.h"
#include "kursvang/model/beregnings_ramme.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace kursvang {

class TKunde;
class TCallDll;
class TXMLLog;

// ---- record sizes ----------------------------------------------------------------------------

/// The names of the 42 boundary records in the order of the size tables.
const std::array<const char*, 42>& RecordSizeNames();

/// The comparison's lines (heading first) and its error count: an equal pair
/// is indented by two blanks, a differing one wrapped in "* " and " *".
std::vector<std::string> RecordSizeLines(const TDekCheckSizeof& expected, const TDekCheckSizeof& library,
                                         int& errors);
/// "Test af kommunikation mellem EXE og DLL", with the error count when there is one.
std::string RecordSizeCaption(int errors);
/// The library's own table.
TDekCheckSizeof LibraryRecordSizes();

// ---- time texts ------------------------------------------------------------------------------

/// "mm:ss,zzz" of a duration in days (hours are not shown).
std::string CalcTimeText(double duration);
/// "(Total calctime: mm:ss,zzz)" with the hours counted as minutes, right-aligned in 77 characters.
std::string TotalTimeLine(double total);
/// One result line: "OK    " or "ERROR ", the name (35), ", ", the code (12), the time.
std::string ResultLine(bool ok, const std::string& name, const std::string& isin, double duration);
/// The two header lines: the test file with the moment, and the versions.
std::vector<std::string> HeaderLines(const std::string& kundeFil, double now, const std::string& versionText,
                                     const std::string& dllText);

// ---- the test driver -------------------------------------------------------------------------

class TDllTest {
public:
    /// Receives every output line; without one the lines go to standard
    /// output unless Quiet is set.
    std::function<void(const std::string&)> Memo;
    TKunde* Kunde = nullptr;
    TCallDll* Bridge = nullptr;
    bool Quiet = false;
    /// The tests over every security run for the first one only.
    bool FirstOnly = false;
    /// The sum of the calls' durations (days).
    double TotalTime = 0;

    void WriteHeader();
    void StartTimer();
    void WriteResult(bool ok, const std::string& name, const std::string& isin);
    void WriteTotalTime();
    /// Runs test 1 to 18, or 25 for all; other numbers do nothing.
    void RunTest(int number);
    /// Saves and closes the log when the name has a file part and the
    /// extension is exactly ".xml"; true when it saved.
    static bool SaveXMLLog(const std::string& fileName, TXMLLog& log);

private:
    void write(const std::string& line);
    // Runs one call with its own time and result line; exceptions become "ERROR ".
    void call(const std::string& name, const std::string& isin, const std::function<void()>& body);
    // Runs the body for every share or bond (the first only when asked) with the customer's person, then,
    // when asked, with the other person.
    using PapirKald = std::function<void(int, const BeregningsRamme&)>;
    void forAktier(bool bothPersons, const std::string& name, const PapirKald& body);
    void forObligationer(bool bothPersons, const std::string& name, const PapirKald& body);
    void forPapirer(bool aktier, bool bothPersons, const std::string& name, const PapirKald& body);
    void setPeriod(int fromYear, int fromMonth, int fromDay, int toYear, int toMonth, int toDay);
    double start_ = 0;
};

} // namespace kursvang
