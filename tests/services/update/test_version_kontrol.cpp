/*
 * Runs the version check against a loopback HTTP server that hands out a small XML file, with the
 * clock fixed so that a check falls due by the stored Schedule and Runtime alone. CheckVersion
 * answers true when the running version is current or no check was made, false when the server has
 * a later one, and throws VersionControlException when the check fails. A test sets the stored
 * values and the server's answer first, then calls CheckVersion and reads back the result, the
 * request count and the stored day.
 */
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/services/update/version_kontrol.h"
#include "loopback_http_server.h"
#include "settings_test_env.h"
#include "update_test_support.h"

#include <gtest/gtest.h>

namespace kursvang {
namespace {

using test::LoopbackHttpServer;

// Its id must equal the one in versionFile, or the check ends in "eksisterer ikke" instead of a
// comparison.
class FixedVersion final : public VersionControlInterface {
public:
    explicit FixedVersion(std::string version)
        : version_(std::move(version)) {}
    std::string GetProgramId() const override { return "OstrimVaerdipapir2016"; }
    std::string GetVersion() const override { return version_; }
    std::string GetIniFileName() const override { return ""; }
    int ChooseSchedule() override { return 0; }

private:
    std::string version_;
};

// The wanted entry stands between another program's 9.99 and a second entry of its own with 0.1,
// so a reader that ignores the id, or takes the last match, gets a wrong version.
std::string versionFile(const std::string& version) {
    return "<?xml version=\"1.0\"?><Versioner>"
           "<Program Id=\"Andet\" Version=\"9.99 (build 9.9)\"/>"
           "<Program Id=\"OstrimVaerdipapir2016\" Version=\"" +
           version + "\"/><Program Id=\"OstrimVaerdipapir2016\" Version=\"0.1 (build 0.1)\"/></Versioner>";
}

// Members are built in the order declared and destroyed in reverse: clock must stand before
// scoped, which is built from it.
class VersionCheck : public testing::Test {
protected:
    // A test that needs another answer calls Answer again for the same path, which replaces this
    // one.
    void SetUp() override { server.Answer("/VersionXml.xml", {.body = versionFile("1.20 (build 1.22)")}); }

    // The interface is passed on by reference, so callers keep it in a variable that outlives the
    // check.
    TVersionKontrol kontrol(VersionControlInterface& versionInterface) {
        VersionCheckSettings settings;
        settings.serverBase = server.BaseUrl();
        settings.limits = test::TestLimits();
        return TVersionKontrol(versionInterface, settings);
    }
    std::string key() const { return GetRegDBPath("VersionKontrol"); }
    // -1 means that no day is stored.
    std::int32_t runtime() const { return ReadIntFromRegDB(0, key(), "Runtime", -1); }

