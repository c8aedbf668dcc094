// The price update against servers that misbehave, with the program's own
// price database: a body far larger than announced (cut off early), a
// trickle of 2 bytes a second (ended at the deadlines the settings give),
// 404 and 500, a body cut short, garbage of the announced size. Every time
// the run ends as a failed one and the set installed before stays byte for
// byte, and the prices answered from it. And an update killed at every step
// of installing its set leaves the old set or the new set, whole.

#include "kursvang/foundation/sys_regi.h"
#include "kursvang/model/auto_kurser.h"
#include "kursvang/services/update/price_set.h"
#include "kursvang/services/update/price_update.h"
#include "loopback_http_server.h"
#include "process_support.h"
#include "served_price_set.h"
#include "settings_test_env.h"
#include "update_test_support.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <random>

namespace kursvang {
namespace {

namespace fs = std::filesystem;
using test::LoopbackAnswer;
using test::LoopbackHttpServer;
using Files = std::map<std::string, std::string>;

const std::string& kRemote = test::kPriceRemotePath;

// A served set of real records, and one of its shares' price of January 2010.
struct ServedSet : test::ServedPriceSet {
    ServedSet(std::uint32_t seed, int version)
        : ServedPriceSet(seed, version, 12, 6) {}
    double FirstSharePrice() const { return db.Aktier.front().Kurser[1]; } // 201001
    const std::string& FirstShare() const { return db.Aktier.front().Isin; }
};

Files CurrentSet(const fs::path& folder) {
    return test::PriceFolderFiles(ActivePriceSetFolder(folder.string()));
}

int SetFolders(const fs::path& folder) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        n += entry.path().filename().string().rfind(kPriceSetPrefix, 0) == 0 ? 1 : 0;
    }
    return n;
}

