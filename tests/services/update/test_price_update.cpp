/*
 * Runs the price update against a loopback HTTP server inside a temporary settings environment and
 * checks what it leaves behind. PriceSet builds the served bodies with a matching Version.xml, and
 * DownloadForm turns the same set into the bytes expected on disk. RecordingSink and
 * RecordingDatabase stand on either side of a run and keep the posted pairs and the loaded files.
 * A table of scenarios compares requests, posts, files, prices and the newest registry-log line
 * after one run. The remaining tests cover the log's ten-line limit, stopping a stalled download,
 * and look-ups beside a running update.
 */
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/model/auto_kurser.h"
#include "kursvang/services/update/kurs_data_log.h"
#include "kursvang/services/update/price_update.h"
#include "loopback_http_server.h"
#include "settings_test_env.h"
#include "update_test_support.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace kursvang {
namespace {

namespace fs = std::filesystem;
using test::LoopbackAnswer;
using test::LoopbackHttpServer;
using Posts = std::vector<std::pair<int, int>>;

// The position ties several tables together: index i means the same file here, in kRemoteNames, in
// PriceSet::bodies, in the size elements of VersionXml and in the sizes LoadFrom compares.
// Reordering one means reordering all.
const std::array<const char*, 6> kLocalNames = {"aktie.idx",     "obl.idx",     "valuta.idx",
                                                "aktiedata.dat", "obldata.dat", "valutadata.dat"};
// The server names all end in .txt, so a local name cannot be turned into a remote one by reusing
// its extension; the shared index does the pairing.
const std::array<const char*, 6> kRemoteNames = {"aktie.txt",     "obl.txt",     "valuta.txt",
                                                 "aktiedata.txt", "obldata.txt", "valutadata.txt"};
// File names are appended directly, so the closing slash has to stay.
const std::string kRemote = "/vaerdipapir/kursopdatering3/";

// Six price files (bodies as served) and their descriptor.
struct PriceSet {
    int version = 0;
    // Without the CR LF that a stored copy ends with; DownloadForm adds it.
    std::array<std::string, 6> bodies;

    // The sizes are taken from the bodies at the time of the call, so descriptor and bodies agree
    // by construction. A test that wants them to disagree has to change a body or an answer
    // afterwards.
    std::string VersionXml() const {
        static const char* const names[] = {"SizeAktie",     "SizeObl",     "SizeValuta",
                                            "SizeAktieData", "SizeOblData", "SizeValutaData"};
        std::string xml = "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\r\n<Kursopdatering>"
                          "<CurrentVersion>" +
                          std::to_string(version) +
                          "</CurrentVersion>"
                          "<BeginId>200912</BeginId><EndId>201701</EndId>";
        for (std::size_t i = 0; i < 6; ++i) {
            xml +=
                "<" + std::string(names[i]) + ">" + std::to_string(bodies[i].size()) + "</" + names[i] + ">";
        }
        return xml + "</Kursopdatering>";
    }
};

// Whole records, with NUL, 0x1A, CR and LF in every file.
PriceSet MakeSet(int version, unsigned seed) {
    // Gives 312, 234, 156, 3156, 2367 and 946 bytes whatever the version or seed, so two sets from
    // MakeSet announce identical sizes and differ only in version number and content.
    const std::size_t sizes[] = {78 * 4, 78 * 3, 78 * 2, 789 * 4, 789 * 3, 473 * 2};
    PriceSet set;
    set.version = version;
    for (std::size_t i = 0; i < 6; ++i) {
        // Each file has its own seed. The tests use 1 and 101, which gives seeds 1 to 6 and 101 to
        // 106, so no file of the older set shares a seed with one of the newer.
        set.bodies[i] = test::BinaryBody(sizes[i], seed + static_cast<unsigned>(i));
    }
    return set;
}

// A folder as it stands: every entry with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty range instead of an
    // exception. The checks after a failed fresh install may ask about a folder that was never
    // made.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        // is_directory follows links, so a link to a folder is also recorded as a folder and not
        // read as a file.
        files[entry.path().filename().string()] =
            entry.is_directory() ? std::string("<folder>") : test::ReadBytes(entry.path());
    }
    return files;
}

