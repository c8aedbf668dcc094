/*
 * Decides whether the running program is at least as new as the version a server announces in an
 * XML list. CheckVersion asks IsCheckDue whether the stored schedule calls for a check, then
 * fetchVersionXml gets the text, ReadVersionXml picks out this program's entry and
 * CompareProgramVersions weighs the two versions. The settings section holds the schedule and the
 * day of the last check, and a missing section makes a check due at once. Failures while fetching,
 * reading or storing reach the caller as VersionControlException.
 */
#include "kursvang/services/update/version_kontrol.h"

#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/program_paths.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/foundation/system_info.h"
#include "kursvang/services/update/price_update.h"

#include <array>
#include <cmath>
#include <pugixml.hpp>
#include <regex>

namespace kursvang {

namespace {

// The position is the schedule number stored in the settings and switched on in IsCheckDue, so the
// order must not change.
const std::array<const char*, 6> kScheduleTexts = {
    "Ved hver programstart", "Hver dag", "Hver uge", "Hver 14. dag", "Hver måned", "Ingen automatisk kontrol",
};

std::int32_t today() {
    return static_cast<std::int32_t>(std::floor(NowDateTime()));
}

// Splits a text such as 2.10 (build 3.4) into 2, 10, 3 and 4; a text of another form gives no
// value. So does a group of more than 15 digits, which keeps stoll from overflowing.
std::optional<std::array<long long, 4>> versionNumbers(const std::string& text) {
    static const std::regex form(R"(^(\d+)\.(\d+) \(build (\d+)\.(\d+)\)$)");
    std::smatch match;
    if (!std::regex_match(text, match, form)) {
        return std::nullopt;
    }
    std::array<long long, 4> numbers{};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string digits = match[i + 1].str();
        if (digits.size() > 15) {
            return std::nullopt;
        }
        numbers[i] = std::stoll(digits);
    }
    return numbers;
}

} // namespace

std::string ScheduleText(int schedule) {
    if (schedule < 0 || schedule > 5) {
        throw Exception("Unknown schedule");
    }
    return kScheduleTexts[static_cast<std::size_t>(schedule)];
}

std::vector<std::string> ScheduleTexts() {
    return {kScheduleTexts.begin(), kScheduleTexts.end()};
}

// Works on day numbers: schedule 2 with runtime 45000 gives next 45007, so day 45006 is not due
// and 45007 is. A month counts as 30 days. Schedule 0, or a number outside the list, leaves next
// at today and is due every time; 5 never is.
bool IsCheckDue(int schedule, std::int32_t runtime, std::int32_t todayDay) {
    std::int64_t next = todayDay;
    switch (schedule) {
    case 1:
        next = std::int64_t{runtime} + 1;
        break;
    case 2:
        next = std::int64_t{runtime} + 7;
        break;
    case 3:
        next = std::int64_t{runtime} + 14;
        break;
    case 4:
        next = std::int64_t{runtime} + 30;
        break;
    case 5:
        return false;
    default:
        break;
    }
    return todayDay >= next;
}

