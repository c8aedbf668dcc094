// Writing and reading a customer file of 500 shares with 200 movements each
// through the customer-file frame (one replacement of the file, forced to the
// disk, then the customer block read back into a customer), beside a floor
// that writes the same bytes the same safe way and reads them back.

#include "bench_support.h"
#include "kursvang/datafiles/kunde_fil_model.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/user_interface.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace kursvang;

struct Fixture {
    Fixture() {
        root = folder.Path();
        ::setenv("HOME", (root / "home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root / "home/.config").c_str(), 1);
        ::setenv("KURSVANG_MACHINE_DIR", (root / "machine").c_str(), 1);
        ::setenv("KURSVANG_WINDIR", (root / "windows").c_str(), 1);
        fs::create_directories(root / "windows");
        fs::create_directories(root / "home/.config");
        CreatePrvdLoadList();
        TPrvdObjLoad::Register(std::make_unique<TASObjLoad>());
        TPrvdObjLoad::Register(std::make_unique<TAPObjLoad>());
        TPrvdObjLoad::Register(std::make_unique<TAnlaegObjLoad>());
        RegisterKundeClasses();
        CurrentKundeFilContext().standAlone = false;
        file = (root / "12345.6D1").string();
        kunde = MakeBusinessObj<TKunde>(nullptr);
        kunde->KundeNr = "12345";
        kunde->Person1().Navn = "Anne Hansen";
        kunde->Person1().CprNr = "0101701234";
        for (int s = 0; s < 500; ++s) {
            auto a = kunde->CreateAktie();
            char isin[13];
            std::snprintf(isin, sizeof isin, "DK%010d", s);
            a->Fondskode = isin;
            a->Navn = "Aktie " + std::to_string(s);
            TAktie* aktie = kunde->AddAktie(std::move(a));
            for (int m = 0; m < 200; ++m) {
                auto mv = aktie->CreateBevaegelse();
                auto* b = static_cast<TBevagelseAktie*>(mv.get());
                b->Dato = EncodeDate(2010, 1, 1) + m * 10;
                b->Antal = m % 3 == 2 ? -5 : 10;
                b->AntalKorr = b->Antal;
                b->StykStr = 100;
                b->NomBelob = b->Antal * 100;
                b->Kurs = 100 + m;
                b->Person = m % 2 == 0 ? pPerson1 : pPerson2;
                b->PostType = b->Antal < 0 ? ptSalg : ptKob;
                aktie->AddBevaegelse(std::move(mv));
            }
        }
    }
    bench::TempFolder folder{"kundefil"};
    fs::path root;
    std::string file;
    std::unique_ptr<TKunde> kunde;
    QuietUserInterface ui;
};

Fixture& TheFixture() {
    static Fixture f;
    return f;
}

void BM_KundeFil_WriteRead(benchmark::State& state) {
    Fixture& f = TheFixture();
    ScopedUserInterface scope(f.ui);
    for (auto _ : state) {
        WriteAnlaegData(f.file, *f.kunde, nullptr);
        std::unique_ptr<TKunde> back = LoadAnlaegData(f.file);
        benchmark::DoNotOptimize(back.get());
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(f.file));
}

void BM_KundeFil_Write(benchmark::State& state) {
    Fixture& f = TheFixture();
    ScopedUserInterface scope(f.ui);
    for (auto _ : state) {
        WriteAnlaegData(f.file, *f.kunde, nullptr);
    }
}

void BM_KundeFil_Read(benchmark::State& state) {
    Fixture& f = TheFixture();
    ScopedUserInterface scope(f.ui);
    WriteAnlaegData(f.file, *f.kunde, nullptr);
    for (auto _ : state) {
        std::unique_ptr<TKunde> back = LoadAnlaegData(f.file);
        benchmark::DoNotOptimize(back.get());
    }
}

// The floor: the same bytes written in blocks to a new file beside the old
// one, forced to the disk, renamed over it and the folder synced, then read
// back with plain reads into a reused buffer.
void BM_KundeFil_Floor(benchmark::State& state) {
    Fixture& f = TheFixture();
    {
        ScopedUserInterface scope(f.ui);
        WriteAnlaegData(f.file, *f.kunde, nullptr);
    }
    const std::vector<char> bytes = bench::FileBytes(f.file);
    const std::string floorFile = (f.root / "floor.6D1").string();
    std::vector<char> back;
    for (auto _ : state) {
        bench::WriteFileDurably(floorFile, bytes.data(), bytes.size());
        bench::ReadFilePlain(floorFile, back);
        benchmark::DoNotOptimize(back.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

BENCHMARK(BM_KundeFil_WriteRead)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(kursvang::bench::kMinSeconds)
    ->UseRealTime();
BENCHMARK(BM_KundeFil_Floor)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(kursvang::bench::kMinSeconds)
    ->UseRealTime();
BENCHMARK(BM_KundeFil_Write)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KundeFil_Read)->Unit(benchmark::kMillisecond);

} // namespace