// The price files (the six and Version.xml) among a folder's entries.
std::map<std::string, std::string> PriceFilesOf(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (auto& [name, bytes] : Snapshot(folder)) {
        if (name == "Version.xml" ||
            std::find(kLocalNames.begin(), kLocalNames.end(), name) != kLocalNames.end()) {
            files[name] = bytes;
        }
    }
    return files;
}

// The set the price database reads now.
std::map<std::string, std::string> CurrentSet(const fs::path& folder) {
    // Reads wherever the active set stands, which may be the folder itself or a set folder inside
    // it. PriceFilesOf(folder) in contrast sees only the top level.
    return PriceFilesOf(ActivePriceSetFolder(folder.string()));
}

// What a run left beside the price files, the link, its current set and the
// update's lock file: nothing, when all went as it should.
std::vector<std::string> Leftovers(const fs::path& folder) {
    // The comparison with folder / name below is by path text, so the active folder must be
    // spelled with the same prefix as the folder passed in. When the active set is the folder
    // itself, no entry matches it.
    const fs::path active = ActivePriceSetFolder(folder.string());
    std::vector<std::string> left;
    for (const auto& [name, bytes] : Snapshot(folder)) {
        const bool known = PriceFilesOf(folder).count(name) > 0 || name == "aktuelt" ||
                           name == ".kursopdatering.lock" || folder / name == active;
        if (!known) {
            left.push_back(name);
        }
    }
    return left;
}

// The bytes a finished download has on disk: each served body plus CR LF. The first file of
// MakeSet is served as 312 bytes and stored as 314, while Version.xml still announces 312.
std::map<std::string, std::string> DownloadForm(const PriceSet& set) {
    std::map<std::string, std::string> files;
    for (std::size_t i = 0; i < 6; ++i) {
        files[kLocalNames[i]] = set.bodies[i] + "\r\n";
    }
    files["Version.xml"] = set.VersionXml() + "\r\n";
    return files;
}

// An empty map writes nothing, which is how a fresh install is set up.
void Install(const fs::path& folder, const std::map<std::string, std::string>& files) {
    for (const auto& [name, bytes] : files) {
        test::WriteBytes(folder / name, bytes);
    }
}

// A price database that loads a folder the way the program's does: the six
// files, each two bytes longer than its Version.xml announces, or nothing.
class RecordingDatabase final : public PriceDatabase {
public:
    // Parses Version.xml, then checks the six files against it in order. On a mismatch the
    // previously loaded files stay in place and only the error text changes, so a test can tell a
    // refused set from an accepted one.
    bool LoadFrom(const std::string& folder) override {
        std::lock_guard lock(mutex_);
        // Counted before the checks, so a refused load counts too.
        ++loads;
        TKursopdateringInfo info;
        bool ok = false;
        ReadKursopdateringXml((fs::path(folder) / "Version.xml").string(), ok, info);
        const std::int64_t announced[] = {info.SizeAktie,     info.SizeObl,     info.SizeValuta,
                                          info.SizeAktieData, info.SizeOblData, info.SizeValutaData};
        std::map<std::string, std::string> files;
        // The first mismatch clears ok and ends the loop; a Version.xml that could not be read
        // skips it altogether.
        for (std::size_t i = 0; ok && i < 6; ++i) {
            files[kLocalNames[i]] = test::ReadBytes(fs::path(folder) / kLocalNames[i]);
            // An announced 312 needs 314 bytes on disk. The cast keeps the comparison between
            // signed values.
            ok = static_cast<std::int64_t>(files[kLocalNames[i]].size()) == announced[i] + 2;
        }
        if (!ok) {
            error_ = "kursdata i " + folder + " passer ikke sammen";
            return false;
        }
        // Replaced only after all six sizes matched, so loaded never holds a mixture.
        loaded = std::move(files);
        return true;
    }
    std::string LastError() const override { return error_; }

    // This field and the next are read without the lock, so look at them only after the run has
    // returned or its thread has ended.
    int loads = 0;
    std::map<std::string, std::string> loaded; // the six files of the current set

private:
    mutable std::mutex mutex_;
    std::string error_;
};

// Keeps the posted pairs in order of arrival. The lock is needed because TOpstartThread runs the
// update beside the test's own thread.
class RecordingSink final : public PriceUpdateSink {
public:
    void Post(int kind, int value) override {
        std::lock_guard lock(mutex_);
        posts.emplace_back(kind, value);
    }
    // Hands out a copy made under the lock, so the caller can compare it while more posts arrive.
    Posts Taken() const {
        std::lock_guard lock(mutex_);
        return posts;
    }

private:
    mutable std::mutex mutex_;
    Posts posts;
};

