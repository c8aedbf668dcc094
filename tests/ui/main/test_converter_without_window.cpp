// The quiet converter's run in this process: it converts the handed-over
// customer on a customer session and makes no widget and no window.

#include "demo_world.h"
#include "kursvang/foundation/command_line.h"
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
    test::DemoWorld world;
    const std::string& root = world.root;
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    fs::permissions(root + "/run", fs::perms::owner_all, fs::perm_options::replace);
    const std::string data = world.data();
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
