/*
 * Downloads files from the loopback server through TDownloadThread and checks what ends up on
 * disk, which percentages are reported and which error text arrives. The download() helper runs
 * one transfer to its end and gathers the handler calls in an Outcome, so the tests compare plain
 * lists once the thread is done. The faulty transfers come from the server's answers: short, cut,
 * silent or oversized. Later tests cover TOnlineCtrl and FetchFaqLink, which gets its XML file
 * from the same kind of server. A server lives inside its test, and its destructor ends
 * connections that are still held open.
 */
#include "kursvang/services/update/download_thread.h"
#include "loopback_http_server.h"
#include "update_test_support.h"

#include <chrono>
#include <gtest/gtest.h>
#include <vector>

namespace kursvang {
namespace {

namespace fs = std::filesystem;
using test::LoopbackAnswer;
using test::LoopbackHttpServer;
using test::TempFolder;

TDownloadThread::Options testOptions() {
    TDownloadThread::Options options;
    options.limits = test::TestLimits();
    return options;
}

// percents holds the reports rounded to whole numbers and errors the what() texts, both in the
// order of the calls.
struct Outcome {
    std::vector<int> percents;
    std::vector<std::string> errors;
};

// The handlers write into the local outcome by reference, so it is declared before the thread and
// returned only after WaitFor(). With withProgress false the progress handler stays empty.
// ReturnValue() is expected to be 1 after failed downloads too, so the tests tell success from
// failure by the errors list.
Outcome download(const std::string& url, const fs::path& file, bool withProgress = true,
                 TDownloadThread::Options options = testOptions()) {
    Outcome outcome;
    TDownloadThread::ProgressHandler progress;
    if (withProgress) {
        progress = [&](const TThreadParam& p) {
            // The cast cuts off decimals, so 0.5 is added first: 2.9999 becomes 3, not 2.
            outcome.percents.push_back(static_cast<int>(p.Percent + 0.5));
        };
    }
    TDownloadThread thread(
        url, file.string(), progress, [&](const std::exception& e) { outcome.errors.push_back(e.what()); },
        options);
    thread.WaitFor();
    EXPECT_EQ(thread.ReturnValue(), 1);
    thread.Cancel();
    return outcome;
}

TEST(DownloadThread, StoresTheBytesWithCrLfAndReportsGrowingWholePercentages) {
    LoopbackHttpServer server;
    const std::string body = test::BinaryBody(3000);
    server.Answer("/f.txt", {.body = body});
    TempFolder temp;
    const fs::path file = temp.path / "f.txt";

    const Outcome outcome = download(server.BaseUrl() + "/f.txt", file);

    EXPECT_TRUE(outcome.errors.empty());
    EXPECT_EQ(test::ReadBytes(file), body + "\r\n");
    ASSERT_FALSE(outcome.percents.empty());
    // A report must be above the last one, which starts at 1, so the first can be 2 at the lowest.
    EXPECT_GE(outcome.percents.front(), 2);
    for (std::size_t i = 1; i < outcome.percents.size(); ++i) {
        EXPECT_GT(outcome.percents[i], outcome.percents[i - 1]);
    }
    EXPECT_EQ(outcome.percents.back(), 100);
    EXPECT_EQ(server.LastAgent(), "Kursvang 2016 (Linux)");
    EXPECT_EQ(fs::directory_iterator(temp.path)->path(), file) << "no temporary file is left";
}

TEST(DownloadThread, PercentagesRoundHalvesToEvenAndNeedAnAnnouncedLength) {
    // last is the percentage reported before, and -1 in expected means that there is nothing to
    // report. 500 of 1000 bytes is 50, which is not above a last report of 50 and so gives -1.
    struct Row {
        std::int64_t received, length;
        int last, expected;
    };
    const Row rows[] = {
        {25, 1000, 1, 2},                           // 2.5 rounds to the even 2
        {35, 1000, 1, 4},                           // 3.5 rounds to 4
        {15, 1000, 1, 2},                           // 1.5 rounds to the even 2, above the starting 1
        {5, 1000, 1, -1},                           // 0.5 rounds to 0
        {1000, 1000, 99, 100}, {500, 1000, 50, -1}, // not above the last report
        {500, 0, 1, -1},                            // no announced length: no progress at all
        {500, -1, 1, -1},
    };
    for (const Row& row : rows) {
        double percent = 0;
        const int got = TDownloadThread::NextPercent(row.received, row.length, row.last, percent);
        EXPECT_EQ(got, row.expected) << row.received << "/" << row.length;
    }
}

TEST(DownloadThread, FailuresWriteNoFileAndReachTheErrorHandler) {
    LoopbackHttpServer server;
    server.Answer("/missing", {.status = 404, .body = "nope"});
    // Announces 2010 bytes and sends 2000, so 10 are missing.
    server.Answer("/short", {.body = std::string(2000, 'x'), .extraLength = 10});
    // Announces 5000 bytes and closes after 1500, which leaves 3500 missing.
    server.Answer("/dropped", {.body = std::string(5000, 'y'), .cutAfter = 1500});
    server.Answer("/server-error", {.status = 500, .body = "oops"});
    const std::string closed = LoopbackHttpServer::ClosedPortUrl() + "/f.txt";
    struct Row {
        std::string url, error;
    };
    // A body cut short is reported with what was missing, in Danish, not as
    // the status "200" it came with.
    const Row rows[] = {
        {server.BaseUrl() + "/missing", "HTTP server returned error: 404"},
        {server.BaseUrl() + "/server-error", "HTTP server returned error: 500"},
        {server.BaseUrl() + "/short",
         server.BaseUrl() +
             "/short blev ikke hentet helt: forbindelsen blev lukket, før hele filen var modtaget (10 bytes "
             "manglede)"},
        {server.BaseUrl() + "/dropped", server.BaseUrl() +
                                            "/dropped blev ikke hentet helt: forbindelsen blev lukket, før "
                                            "hele filen var modtaget (3500 bytes "
                                            "manglede)"},
        {closed, "Cannot open URL " + closed},
    };
    for (const Row& row : rows) {
        TempFolder temp;
        const fs::path file = temp.path / "f.txt";
        // The old content makes a partial write or an early truncation visible.
        test::WriteBytes(file, "old");
        const Outcome outcome = download(row.url, file);
        ASSERT_EQ(outcome.errors.size(), 1u) << row.url;
        EXPECT_EQ(outcome.errors.front(), row.error);
        EXPECT_EQ(test::ReadBytes(file), "old") << row.url << ": a failed download keeps the file";
    }
}

// A body larger than the cap is cut off at once, announced or not, and
// nothing is written.
TEST(DownloadThread, ABodyPastTheCapIsCutOffEarly) {
    LoopbackHttpServer server;
    server.Answer("/announced", {.body = std::string(1 << 20, 'a')});
    server.Answer("/unannounced", {.body = std::string(1 << 20, 'b'), .noContentLength = true});
    for (const char* path : {"/announced", "/unannounced"}) {
        TempFolder temp;
        auto options = testOptions();
        // The body of 1048576 bytes is 256 times this cap.
        options.limits.maxBytes = 4096;
        HttpRequest request;
        request.url = server.BaseUrl() + path;
        request.limits = options.limits;
        // HttpGet() is called directly first, because tooLarge, complete and received cannot be
        // seen in an Outcome, which has only the error text.
        const HttpResponse response = HttpGet(request);
        EXPECT_TRUE(response.tooLarge) << path;
        EXPECT_FALSE(response.complete) << path;
        // What arrived before the cut: at most one of the library's buffers.
        EXPECT_LE(response.received, 4096 + 65536) << path;
        const Outcome outcome = download(server.BaseUrl() + path, temp.path / "f", false, options);
        ASSERT_EQ(outcome.errors.size(), 1u) << path;
        EXPECT_NE(outcome.errors.front().find("er større end de 4096 bytes"), std::string::npos)
            << outcome.errors.front();
        EXPECT_FALSE(fs::exists(temp.path / "f")) << path;
    }
}

TEST(DownloadThread, RedirectsAreFollowedAndAnUnfollowable302IsStored) {
    LoopbackHttpServer server;
    // The 302 with a Location leads on to /new. The one without has nowhere to lead, so its own
    // body is stored as the file and no error is raised.
    server.Answer("/old", {.status = 302, .headers = {{"Location", "/new"}}, .body = "moved"});
    server.Answer("/new", {.body = "the file"});
    server.Answer("/bare302", {.status = 302, .body = "redirect page"});
    TempFolder temp;

    EXPECT_TRUE(download(server.BaseUrl() + "/old", temp.path / "a").errors.empty());
    EXPECT_EQ(test::ReadBytes(temp.path / "a"), "the file\r\n");
    EXPECT_EQ(server.Requests("/new"), 1);

    EXPECT_TRUE(download(server.BaseUrl() + "/bare302", temp.path / "b").errors.empty());
    EXPECT_EQ(test::ReadBytes(temp.path / "b"), "redirect page\r\n");
}

TEST(DownloadThread, WithoutContentLengthNoProgressIsReported) {
    LoopbackHttpServer server;
    const std::string body = test::BinaryBody(4000, 3);
    // The end of the connection marks the end of this body, so it counts as whole, but there is no
    // total to work out a percentage from.
    server.Answer("/f", {.body = body, .noContentLength = true});
    TempFolder temp;
    const Outcome outcome = download(server.BaseUrl() + "/f", temp.path / "f");
    EXPECT_TRUE(outcome.errors.empty());
    EXPECT_TRUE(outcome.percents.empty());
    EXPECT_EQ(test::ReadBytes(temp.path / "f"), body + "\r\n");
}

TEST(DownloadThread, CreatesMissingFolders) {
    LoopbackHttpServer server;
    server.Answer("/f", {.body = "x"});
    TempFolder temp;
    // None of the folders a, b and c exists beforehand.
    const fs::path file = temp.path / "a" / "b" / "c" / "f.xml";
    EXPECT_TRUE(download(server.BaseUrl() + "/f", file, false).errors.empty());
    EXPECT_EQ(test::ReadBytes(file), "x\r\n");
}

TEST(DownloadThread, AServerThatNeverAnswersEndsAtTheTimeLimit) {
    LoopbackHttpServer server;
    server.Answer("/silent", {.noAnswer = true});
    TempFolder temp;
    auto options = testOptions();
    // The server holds the connection until it is stopped, so the time limit of one second has to
    // end the transfer. The 10 seconds allowed below leave room for a slow machine and still catch
    // a hang.
    options.limits.total = std::chrono::milliseconds(1000);
    const auto start = std::chrono::steady_clock::now();
    const Outcome outcome = download(server.BaseUrl() + "/silent", temp.path / "f", true, options);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    ASSERT_EQ(outcome.errors.size(), 1u);
    // Running out of time gives the same text as a closed port.
    EXPECT_EQ(outcome.errors.front(), "Cannot open URL " + server.BaseUrl() + "/silent");
    EXPECT_FALSE(fs::exists(temp.path / "f"));
}

TEST(DownloadThread, HandlersRunThroughTheHandOver) {
    LoopbackHttpServer server;
    server.Answer("/f", {.body = std::string(3000, 'z')});
    TempFolder temp;
    int handedOver = 0;
    auto options = testOptions();
    // The hand-over gets each handler call as a function and has to run it itself, or the handler
    // would not be reached and the outcome would stay empty.
    options.handOver = [&](const std::function<void()>& call) {
        ++handedOver;
        call();
    };
    const Outcome ok = download(server.BaseUrl() + "/f", temp.path / "f", true, options);
    EXPECT_EQ(handedOver, static_cast<int>(ok.percents.size()));
    handedOver = 0;
    // No answer is set for /none, so the server replies 404. Without a progress handler the single
    // hand-over is the error.
    const Outcome failed = download(server.BaseUrl() + "/none", temp.path / "g", false, options);
    EXPECT_EQ(handedOver, 1);
    EXPECT_EQ(failed.errors.size(), 1u);
}

TEST(OnlineCtrl, IsAlwaysOnlineSoNothingIsDialledOrHungUp) {
    TOnlineCtrl online;
    EXPECT_TRUE(online.IsOnline());
    // Connect() answers 1 without dialling, so the count read after it is still 0.
    EXPECT_EQ(online.Connect(), 1);
    EXPECT_EQ(online.DialCount(), 0);
    EXPECT_TRUE(online.Disconnect(true));
    EXPECT_TRUE(online.Disconnect(false));
}

TEST(FaqLink, TheLastEntryOfThisProgramAndVersionWinsAndTheFileIsDeleted) {
    LoopbackHttpServer server;
    // The first and the fourth entry match both Id and Version, and the link of the fourth is
    // returned. The second has another Id and the third another version.
    server.Answer(
        "/vaerdipapir/info.xml",
        {.body =
             "<?xml version=\"1.0\"?><Liste>"
             "<Program Id=\"OstrimVaerdipapir2016\" Version=\"1.20\"><Faqlink>http://a</Faqlink></Program>"
             "<Program Id=\"Andet\" Version=\"1.20\"><Faqlink>http://other</Faqlink></Program>"
             "<Program Id=\"OstrimVaerdipapir2016\" Version=\"1.19\"><Faqlink>http://old</Faqlink></Program>"
             "<Program Id=\"OstrimVaerdipapir2016\" Version=\"1.20\"><Faqlink>http://b</Faqlink></Program>"
             "</Liste>"});
    TempFolder temp;
    const fs::path folder = temp.path / "XMLStamdata";
    EXPECT_EQ(FetchFaqLink(server.BaseUrl(), folder.string(), "OstrimVaerdipapir2016", "1.20", testOptions()),
              "http://b");
    EXPECT_FALSE(fs::exists(folder / "info.xml"));
    // No entry has version 1.21, so the link is empty although the server has the file.
    EXPECT_EQ(FetchFaqLink(server.BaseUrl(), folder.string(), "OstrimVaerdipapir2016", "1.21", testOptions()),
              "");
}

// With the program's own limits the help link's file stops at its cap: a
// file at the cap gives its link, one past it (or a flood) none and no file.
TEST(FaqLink, TheFileStopsAtItsCap) {
    const std::string entry =
        "<Program Id=\"OstrimVaerdipapir2016\" Version=\"1.20\"><Faqlink>http://a</Faqlink></Program>";
    const std::int64_t cap = HttpLimits::kSmallFileBytes;
    // Padding inside a comment, so that the file stays well-formed at any size.
    auto padded = [&](std::int64_t size) {
        // The frame is the file with an empty comment, so adding size minus frame.size()
        // characters gives exactly size bytes. A size below that of the frame would wrap around in
        // the subtraction.
        const std::string frame = "<Liste><!---->" + entry + "</Liste>";
        return "<Liste><!--" + std::string(static_cast<std::size_t>(size) - frame.size(), 'x') + "-->" +
               entry + "</Liste>";
    };
    struct Row {
        const char* name;
        LoopbackAnswer answer;
        std::string link;
    };
    // In the last two rows 400ull << 20 is 419430400 bytes, made while they are sent. The body
    // before them already fills the cap, so the first filler byte goes past it, once with the
    // length announced and once without.
    const Row rows[] = {
        {"at the cap", {.body = padded(cap)}, "http://a"},
        {"a byte past it", {.body = padded(cap + 1)}, ""},
        {"400 MB", {.body = padded(cap), .filler = 400ull << 20}, ""},
        {"400 MB unannounced", {.body = padded(cap), .noContentLength = true, .filler = 400ull << 20}, ""},
    };
    LoopbackHttpServer server;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Replaces the answer of the row before, as the path stays the same.
        server.Answer("/vaerdipapir/info.xml", row.answer);
        TempFolder temp;
        EXPECT_EQ(FetchFaqLink(server.BaseUrl(), temp.path.string(), "OstrimVaerdipapir2016", "1.20",
                               TDownloadThread::Options{}),
                  row.link);
        EXPECT_FALSE(fs::exists(temp.path / "info.xml"));
    }
}

TEST(FaqLink, IsEmptyWithoutServerOrWithAnUnreadableFile) {
    LoopbackHttpServer server;
    // The element breaks off inside its attribute, so the file can be fetched but not parsed.
    server.Answer("/vaerdipapir/info.xml", {.body = "<Program Id="});
    TempFolder temp;
    EXPECT_EQ(FetchFaqLink("", temp.path.string(), "OstrimVaerdipapir2016", "1.20", testOptions()), "");
    // Checked before the next call, while a request could only have come from the call with the
    // empty address.
    EXPECT_EQ(server.TotalRequests(), 0);
    EXPECT_EQ(
        FetchFaqLink(server.BaseUrl(), temp.path.string(), "OstrimVaerdipapir2016", "1.20", testOptions()),
        "");
    EXPECT_FALSE(fs::exists(temp.path / "info.xml"));
    EXPECT_EQ(FetchFaqLink(LoopbackHttpServer::ClosedPortUrl(), temp.path.string(), "OstrimVaerdipapir2016",
                           "1.20", testOptions()),
              "");
}

} // namespace
} // namespace kursvang