// Drops Version.xml, which RecordingDatabase does not keep in loaded. Names that are absent are
// skipped, so an empty folder gives an empty map and not six empty entries.
std::map<std::string, std::string> SixOf(const std::map<std::string, std::string>& files) {
    std::map<std::string, std::string> six;
    for (const char* name : kLocalNames) {
        if (auto it = files.find(name); it != files.end()) {
            six[name] = it->second;
        }
    }
    return six;
}

// {2, 4} goes with the request for Version.xml. File n of the six then posts {2, 4 + n} and a kind
// 3 value before its request: the fourth gives {2, 8}, {3, 15}. Loading follows with {2, 11}, {3,
// 95}, success is {2, 12}, {3, 100}, and {4, 0} ends the run.
const Posts kFullDownload = {{2, 4}, {2, 5},  {3, 0},  {2, 6},  {3, 5},  {2, 7},  {3, 10}, {2, 8},   {3, 15},
                             {2, 9}, {3, 35}, {2, 10}, {3, 40}, {2, 11}, {3, 95}, {2, 12}, {3, 100}, {4, 0}};
// Version.xml was fetched and nothing had to be downloaded, so the posts go from {2, 4} straight
// to loading.
const Posts kVersionOnly = {{2, 4}, {2, 11}, {3, 95}, {2, 12}, {3, 100}, {4, 0}};
// No {2, 4}, because the server is not contacted at all.
const Posts kLocalOnly = {{2, 11}, {3, 95}, {2, 12}, {3, 100}, {4, 0}};

// OneSizeWrong keeps the server's version number and breaks one file; Older has the right sizes
// and a different version. Each therefore tests one reason for downloading on its own.
enum class Local { None, Current, Older, OneSizeWrong, Magic50 };
enum class Host { Server, Empty, ClosedPort };
enum class Fault { None, NotFoundFourth, DroppedFifth, ShortSixth, BadVersionFile };
// New means the server's set in its stored form, Unchanged the files installed before the run. For
// an up-to-date installation the two are the same bytes.
enum class After { New, Unchanged };

struct Scenario {
    const char* name;
    Local local;
    bool downloads;
    Host host;
    Fault fault;
    // Requests that reached the loopback server. A closed port therefore counts 0 even though the
    // run tried and posted {2, 4}.
    int versionRequests;
    // The request that fails is included: a 404 on the fourth file gives 4.
    int fileRequests;
    Posts posts;
    After files;
    After loaded;
    std::string newestLog; // the start of "01" after the run; empty: nothing written
    // Last and with a default, so the rows of the table can leave it out.
    bool asked = false;    // the user asked for the update ("Opdater ultimo kurser")
};

// A run that asked the server ends its history with the outcome, good or bad.
const std::string kUpdatedResult = "Kurser blev korrekt opdateret og importeret";
// The outcome when the server was asked and had nothing newer.
const std::string kImportedResult = "Kurser er importeret og klar til brug";
// Also used to decide what run.Failed() must return in the scenarios.
const std::string kErrorResult = "Kurser blev downloadet og importeret med fejl. Se mere i system menuen "
                                 "under 'Vis registreringsdatabase'.";

// Appends the common end of a failed run. The installed prices are still loaded, hence {2, 11} and
// {3, 95}, but {2, 1} takes the place of {2, 12} and {3, 100}. FailedAfter({{2, 4}}) gives {2, 4},
// {2, 11}, {3, 95}, {2, 1}, {4, 0}.
Posts FailedAfter(Posts before) {
    before.insert(before.end(), {{2, 11}, {3, 95}, {2, 1}, {4, 0}});
    return before;
}

class PriceUpdateScenario : public testing::TestWithParam<Scenario> {};

