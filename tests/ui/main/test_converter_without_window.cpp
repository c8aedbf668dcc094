// The quiet converter's run in this process: it converts the handed-over
// customer on a customer session and makes no widget and no window.

#include "kursvang/foundation/command_line.h"
#include "kursvang/test_support/files.h"
#include "kursvang/tools/demo_data.h"
#include "kursvang/ui/main/main_block.h"

#include <QApplication>
#include <QWindow>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kursvang {
namespace {

namespace fs = std::filesystem;

TEST(ConverterWithoutWindow, ConvertsTheHandedOverCustomerAndMakesNoWidget) {
    test_support::TempDir world("kv-konverter");
    const std::string root = world.Path().string();
    ::setenv("HOME", (root + "/home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root + "/demo/config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (root + "/run").c_str(), 1);
    ::setenv("KURSVANG_WINDIR", (root + "/demo/windows").c_str(), 1);
    ::setenv("KURSVANG_PROGRAM_DIR", (root + "/demo/program").c_str(), 1);
    ::setenv("KURSVANG_MACHINE_DIR", (root + "/demo/machine").c_str(), 1);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    fs::create_directories(root + "/home");
    fs::create_directories(root + "/run");
    fs::permissions(root + "/run", fs::perms::owner_all, fs::perm_options::replace);
    tools::WriteDemoFolder(root + "/demo", false);
    // The installation check's file that the demo generator's caller adds.
    std::ofstream(root + "/demo/program/libKalkyle.so") << "x";
    const std::string data = root + "/demo/data/2016";
    const std::string kundeFil = data + "/10002.6D1";

    std::vector<std::string> args = {"KursvangKonverter", "/Q", "/K=" + kundeFil, "/W=4", "/M=0", "/X=99999"};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    SetProgramArguments(std::vector<std::string>(args.begin() + 1, args.end()));

    MainBlockOptions options;
    options.converter = true;
    bool converted = false;
    int widgets = -1;
    int windows = -1;
    options.converted = [&] {
        converted = true;
        widgets = static_cast<int>(QApplication::allWidgets().size());
        windows = static_cast<int>(QGuiApplication::allWindows().size());
    };
    const int code = RunMainBlock(static_cast<int>(args.size()), argv.data(), options);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(converted);
    EXPECT_EQ(widgets, 0);
    EXPECT_EQ(windows, 0);
    EXPECT_TRUE(fs::exists(root + "/home/.ostrim/VP/10002.xml"));
    EXPECT_FALSE(fs::exists(data + "/10002.LCK"));
}

} // namespace
} // namespace kursvang