class RecordingSink final : public PriceUpdateSink {
public:
    void Post(int kind, int value) override {
        std::lock_guard lock(mutex_);
        posts.emplace_back(kind, value);
    }
    std::vector<std::pair<int, int>> Taken() const {
        std::lock_guard lock(mutex_);
        return posts;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<int, int>> posts;
};

PriceUpdateSettings SettingsFor(const std::string& server, const fs::path& folder) {
    PriceUpdateSettings settings;
    settings.serverBase = server;
    settings.folder = folder.string();
    settings.limits = test::TestLimits();
    settings.limits.lowSpeedTime =
        std::chrono::seconds(60); // the deadlines, not the stall guard, end a trickle
    return settings;
}

enum class Fault {
    OversizedVersion,
    Oversized,
    OversizedUnannounced,
    Trickle,
    TrickleVersion,
    RunDeadline,
    Stalled,
    Silent,
    SilentVersion,
    AnnouncedTooLarge,
    NotFound,
    ServerError,
    CutShort,
    RedirectLoop,
    Garbage
};

struct FaultCase {
    const char* name;
    Fault fault;
    const char* logged; // a part of the error line in the registry log
};

class ServerFault : public testing::TestWithParam<FaultCase> {};

TEST_P(ServerFault, EndsAsAFailedRunAndKeepsTheInstalledSet) {
    const FaultCase& c = GetParam();
    test::SettingsEnv env;
    const fs::path folder = env.root / "program" / "XMLStamdata";
    TAutoKurser kurser(folder.string());
    AutoKurserDatabase database(kurser);
    const ServedSet installed(5, 7);
    {
        LoopbackHttpServer good;
        installed.Serve(good);
        RecordingSink sink;
        PriceUpdateRun first(SettingsFor(good.BaseUrl(), folder), sink, database);
        first.Execute();
        ASSERT_FALSE(first.Failed());
    }
    const Files before = CurrentSet(folder);
    ASSERT_EQ(before, installed.Stored());

    ServedSet newer(9, 8);
    LoopbackHttpServer bad;
    newer.Serve(bad);
    PriceUpdateSettings settings = SettingsFor(bad.BaseUrl(), folder);
    const std::string obldata = newer.remote["obldata.txt"];
    switch (c.fault) {
    case Fault::OversizedVersion:
        // The descriptor has a fixed cap of its own.
        bad.Answer(kRemote + "Version.xml", {.body = newer.remote["Version.xml"], .filler = 400ull << 20});
        break;
    case Fault::Oversized:
        // 400 MB behind a price file Version.xml announces much smaller.
        bad.Answer(kRemote + "obldata.txt", {.body = obldata, .filler = 400ull << 20});
        break;
    case Fault::OversizedUnannounced:
        bad.Answer(kRemote + "obldata.txt",
                   {.body = obldata, .noContentLength = true, .filler = 400ull << 20});
        break;
    case Fault::Trickle:
        settings.minFileTime = std::chrono::milliseconds(1500);
        bad.Answer(kRemote + "obldata.txt", {.body = obldata, .trickle = std::chrono::milliseconds(1000)});
        break;
    case Fault::TrickleVersion:
        settings.minFileTime = std::chrono::milliseconds(1500);
        bad.Answer(kRemote + "Version.xml",
                   {.body = newer.remote["Version.xml"], .trickle = std::chrono::milliseconds(1000)});
        break;
    case Fault::RunDeadline:
        // Each file may take a minute, the run only two seconds.
        settings.minFileTime = std::chrono::milliseconds(60000);
        settings.runTime = std::chrono::milliseconds(2000);
        bad.Answer(kRemote + "obldata.txt", {.body = obldata, .trickle = std::chrono::milliseconds(1000)});
        break;
    case Fault::Stalled:
        // The headers, then nothing: the stall guard ends it long before the file's own minute.
        settings.limits.lowSpeedTime = std::chrono::seconds(2);
        bad.Answer(kRemote + "obldata.txt", {.body = obldata, .cutAfter = 0, .stall = true});
        break;
    case Fault::Silent:
        // The request taken, then not even a status line.
        settings.limits.lowSpeedTime = std::chrono::seconds(2);
        bad.Answer(kRemote + "obldata.txt", {.noAnswer = true});
        break;
    case Fault::SilentVersion:
        // Silent too, but the file's own time runs out before the stall guard.
        settings.minFileTime = std::chrono::milliseconds(1500);
        bad.Answer(kRemote + "Version.xml", {.noAnswer = true});
        break;
    case Fault::AnnouncedTooLarge: {
        // Version.xml announces 400 MB for a price file, and the server would send them.
        std::string version = newer.remote["Version.xml"];
        const auto from = version.find("<SizeOblData>") + 13;
        version.replace(from, version.find("</SizeOblData>") - from, std::to_string(400 << 20));
        bad.Answer(kRemote + "Version.xml", {.body = version});
        bad.Answer(kRemote + "obldata.txt", {.filler = 400ull << 20});
        break;
    }
    case Fault::NotFound:
        bad.Answer(kRemote + "obldata.txt", {.status = 404, .body = "not here"});
        break;
    case Fault::ServerError:
        bad.Answer(kRemote + "obldata.txt", {.status = 500, .body = "oops"});
        break;
    case Fault::CutShort:
        bad.Answer(kRemote + "obldata.txt", {.body = obldata, .cutAfter = obldata.size() / 2});
        break;
    case Fault::RedirectLoop:
        bad.Answer(kRemote + "obldata.txt",
                   {.status = 302, .headers = {{"Location", bad.BaseUrl() + kRemote + "obldata.txt"}}});
        break;
    case Fault::Garbage: {
        // Random bytes of exactly the announced size.
        std::mt19937 gen(3);
        std::string garbage(obldata.size(), '\0');
        for (char& ch : garbage) {
            ch = static_cast<char>(gen() & 0xFF);
        }
        bad.Answer(kRemote + "obldata.txt", {.body = garbage});
        break;
    }
    }
    RecordingSink sink;
    PriceUpdateRun run(settings, sink, database);
    const auto start = std::chrono::steady_clock::now();
    run.Execute();
    const auto took = std::chrono::steady_clock::now() - start;

    EXPECT_TRUE(run.Failed());
    const auto posts = sink.Taken();
    ASSERT_GE(posts.size(), 2u);
    EXPECT_EQ(posts[posts.size() - 2], (std::pair<int, int>{2, 1}));
    EXPECT_EQ(posts.back(), (std::pair<int, int>{4, 0}));
    EXPECT_EQ(CurrentSet(folder), before);
    EXPECT_EQ(SetFolders(folder), 1);
    double kurs = -1;
    ASSERT_TRUE(kurser.GetAktieKurs(installed.FirstShare(), 201001, kurs));
    EXPECT_EQ(kurs, installed.FirstSharePrice());
    const std::string error = ReadStrFromRegDB(0, GetRegDBPath("KursDataLog"), "02", "");
    EXPECT_EQ(error.rfind("Fejl i TOpstartThread.Execute; ", 0), 0u) << error;
    EXPECT_NE(error.find(c.logged), std::string::npos) << error;
    // The reason in Danish: none of the transfer library's words.
    for (const char* english : {"HTTP server", "returned", "transfer", "remaining", "redirects", "Operation",
                                "Cannot", "timed out", "bytes/sec"})
        EXPECT_EQ(error.find(english), std::string::npos) << error;
    if (c.fault == Fault::AnnouncedTooLarge) {
        EXPECT_EQ(bad.TotalRequests(), 1) << "a price file was asked for";
    }
    // Peak memory follows what was received: a cut body stops near its cap.
    std::int64_t served = 0;
    for (const auto& [name, body] : newer.remote) {
        served += static_cast<std::int64_t>(body.size());
    }
    EXPECT_LT(run.BytesReceived(), served + (1 << 20));
    EXPECT_LT(took,
              std::chrono::seconds(c.fault == Fault::Trickle || c.fault == Fault::TrickleVersion ||
                                           c.fault == Fault::RunDeadline || c.fault == Fault::SilentVersion
                                       ? 6
                                       : 20));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ServerFault,
    testing::Values(
        FaultCase{"OversizedVersionFile", Fault::OversizedVersion, "er større end de 262144 bytes"},
        FaultCase{"Oversized", Fault::Oversized, "er større end de"},
        FaultCase{"OversizedWithoutLength", Fault::OversizedUnannounced, "er større end de"},
        FaultCase{"Trickle", Fault::Trickle, "obldata.txt blev ikke hentet inden for tidsgrænsen"},
        FaultCase{"TrickledVersionFile", Fault::TrickleVersion,
                  "Version.xml blev ikke hentet inden for tidsgrænsen"},
        FaultCase{"RunDeadline", Fault::RunDeadline, "blev ikke færdig inden for 2 sekunder"},
        FaultCase{"Stalled", Fault::Stalled,
                  "obldata.txt blev ikke hentet: serveren sendte intet i 2 sekunder"},
        FaultCase{"NeverAnswers", Fault::Silent,
                  "obldata.txt blev ikke hentet: serveren sendte intet i 2 sekunder"},
        FaultCase{"NeverAnswersVersionFile", Fault::SilentVersion,
                  "Version.xml blev ikke hentet inden for tidsgrænsen på 1,5 sekunder"},
        FaultCase{"AnnouncedTooLarge", Fault::AnnouncedTooLarge,
                  "angiver 419430400 bytes for obldata.dat, mere end de højst 134217728 bytes"},
        FaultCase{"NotFound", Fault::NotFound,
                  "obldata.txt blev ikke hentet: serveren svarede med HTTP-status 404"},
        FaultCase{"ServerError", Fault::ServerError,
                  "obldata.txt blev ikke hentet: serveren svarede med HTTP-status 500"},
        FaultCase{
            "CutShort", Fault::CutShort,
            "obldata.txt blev ikke hentet helt: forbindelsen blev lukket, før hele filen var modtaget ("},
        FaultCase{"RedirectLoop", Fault::RedirectLoop, "serveren viderestillede mere end 5 gange"},
        FaultCase{"Garbage", Fault::Garbage, "obldata.dat er beskadiget (post 0"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// ---- killed while the set is installed --------------------------------------------------

// Runs the update in a child process that kills itself at install step
// `killAt` (counted from 0); true when it got that far.
bool RunKilledAt(const PriceUpdateSettings& base, int killAt) {
    test::HelperProcess child([&](const std::function<void()>&, int) {
        PriceUpdateSettings settings = base;
        int step = 0;
        settings.onInstallStep = [&](const char*) {
            if (step++ == killAt) {
                ::raise(SIGKILL);
            }
        };
        TAutoKurser kurser(settings.folder);
        AutoKurserDatabase database(kurser);
        RecordingSink sink;
        PriceUpdateRun run(settings, sink, database);
        run.Execute();
        return run.Failed() ? 1 : 0;
    });
    return child.Wait() == 255;
}

TEST(PriceSetInstall, AKillAtEveryStepLeavesTheOldSetOrTheNewSetWhole) {
    const ServedSet oldSet(5, 7);
    const ServedSet newSet(9, 8);
    LoopbackHttpServer server;
    newSet.Serve(server);
    // Where the old set stands: as an installation left it, or as an earlier update installed it.
    for (const bool oldInASet : {false, true}) {
        bool sawOld = false, sawNew = false;
        for (int killAt = 0;; ++killAt) {
            test::SettingsEnv env;
            const fs::path folder = env.root / "program" / "XMLStamdata";
            if (oldInASet) {
                LoopbackHttpServer first;
                oldSet.Serve(first);
                TAutoKurser kurser(folder.string());
                AutoKurserDatabase database(kurser);
                RecordingSink sink;
                PriceUpdateRun(SettingsFor(first.BaseUrl(), folder), sink, database).Execute();
            } else {
                for (const auto& [name, bytes] : oldSet.Stored()) {
                    test::WriteBytes(folder / name, bytes);
                }
            }
            ASSERT_EQ(CurrentSet(folder), oldSet.Stored());
            const bool killed = RunKilledAt(SettingsFor(server.BaseUrl(), folder), killAt);

            const Files now = CurrentSet(folder);
            const bool isOld = now == oldSet.Stored(), isNew = now == newSet.Stored();
            EXPECT_TRUE(isOld || isNew) << "killed at step " << killAt;
            sawOld = sawOld || isOld;
            sawNew = sawNew || isNew;
            TAutoKurser reader(folder.string());
            ASSERT_TRUE(reader.LoadPrices()) << "killed at step " << killAt << ": " << reader.LastLoadError();
            const ServedSet& expected = isNew ? newSet : oldSet;
            double kurs = -1;
            ASSERT_TRUE(reader.GetAktieKurs(expected.FirstShare(), 201001, kurs));
            EXPECT_EQ(kurs, expected.FirstSharePrice());

            // The next run clears what the killed one left and ends with the new set alone.
            TAutoKurser kurser(folder.string());
            AutoKurserDatabase database(kurser);
            RecordingSink sink;
            PriceUpdateRun again(SettingsFor(server.BaseUrl(), folder), sink, database);
            again.Execute();
            EXPECT_FALSE(again.Failed());
            EXPECT_EQ(CurrentSet(folder), newSet.Stored());
            EXPECT_EQ(SetFolders(folder), 1) << "killed at step " << killAt;
            if (!killed) {
                break;
            }
        }
        EXPECT_TRUE(sawOld);
        EXPECT_TRUE(sawNew);
    }
}

// ---- memory of a large download ------------------------------------------------------------

// The kilobytes of one line of /proc/self/status ("VmRSS", "VmHWM").
std::int64_t StatusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::stoll(line.substr(field.size() + 1));
        }
    }
    return -1;
}

// Sets the process's peak resident size back to its current size.
bool ResetPeakMemory() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.close();
    return clear.good();
}

