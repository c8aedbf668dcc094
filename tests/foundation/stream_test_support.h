#pragma once
// Temporary folders and byte helpers for the object-stream tests.

#include "kursvang/foundation/strm_dsk_obj.h"
#include "kursvang/test_support/files.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace kursvang::test {

class TempDir : public test_support::TempDir {
public:
    TempDir()
        : test_support::TempDir("kv-streams") {}
    /// Names of the entries in the folder (to see that no work file is left behind).
    std::vector<std::string> Entries() const {
        const auto names = test_support::TempDir::Entries();
        return {names.begin(), names.end()};
    }
};

using Bytes = std::vector<std::uint8_t>;

inline Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes Slice(const Bytes& b, std::size_t from, std::size_t len) {
    return Bytes(b.begin() + static_cast<std::ptrdiff_t>(from),
                 b.begin() + static_cast<std::ptrdiff_t>(from + len));
}

inline std::int32_t I32At(const Bytes& b, std::size_t at) {
    return static_cast<std::int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
                                     (static_cast<std::uint32_t>(b[at + 3]) << 24));
}

/// The bytes one object's Save writes (after a 268-byte header of a scratch file).
inline Bytes RecordBytes(const TObjStrmBase& obj, const TempDir& dir) {
    const std::string file = dir.File("record.tmp");
    {
        TStrmDskObj s;
        s.OpenWriteStrm(file);
        s.WriteHeaderStr("");
        obj.Save(s);
        s.CloseStrm();
    }
    Bytes all = ReadAll(file);
    const std::int32_t tailPos = I32At(all, all.size() - 4);
    std::filesystem::remove(file);
    return Slice(all, 268, static_cast<std::size_t>(tailPos) - 268);
}

/// Writes one object after a header and reads it back through the factory.
inline std::unique_ptr<TObjStrmBase> RoundTrip(const TObjStrmBase& obj, const TempDir& dir) {
    const std::string file = dir.File("roundtrip.tmp");
    {
        TStrmDskObj s;
        s.BufferSize = 4096;
        s.OpenWriteStrm(file);
        s.WriteHeaderStr("");
        obj.Save(s);
        s.CloseStrm();
    }
    TStrmDskObj s;
    s.OpenReadStrm(file);
    s.ReadHeaderStr();
    auto back = s.ReadNext();
    s.CloseStrm();
    std::filesystem::remove(file);
    return back;
}

} // namespace kursvang::test
