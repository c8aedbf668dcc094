#pragma once
// Helpers of the customer and bridge tests: a stream file holding given bytes after its header, and the
// bytes an object writes.

#include "kursvang/foundation/strm_dsk_obj.h"
#include "kursvang/model/frr_basis.h"
#include "kursvang/model/model_factory.h"
#include "kursvang/test_support/files.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace kursvang::testing {

// A file in a folder of the test program, removed when the program ends.
inline std::filesystem::path tempStreamPath(const std::string& tag) {
    static std::atomic<int> counter{0};
    static const test_support::TempDir dir("kv-model-streams");
    return dir.Path() / (tag + "_" + std::to_string(counter++) + ".dat");
}

// A stream file whose objects area holds exactly `bytes`; opened for reading after the header.
class StreamWithBytes {
public:
    explicit StreamWithBytes(const std::vector<std::uint8_t>& bytes, const std::string& tag = "bytes") {
        path_ = tempStreamPath(tag);
        {
            TStrmDskObj w;
            w.OpenWriteStrm(path_.string());
            w.WriteHeaderStr("model test");
            if (!bytes.empty())
                w.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
            w.CloseStrm();
        }
        strm.OpenReadStrm(path_.string());
        strm.ReadHeaderStr();
        start_ = strm.GetStrmPos();
    }
    ~StreamWithBytes() {
        strm.AbortStrm();
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    // Bytes consumed since the header.
    std::int32_t consumed() const { return strm.GetStrmPos() - start_; }

    TStrmDskObj strm;

private:
    std::filesystem::path path_;
    std::int32_t start_ = 0;
};

// The bytes that `write` puts after the header of a fresh stream file.
inline std::vector<std::uint8_t> bytesWritten(const std::function<void(TStrmDskObj&)>& write) {
    auto path = tempStreamPath("written");
    std::int32_t start = 0, end = 0;
    {
        TStrmDskObj w;
        w.OpenWriteStrm(path.string());
        w.WriteHeaderStr("model test");
        start = w.GetStrmPos();
        write(w);
        end = w.GetStrmPos();
        w.CloseStrm();
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return std::vector<std::uint8_t>(all.begin() + start, all.begin() + end);
}

// The object of class `id` read from a stream file whose objects area holds
// exactly `bytes`, as a file of `version` reads it; `consumed`, when given,
// gets the number of bytes the read took.
template <class T>
std::unique_ptr<T> readAtVersion(const std::vector<std::uint8_t>& bytes, int version, std::uint16_t id,
                                 std::int32_t* consumed = nullptr) {
    ScopedAnlaegFilVersion scoped(version);
    const auto path = tempStreamPath("version");
    {
        TStrmDskObj w;
        w.OpenWriteStrm(path.string());
        w.WriteHeaderStr("x");
        w.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        w.CloseStrm();
    }
    TModelStrmDskObj r;
    r.OpenReadStrm(path.string());
    r.ReadHeaderStr();
    const std::int32_t start = r.GetStrmPos();
    auto obj = r.ReadObj<T>(id);
    if (consumed)
        *consumed = r.GetStrmPos() - start;
    r.CloseStrm();
    std::filesystem::remove(path);
    return obj;
}

} // namespace kursvang::testing
