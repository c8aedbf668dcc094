// Writing and reading a customer file of 500 shares with 200 movements each
// through the customer-file frame (one replacement of the file, forced to the
// disk, then the customer block read back into a customer), beside a floor
// that writes the same bytes the same safe way and reads them back.

#include "kursvang/datafiles/kunde_fil_model.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/user_interface.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace kursvang;

struct Fixture {
    Fixture() {
        char tmpl[] = "/tmp/kv-bench-kundefil-XXXXXX";
        root = ::mkdtemp(tmpl);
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
        InstallKundeFilModel();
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
    ~Fixture() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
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
        WriteAnlaegData(f.file, *f.kunde, false);
        std::unique_ptr<TKunde> back = LoadAnlaegData(f.file);
        benchmark::DoNotOptimize(back.get());
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(f.file));
}

void BM_KundeFil_Write(benchmark::State& state) {
    Fixture& f = TheFixture();
    ScopedUserInterface scope(f.ui);
    for (auto _ : state) {
        WriteAnlaegData(f.file, *f.kunde, false);
    }
}

void BM_KundeFil_Read(benchmark::State& state) {
    Fixture& f = TheFixture();
    ScopedUserInterface scope(f.ui);
    WriteAnlaegData(f.file, *f.kunde, false);
    for (auto _ : state) {
        std::unique_ptr<TKunde> back = LoadAnlaegData(f.file);
        benchmark::DoNotOptimize(back.get());
    }
}

// The floor: the same bytes written to a new file beside the old one, forced
// to the disk and renamed over it, then read back whole.
void BM_KundeFil_Floor(benchmark::State& state) {
    Fixture& f = TheFixture();
    {
        ScopedUserInterface scope(f.ui);
        WriteAnlaegData(f.file, *f.kunde, false);
    }
    std::ifstream in(f.file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string floorFile = (f.root / "floor.6D1").string();
    for (auto _ : state) {
        const std::string temp = floorFile + ".tmp";
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temp.c_str(), floorFile.c_str()) != 0) {
            state.SkipWithError("floor write failed");
            break;
        }
        std::ifstream back(floorFile, std::ios::binary);
        std::string read{std::istreambuf_iterator<char>(back), std::istreambuf_iterator<char>()};
        benchmark::DoNotOptimize(read.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

BENCHMARK(BM_KundeFil_WriteRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KundeFil_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KundeFil_Write)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KundeFil_Read)->Unit(benchmark::kMillisecond);

} // namespace
