// make-demo: writes the demo folder that scripts/run starts the program on.
//   make-demo [folder] [--large [--scale N] [--shares N]]
//   make-demo --program-files <folder>   (the files an installation ships)
//   make-demo --version                  (the version of the demo's content)
// The folder (default "demo/out") gets program/ (the program folder's files,
// the price database, "pbk2011.xml"), system/, data/2016/ with a single
// person, a married couple and a company and their customer list, arkiv/2016
// with one archived customer and the archive list, config/ and windows/ for
// the settings; --large adds the large couple 90000.6D1 of the benchmarks
// (500 shares of 200 movements; --scale N gives each share 200 x N movements
// in the same years, none after today,
// --shares N that many shares: the converter's growth benchmark).
// The folder appears only whole: it is written as "<folder>.~demo-<pid>"
// beside it and renamed into place at the end.

#include "kursvang/foundation/user_interface.h"
#include "kursvang/tools/demo_data.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Work folders of make-demo runs that no longer live (killed part-way).
void removeStaleWorkFolders(const fs::path& parent, const std::string& prefix) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(parent, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0)
            continue;
        const std::string pid = name.substr(prefix.size());
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const long id = std::strtol(pid.c_str(), nullptr, 10);
        if (id > 0 && ::kill(static_cast<pid_t>(id), 0) != 0 && errno == ESRCH)
            fs::remove_all(entry.path(), ec);
    }
}

// Puts the whole work folder where the demo belongs: swapped with an older
// demo in one step (which is then removed), or renamed into an empty place.
void putInPlace(const fs::path& work, const fs::path& target) {
    if (::renameat2(AT_FDCWD, work.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        fs::remove_all(work);
        return;
    }
    if (errno == ENOENT) {
        fs::rename(work, target);
        return;
    }
    // A file system without the exchange: the older demo is moved aside first.
    const fs::path old = work.string() + "-alt";
    fs::remove_all(old);
    fs::rename(target, old);
    fs::rename(work, target);
    fs::remove_all(old);
}

} // namespace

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
    // The demo is written into a work folder beside the demo folder and put in
    // its place by one rename once whole, so that a make-demo stopped at any
    // moment leaves the old folder or the new one (or none), never a part.
    const fs::path root = fs::absolute(folder).lexically_normal();
    const fs::path target = root.has_filename() ? root : root.parent_path();
    const std::string workPrefix = target.filename().string() + ".~demo-";
    removeStaleWorkFolders(target.parent_path(), workPrefix);
    const fs::path work = target.parent_path() / (workPrefix + std::to_string(::getpid()));
    // The settings the generator touches stay inside the demo folder.
    ::setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
    ::setenv("KURSVANG_WINDIR", (work / "windows").c_str(), 1);
    ::setenv("KURSVANG_PROGRAM_DIR", (work / "program").c_str(), 1);
    ::setenv("KURSVANG_MACHINE_DIR", (work / "machine").c_str(), 1);
    kursvang::QuietUserInterface quiet;
    kursvang::SetUserInterface(&quiet);
    try {
        fs::remove_all(work);
        fs::create_directories(work);
        // The installation check wants the calculation library in the program folder.
        fs::create_directories(work / "program");
        fs::copy_file(KURSVANG_KALKYLE_FILE, work / "program" / "libKalkyle.so",
                      fs::copy_options::overwrite_existing);
        kursvang::tools::WriteDemoFolder(work.string(), large, target.string(), scale, shares);
        putInPlace(work, target);
    } catch (const std::exception& e) {
        std::error_code ec;
        fs::remove_all(work, ec);
        std::cerr << "make-demo: " << e.what() << "\n";
        return 1;
    }
    std::cout << "demo data written to " << folder << "\n";
    return 0;
}
