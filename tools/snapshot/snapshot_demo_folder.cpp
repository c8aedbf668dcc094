/*
 * Makes a temporary folder with a random name, points four environment variables into it and fills
 * it with demo data, and deletes it again in the destructor.
 */
#include "snapshot_demo_folder.h"

#include "kursvang/foundation/user_interface.h"
#include "kursvang/tools/demo_data.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

SnapshotDemoFolder::SnapshotDemoFolder() {
    std::random_device random;
    const fs::path base = fs::temp_directory_path();
    fs::path root;
    for (int attempt = 0;; ++attempt) {
        root = base / ("kursvang-snapshot-" + std::to_string(random()));
        // create_directory returns false for a folder that already exists, so the loop draws
        // another number until a new one is made.
        if (fs::create_directory(root))
            break;
        if (attempt > 20)
            throw std::runtime_error("Kunne ikke oprette en midlertidig mappe i " + base.string());
    }
    root_ = root.string();
    environment_.Set("XDG_CONFIG_HOME", root_ + "/config");
    environment_.Set("KURSVANG_WINDIR", root_ + "/windows");
    environment_.Set("KURSVANG_PROGRAM_DIR", root_ + "/program");
    environment_.Set("KURSVANG_MACHINE_DIR", root_ + "/machine");
    try {
        kursvang::QuietUserInterface quiet;
        kursvang::ScopedUserInterface scoped(quiet);
        kursvang::tools::WriteDemoFolder(root_, false);
        // The installation check only asks that the calculation library is there.
        std::ofstream(root_ + "/program/libKalkyle.so") << "x";
    } catch (...) {
        // A constructor that throws gets no destructor call, so the half-written folder is removed
        // here; the finished member environment_ still puts the variables back.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
        throw;
    }
}

SnapshotDemoFolder::~SnapshotDemoFolder() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}
