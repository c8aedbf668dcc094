#pragma once
// A private world for the tests of the program's run (the main window, the
// customer session, the converter): every settings root, the program folder
// and the demo data in one temporary folder that goes away with the test.
// Written in plain C++, its program folder has no print header or footer
// unless the caller adds them (demo_world.h does).

#include "kursvang/test_support/files.h"
#include "kursvang/tools/demo_folder.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace kursvang::test {

struct PlainDemoWorld {
    /// `programFiles` adds to the program folder what needs more than plain C++.
    explicit PlainDemoWorld(std::function<void(const std::string& programFolder)> programFiles = {}) {
        root = dir.Path().string();
        tools::UseDemoWorld(root);
        std::filesystem::create_directories(root + "/home");
        std::filesystem::create_directories(root + "/run");
        tools::DemoFolderOptions options;
        options.programFiles = std::move(programFiles);
        tools::WriteDemoFolder(root + "/demo", options);
        // The installation check's files that the generator's caller adds.
        std::ofstream(root + "/demo/program/libKalkyle.so") << "x";
    }
    std::string data() const { return root + "/demo/data/2016"; }
    std::string system() const { return root + "/demo/system"; }
    std::string program() const { return root + "/demo/program"; }
    test_support::TempDir dir{"kv-demo-world"};
    std::string root;
};

} // namespace kursvang::test
