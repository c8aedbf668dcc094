#pragma once
// A temporary folder tree for the tests of the start page and the folder
// dialogs; it goes away with the test.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace kursvang::test {

class TempTree {
public:
    TempTree() {
        std::random_device rd;
        root_ = std::filesystem::temp_directory_path() /
                ("kursvang-start-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(root_);
    }
    ~TempTree() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;
    std::string root() const { return root_.string(); }
    std::string path(const std::string& rel) const { return (root_ / rel).string(); }
    /// Creates a file (with its folders) and returns its path.
    std::string file(const std::string& rel, const std::string& content = "x") const {
        const auto p = root_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << content;
        return p.string();
    }
    std::string dir(const std::string& rel) const {
        std::filesystem::create_directories(root_ / rel);
        return (root_ / rel).string();
    }

private:
    std::filesystem::path root_;
};

} // namespace kursvang::test
