// 1,000,000 small objects written to a stream file and read back through the
// class factory, beside a floor that writes and reads the same bytes field by
// field with plain buffered stdio. The goal is to stay within 3x of the floor.
#include "kursvang/foundation/strm_dsk_obj.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

using namespace kursvang;

namespace {

constexpr int kCount = 1000000;

// A small record: a day number and a price (id, i32, f64: 14 bytes).
class TBenchPrice : public TObjStrmBase {
public:
    const char* ClassName() const override { return "TBenchPrice"; }
    std::uint16_t RegId() const override { return 15000; }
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
        if (id == 15000) {
            return LoadObject<TBenchPrice>(*this);
        }
        return TStrmDskObj::CreateObjById(id);
    }
};

std::string BenchFile(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(getpid()))).string();
}

void WriteStream(const std::string& file) {
    TBenchStream s;
    s.BufferSize = 4096;
    s.OpenWriteStrm(file);
    s.WriteHeaderStr("bench");
    TBenchPrice p;
    for (int i = 0; i < kCount; ++i) {
        p.Day = 42000 + i;
        p.Price = i * 0.25;
        p.Save(s);
    }
    s.CloseStrm();
}

void BM_StreamWrite(benchmark::State& state) {
    const std::string file = BenchFile("kv_bench_stream_");
    for (auto _ : state) {
        WriteStream(file);
    }
    std::filesystem::remove(file);
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_StreamRead(benchmark::State& state) {
    const std::string file = BenchFile("kv_bench_stream_");
    WriteStream(file);
    for (auto _ : state) {
        TBenchStream s;
        s.BufferSize = 4096;
        s.OpenReadStrm(file);
        s.ReadHeaderStr();
        double sum = 0;
        for (int i = 0; i < kCount; ++i) {
            auto obj = s.ReadNext();
            sum += static_cast<TBenchPrice&>(*obj).Price;
        }
        benchmark::DoNotOptimize(sum);
        s.CloseStrm();
    }
    std::filesystem::remove(file);
    state.SetItemsProcessed(state.iterations() * kCount);
}

void WriteFloor(const std::string& file) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    std::setvbuf(f, nullptr, _IOFBF, 4096);
    char header[268] = {};
    std::fwrite(header, 1, sizeof header, f);
    for (int i = 0; i < kCount; ++i) {
        const std::uint16_t id = 15000;
        const std::int32_t day = 42000 + i;
        const double price = i * 0.25;
        std::fwrite(&id, 2, 1, f);
        std::fwrite(&day, 4, 1, f);
        std::fwrite(&price, 8, 1, f);
    }
    std::fclose(f);
}

void BM_FloorWrite(benchmark::State& state) {
    const std::string file = BenchFile("kv_bench_floor_");
    for (auto _ : state) {
        WriteFloor(file);
    }
    std::filesystem::remove(file);
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_FloorRead(benchmark::State& state) {
    const std::string file = BenchFile("kv_bench_floor_");
    WriteFloor(file);
    for (auto _ : state) {
        std::FILE* f = std::fopen(file.c_str(), "rb");
        std::setvbuf(f, nullptr, _IOFBF, 4096);
        char header[268];
        benchmark::DoNotOptimize(std::fread(header, 1, sizeof header, f));
        double sum = 0;
        for (int i = 0; i < kCount; ++i) {
            std::uint16_t id = 0;
            std::int32_t day = 0;
            double price = 0;
            if (std::fread(&id, 2, 1, f) != 1 || std::fread(&day, 4, 1, f) != 1 ||
                std::fread(&price, 8, 1, f) != 1) {
                state.SkipWithError("short read");
                break;
            }
            sum += price;
        }
        benchmark::DoNotOptimize(sum);
        std::fclose(f);
    }
    std::filesystem::remove(file);
    state.SetItemsProcessed(state.iterations() * kCount);
}

} // namespace

BENCHMARK(BM_StreamWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorRead)->Unit(benchmark::kMillisecond);
