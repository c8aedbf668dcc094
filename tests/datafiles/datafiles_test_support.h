#pragma once
// Helpers shared by the private-data tests: a temporary folder, file bytes,
// fixture paths and the registered block loaders.

#include "kursvang/datafiles/prvd_blocks.h"
#include "kursvang/datafiles/transfer_pr.h"
#include "kursvang/datafiles/transfer_sk.h"
#include "kursvang/test_support/files.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>
#include <unistd.h>

namespace kursvang::testing_support {

/// A fresh folder removed with everything in it at the end of the test.
class TempDir : public test_support::TempDir {
public:
    TempDir()
        : test_support::TempDir("kv-datafiles") {}
};

inline std::string ReadBytes(const std::string& path) {
    return test_support::ReadWholeFile(path);
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    test_support::WriteWholeFile(path, bytes);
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
