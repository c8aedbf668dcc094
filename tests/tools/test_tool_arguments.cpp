// The tools refuse a bad call with a usage line and write nothing; they say
// why they failed.
#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class WorkDir {
public:
    WorkDir() {
        path_ = fs::temp_directory_path() / ("kursvang-tools-" + std::to_string(::getpid()));
        fs::remove_all(path_);
        fs::create_directories(path_ / "cfg");
    }
    ~WorkDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }
    // What the folder holds besides the private settings folder.
    std::size_t entries() const {
        std::size_t n = 0;
        for (const auto& e : fs::directory_iterator(path_)) {
            n += e.path().filename() != "cfg";
        }
        return n;
    }

private:
    fs::path path_;
};

struct Outcome {
    int exit = -1;
    std::string output; // stdout and stderr
};

// Runs the command line in `dir` with its own settings folder.
Outcome run(const fs::path& dir, const std::string& command) {
    const std::string line =
        "cd '" + dir.string() + "' && XDG_CONFIG_HOME='" + (dir / "cfg").string() + "' " + command + " 2>&1";
    Outcome r;
    FILE* pipe = ::popen(line.c_str(), "r");
    if (pipe == nullptr) {
        return r;
    }
    std::array<char, 512> buf{};
    std::size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) {
        r.output.append(buf.data(), n);
    }
    const int status = ::pclose(pipe);
    r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

struct BadCall {
    const char* name;
    std::string command;
    const char* says;
};

// Readable case names in the test output.
void PrintTo(const BadCall& c, std::ostream* os) {
    *os << c.name;
}

std::string q(const char* exe) {
    return std::string("'") + exe + "'";
}

class ToolBadCall : public ::testing::TestWithParam<BadCall> {};

} // namespace