    test::SettingsEnv env;
    const std::int32_t day = 42430; // 1 March 2016
    // The fraction is a time of day; 42430.75 is expected back from Runtime as the whole day
    // 42430.
    FixedClock clock{day + 0.75};
    ScopedClock scoped{clock};
    LoopbackHttpServer server;
    FixedVersion running{"1.20 (build 1.22)"};
};

TEST_F(VersionCheck, TheFirstCheckIsDueAndStoresTheDayEvenWhenItFails) {
    server.Answer("/VersionXml.xml", {.status = 404});
    auto check = kontrol(running);
    try {
        // Not forced: with no Runtime stored the check is due at once.
        check.CheckVersion(false);
        FAIL() << "a 404 fails the check";
    } catch (const VersionControlException& e) {
        EXPECT_STREQ(e.what(), "HTTP server returned error 404");
    }
    // The day is stored although the check failed, so the next scheduled check counts from it.
    EXPECT_EQ(runtime(), day);

    // A later failure leaves the day of the last check alone.
    clock.Set(day + 3.2);
    // On day 42433 the forced check reaches the server and fails again, but Runtime stays 42430.
    EXPECT_THROW(check.CheckVersion(true), VersionControlException);
    EXPECT_EQ(runtime(), day);
    EXPECT_EQ(server.Requests("/VersionXml.xml"), 2);
}

TEST_F(VersionCheck, TheScheduleDecidesWhenACheckIsDue) {
    struct Row {
        int schedule, daysSinceLast;
        bool force, expectRequest;
    };
    // The rows stand on both sides of each limit: schedule 2 is not due after 6 days but is after
    // 7. Schedule 5 stays silent even after 1000 days unless forced.
    const Row rows[] = {
        {0, 0, false, true},  {1, 0, false, false},    {1, 1, false, true},  {2, 6, false, false},
        {2, 7, false, true},  {3, 13, false, false},   {3, 14, false, true}, {4, 29, false, false},
        {4, 30, false, true}, {5, 1000, false, false}, {5, 0, true, true},   {2, 0, true, true},
        {9, 0, false, true}, // an unknown schedule checks at every start
    };
    for (const Row& row : rows) {
        WriteIntToRegDB(0, key(), "Schedule", row.schedule);
        // The stored day moves back while the clock stands still: 7 days since the last check is
        // 42423.
        WriteIntToRegDB(0, key(), "Runtime", day - row.daysSinceLast);
        // The server counts over all rows, so only the growth within this row tells whether it was
        // asked.
        const int before = server.Requests("/VersionXml.xml");
        auto check = kontrol(running);
        // True in every row: either nothing was asked, or the server's version equals the running
        // one.
        EXPECT_TRUE(check.CheckVersion(row.force));
        const bool asked = server.Requests("/VersionXml.xml") > before;
        EXPECT_EQ(asked, row.expectRequest)
            << "schedule " << row.schedule << ", " << row.daysSinceLast << " days";
        // A check moves Runtime to today, a skipped one leaves it: {2, 7} goes from 42423 to
        // 42430, {2, 6} stays at 42424.
        EXPECT_EQ(runtime(), asked ? day : day - row.daysSinceLast);
        // A new check object for each row keeps the information of an earlier row out of this
        // test.
        EXPECT_EQ(check.GetVersionInfo() != nullptr, asked);
    }
}

TEST_F(VersionCheck, VersionsCompareByTheirNumbers) {
    struct Row {
        std::string runningVersion, serverVersion;
        bool current;
    };
    // The numbers are weighed from the left: with 1.20 on both sides build 1.22 beats 1.1, while
    // 2.0 beats 1.99 whatever the builds say.
    const Row rows[] = {
        {"1.20 (build 1.22)", "1.20 (build 1.22)", true},
        {"1.20 (build 1.22)", "1.20 (build 1.1)", true},
        {"1.20 (build 1.22)", "1.21 (build 1.1)", false},
        // Read as numbers 1.10 is later than 1.9 (compared as texts it would not be).
        {"1.10 (build 1.2)", "1.9 (build 1.1)", true},
        {"1.9 (build 1.1)", "1.10 (build 1.2)", false},
        {"2.0 (build 1.1)", "1.99 (build 9.9)", true},
        // Not in that form: compared by characters, a prefix being the lesser.
        {"1.20", "1.20 beta", false},
        {"abd", "abc", true},
    };
    for (const Row& row : rows) {
        server.Answer("/VersionXml.xml", {.body = versionFile(row.serverVersion)});
        FixedVersion version(row.runningVersion);
        auto check = kontrol(version);
        EXPECT_EQ(check.CheckVersion(true), row.current)
            << row.runningVersion << " against " << row.serverVersion;
        // ASSERT, not EXPECT, because the next check dereferences the pointer.
        ASSERT_NE(check.GetVersionInfo(), nullptr);
        // The server's version is reported even when it is older than the running one.
        EXPECT_EQ(check.GetVersionInfo()->Version, row.serverVersion)
            << "the first entry of the program counts";
    }
}

TEST_F(VersionCheck, FailuresCarryTheirMessage) {
    const std::string closed = LoopbackHttpServer::ClosedPortUrl();
    struct Row {
        std::string base;
        std::string body;
        std::string message; // empty: any text
    };
    // In order: the program is absent, its entry lacks a version, the XML breaks off (the parser's
    // wording is left open), and nothing listens at the address.
    const Row rows[] = {
        {"", "<Versioner><Program Id=\"Andet\" Version=\"1\"/></Versioner>",
         "Program Id 'OstrimVaerdipapir2016' eksisterer ikke"},
        {"", "<Versioner><Program Id=\"OstrimVaerdipapir2016\"/></Versioner>",
         "Program Id 'OstrimVaerdipapir2016' har ingen version"},
        {"", "<Versioner><Program Id=", ""},
        {closed, "", "Cannot open URL " + closed + "/VersionXml.xml"},
    };
    for (const Row& row : rows) {
        server.Answer("/VersionXml.xml", {.body = row.body});
        VersionCheckSettings settings;
        // An empty base stands for the loopback server; only the last row goes elsewhere.
        settings.serverBase = row.base.empty() ? server.BaseUrl() : row.base;
        settings.limits = test::TestLimits();
        TVersionKontrol check(running, settings);
        try {
            check.CheckVersion(true);
            // Unlike FAIL, this does not leave the test, so the remaining rows still run.
            ADD_FAILURE() << "no failure for " << row.body;
        } catch (const VersionControlException& e) {
            if (!row.message.empty()) {
                EXPECT_EQ(std::string(e.what()), row.message);
            }
        }
    }
}

// With the program's own limits the version file stops at its cap: a file
// just under it is read, one just past it (or a flood) is cut off unread.
TEST_F(VersionCheck, TheVersionFileStopsAtItsCap) {
    const std::string file = versionFile("1.20 (build 1.22)");
    const std::int64_t cap = HttpLimits::kSmallFileBytes;
    // Padding inside a comment, so that the file stays well-formed at any size.
    auto padded = [&](std::int64_t size) {
        // The 7 is the length of the comment's own marks, 4 and 3 characters. With a file of 200
        // bytes and a size of 262144, 261937 x's fill the rest. The size must be at least the
        // file's length plus 7, or the unsigned subtraction wraps. The comment goes in after the
        // XML declaration, which has to come first.
        std::string body = file;
        body.insert(body.find("<Versioner>"),
                    "<!--" + std::string(static_cast<std::size_t>(size) - file.size() - 7, 'x') + "-->");
        return body;
    };
    struct Row {
        const char* name;
        test::LoopbackAnswer answer;
        bool read;
    };
    // The last row announces no length, so the cap must also hold by counting what arrives.
    const Row rows[] = {
        {"at the cap", {.body = padded(cap)}, true},
        {"a byte past it", {.body = padded(cap + 1)}, false},
        {"400 MB", {.body = file, .filler = 400ull << 20}, false},
        {"400 MB unannounced", {.body = file, .noContentLength = true, .filler = 400ull << 20}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        server.Answer("/VersionXml.xml", row.answer);
        // The limits keep their defaults here; TestLimits would not show the program's own
        // settings at work.
        VersionCheckSettings settings;
        settings.serverBase = server.BaseUrl();
        TVersionKontrol check(running, settings);
        if (row.read) {
            EXPECT_TRUE(check.CheckVersion(true));
            continue;
        }
        try {
            check.CheckVersion(true);
            ADD_FAILURE() << "no failure";
        } catch (const VersionControlException& e) {
            // The cap is written out in the expected text, so a change of kSmallFileBytes needs a
            // change here too.
            EXPECT_NE(std::string(e.what()).find("er større end de 262144 bytes"), std::string::npos)
                << e.what();
        }
    }
}

TEST_F(VersionCheck, WithoutAServerAScheduledCheckIsSkippedAndAForcedOneFails) {
    // Default settings name no server, which is why the URL in the message below begins at the
    // path.
    TVersionKontrol check(running, VersionCheckSettings{});
    EXPECT_TRUE(check.CheckVersion(false));
    // The skipped check stores no day, so once a server is set the first check is due at once.
    EXPECT_FALSE(RegDBKeyExists(0, key())) << "the first real check is still to come";
    try {
        check.CheckVersion(true);
        FAIL();
    } catch (const VersionControlException& e) {
        EXPECT_STREQ(e.what(), "Cannot open URL /VersionXml.xml");
    }
    EXPECT_EQ(server.TotalRequests(), 0);
}

TEST(Schedules, TextsInOrderAndUnknownValuesRefused) {
    const std::vector<std::string> expected = {
        "Ved hver programstart", "Hver dag",   "Hver uge",
        "Hver 14. dag",          "Hver måned", "Ingen automatisk kontrol"};
    // A text's position is its schedule number, so 6 is the first value past the end. ScheduleText
    // throws on it, whereas CheckVersion treats an unknown number as a check at every start.
    EXPECT_EQ(ScheduleTexts(), expected);
    EXPECT_EQ(ScheduleText(4), "Hver måned");
    try {
        ScheduleText(6);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Unknown schedule");
    }
}

TEST(Schedules, TheChosenScheduleIsStoredAndCancellingStoresTheOneShown) {
    test::SettingsEnv env;
    const std::string key = GetRegDBPath("VersionKontrol");
    WriteIntToRegDB(0, key, "Schedule", 3);
    std::optional<int> answer = 1;
    int shown = -1;
    // The lambda plays the dialog: it notes the schedule offered and returns answer, where an
    // empty optional means cancelled.
    TAnlaegVers anlaeg([&](int current) {
        shown = current;
        return answer;
    });
    TVersionKontrol kontrol(anlaeg, VersionCheckSettings{});
    kontrol.SaveSchedule();
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(ReadIntFromRegDB(0, key, "Schedule", -1), 1);

    // Cancelling offers the 1 stored by the first call and writes that same 1 back.
    answer.reset();
    kontrol.SaveSchedule();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(ReadIntFromRegDB(0, key, "Schedule", -1), 1);
    EXPECT_EQ(anlaeg.GetProgramId(), "OstrimVaerdipapir2016");
}

} // namespace
} // namespace kursvang
