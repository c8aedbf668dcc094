// 1,000,000 small objects written to a stream file and read back through the
// class factory, beside a floor that writes the same bytes in blocks with the
// same sync and rename and reads them back with plain reads.
#include "bench_support.h"
#include "kursvang/foundation/strm_dsk_obj.h"

#include <benchmark/benchmark.h>
#include <cstring>

using namespace kursvang;

namespace {

// Times a million fixed-size records going out to a file and back, once through the stream class
// and once through hand-packed memory copies. Both sides generate the same values from the loop
// index, so their files can be compared byte for byte. The plain side borrows the bytes around the
// records from a file the stream wrote, and its timing starts only after one full comparison has
// matched. All files live in one shared temporary folder.
constexpr int kCount = 1000000;
constexpr std::uint16_t kId = 15000;
// 2 + 4 + 8 bytes. Must follow any change to the fields Save writes, since the floor finds the
// tail and steps from record to record by this size.
constexpr std::size_t kRecord = 14;

// A small record: a day number and a price (id, i32, f64: 14 bytes).
class TBenchPrice : public TObjStrmBase {
public:
    const char* ClassName() const override { return "TBenchPrice"; }
    std::uint16_t RegId() const override { return kId; }
    void Save(TStrmDskObj& s) const override {
        TObjStrmBase::Save(s);
        s.WriteI32(Day);
        s.WriteDouble(Price);
    }
    void Load(TStrmDskObj& s) override {
        TObjStrmBase::Load(s);
        Day = s.ReadI32();
        Price = s.ReadDouble();
    }
    std::int32_t Day = 0;
    double Price = 0;
};

class TBenchStream : public TStrmDskObj {
public:
    std::unique_ptr<TObjStrmBase> CreateObjById(std::uint16_t id) override {
        // Builds the one class used here; any other id goes on to the base class.
        if (id == kId) {
            return LoadObject<TBenchPrice>(*this);
        }
        return TStrmDskObj::CreateObjById(id);
    }
};

bench::TempFolder& folder() {
    static bench::TempFolder f("streams");
    return f;
}

void WriteStream(const std::string& file) {
    TBenchStream s;
    s.BufferSize = bench::kBlock;
    s.OpenWriteStrm(file);
    s.WriteHeaderStr("bench");
    // One object is reused for all records, so the write side allocates none per record.
    TBenchPrice p;
    for (int i = 0; i < kCount; ++i) {
        p.Day = 42000 + i;
        // Quarters are exact in a double, so the sum read back is exact too: 0.25 *
        // 499,999,500,000 = 124,999,875,000.
        p.Price = i * 0.25;
        p.Save(s);
    }
    s.CloseStrm();
}

double ReadStream(const std::string& file) {
    TBenchStream s;
    s.BufferSize = bench::kBlock;
    s.OpenReadStrm(file);
    s.ReadHeaderStr();
    double sum = 0;
    for (int i = 0; i < kCount; ++i) {
        auto obj = s.ReadNext();
        // The unchecked cast holds because WriteStream puts only TBenchPrice records in the file.
        sum += static_cast<TBenchPrice&>(*obj).Price;
    }
    s.CloseStrm();
    return sum;
}

void BM_StreamWriteRead(benchmark::State& state) {
    const std::string file = folder().File("stream.dat");
    for (auto _ : state) {
        WriteStream(file);
        benchmark::DoNotOptimize(ReadStream(file));
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

// The header and the tail the stream writes around its records: the floor
// copies them, so that it writes exactly the stream's bytes.
struct Frame {
    std::vector<char> header;
    std::vector<char> tail;
};

const Frame& frame() {
    // Built on the first call, which writes a whole stream file; WriteFloor's call before the
    // timed loop keeps that cost out of the measurement.
    static const Frame f = [] {
        const std::string file = folder().File("frame.dat");
        WriteStream(file);
        const std::vector<char> all = bench::FileBytes(file);
        const std::size_t records = static_cast<std::size_t>(kCount) * kRecord;
        Frame fr;
        fr.header.assign(all.begin(), all.begin() + TStrmDskObj::kHeaderSize);
        // The tail is whatever follows the header and 1,000,000 * 14 = 14,000,000 record bytes.
        fr.tail.assign(all.begin() + TStrmDskObj::kHeaderSize + static_cast<std::ptrdiff_t>(records),
                       all.end());
        std::filesystem::remove(file);
        return fr;
    }();
    return f;
}

// Encodes the records into one reused block and writes each block when full.
void WriteFloor(const std::string& file, std::vector<char>& block) {
    const Frame& fr = frame();
    bench::DurableFile out(file);
    block.resize(bench::kBlock);
    std::size_t fill = 0;
    auto put = [&](const void* p, std::size_t n) {
        // A piece is never split: a block that can't take it whole goes out short. Each piece must
        // therefore fit in one block.
        if (fill + n > block.size()) {
            bench::WriteBlocks(out.Fd(), block.data(), fill);
            fill = 0;
        }
        std::memcpy(block.data() + fill, p, n);
        fill += n;
    };
    put(fr.header.data(), fr.header.size());
    for (int i = 0; i < kCount; ++i) {
        const std::int32_t day = 42000 + i;
        const double price = i * 0.25;
        char rec[kRecord];
        // Copied field by field at offsets 0, 2 and 6, because a struct of these types would
        // usually carry padding.
        std::memcpy(rec, &kId, 2);
        std::memcpy(rec + 2, &day, 4);
        std::memcpy(rec + 6, &price, 8);
        put(rec, kRecord);
    }
    put(fr.tail.data(), fr.tail.size());
    // The last, partly filled block must go out before Commit.
    bench::WriteBlocks(out.Fd(), block.data(), fill);
    out.Commit();
}

double ReadFloor(const std::string& file, std::vector<char>& bytes) {
    bench::ReadFilePlain(file, bytes);
    const char* p = bytes.data() + TStrmDskObj::kHeaderSize;
    double sum = 0;
    for (int i = 0; i < kCount; ++i, p += kRecord) {
        std::uint16_t id = 0;
        std::memcpy(&id, p, 2);
        if (id != kId) {
            throw std::runtime_error("floor: wrong id");
        }
        std::int32_t day = 0;
        double price = 0;
        std::memcpy(&day, p + 2, 4);
        std::memcpy(&price, p + 6, 8);
        // The day isn't part of the sum, so this keeps its read from being optimised away.
        benchmark::DoNotOptimize(day);
        sum += price;
    }
    return sum;
}

void BM_StreamWriteReadFloor(benchmark::State& state) {
    const std::string file = folder().File("floor.dat");
    std::vector<char> block;
    std::vector<char> bytes;
    // Also sizes the block and builds the frame ahead of the timing.
    WriteFloor(file, block);
    WriteStream(folder().File("check.dat"));
    if (bench::FileBytes(file) != bench::FileBytes(folder().File("check.dat"))) {
        state.SkipWithError("the floor writes other bytes than the stream");
        return;
    }
    for (auto _ : state) {
        WriteFloor(file, block);
        benchmark::DoNotOptimize(ReadFloor(file, bytes));
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

} // namespace

// Wall time, because waiting for the disk would hardly show in CPU time.
BENCHMARK(BM_StreamWriteRead)->Unit(benchmark::kMillisecond)->MinTime(bench::kMinSeconds)->UseRealTime();
BENCHMARK(BM_StreamWriteReadFloor)->Unit(benchmark::kMillisecond)->MinTime(bench::kMinSeconds)->UseRealTime();
