// A customer of 500 shares with 200 movements each: saved and loaded through the customer record, beside a
// floor that writes and reads the same bytes; and the full share-gains operation through the bridge and the
// real calculation library.

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/strm_dsk_obj.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/call_dll.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/model_context.h"
#include "kursvang/model/model_factory.h"
#include "large_customer.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

using namespace kursvang;

namespace {

const std::filesystem::path& dir() {
    static const std::filesystem::path d = [] {
        auto p = std::filesystem::temp_directory_path() /
                 ("kursvang_bench_customer_" + std::to_string(::getpid()));
        std::filesystem::create_directories(p / "config");
        ::setenv("XDG_CONFIG_HOME", (p / "config").c_str(), 1);
        return p;
    }();
    return d;
}

TKunde& customer() {
    static std::unique_ptr<TKunde> k = bench::MakeLargeCustomer();
    return *k;
}

struct Quiet {
    Quiet() { dir(); }
    ScriptedUserInterface ui;
    ScopedUserInterface scopedUi{ui};
    ScriptedModelContext ctx;
    ScopedModelContext scopedCtx{ctx};
};

void BM_KundeSaveLoad(benchmark::State& state) {
    Quiet q;
    TKunde& k = customer();
    const auto path = (dir() / "kunde.dat").string();
    for (auto _ : state) {
        {
            TStrmDskObj w;
            w.BufferSize = 4096; // as the data files use it
            w.OpenWriteStrm(path);
            w.WriteHeaderStr("bench");
            k.Save(w);
            w.CloseStrm();
        }
        ScopedAnlaegFilVersion v(716);
        TModelStrmDskObj r;
        r.BufferSize = 4096;
        r.OpenReadStrm(path);
        r.ReadHeaderStr();
        auto loaded = r.ReadObj<TKunde>(12600);
        benchmark::DoNotOptimize(loaded.get());
        r.CloseStrm();
    }
    state.SetLabel(std::to_string(std::filesystem::file_size(path)) + " bytes");
}
BENCHMARK(BM_KundeSaveLoad)->Unit(benchmark::kMillisecond);

// The floor: the same bytes written and read back with plain buffered I/O.
void BM_KundeFloor(benchmark::State& state) {
    Quiet q;
    const auto src = dir() / "kunde.dat";
    if (!std::filesystem::exists(src)) {
        TStrmDskObj w;
        w.OpenWriteStrm(src.string());
        w.WriteHeaderStr("bench");
        customer().Save(w);
        w.CloseStrm();
    }
    std::ifstream in(src, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto path = (dir() / "floor.dat").string();
    for (auto _ : state) {
        {
            std::FILE* f = std::fopen(path.c_str(), "wb");
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        std::vector<char> back(bytes.size());
        std::FILE* f = std::fopen(path.c_str(), "rb");
        const std::size_t n = std::fread(back.data(), 1, back.size(), f);
        std::fclose(f);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_KundeFloor)->Unit(benchmark::kMillisecond);

// The whole share-gains operation through the bridge: hand-in, gains, every sales line read back.
void BM_BeregnAvanceAktie(benchmark::State& state) {
    Quiet q;
    KalkyleLibrary lib;
    TXMLLog log;
    TCallDll bridge(lib, log);
    SetCalcBridge(&bridge);
    TKunde& k = customer();
    bridge.SetKunde(&k);
    bridge.BeregnGranseKontrol();
    for (auto _ : state)
        bridge.BeregnAvanceAktie(true);
    SetCalcBridge(nullptr);
}
BENCHMARK(BM_BeregnAvanceAktie)->Unit(benchmark::kMillisecond);

} // namespace