// Sets up the local files, the server's answers and the settings from one table row, runs the
// update on this thread, and then compares every observable result with the row.
TEST_P(PriceUpdateScenario, RequestsPostsFilesAndPrices) {
    const Scenario& s = GetParam();
    test::SettingsEnv env;
    const fs::path folder = env.root / "program" / "XMLStamdata";
    const PriceSet server = MakeSet(7, 1);
    const PriceSet older = MakeSet(6, 101);

    std::map<std::string, std::string> local;
    switch (s.local) {
    case Local::None:
        break;
    case Local::Current:
        local = DownloadForm(server);
        break;
    case Local::Older:
        local = DownloadForm(older);
        break;
    case Local::OneSizeWrong:
        local = DownloadForm(server);
        // Version.xml announces 234 bytes for this file, so 236 are expected on disk and the extra
        // byte makes it 237.
        local["obl.idx"] += "X";
        break;
    case Local::Magic50: {
        PriceSet magic = older;
        // The row for this case expects no request at all, although the server's version is 7 and
        // downloads are on.
        magic.version = 50;
        local = DownloadForm(magic);
        break;
    }
    }
    Install(folder, local);
    // Needed for Local::None, where Install has written nothing.
    fs::create_directories(folder);

    LoopbackHttpServer http;
    http.Answer(kRemote + "Version.xml", {.body = server.VersionXml()});
    for (std::size_t i = 0; i < 6; ++i) {
        http.Answer(kRemote + kRemoteNames[i], {.body = server.bodies[i]});
    }
    // Each fault gives a path a second answer, which has to take the place of the good one
    // registered above; keep this switch after those calls.
    switch (s.fault) {
    case Fault::None:
        break;
    case Fault::NotFoundFourth:
        http.Answer(kRemote + "aktiedata.txt", {.status = 404});
        break;
    // Half of the 2367 bytes arrive, then the connection ends.
    case Fault::DroppedFifth:
        http.Answer(kRemote + "obldata.txt",
                    {.body = server.bodies[4], .cutAfter = server.bodies[4].size() / 2});
        break;
    // The body itself is shortened from 946 to 936 bytes rather than cut in transit, so it takes
    // the size announced in Version.xml to show that something is missing.
    case Fault::ShortSixth:
        http.Answer(kRemote + "valutadata.txt",
                    {.body = server.bodies[5].substr(0, server.bodies[5].size() - 10)});
        break;
    // The version number is readable but the root element is never closed, so the document is not
    // well formed and no price file may be requested.
    case Fault::BadVersionFile:
        http.Answer(kRemote + "Version.xml", {.body = "<Kursopdatering><CurrentVersion>7</CurrentVersion>"});
        break;
    }

    PriceUpdateSettings settings;
    settings.serverBase = s.host == Host::Server       ? http.BaseUrl()
                          : s.host == Host::ClosedPort ? LoopbackHttpServer::ClosedPortUrl()
                                                       : std::string();
    settings.downloadKurser = s.downloads;
    settings.serverAsked = s.asked;
    settings.folder = folder.string();
    settings.agent = "Kursvang 2016";
    settings.limits = test::TestLimits();
    RecordingSink sink;
    RecordingDatabase database;
    PriceUpdateRun run(settings, sink, database);
    // Returns when the run is over, so the checks below need no waiting.
    run.Execute();

    EXPECT_EQ(http.Requests(kRemote + "Version.xml"), s.versionRequests);
    int fileRequests = 0;
    for (const char* remote : kRemoteNames) {
        fileRequests += http.Requests(kRemote + remote);
    }
    EXPECT_EQ(fileRequests, s.fileRequests);
    // Without a request there is no agent to compare.
    if (s.versionRequests > 0) {
        EXPECT_EQ(http.LastAgent(), "Kursvang 2016");
    }
    EXPECT_EQ(sink.Taken(), s.posts);

    // The current set afterwards, byte for byte, and nothing else left; the
    // files an installation put beside the link are never touched.
    const auto expectedFiles = s.files == After::New ? DownloadForm(server) : local;
    EXPECT_EQ(CurrentSet(folder), expectedFiles);
    EXPECT_EQ(Leftovers(folder), std::vector<std::string>{});
    // Holds after a successful download as well: the new set is reached through
    // ActivePriceSetFolder and does not overwrite the files at the top level.
    EXPECT_EQ(PriceFilesOf(folder), local);
    EXPECT_EQ(database.loaded, SixOf(s.loaded == After::New ? DownloadForm(server) : local));

    const std::string newest = ReadStrFromRegDB(0, GetRegDBPath("KursDataLog"), "01", "");
    // Only the start is compared, because a time stamp follows the text.
    EXPECT_EQ(newest.substr(0, s.newestLog.size()), s.newestLog);
    // An empty expected text matches the start of anything, so this line is what proves that
    // nothing was logged.
    EXPECT_EQ(newest.empty(), s.newestLog.empty());
    EXPECT_EQ(run.Failed(), s.newestLog == kErrorResult);
}

