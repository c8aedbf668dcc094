// The snapshot program lists the windows it draws, draws them headless into
// real pictures and leaves no demo folder behind.
#include "kursvang/test_support/pdf_pages.h"
#include "kursvang/test_support/processes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int exit = -1;
    std::string output; // stdout and stderr
};

class SnapshotTool : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("kursvang-snapshot-test-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "tmp");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the program offscreen with its own temporary folder.
    Outcome run(const std::string& args) const {
        const std::string line = "TMPDIR='" + (dir_ / "tmp").string() +
                                 "' QT_QPA_PLATFORM=offscreen '" SNAPSHOT_EXE "' " + args + " 2>&1";
        Outcome r;
        FILE* pipe = ::popen(line.c_str(), "r");
        if (pipe == nullptr)
            return r;
        std::array<char, 512> buf{};
        std::size_t n = 0;
        while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0)
            r.output.append(buf.data(), n);
        const int status = ::pclose(pipe);
        r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }

    fs::path dir_;
};

std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

TEST_F(SnapshotTool, ListsTheWindowsOfEverySubsystem) {
    const Outcome r = run("--list");
    ASSERT_EQ(r.exit, 0) << r.output;
    for (const char* name : {"customer-list", "customer-list-archive", "open-dialog", "running-numbers",
                             "table-demo", "main-window", "start-panel", "initials", "update-settings",
                             "update-result", "crash-browser", "print-sample"}) {
        EXPECT_NE(r.output.find(std::string(name) + "  ("), std::string::npos) << name << "\n" << r.output;
    }
}

TEST_F(SnapshotTool, DrawsWindowsIntoPngFilesAndCleansUp) {
    for (const char* name : {"table-demo", "customer-list", "update-settings"}) {
        SCOPED_TRACE(name);
        const fs::path png = dir_ / (std::string(name) + ".png");
        const Outcome r = run(std::string(name) + " '" + png.string() + "'");
        ASSERT_EQ(r.exit, 0) << r.output;
        std::ifstream in(png, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_GT(bytes.size(), 1000u);
        EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        EXPECT_EQ(bytes.substr(12, 4), "IHDR");
        EXPECT_GT(bigEndian(bytes, 16), 100u); // width
        EXPECT_GT(bigEndian(bytes, 20), 100u); // height
        // The demo folder written for the picture is gone again.
        for (const auto& e : fs::directory_iterator(dir_ / "tmp"))
            EXPECT_EQ(e.path().filename().string().rfind("kursvang-snapshot-", 0), std::string::npos)
                << e.path();
    }
}

// The layout check over named windows: quiet and 0 when every text is whole,
// 2 for a name that is no window.
TEST_F(SnapshotTool, ChecksTheLayoutOfNamedWindows) {
    const Outcome whole = run("--check table-demo about");
    EXPECT_EQ(whole.exit, 0) << whole.output;
    EXPECT_EQ(run("--check print-sample").exit, 2) << "a document is no window";
    EXPECT_EQ(run("--check no-such-window").exit, 2);
}

TEST_F(SnapshotTool, RefusesUnknownNamesWrongFormatsAndMissingArguments) {
    const fs::path png = dir_ / "x.png";
    EXPECT_EQ(run("no-such-window '" + png.string() + "'").exit, 2);
    EXPECT_EQ(run("table-demo '" + (dir_ / "x.pdf").string() + "'").exit, 2);
    const Outcome crash = run("crash-browser '" + png.string() + "' a b");
    EXPECT_EQ(crash.exit, 1);
    EXPECT_NE(crash.output.find("PROGRAMSTI"), std::string::npos) << crash.output;
    EXPECT_FALSE(fs::exists(png));
    EXPECT_FALSE(fs::exists(dir_ / "x.pdf"));
}

// A report prints in the program's own font (Tahoma 10) unless told otherwise, and takes the options of
// the report choice after the output file; a bad option is refused with a message that names it, and
// no file is written.
TEST_F(SnapshotTool, RendersReportsWithTheReportChoicesOptions) {
    using kursvang::test_support::CommandOutput;
    const fs::path standard = dir_ / "standard.pdf", valgt = dir_ / "valgt.pdf";
    Outcome r = run("report-18-person '" + standard.string() + "'");
    ASSERT_EQ(r.exit, 0) << r.output;
    r = run("report-18-person '" + valgt.string() +
            "' --font 'Courier New' --size 12 --decimals 5 --zero-suppression off --grid off");
    ASSERT_EQ(r.exit, 0) << r.output;

    const std::string fontsStandard = CommandOutput("pdffonts '" + standard.string() + "'");
    EXPECT_NE(fontsStandard.find("LiberationSans"), std::string::npos) << fontsStandard;
    EXPECT_EQ(fontsStandard.find("Mono"), std::string::npos) << fontsStandard;
    const std::string fontsValgt = CommandOutput("pdffonts '" + valgt.string() + "'");
    EXPECT_NE(fontsValgt.find("LiberationMono"), std::string::npos) << fontsValgt;

    // The title in 10 points (its words' boxes are the font's height), not the 8 of a small font.
    const auto sider = kursvang::test_support::PdfWords(standard.string());
    ASSERT_FALSE(sider.empty());
    const auto titel = std::find_if(sider[0].words.begin(), sider[0].words.end(),
                                    [](const auto& w) { return w.text == "Statusoversigt"; });
    ASSERT_NE(titel, sider[0].words.end());
    EXPECT_GT(titel->yMax - titel->yMin, 10.0);

    // Whole kroner with empty zeros, against five decimals with the zeros shown.
    const std::string tekstStandard = kursvang::test_support::PdfText(standard.string());
    EXPECT_NE(tekstStandard.find("50.000"), std::string::npos) << tekstStandard;
    EXPECT_EQ(tekstStandard.find(",0"), std::string::npos) << tekstStandard;
    const std::string tekstValgt = kursvang::test_support::PdfText(valgt.string());
    EXPECT_NE(tekstValgt.find("50.000,00000"), std::string::npos) << tekstValgt;
    EXPECT_NE(tekstValgt.find(" 0,00000"), std::string::npos) << tekstValgt;

    // The headings' grey shading goes with the grid lines.
    auto graa = [&](const fs::path& pdf) {
        const auto billeder = kursvang::test_support::PdfPictures(pdf.string(), dir_.string(), 50, false);
        return billeder.empty() ? -1
                                : std::count_if(billeder[0].pixels.begin(), billeder[0].pixels.end(),
                                                [](unsigned char p) { return p > 200 && p < 240; });
    };
    EXPECT_GT(graa(standard), 500);
    EXPECT_EQ(graa(valgt), 0);

    for (const char* forkert : {"--decimals 9", "--zero-suppression ja", "--size"}) {
        const fs::path pdf = dir_ / "forkert.pdf";
        const Outcome bad = run("report-18-person '" + pdf.string() + "' " + forkert);
        EXPECT_EQ(bad.exit, 1) << forkert;
        EXPECT_NE(bad.output.find(std::string(forkert).substr(0, std::string(forkert).find(' '))),
                  std::string::npos)
            << bad.output;
        EXPECT_FALSE(fs::exists(pdf)) << forkert;
    }
}

} // namespace