// A database that takes any set without reading it, so that only the download is measured.
class AcceptingDatabase final : public PriceDatabase {
public:
    bool LoadFrom(const std::string&) override { return true; }
    std::string LastError() const override { return {}; }
};

TEST(PriceDownloadMemory, ALargePriceFileGoesToDiskAsItArrives) {
    test::SettingsEnv env;
    const fs::path folder = env.root / "program" / "XMLStamdata";
    ServedSet served(9, 8);
    // A price file of 96 MB (below the largest a price file may be), sent as it is made.
    constexpr std::uint64_t kLarge = 96ull << 20;
    std::string version = served.remote["Version.xml"];
    const auto from = version.find("<SizeOblData>") + 13;
    version.replace(from, version.find("</SizeOblData>") - from, std::to_string(kLarge));
    LoopbackHttpServer server;
    served.Serve(server);
    server.Answer(kRemote + "Version.xml", {.body = version});
    server.Answer(kRemote + "obldata.txt", {.filler = kLarge});

    AcceptingDatabase database;
    RecordingSink sink;
    PriceUpdateRun run(SettingsFor(server.BaseUrl(), folder), sink, database);
    ASSERT_TRUE(ResetPeakMemory());
    const std::int64_t before = StatusKb("VmRSS");
    run.Execute();
    const std::int64_t peak = StatusKb("VmHWM");

    ASSERT_FALSE(run.Failed());
    EXPECT_EQ(fs::file_size(fs::path(ActivePriceSetFolder(folder.string())) / "obldata.dat"), kLarge + 2);
    // Held whole (let alone copied for the line end), the file alone would
    // raise the peak by 96 MB; written as it arrives, by a small fraction.
    EXPECT_LT((peak - before) * 1024, static_cast<std::int64_t>(kLarge / 8))
        << "peak " << peak << " kB, before " << before << " kB";
}

} // namespace
} // namespace kursvang