int CompareProgramVersions(const std::string& a, const std::string& b) {
    const auto left = versionNumbers(a);
    const auto right = versionNumbers(b);
    // Numbers compare group by group from the left, so 2.10 is newer than 2.9, which a text
    // comparison would reverse. If either text is out of form, both go to the byte comparison.
    if (left && right) {
        return *left < *right ? -1 : *left > *right ? 1 : 0;
    }
    // Ordinal by bytes; a prefix is the lesser.
    const int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

VersionCheckSettings VersionCheckSettings::FromProgramSettings() {
    VersionCheckSettings settings;
    settings.serverBase = ReadAppStr(0, "Server", "VersionServer", "");
    settings.caFile = TrustedCertificatesFile();
    return settings;
}

TVersionKontrol::TVersionKontrol(VersionControlInterface& versionInterface)
    : TVersionKontrol(versionInterface, VersionCheckSettings::FromProgramSettings()) {}

TVersionKontrol::TVersionKontrol(VersionControlInterface& versionInterface, VersionCheckSettings settings)
    : interface_(versionInterface)
    , settings_(std::move(settings)) {}

std::string TVersionKontrol::fetchVersionXml() const {
    const std::string url = JoinUrl(settings_.serverBase, kRemotePath);
    TOnlineCtrl online;
    if (online.Connect() == 2) {
        throw Exception("Error while connecting to the Internet");
    }
    if (settings_.serverBase.empty()) {
        online.Disconnect(false);
        throw Exception("Cannot open URL " + url); // no server configured: nothing to open
    }
    HttpRequest request;
    request.url = url;
    request.agent = settings_.agent;
    request.limits = settings_.limits;
    request.caFile = settings_.caFile;
    HttpResponse response = HttpGet(request);
    // Done before the response is judged, so each throw below comes after the disconnect.
    online.Disconnect(false);
    if (response.initFailed) {
        throw Exception("Unable to initialize Wininet");
    }
    if (!response.opened) {
        throw Exception("Cannot open URL " + url);
    }
    if (response.status != 200 && response.status != 302) {
        throw Exception("HTTP server returned error " + response.statusText);
    }
    if (!response.complete) {
        throw Exception(TransferFailureText(request, response));
    }
    return std::move(response.body);
}

TVersionInfo ReadVersionXml(std::string_view text, const std::string& programId) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        throw Exception(std::string("Versionsfilen kan ikke læses: ") + parsed.description());
    }
    pugi::xml_node entry;
    // The first Program with the wanted Id directly under the root wins; later duplicates are
    // ignored.
    for (pugi::xml_node program : doc.document_element().children("Program")) {
        if (programId == program.attribute("Id").value()) {
            entry = program;
            break;
        }
    }
    if (!entry) {
        throw UnknownIdException(programId);
    }
    const pugi::xml_attribute version = entry.attribute("Version");
    if (!version) {
        throw Exception("Program Id '" + programId + "' har ingen version");
    }
    return TVersionInfo{version.value()};
}

// True also covers a check that was skipped, so it does not prove that the versions were compared.
// With force set, neither the schedule nor an empty server address skips the check, and the latter
// then ends in an exception.
bool TVersionKontrol::CheckVersion(bool force) {
    const std::string key = GetRegDBPath(kSection);
    // Without a server there is nobody to ask; only the user's own request
    // reports that.
    if (!force && settings_.serverBase.empty()) {
        return true;
    }
    const bool neverDone = !RegDBKeyExists(0, key);
    const std::int32_t day = today();
    // In an existing section an absent value reads as 0, and schedule 0 means a check at every
    // start.
    const bool due = neverDone || IsCheckDue(ReadIntFromRegDB(0, key, "Schedule", 0),
                                             ReadIntFromRegDB(0, key, "Runtime", 0), day);
    if (!force && !due) {
        return true;
    }
    try {
        info_ = ReadVersionXml(fetchVersionXml(), interface_.GetProgramId());
        const bool current = CompareProgramVersions(interface_.GetVersion(), info_->Version) >= 0;
        // Reached only when the answer could be read: after a failure an existing section keeps
        // its old day, so a due check is tried again at the next call.
        WriteIntToRegDB(0, key, "Runtime", day);
        return current;
    } catch (const std::exception& e) {
        if (neverDone) {
            // From now on the section exists, so the schedule decides.
            try {
                // An error from this write is dropped, so the caller still gets the one that
                // stopped the check.
                WriteIntToRegDB(0, key, "Runtime", day);
            } catch (const std::exception&) {
            }
        }
        throw VersionControlException(e.what());
    }
}

void TVersionKontrol::SaveSchedule() {
    const int schedule = interface_.ChooseSchedule();
    WriteIntToRegDB(0, GetRegDBPath(kSection), "Schedule", schedule);
}

std::string TAnlaegVers::GetVersion() const {
    return GetVersionText();
}

std::string TAnlaegVers::GetIniFileName() const {
    return GetLegacyIniName();
}

int TAnlaegVers::ChooseSchedule() {
    const int current = ReadIntSetting(0, "", 1, TVersionKontrol::kSection, "Schedule", GetIniFileName(),
                                       TVersionKontrol::kSection, "Schedule", false, 0);
    if (!dialog_) {
        return current;
    }
    // No choice from the dialog keeps the current schedule, so SaveSchedule then writes back the
    // same number.
    return dialog_(current).value_or(current);
}

} // namespace kursvang
