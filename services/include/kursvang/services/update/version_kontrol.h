#pragma once
// The program-update check: decides from the stored schedule whether a check
// is due, fetches "/VersionXml.xml" from the program-version server, finds
// this program's entry and compares its version with the running one.
// Settings: section "VersionKontrol" with "Schedule" and "Runtime" (the day
// number of the last check).

#include "kursvang/foundation/exception.h"
#include "kursvang/services/update/download_thread.h"
#include "kursvang/services/update/http_fetch.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kursvang {

// What a program tells the check about itself.
class VersionControlInterface {
public:
    virtual ~VersionControlInterface() = default;
    virtual std::string GetProgramId() const = 0;
    virtual std::string GetVersion() const = 0;
    virtual std::string GetIniFileName() const = 0;
    // Lets the user choose a schedule and returns it.
    virtual int ChooseSchedule() = 0;
};

// Every failure of a check, carrying the message of the failure underneath.
class VersionControlException : public Exception {
public:
    using Exception::Exception;
};

class UnknownIdException : public Exception {
public:
    explicit UnknownIdException(const std::string& id)
        : Exception("Program Id '" + id + "' eksisterer ikke") {}
};

struct TVersionInfo {
    std::string Version;
};

// "Ved hver programstart" .. "Ingen automatisk kontrol" for 0..5; above 5
// raises "Unknown schedule".
std::string ScheduleText(int schedule);
std::vector<std::string> ScheduleTexts();

// Whether a check by the schedule is due today (day numbers). Schedule 5
// never is; 1 to 4 are due 1, 7, 14 and 30 days after the last check; any
// other value at every start.
bool IsCheckDue(int schedule, std::int32_t runtime, std::int32_t today);

// Compares two version texts of the form "1.20 (build 1.22)" by their four
// numbers, so that 1.10 is later than 1.9; when either does not have that
// form, by their characters. Negative, 0 or positive.
int CompareProgramVersions(const std::string& a, const std::string& b);

// The entry of the program `programId` in the program-version file's text:
// the "Version" of its first element "Program" below the root whose "Id" is
// that. Raises kursvang::Exception for a text that is no XML or an entry
// without a version, and UnknownIdException when there is no entry.
TVersionInfo ReadVersionXml(std::string_view text, const std::string& programId);

struct VersionCheckSettings {
    std::string serverBase; // "Server"/"VersionServer"; empty: no request at all
    std::string agent = kUpdateAgent;
    HttpLimits limits = HttpLimits::SmallFile();
    std::string caFile; // "Server"/"Certifikater"; empty: the system's certificates

    static VersionCheckSettings FromProgramSettings();
};

class TVersionKontrol {
public:
    static constexpr const char* kSection = "VersionKontrol";
    static constexpr const char* kRemotePath = "/VersionXml.xml";

    explicit TVersionKontrol(VersionControlInterface& versionInterface);
    TVersionKontrol(VersionControlInterface& versionInterface, VersionCheckSettings settings);

    // True when the running version is current or no check was due; false
    // when the server announces a later one. Raises VersionControlException.
    // Without a configured server a check by the schedule is skipped.
    bool CheckVersion(bool force);
    // Whether a program-version server is configured at all.
    bool HasServer() const { return !settings_.serverBase.empty(); }
    // The server's version of the last check, or nullptr before one.
    const TVersionInfo* GetVersionInfo() const { return info_ ? &*info_ : nullptr; }
    // Asks the interface for a schedule and stores it (also when the user cancelled).
    void SaveSchedule();

private:
    std::string fetchVersionXml() const;

    VersionControlInterface& interface_;
    VersionCheckSettings settings_;
    std::optional<TVersionInfo> info_;
};

// This program's interface object. The schedule dialog is handed in, so that
// the window stays in the Qt layer and tests can answer it; it gets the
// current schedule and returns the chosen one, or nothing when cancelled.
class TAnlaegVers : public VersionControlInterface {
public:
    using ScheduleDialog = std::function<std::optional<int>(int current)>;

    explicit TAnlaegVers(ScheduleDialog dialog)
        : dialog_(std::move(dialog)) {}

    std::uint8_t Position = 0; // where the schedule dialog is placed; 6 centres it on the main window

    std::string GetProgramId() const override { return "OstrimVaerdipapir2016"; }
    std::string GetVersion() const override;
    std::string GetIniFileName() const override;
    int ChooseSchedule() override;

private:
    ScheduleDialog dialog_;
};

} // namespace kursvang
