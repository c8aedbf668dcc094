// The tools refuse a bad call with a usage line and write nothing; they say
// why they failed.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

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
#endif
