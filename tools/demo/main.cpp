// make-demo: writes the demo folder that scripts/run starts the program on.
//   make-demo [folder] [--large [--scale N] [--shares N]]
//   make-demo --program-files <folder>   (the files an installation ships)
//   make-demo --version                  (the version of the demo's content)
// The folder (default "demo/out") gets program/ (the program folder's files,
// the price database, "pbk2011.xml"), system/, data/2016/ with a single
// person, a married couple and a company and their customer list, arkiv/2016
// with one archived customer and the archive list, config/ and windows/ for
// the settings; --large adds the large couple 90000.6D1 of the benchmarks
// (500 shares of 200 movements; --scale N gives each share 200 x N movements,
// --shares N that many shares: the converter's growth benchmark).

#include "kursvang/foundation/user_interface.h"
#include "kursvang/tools/demo_data.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    std::string folder = "demo/out";
    bool large = false;
    int scale = 1;
    int shares = 500;
    std::string programFiles;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--large") {
            large = true;
        } else if ((arg == "--scale" || arg == "--shares") && i + 1 < argc) {
            // A share's movements are stored as one list of at most 32,767.
            const bool isScale = arg == "--scale";
            const int n = std::atoi(argv[++i]);
            if (n < 1 || n > (isScale ? 100 : 10000)) {
                std::cerr << "make-demo: " << arg << " wants a number from 1 to " << (isScale ? 100 : 10000)
                          << "\n";
                return 2;
            }
            (isScale ? scale : shares) = n;
        } else if (arg == "--program-files" && i + 1 < argc) {
            programFiles = argv[++i];
        } else if (arg == "--version") {
            std::cout << kursvang::tools::kDemoVersion << "\n";
            return 0;
        } else if (arg == "--help" || arg == "-h") {
            std::cout << "make-demo [folder] [--large [--scale N] [--shares N]]\nmake-demo --program-files "
                         "<folder>\nmake-demo --version\n";
            return 0;
        } else {
            folder = arg;
        }
    }
    if (!programFiles.empty()) {
        try {
            kursvang::tools::WriteProgramFiles(programFiles, "");
        } catch (const std::exception& e) {
            std::cerr << "make-demo: " << e.what() << "\n";
            return 1;
        }
        return 0;
    }
    // The settings the generator touches stay inside the demo folder.
    const std::string root = std::filesystem::absolute(folder).string();
    ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    ::setenv("KURSVANG_WINDIR", (root + "/windows").c_str(), 1);
    ::setenv("KURSVANG_PROGRAM_DIR", (root + "/program").c_str(), 1);
    ::setenv("KURSVANG_MACHINE_DIR", (root + "/machine").c_str(), 1);
    kursvang::QuietUserInterface quiet;
    kursvang::SetUserInterface(&quiet);
    try {
        kursvang::tools::WriteDemoFolder(folder, large, scale, shares);
        // The installation check wants the calculation library in the program folder.
        std::filesystem::copy_file(KURSVANG_KALKYLE_FILE, root + "/program/libKalkyle.so",
                                   std::filesystem::copy_options::overwrite_existing);
    } catch (const std::exception& e) {
        std::cerr << "make-demo: " << e.what() << "\n";
        return 1;
    }
    std::cout << "demo data written to " << folder << "\n";
    return 0;
}