// Ends with the two posts that precede the fourth request, since that request is the one that
// fails.
const Posts kUpToFourth = {{2, 4}, {2, 5}, {3, 0}, {2, 6}, {3, 5}, {2, 7}, {3, 10}, {2, 8}, {3, 15}};
const Posts kUpToFifth = {{2, 4},  {2, 5}, {3, 0},  {2, 6}, {3, 5}, {2, 7},
                          {3, 10}, {2, 8}, {3, 15}, {2, 9}, {3, 35}};
const Posts kUpToSixth = {{2, 4}, {2, 5},  {3, 0}, {2, 6},  {3, 5},  {2, 7}, {3, 10},
                          {2, 8}, {3, 15}, {2, 9}, {3, 35}, {2, 10}, {3, 40}};

// name, local files, downloads on, host, server fault, requests of Version.xml and of the six files,
// posted pairs, files afterwards, prices loaded afterwards, newest registry-log line
INSTANTIATE_TEST_SUITE_P(
    Table, PriceUpdateScenario,
    testing::Values(
        Scenario{"FreshInstall", Local::None, true, Host::Server, Fault::None, 1, 6, kFullDownload,
                 After::New, After::New, kUpdatedResult},
        Scenario{"UpToDate", Local::Current, true, Host::Server, Fault::None, 1, 0, kVersionOnly, After::New,
                 After::New, kImportedResult},
        Scenario{"VersionDiffers", Local::Older, true, Host::Server, Fault::None, 1, 6, kFullDownload,
                 After::New, After::New, kUpdatedResult},
        Scenario{"OneSizeWrong", Local::OneSizeWrong, true, Host::Server, Fault::None, 1, 6, kFullDownload,
                 After::New, After::New, kUpdatedResult},
        Scenario{"LocalVersion50", Local::Magic50, true, Host::Server, Fault::None, 0, 0, kLocalOnly,
                 After::Unchanged, After::Unchanged, ""},
        Scenario{"DownloadsOff", Local::Older, false, Host::Server, Fault::None, 0, 0, kLocalOnly,
                 After::Unchanged, After::Unchanged, ""},
        Scenario{"NoHostConfigured", Local::Older, true, Host::Empty, Fault::None, 0, 0, kLocalOnly,
                 After::Unchanged, After::Unchanged, ""},
        Scenario{"NoHostAskedFor", Local::Older, true, Host::Empty, Fault::None, 0, 0, FailedAfter({}),
                 After::Unchanged, After::Unchanged, kErrorResult, true},
        Scenario{"DownloadsOffAskedFor", Local::Older, false, Host::Empty, Fault::None, 0, 0, kLocalOnly,
                 After::Unchanged, After::Unchanged, "", true},
        Scenario{"ClosedPort", Local::Older, true, Host::ClosedPort, Fault::None, 0, 0, FailedAfter({{2, 4}}),
                 After::Unchanged, After::Unchanged, kErrorResult},
        Scenario{"NotFoundOnTheFourthFile", Local::Older, true, Host::Server, Fault::NotFoundFourth, 1, 4,
                 FailedAfter(kUpToFourth), After::Unchanged, After::Unchanged, kErrorResult},
        Scenario{"ConnectionDroppedHalfway", Local::Older, true, Host::Server, Fault::DroppedFifth, 1, 5,
                 FailedAfter(kUpToFifth), After::Unchanged, After::Unchanged, kErrorResult},
        Scenario{"BodyTenBytesShort", Local::Older, true, Host::Server, Fault::ShortSixth, 1, 6,
                 FailedAfter(kUpToSixth), After::Unchanged, After::Unchanged, kErrorResult},
        Scenario{"VersionFileDoesNotParse", Local::Older, true, Host::Server, Fault::BadVersionFile, 1, 0,
                 FailedAfter({{2, 4}}), After::Unchanged, After::Unchanged, kErrorResult}),
    [](const testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

// The version request itself fails, so only {2, 4} comes before the failed ending. The folder is
// not created beforehand, and with no files to load the database stays empty.
TEST(PriceUpdate, AFailedRunOnAFreshInstallLeavesNothingAndReportsTheError) {
    test::SettingsEnv env;
    const fs::path folder = env.root / "program" / "XMLStamdata";
    LoopbackHttpServer http;
    PriceUpdateSettings settings;
    settings.serverBase = http.BaseUrl(); // answers 404 to everything
    settings.folder = folder.string();
    settings.limits = test::TestLimits();
    RecordingSink sink;
    RecordingDatabase database;
    PriceUpdateRun(settings, sink, database).Execute();
    EXPECT_EQ(sink.Taken(), FailedAfter({{2, 4}}));
    EXPECT_TRUE(CurrentSet(folder).empty());
    EXPECT_EQ(Leftovers(folder), std::vector<std::string>{});
    EXPECT_TRUE(database.loaded.empty());
}

// Line "10" is the oldest and "01" the newest, while Lines() runs from oldest to newest. Two lines
// are loaded and eleven added, thirteen in all, so the three oldest go: both loaded ones and
// "linje 1".
TEST(KursDataLogTest, KeepsTheTenNewestSkipsStoredXxxAndStampsEachLine) {
    test::SettingsEnv env;
    const std::string key = GetRegDBPath("KursDataLog");
    WriteStrToRegDB(0, key, "10", "ældst");
    WriteStrToRegDB(0, key, "05", "xxx");
    WriteStrToRegDB(0, key, "01", "nyest");
    // The time is a fraction of a day: 14:07:09 is 50829 seconds, divided by 86400. The divisor
    // must be a floating-point number, or the fraction would become 0.
    FixedClock clock(EncodeDate(2016, 3, 5) + (14 * 3600 + 7 * 60 + 9) / 86400.0);
    ScopedClock scoped(clock);

    KursDataLog history;
    history.Load();
    EXPECT_EQ(history.Lines(), (std::vector<std::string>{"ældst", "nyest"}));
    for (int i = 1; i <= 11; ++i) {
        history.Add("linje " + std::to_string(i));
    }
    history.Save();

    const std::string stamp = "          (05.03.2016 14:07:09)";
    EXPECT_EQ(KursDataLog::Stamp(clock.Now()), stamp);
    EXPECT_EQ(ReadStrFromRegDB(0, key, "01", ""), "linje 11" + stamp);
    EXPECT_EQ(ReadStrFromRegDB(0, key, "10", ""), "linje 2" + stamp);
    // A new object shows that the lines come from the registry and not from memory.
    KursDataLog reread;
    reread.Load();
    // Stops the test on a wrong count, since front() on an empty list is undefined.
    ASSERT_EQ(reread.Lines().size(), 10u);
    EXPECT_EQ(reread.Lines().front(), "linje 2" + stamp);
}

// The installed set is current, so each run only fetches Version.xml. The last run's outcome is in
// "01" and its request line in "02", so a run writes more than one line and the limit counts
// lines, not runs.
TEST(KursDataLogTest, ElevenRunsKeepTenLinesWithTheNewestFirst) {
    test::SettingsEnv env;
    const fs::path folder = env.root / "program" / "XMLStamdata";
    const PriceSet server = MakeSet(7, 1);
    Install(folder, DownloadForm(server));
    LoopbackHttpServer http;
    http.Answer(kRemote + "Version.xml", {.body = server.VersionXml()});
    // Half a day is noon, hence 12:00:00 in the stamps.
    FixedClock clock(EncodeDate(2016, 3, 5) + 0.5);
    ScopedClock scoped(clock);
    PriceUpdateSettings settings;
    settings.serverBase = http.BaseUrl();
    settings.folder = folder.string();
    settings.limits = test::TestLimits();
    for (int run = 0; run < 11; ++run) {
        RecordingSink sink;
        RecordingDatabase database;
        PriceUpdateRun(settings, sink, database).Execute();
    }
    KursDataLog history;
    history.Load();
    EXPECT_EQ(history.Lines().size(), 10u);
    EXPECT_EQ(ReadStrFromRegDB(0, GetRegDBPath("KursDataLog"), "01", ""),
              kImportedResult + "          (05.03.2016 12:00:00)");
    EXPECT_EQ(ReadStrFromRegDB(0, GetRegDBPath("KursDataLog"), "02", ""),
              "Forsøger at downloade versionsoplysninger          (05.03.2016 12:00:00)");
}

TEST(PriceUpdateThread, ClosingDuringAStalledDownloadReturnsQuicklyAndPostsNothingMore) {
    test::SettingsEnv env;
    const fs::path folder = env.root / "program" / "XMLStamdata";
    const PriceSet server = MakeSet(7, 1);
    const PriceSet older = MakeSet(6, 101);
    Install(folder, DownloadForm(older));
    LoopbackHttpServer http;
    http.Answer(kRemote + "Version.xml", {.body = server.VersionXml()});
    // Ten of the 312 bytes arrive, then the server goes quiet with the connection open.
    http.Answer(kRemote + "aktie.txt", {.body = server.bodies[0], .cutAfter = 10, .stall = true});
    PriceUpdateSettings settings;
    settings.serverBase = http.BaseUrl();
    settings.folder = folder.string();
    // Far above the five seconds allowed below, so a quick return can only come from RequestStop.
    settings.limits.lowSpeedTime = std::chrono::seconds(60); // the stall alone would take a minute
    RecordingSink sink;
    RecordingDatabase database;
    // Declared outside the block so that it can be checked after the thread object is gone.
    std::chrono::steady_clock::duration closing{};
    {
        TOpstartThread thread(settings, sink, database);
        // The server counts the request: wait for it, at most a minute (the machine may be busy).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        // Stopping before the request has arrived would test a run that never reached the stall.
        while (http.Requests(kRemote + "aktie.txt") == 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_EQ(http.Requests(kRemote + "aktie.txt"), 1);
        EXPECT_TRUE(thread.Running());
        const auto start = std::chrono::steady_clock::now();
        // Has to come before Wait, which would otherwise last until the low-speed limit ends the
        // transfer.
        thread.RequestStop();
        thread.Wait();
        closing = std::chrono::steady_clock::now() - start;
    }
    EXPECT_LT(closing, std::chrono::seconds(5));
    // A stopped run posts neither the failed ending nor {4, 0}; the list ends where the first file
    // was being fetched.
    EXPECT_EQ(sink.Taken(), (Posts{{2, 4}, {2, 5}, {3, 0}}));
    EXPECT_EQ(CurrentSet(folder), DownloadForm(older));
    EXPECT_EQ(Leftovers(folder), std::vector<std::string>{});
    // Unlike a failed download, a stopped one does not go on to load the installed prices.
    EXPECT_EQ(database.loads, 0);
}

// An update beside look-ups on the main thread: readers see one set or the
// other (run under ThreadSanitizer to see the switch is clean).
TEST(PriceUpdateThread, LookUpsDuringAnUpdateAreSafe) {
    test::SettingsEnv env;
    const fs::path folder = env.root / "program" / "XMLStamdata";
    const PriceSet server = MakeSet(7, 1);
    LoopbackHttpServer http;
    http.Answer(kRemote + "Version.xml", {.body = server.VersionXml()});
    for (std::size_t i = 0; i < 6; ++i) {
        http.Answer(kRemote + kRemoteNames[i], {.body = server.bodies[i]});
    }
    // Shared by the update thread, through AutoKurserDatabase, and by the look-ups below. It must
    // outlive the thread, so it is declared before the inner block.
    TAutoKurser kurser(folder.string());
    AutoKurserDatabase database(kurser);
    PriceUpdateSettings settings;
    settings.serverBase = http.BaseUrl();
    settings.folder = folder.string();
    settings.limits = test::TestLimits();
    RecordingSink sink;
    {
        TOpstartThread thread(settings, sink, database);
        double kurs = 0;
        // No stop is requested: the loop keeps reading until the update finishes by itself.
        while (thread.Running()) {
            // The result is ignored because it depends on how far the update has come; only the
            // simultaneous access matters.
            kurser.GetAktieKurs("DK0000000001", 201001, kurs);
            (void)kurser.AktieIndex();
        }
    }
    const Posts posts = sink.Taken();
    // back() on an empty list is undefined, so the test must stop here if nothing was posted.
    ASSERT_FALSE(posts.empty());
    EXPECT_EQ(posts.back(), (std::pair<int, int>{4, 0}));
    EXPECT_EQ(kurser.Folder(), folder.string()) << "the database reads its own folder again";
}

} // namespace
} // namespace kursvang
