#pragma once
// Helpers shared by the private-data tests: a temporary folder, file bytes,
// fixture paths and the registered block loaders.

#include "kursvang/datafiles/prvd_blocks.h"
#include "kursvang/datafiles/transfer_pr.h"
#include "kursvang/datafiles/transfer_sk.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>
#include <unistd.h>

namespace kursvang::testing_support {

/// A fresh folder removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kv-datafiles-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    /// The names of every entry in the folder.
    std::set<std::string> Entries() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_)) {
            names.insert(e.path().filename().string());
        }
        return names;
    }

private:
    std::filesystem::path path_;
};

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string Fixture(const std::string& name) {
    return std::string(KURSVANG_FIXTURES_DIR) + "/datafiles/" + name;
}

/// Registers the loaders of the transfer blocks, as the start-up code does.
class PrvdLoaders : public ::testing::Environment {
public:
    void SetUp() override {
        CreatePrvdLoadList();
        TPrvdObjLoad::Register(std::make_unique<TASObjLoad>());
        TPrvdObjLoad::Register(std::make_unique<TAPObjLoad>());
    }
    void TearDown() override { FreePrvdLoadList(); }
};

/// The fixed moment the tests stamp bookmark headers with.
inline constexpr double kFixedNow = 42500.5;

} // namespace kursvang::testing_support