TEST_P(ToolBadCall, RefusedWithAUsageLineAndNothingWritten) {
    WorkDir dir;
    const Outcome r = run(dir.path(), GetParam().command);
    EXPECT_EQ(r.exit, 2) << r.output;
    EXPECT_NE(r.output.find("usage: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(GetParam().says), std::string::npos) << r.output;
    EXPECT_EQ(dir.entries(), 0u) << r.output;
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ToolBadCall,
    ::testing::Values(
        BadCall{"SharesNotANumber", q(MAKE_PRICES_EXE) + " out --shares abc",
                "--shares needs a whole number"},
        BadCall{"BondsWithTrailingText", q(MAKE_PRICES_EXE) + " out --bonds 12x", "not \"12x\""},
        BadCall{"NegativeShares", q(MAKE_PRICES_EXE) + " out --shares -3", "--shares needs"},
        BadCall{"SeedWithoutValue", q(MAKE_PRICES_EXE) + " out --seed", "missing value after --seed"},
        BadCall{"UnknownOption", q(MAKE_PRICES_EXE) + " --frobnicate", "unknown option --frobnicate"},
        BadCall{"TwoFolders", q(MAKE_PRICES_EXE) + " a b", "only one folder"},
        BadCall{"StreamFixtureOptionAsFile", q(MAKE_STREAM_FIXTURE_EXE) + " --out",
                "make-stream-fixture <file>"},
        BadCall{"StreamFixtureNoFile", q(MAKE_STREAM_FIXTURE_EXE), "make-stream-fixture <file>"},
        BadCall{"TavlundOneKey", q(TAVLUND_EXE) + " 'Software\\A'", "Tavlund"},
        BadCall{"LoadPricesNoFolder", q(LOAD_PRICES_EXE), "load-prices <folder>"}),
    [](const ::testing::TestParamInfo<BadCall>& info) { return std::string(info.param.name); });

TEST(Tools, HelpPrintsTheUsageAndWritesNothing) {
    WorkDir dir;
    for (const char* exe : {MAKE_PRICES_EXE, MAKE_STREAM_FIXTURE_EXE}) {
        const Outcome r = run(dir.path(), q(exe) + " --help");
        EXPECT_EQ(r.exit, 0) << exe;
        EXPECT_EQ(r.output.rfind("usage: ", 0), 0u) << r.output;
    }
    EXPECT_EQ(dir.entries(), 0u);
    EXPECT_FALSE(fs::exists(dir.path() / "--help"));
}

TEST(Tools, GoodCallsStillWork) {
    WorkDir dir;
    Outcome r = run(dir.path(), q(MAKE_PRICES_EXE) + " prices --shares 3 --bonds 1 --seed 7");
    ASSERT_EQ(r.exit, 0) << r.output;
    EXPECT_EQ(fs::file_size(dir.path() / "prices" / "aktie.idx"), 3 * 78u);
    r = run(dir.path(), q(LOAD_PRICES_EXE) + " prices");
    EXPECT_EQ(r.exit, 0) << r.output;
    EXPECT_NE(r.output.find("aktier: 3"), std::string::npos) << r.output;
    r = run(dir.path(), q(MAKE_STREAM_FIXTURE_EXE) + " sample.dat");
    EXPECT_EQ(r.exit, 0) << r.output;
    EXPECT_TRUE(fs::exists(dir.path() / "sample.dat"));
}

// The settings-copy program says why it copied nothing.
TEST(Tools, TavlundSaysWhyItFailed) {
    WorkDir dir;
    const Outcome r = run(dir.path(), q(TAVLUND_EXE) + " 'Software\\Ingen\\Nøgle' 'Software\\Ny'");
    EXPECT_EQ(r.exit, 1);
    EXPECT_NE(r.output.find("Tavlund: nøglen \"Software\\Ingen\\Nøgle\" findes ikke"), std::string::npos)
        << r.output;
}

// load-prices loads a folder in the download form and says why it refuses one.
TEST(Tools, LoadPricesShowsTheDatabaseOrTheReason) {
    WorkDir dir;
    const std::string fixture = std::string(KURSVANG_FIXTURES_DIR) + "/model/prices-download";
    Outcome r = run(dir.path(), q(LOAD_PRICES_EXE) + " '" + fixture + "'");
    EXPECT_EQ(r.exit, 0) << r.output;
    EXPECT_NE(r.output.find("aktier: 2\nobligationer: 1\nvalutaer: 2\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("(december 2016: 1084)"), std::string::npos) << r.output;

    fs::create_directories(dir.path() / "bad");
    fs::copy(fixture, dir.path() / "bad", fs::copy_options::recursive);
    fs::resize_file(dir.path() / "bad" / "obl.idx", 77);
    r = run(dir.path(), q(LOAD_PRICES_EXE) + " bad");
    EXPECT_EQ(r.exit, 1) << r.output;
    EXPECT_NE(r.output.find("obl.idx er beskadiget"), std::string::npos) << r.output;
}

#ifdef MAKE_DEMO_EXE
// The demo folder names the version of its content, which make-demo prints, so that the run script
// writes a folder of an older demo anew; writing it again over an older folder brings it up to date.
TEST(Tools, TheDemoFolderNamesItsVersion) {
    WorkDir dir;
    Outcome version = run(dir.path(), q(MAKE_DEMO_EXE) + " --version");
    ASSERT_EQ(version.exit, 0) << version.output;
    auto read = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    Outcome r = run(dir.path(), q(MAKE_DEMO_EXE) + " demo");
    ASSERT_EQ(r.exit, 0) << r.output;
    EXPECT_EQ(read(dir.path() / "demo" / "demo-version"), version.output);
    const fs::path kunde = dir.path() / "demo" / "data" / "2016" / "10001.6D1";
    const std::string written = read(kunde);
    ASSERT_FALSE(written.empty());

    { std::ofstream(dir.path() / "demo" / "demo-version", std::ios::binary) << "1\n"; }
    fs::resize_file(kunde, 100);
    r = run(dir.path(), q(MAKE_DEMO_EXE) + " demo");
    ASSERT_EQ(r.exit, 0) << r.output;
    EXPECT_EQ(read(dir.path() / "demo" / "demo-version"), version.output);
    EXPECT_EQ(read(kunde).size(), written.size());
}

namespace {

// Starts make-demo on `folder` and kills it as soon as a customer file of the
// demo it writes exists: in its work folder beside the demo folder, or (when
// there is no demo folder yet) in that folder.
void KillMakeDemoWhileItWrites(const fs::path& dir, const std::string& folder) {
    const std::string watched = fs::exists(dir / folder) ? folder + ".~demo-" : folder;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("XDG_CONFIG_HOME", (dir / "cfg").c_str(), 1);
        if (::chdir(dir.c_str()) == 0) {
            std::freopen("/dev/null", "w", stdout);
            ::execl(MAKE_DEMO_EXE, MAKE_DEMO_EXE, folder.c_str(), static_cast<char*>(nullptr));
        }
        ::_exit(127);
    }
    auto customerFileExists = [&] {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir, ec)) {
            if (e.path().filename().string().rfind(watched, 0) == 0 &&
                fs::exists(e.path() / "data" / "2016" / "10001.6D1", ec)) {
                return true;
            }
        }
        return false;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    bool seen = false;
    while (!(seen = customerFileExists()) && std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) {
            FAIL() << "make-demo ended before it was stopped";
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(seen) << "no customer file within a minute";
}

// The files without which the run script cannot start the program on the demo.
bool WholeDemo(const fs::path& demo) {
    for (const char* file :
         {"demo-version", "program/libKalkyle.so", "program/Indstillinger/Ostrim.ini", "system/pbk2011.xml",
          "data/KUNDELST.LST", "data/2016/10001.6D1", "data/2016/10002.6D1", "data/2016/10003.6D1"}) {
        std::error_code ec;
        if (fs::file_size(demo / file, ec) == 0 || ec) {
            return false;
        }
    }
    return true;
}

} // namespace

// A make-demo killed while it writes leaves no demo folder at all, or the
// whole older one: it writes into a work folder renamed into place at the
// end. The next run clears the work folder the killed one left.
TEST(Tools, AKilledMakeDemoLeavesNoPartOfADemo) {
    WorkDir dir;
    KillMakeDemoWhileItWrites(dir.path(), "demo");
    EXPECT_FALSE(fs::exists(dir.path() / "demo"));

    Outcome r = run(dir.path(), q(MAKE_DEMO_EXE) + " demo");
    ASSERT_EQ(r.exit, 0) << r.output;
    EXPECT_TRUE(WholeDemo(dir.path() / "demo"));
    std::ifstream ini(dir.path() / "demo" / "program" / "Indstillinger" / "Ostrim.ini", std::ios::binary);
    const std::string settings(std::istreambuf_iterator<char>(ini), {});
    EXPECT_NE(settings.find("DefaultDataSti=" + (dir.path() / "demo" / "data").string() + "\r\n"),
              std::string::npos)
        << settings;
    EXPECT_EQ(settings.find(".~demo-"), std::string::npos) << settings;

    KillMakeDemoWhileItWrites(dir.path(), "demo");
    EXPECT_TRUE(WholeDemo(dir.path() / "demo"));
    r = run(dir.path(), q(MAKE_DEMO_EXE) + " demo");
    ASSERT_EQ(r.exit, 0) << r.output;
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        left.push_back(e.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"cfg", "demo"}));
}
#endif
