// A customer of 500 shares with 200 movements each: saved and loaded through the customer record, beside a
// floor that writes and reads the same bytes; and the full share-gains operation through the bridge and the
// real calculation library.

#include "bench_support.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/strm_dsk_obj.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/call_dll.h"
#include "kursvang/model/kalkyle_api.h"
#include "kursvang/model/kalkyle_forbindelse.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/model_context.h"
#include "kursvang/model/model_factory.h"
#include "large_customer.h"
#include "recording_kalkyle.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <unistd.h>
#include <vector>

using namespace kursvang;
using kursvang::bench::RecordingKalkyle;

namespace {

const std::filesystem::path& dir() {
    static bench::TempFolder folder("customer");
    static const std::filesystem::path d = [] {
        std::filesystem::create_directories(folder.Path() / "config");
        ::setenv("XDG_CONFIG_HOME", (folder.Path() / "config").c_str(), 1);
        return folder.Path();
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
BENCHMARK(BM_KundeSaveLoad)->Unit(benchmark::kMillisecond)->MinTime(bench::kMinSeconds)->UseRealTime();

// The floor: the same bytes written in blocks with the same sync and rename,
// and read back with plain reads into a reused buffer.
void BM_KundeSaveLoadFloor(benchmark::State& state) {
    Quiet q;
    const auto src = (dir() / "source.dat").string();
    {
        TStrmDskObj w;
        w.BufferSize = 4096;
        w.OpenWriteStrm(src);
        w.WriteHeaderStr("bench");
        customer().Save(w);
        w.CloseStrm();
    }
    const std::vector<char> bytes = bench::FileBytes(src);
    const auto path = (dir() / "floor.dat").string();
    std::vector<char> back;
    for (auto _ : state) {
        bench::WriteFileDurably(path, bytes.data(), bytes.size());
        bench::ReadFilePlain(path, back);
        benchmark::DoNotOptimize(back.data());
    }
    state.SetLabel(std::to_string(bytes.size()) + " bytes");
}
BENCHMARK(BM_KundeSaveLoadFloor)->Unit(benchmark::kMillisecond)->MinTime(bench::kMinSeconds)->UseRealTime();

// Both persons' gains, as the customer window computes them for a couple.
void BeregnBeggePersoner(TKunde& k) {
    BeregningsRamme ramme = k.GetBeregningsRamme();
    for (std::uint8_t p = 0; p < 2; ++p) {
        ramme.person = p;
        k.AnvendAvanceAktier(k.StartetBeregning().AvanceAktier(ramme, true));
    }
}

// The sales lines the library computed for the customer (both persons).
std::size_t CountSalesLines(const TKunde& k) {
    std::size_t lines = 0;
    for (std::int32_t i = 0; i < k.Aktier().Count(); ++i) {
        const auto* aktie = static_cast<const TAktie*>(k.Aktier().GetItem(i));
        for (int p = 0; p < 2; ++p) {
            if (const TNySalgPerson* ns = aktie->GetNySalgPerson(p)) {
                lines += static_cast<std::size_t>(ns->CountAvanceObj());
            }
        }
    }
    return lines;
}

// The whole share-gains operation of both persons through the bridge: hand-in,
// gains, every sales line read back and put into the customer.
void BM_BeregnAvanceAktie(benchmark::State& state) {
    Quiet q;
    KalkyleLibrary lib;
    TXMLLog log;
    TKunde& k = customer();
    const auto beregning = NyBeregning(k, lib, log);
    k.KontrollerGraenser();
    for (auto _ : state) {
        BeregnBeggePersoner(k);
    }
    const std::size_t lines = CountSalesLines(k);
    if (lines == 0) {
        state.SkipWithError("the customer makes no sale");
    }
    state.counters["salgslinier"] = static_cast<double>(lines);
}
BENCHMARK(BM_BeregnAvanceAktie)->Unit(benchmark::kMillisecond)->MinTime(bench::kMinSeconds)->UseRealTime();

// The reference: the library alone, given the calls the bridge made for both
// persons (same records, same computations, same read-backs).
void BM_BeregnAvanceAktieLibraryAlone(benchmark::State& state) {
    Quiet q;
    RecordingKalkyle recorder;
    {
        TXMLLog log;
        TKunde& k = customer();
        const auto beregning = NyBeregning(k, recorder, log);
        k.KontrollerGraenser();
        recorder.Calls.clear();
        BeregnBeggePersoner(k);
    }
    KalkyleLibrary lib;
    for (auto _ : state) {
        for (const auto& call : recorder.Calls) {
            call(lib);
        }
    }
    state.counters["kald"] = static_cast<double>(recorder.Calls.size());
}
BENCHMARK(BM_BeregnAvanceAktieLibraryAlone)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::kMinSeconds)
    ->UseRealTime();

} // namespace
