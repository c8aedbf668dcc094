// Writes model objects into a stream file and reads them back, for the
// model's tests: the bytes of one record, and the object a fixture reads as.
#pragma once

#include "fixture_builder.h"
#include "kursvang/model/frr_basis.h"
#include "kursvang/model/model_factory.h"
#include "kursvang/test_support/files.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace kursvang::testing {

// A file in a folder of the test program, removed when the program ends.
inline std::string TempStreamPath() {
    static int counter = 0;
    static const test_support::TempDir dir("kv-model-records");
    return dir.File("record-" + std::to_string(counter++) + ".strm");
}

inline std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bytes that Save writes for the object (between the header and the tail).
inline std::vector<std::uint8_t> SavedBytes(const TObjStrmBase& obj) {
    const std::string path = TempStreamPath();
    {
        TModelStrmDskObj strm;
        strm.OpenWriteStrm(path);
        strm.WriteHeaderStr("test");
        obj.Save(strm);
        strm.CloseStrm();
    }
    auto bytes = ReadFileBytes(path);
    std::filesystem::remove(path);
    const std::size_t tail = bytes[bytes.size() - 4] | (bytes[bytes.size() - 3] << 8) |
                             (bytes[bytes.size() - 2] << 16) |
                             (static_cast<std::size_t>(bytes[bytes.size() - 1]) << 24);
    return {bytes.begin() + TStrmDskObj::kHeaderSize, bytes.begin() + static_cast<std::ptrdiff_t>(tail)};
}

// Reads one object of class T from the fixture bytes with the given file
// version, and checks that the record used exactly those bytes.
template <class T>
std::unique_ptr<T> LoadFixture(const FixtureBytes& fixture, std::int32_t version, std::uint16_t id) {
    const std::string path = TempStreamPath();
    {
        TModelStrmDskObj strm;
        strm.OpenWriteStrm(path);
        strm.WriteHeaderStr("fixture");
        strm.Write(fixture.bytes.data(), static_cast<std::int32_t>(fixture.bytes.size()));
        strm.CloseStrm();
    }
    ScopedAnlaegFilVersion scoped(version);
    TModelStrmDskObj strm;
    strm.OpenReadStrm(path);
    strm.ReadHeaderStr();
    std::unique_ptr<T> obj;
    try {
        obj = strm.ReadObj<T>(id);
    } catch (...) {
        strm.CloseStrm();
        std::filesystem::remove(path);
        throw;
    }
    EXPECT_EQ(strm.GetStrmPos(), TStrmDskObj::kHeaderSize + static_cast<std::int32_t>(fixture.size()))
        << "version " << version << " did not read exactly its bytes";
    strm.CloseStrm();
    std::filesystem::remove(path);
    return obj;
}

// Saves and loads an object with the newest layout.
template <class T>
std::unique_ptr<T> RoundTrip(const T& obj) {
    FixtureBytes bytes;
    bytes.bytes = SavedBytes(obj);
    return LoadFixture<T>(bytes, kNyesteFilVersion, obj.RegId());
}

} // namespace kursvang::testing

namespace kursvang::testing {

// Every prefix of the object's record, in a file that ends there, is refused
// with one of the system's errors (never a crash, never a half-read object).
template <class T>
void ExpectEveryPrefixRefused(const T& obj) {
    const std::vector<std::uint8_t> record = SavedBytes(obj);
    const std::string full = TempStreamPath();
    {
        TModelStrmDskObj strm;
        strm.OpenWriteStrm(full);
        strm.WriteHeaderStr("prefix");
        strm.CloseStrm();
    }
    const std::vector<std::uint8_t> header = [&] {
        auto b = ReadFileBytes(full);
        return std::vector<std::uint8_t>(b.begin(), b.begin() + TStrmDskObj::kHeaderSize);
    }();
    std::filesystem::remove(full);
    for (std::size_t len = 0; len < record.size(); ++len) {
        const std::string path = TempStreamPath();
        {
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(header.data()),
                      static_cast<std::streamsize>(header.size()));
            out.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(len));
        }
        ScopedAnlaegFilVersion version(kNyesteFilVersion);
        TModelStrmDskObj strm;
        strm.OpenReadStrm(path);
        strm.ReadHeaderStr();
        EXPECT_THROW(strm.ReadObj<T>(obj.RegId()), Exception) << "record cut to " << len << " bytes";
        strm.CloseStrm();
        std::filesystem::remove(path);
    }
}

} // namespace kursvang::testing
