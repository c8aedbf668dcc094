// The customer list of a firm with many customers: 5,000 and 20,000 customer
// files (copies of one demo customer, each with its own customer number in
// its file name and master data and its own name) and the list's window as
// the program builds it.
// - open: the window made and set up (the list file read, sorted by number,
//   the grid filled);
// - update ("Opdater"): the open window reads the list file again and refills;
// - save: the update of one entry after a customer file was saved (its master
//   data read, its entry written into the list file);
// - rebuild ("Genopbyg"): the customer files scanned, the list written anew,
//   read again and shown.
// Each beside a floor that does the same job with plain code: plain block
// reads and a plain parser of the stream's tail and entries, the entries
// sorted by number, the same cell texts into a bare table of the same size,
// the same list bytes written durably (the floor's own bytes, each entry's
// name, initials and days read from its file's master data, checked once
// against the work's file; the save's floor writes the work's recorded
// result). The growth benchmark times each work at both sizes: its counters
// are the time at 20,000 over the time at 5,000, divided by 4 (goal 1.1).

#include "bench_qt_app.h"
#include "bench_support.h"
#include "kursvang/datafiles/kunde_list.h"
#include "kursvang/datafiles/kundeliste_service.h"
#include "kursvang/datafiles/kundeliste_texts.h"
#include "kursvang/datafiles/stamdata_record.h"
#include "kursvang/datafiles_qt/kunde_valg.h"
#include "kursvang/foundation/civil_days.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/tools/demo_data.h"

#include <QAction>
#include <QTableWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

using namespace kursvang;

namespace {

namespace fs = std::filesystem;

constexpr int kSmall = 5000;
constexpr int kLarge = 20000;

// ---- The plain reading of a stream file -------------------------------------------------------------

std::int32_t I32(const char* p) {
    std::uint32_t v = 0;
    std::memcpy(&v, p, 4);
    return static_cast<std::int32_t>(v);
}
std::int16_t I16(const char* p) {
    std::uint16_t v = 0;
    std::memcpy(&v, p, 2);
    return static_cast<std::int16_t>(v);
}

struct Mark {
    std::int32_t pos;
    std::string name;
};

// The bookmarks of a tail: 78 00 73 00 69 00, count, per bookmark 6E 00, position, value, name.
void ParseTail(const char* p, const char* end, std::vector<Mark>& marks) {
    marks.clear();
    p += 6;
    const int n = static_cast<std::uint16_t>(I16(p));
    p += 2;
    marks.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n && p + 9 <= end; ++i) {
        const std::int32_t pos = I32(p + 2);
        const auto len = static_cast<unsigned char>(p[8]);
        marks.push_back({pos, std::string(p + 9, len)});
        p += 9 + len;
    }
}

// The tail position the trailer names.
std::int32_t TailPos(const char* fileEnd) {
    return I32(fileEnd - 4);
}

// One list entry as plain fields (Windows-1252 texts).
struct PlainEntry {
    std::string id, navn, oprOpr, retOpr, optOpr;
    std::int16_t loebeNr = 0, oprDato = -1, retDato = -1, year = 0;
    double optDato = 0;
};

std::string ShortStr(const char*& p) {
    const auto len = static_cast<unsigned char>(*p);
    std::string s(p + 1, len);
    p += 1 + len;
    return s;
}

void ParseEntry(const char* p, PlainEntry& e) {
    p += 2; // the class identifier
    e.id = ShortStr(p);
    e.loebeNr = I16(p);
    p += 2;
    e.navn = ShortStr(p);
    e.oprOpr = ShortStr(p);
    e.oprDato = I16(p);
    p += 2;
    e.retOpr = ShortStr(p);
    e.retDato = I16(p);
    p += 2;
    e.optOpr = ShortStr(p);
    std::memcpy(&e.optDato, p, 8);
    p += 8;
    e.year = I16(p);
}

void PutI16(std::string& out, std::int16_t v) {
    out.append(reinterpret_cast<const char*>(&v), 2);
}
void PutI32(std::string& out, std::int32_t v) {
    out.append(reinterpret_cast<const char*>(&v), 4);
}
void PutStr(std::string& out, const std::string& s) {
    out += static_cast<char>(s.size());
    out += s;
}

// The list file's bytes: the header, one section per entry, the tail and the trailer.
void ListBytes(const std::string& header, const std::vector<PlainEntry>& entries, std::string& out) {
    out = header;
    std::vector<std::int32_t> positions;
    positions.reserve(entries.size());
    for (const PlainEntry& e : entries) {
        positions.push_back(static_cast<std::int32_t>(out.size()));
        PutI16(out, 8060);
        PutStr(out, e.id);
        PutI16(out, e.loebeNr);
        PutStr(out, e.navn);
        PutStr(out, e.oprOpr);
        PutI16(out, e.oprDato);
        PutStr(out, e.retOpr);
        PutI16(out, e.retDato);
        PutStr(out, e.optOpr);
        out.append(reinterpret_cast<const char*>(&e.optDato), 8);
        PutI16(out, e.year);
    }
    const auto tailPos = static_cast<std::int32_t>(out.size());
    out.append("\x78\x00\x73\x00\x69\x00", 6);
    PutI16(out, static_cast<std::int16_t>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        out.append("\x6E\x00", 2);
        PutI32(out, positions[i]);
        PutI16(out, 0);
        PutStr(out, entries[i].id);
    }
    out += '\0';
    out.append("\x09"
               "DSTRMTAIL\x00",
               11);
    PutI32(out, tailPos);
}

// "dd-mm-yyyy" of a 16-bit day number counted from 1-1-1900; none for -1.
QString PlainDay(std::int16_t day) {
    const auto u = static_cast<std::uint16_t>(day);
    if (u == 0xFFFF)
        return {};
    const CivilDate c = CivilFromDays(DaysFromCivil(1900, 1, 1) + u);
    char text[32];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", c.day, c.month, static_cast<int>(c.year));
    return QString::fromLatin1(text);
}

// The grid of the local list: the mark column, then number, name, created by
// and on, changed by and on.
void FillPlain(QTableWidget& grid, const std::vector<PlainEntry>& entries) {
    grid.setRowCount(static_cast<int>(entries.size()));
    for (int r = 0; r < static_cast<int>(entries.size()); ++r) {
        const PlainEntry& e = entries[static_cast<std::size_t>(r)];
        grid.setItem(r, 0, new QTableWidgetItem(QString()));
        grid.setItem(r, 1, new QTableWidgetItem(QString::fromLatin1(e.id)));
        grid.setItem(r, 2, new QTableWidgetItem(QString::fromLatin1(e.navn)));
        grid.setItem(r, 3, new QTableWidgetItem(QString::fromLatin1(e.oprOpr)));
        grid.setItem(r, 4, new QTableWidgetItem(PlainDay(e.oprDato)));
        grid.setItem(r, 5, new QTableWidgetItem(QString::fromLatin1(e.retOpr)));
        grid.setItem(r, 6, new QTableWidgetItem(PlainDay(e.retDato)));
    }
}

// Reads a list file plainly: its entries in bookmark order.
void ReadListPlain(const std::string& file, std::vector<char>& bytes, std::vector<Mark>& marks,
                   std::vector<PlainEntry>& entries) {
    bench::ReadFilePlain(file, bytes);
    const char* end = bytes.data() + bytes.size();
    ParseTail(bytes.data() + TailPos(end), end, marks);
    entries.resize(marks.size());
    for (std::size_t i = 0; i < marks.size(); ++i)
        ParseEntry(bytes.data() + marks[i].pos, entries[i]);
}

void SortByNumber(std::vector<PlainEntry>& entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const PlainEntry& a, const PlainEntry& b) { return a.id < b.id; });
}

// The fields of a master-data record (at `record`) that a list entry takes.
void ParseStamdata(const char* record, PlainEntry& e) {
    const auto text = [record](std::size_t at, std::size_t capacity) {
        return std::string(record + at + 1,
                           std::min<std::size_t>(static_cast<unsigned char>(record[at]), capacity));
    };
    e.navn = text(stamdata::kNavn1, 80);
    e.oprOpr = text(stamdata::kOprOpr, 3);
    e.oprDato = I16(record + stamdata::kOprDato);
    e.retOpr = text(stamdata::kRetOpr, 3);
    e.retDato = I16(record + stamdata::kRetDato);
}

// Reads the master-data section of a customer file the plain way: the
// trailer, the tail, and the section's bytes up to the next section.
std::size_t ReadStamdataPlain(const std::string& file, std::vector<char>& buffer, std::vector<Mark>& marks) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    bench::Check(fd >= 0, "open");
    const off_t size = ::lseek(fd, 0, SEEK_END);
    char trailer[15];
    bench::Check(::pread(fd, trailer, 15, size - 15) == 15, "pread");
    const std::int32_t tailPos = TailPos(trailer + 15);
    buffer.resize(static_cast<std::size_t>(size - 15 - tailPos));
    bench::Check(::pread(fd, buffer.data(), buffer.size(), tailPos) == static_cast<ssize_t>(buffer.size()),
                 "pread");
    ParseTail(buffer.data(), buffer.data() + buffer.size(), marks);
    std::int32_t start = -1;
    std::int32_t next = tailPos;
    for (const Mark& m : marks)
        if (m.name == "STAMDATA")
            start = m.pos;
    for (const Mark& m : marks)
        if (m.pos > start && m.pos < next)
            next = m.pos;
    buffer.resize(static_cast<std::size_t>(next - start));
    bench::Check(::pread(fd, buffer.data(), buffer.size(), start) == static_cast<ssize_t>(buffer.size()),
                 "pread");
    ::close(fd);
    return buffer.size();
}

// ---- The world -------------------------------------------------------------------------------------

// Where the master-data record starts in a customer file and in its master-data section.
struct RecordPlace {
    std::size_t inFile = 0;
    std::size_t inSection = 0;
};

// The record of `bytes` (a whole customer file) whose customer number is `kundeNr`.
RecordPlace FindRecord(const std::vector<char>& bytes, const std::string& kundeNr) {
    const char* end = bytes.data() + bytes.size();
    std::vector<Mark> marks;
    ParseTail(bytes.data() + TailPos(end), end, marks);
    for (const Mark& m : marks) {
        if (m.name != "STAMDATA")
            continue;
        const std::string field = static_cast<char>(kundeNr.size()) + kundeNr;
        const auto at = std::search(bytes.begin() + m.pos, bytes.end(), field.begin(), field.end());
        bench::Check(at != bytes.end(), "the customer number in the master data");
        const auto inFile = static_cast<std::size_t>(at - bytes.begin()) - stamdata::kKundeNr;
        return {inFile, inFile - static_cast<std::size_t>(m.pos)};
    }
    bench::Check(false, "the master data");
    return {};
}

// Puts `text` (Windows-1252) into the record's string field at `at` of `capacity` characters.
void PutField(char* record, std::size_t at, std::size_t capacity, const std::string& text) {
    const std::size_t len = std::min(text.size(), capacity);
    record[at] = static_cast<char>(len);
    std::memcpy(record + at + 1, text.data(), len);
}

struct Area {
    KundelisteFolders folders;
    std::string listFile;
    std::vector<std::string> customerFiles; // in the order the rebuild reads them
};

struct World {
    World() {
        ::setenv("HOME", (root / "home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root / "demo/config").c_str(), 1);
        ::setenv("KURSVANG_WINDIR", (root / "demo/windows").c_str(), 1);
        ::setenv("KURSVANG_PROGRAM_DIR", (root / "demo/program").c_str(), 1);
        ::setenv("KURSVANG_MACHINE_DIR", (root / "demo/machine").c_str(), 1);
        fs::create_directories(root / "home");
        tools::WriteDemoFolder((root / "demo").string(), false);
        for (const auto& e : fs::directory_iterator(root / "demo/data/2016"))
            if (e.path().extension() == ".6D1" && (customer.empty() || e.path().string() < customer))
                customer = e.path().string();
        customerBytes = bench::FileBytes(customer);
        record = FindRecord(customerBytes, fs::path(customer).stem().string());
        const char* r = customerBytes.data() + record.inFile;
        customerName.assign(r + stamdata::kNavn1 + 1, static_cast<unsigned char>(r[stamdata::kNavn1]));
        for (int n : {kSmall, kLarge})
            areas.emplace(n, MakeArea(n));
    }
    Area MakeArea(int n) const {
        Area a;
        const fs::path rod = root / ("n" + std::to_string(n));
        fs::create_directories(rod / "2016");
        a.folders.lokalRod = rod.string();
        a.folders.lokalAarSti = (rod / "2016").string();
        a.folders.programTitel = "Kursvang 2016";
        a.folders.aarCiffer = "6";
        a.folders.aarTekst = "2016";
        a.listFile = (rod / kLokalListeNavn).string();
        std::vector<char> bytes = customerBytes;
        char* r = bytes.data() + record.inFile;
        for (int i = 0; i < n; ++i) {
            const std::string number = std::to_string(100000 + i);
            PutField(r, stamdata::kKundeNr, 20, number);
            PutField(r, stamdata::kNavn1, 80, customerName + " " + number);
            const fs::path file = rod / "2016" / (number + ".6D1");
            bench::WriteFilePlain(file.string(), bytes.data(), bytes.size());
            a.customerFiles.push_back(file.string());
        }
        std::sort(a.customerFiles.begin(), a.customerFiles.end());
        return a;
    }
    QApplication& app = bench::OffscreenApp("bench_kundeliste"); // before any widget
    bench::TempFolder folder{"kundeliste"};
    fs::path root = folder.Path();
    QuietUserInterface quiet;
    ScopedUserInterface scopedUi{quiet};
    std::string customer;
    std::vector<char> customerBytes;
    RecordPlace record;
    std::string customerName;
    std::unordered_map<int, Area> areas;
};

World& TheWorld() {
    static World w;
    return w;
}

double Seconds(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// ---- The works -------------------------------------------------------------------------------------

void OpenWindow(const Area& a) {
    TfKundeValg window(nullptr, a.folders);
    window.Setup(1, 2016, "6");
    benchmark::DoNotOptimize(window.sgKundeListe->rowCount());
}

void Rebuild(TfKundeValg& window) {
    window.miGenopbyg->trigger();
}

void SaveOne(const Area& a) {
    KundelisteAsk ask;
    std::string error;
    if (!UpdateKundeListeEntry(a.folders, a.customerFiles[a.customerFiles.size() / 2], 2016, ask, error))
        throw std::runtime_error("the entry was not saved: " + error);
}

// A window on the area whose list the rebuild has just written.
struct OpenList {
    explicit OpenList(const Area& area)
        : window(nullptr, area.folders) {
        window.Setup(1, 2016, "6");
        Rebuild(window);
    }
    TfKundeValg window;
};

// ---- The floors ------------------------------------------------------------------------------------

struct Floor {
    World& world = TheWorld(); // the application before the table
    std::vector<char> bytes;
    std::vector<Mark> marks;
    std::vector<PlainEntry> entries;
    std::string out;
    QTableWidget grid{0, 7};

    void Show(const std::string& listFile) {
        ReadListPlain(listFile, bytes, marks, entries);
        SortByNumber(entries);
        FillPlain(grid, entries);
    }
};

void OpenFloor(const Area& a) {
    Floor f;
    f.Show(a.listFile);
}

// The list the rebuild makes, into `f.out`: an entry per number of the
// files' names, each with its file's name, initials and days from its
// master-data record (where the record starts in the section recorded once
// from the demo customer), the running number and year as the work sets them
// (recorded once).
void RebuiltList(const Area& a, const PlainEntry& decoded, const std::string& header, Floor& f) {
    std::vector<char> section;
    std::vector<Mark> marks;
    std::vector<PlainEntry> made;
    std::unordered_map<std::string, std::size_t> byNumber;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(a.folders.lokalAarSti))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        ReadStamdataPlain(a.folders.lokalAarSti + "/" + name, section, marks);
        PlainEntry e = decoded;
        ParseStamdata(section.data() + f.world.record.inSection, e);
        e.id = name.substr(0, name.find('.'));
        if (byNumber.try_emplace(e.id, made.size()).second)
            made.push_back(std::move(e));
    }
    ListBytes(header, made, f.out);
}

// The rebuilt list written durably, read back and shown.
void RebuildFloor(const Area& a, const PlainEntry& decoded, const std::string& header, Floor& f) {
    RebuiltList(a, decoded, header, f);
    bench::WriteFileDurably(a.listFile, f.out.data(), f.out.size());
    f.Show(a.listFile);
}

// What the floors take from the work once, checked against the work's own list file.
struct Recorded {
    std::string header;
    PlainEntry decoded;
    std::string saved; // the list after the save of one entry
    std::string error;

    explicit Recorded(const Area& a) {
        { OpenList list(a); }
        const std::vector<char> work = bench::FileBytes(a.listFile);
        header.assign(work.data(), 268);
        std::vector<char> bytes;
        std::vector<Mark> marks;
        std::vector<PlainEntry> entries;
        ReadListPlain(a.listFile, bytes, marks, entries);
        decoded = entries.front();
        decoded.id.clear();
        std::string mine;
        ListBytes(header, entries, mine);
        if (mine != std::string(work.begin(), work.end()))
            error = "the plain list bytes differ from the work's";
        Floor floor;
        RebuiltList(a, decoded, header, floor);
        if (floor.out != std::string(work.begin(), work.end()))
            error = "the floor's rebuilt list differs from the work's";
        if (entries.size() < 2 || entries.front().navn == entries.back().navn)
            error = "the customers do not have names of their own";
        TPrvdKundeListObj list;
        list.LoadFromFile(a.listFile);
        const TPrvdKundeBlockObj& first = *list.EntryAt(0);
        if (PlainDay(first.OprDato).toStdString() != CellText(first, 4))
            error = "the plain day text differs from the window's";
        SaveOne(a);
        const std::vector<char> after = bench::FileBytes(a.listFile);
        saved.assign(after.begin(), after.end());
    }
};

const Recorded& RecordedOf(int n) {
    static std::unordered_map<int, Recorded> recorded;
    auto it = recorded.find(n);
    if (it == recorded.end())
        it = recorded.emplace(n, Recorded(TheWorld().areas.at(n))).first;
    return it->second;
}

// ---- Benchmarks ------------------------------------------------------------------------------------

template <class Body>
void Run(benchmark::State& state, int n, Body body) {
    World& w = TheWorld();
    const Area& a = w.areas.at(n);
    const Recorded& r = RecordedOf(n);
    if (!r.error.empty()) {
        state.SkipWithError(r.error.c_str());
        return;
    }
    double seconds = 0;
    for (auto _ : state)
        seconds += Seconds([&] { body(a, r); });
    state.counters["seconds"] = seconds / static_cast<double>(state.iterations());
}

void BM_KundelisteOpen20000(benchmark::State& state) {
    Run(state, kLarge, [](const Area& a, const Recorded&) { OpenWindow(a); });
}
void BM_KundelisteOpenFloor20000(benchmark::State& state) {
    Run(state, kLarge, [](const Area& a, const Recorded&) { OpenFloor(a); });
}

void BM_KundelisteUpdate20000(benchmark::State& state) {
    World& w = TheWorld();
    OpenList list(w.areas.at(kLarge));
    Run(state, kLarge, [&](const Area&, const Recorded&) { list.window.miOpdater->trigger(); });
}
void BM_KundelisteUpdateFloor20000(benchmark::State& state) {
    Floor f;
    Run(state, kLarge, [&](const Area& a, const Recorded&) { f.Show(a.listFile); });
}

void BM_KundelisteSave20000(benchmark::State& state) {
    Run(state, kLarge, [](const Area& a, const Recorded&) { SaveOne(a); });
}
// Reads the master data and the list, writes the recorded result.
void BM_KundelisteSaveFloor20000(benchmark::State& state) {
    std::vector<char> section, list;
    std::vector<Mark> marks;
    Run(state, kLarge, [&](const Area& a, const Recorded& r) {
        ReadStamdataPlain(a.customerFiles[a.customerFiles.size() / 2], section, marks);
        bench::ReadFilePlain(a.listFile, list);
        bench::WriteFileDurably(a.listFile, r.saved.data(), r.saved.size());
    });
}

void BM_KundelisteRebuild20000(benchmark::State& state) {
    World& w = TheWorld();
    TfKundeValg window(nullptr, w.areas.at(kLarge).folders);
    window.Setup(1, 2016, "6");
    Run(state, kLarge, [&](const Area&, const Recorded&) { Rebuild(window); });
}
void BM_KundelisteRebuildFloor20000(benchmark::State& state) {
    Floor f;
    Run(state, kLarge, [&](const Area& a, const Recorded& r) { RebuildFloor(a, r.decoded, r.header, f); });
}

// Each work at 5,000 and at 20,000 customers: time at 20,000 over time at 5,000, over 4.
void BM_KundelisteGrowth(benchmark::State& state) {
    World& w = TheWorld();
    for (int n : {kSmall, kLarge})
        if (!RecordedOf(n).error.empty()) {
            state.SkipWithError(RecordedOf(n).error.c_str());
            return;
        }
    struct Op {
        const char* name;
        std::function<double(const Area&)> seconds;
    };
    const std::vector<Op> ops = {
        {"open", [](const Area& a) { return Seconds([&] { OpenWindow(a); }); }},
        {"update",
         [](const Area& a) {
             OpenList list(a);
             return Seconds([&] { list.window.miOpdater->trigger(); });
         }},
        {"save", [](const Area& a) { return Seconds([&] { SaveOne(a); }); }},
        {"rebuild",
         [](const Area& a) {
             TfKundeValg window(nullptr, a.folders);
             window.Setup(1, 2016, "6");
             return Seconds([&] { Rebuild(window); });
         }},
    };
    std::vector<double> small(ops.size()), large(ops.size());
    for (auto _ : state)
        for (std::size_t i = 0; i < ops.size(); ++i) {
            small[i] = ops[i].seconds(w.areas.at(kSmall));
            large[i] = ops[i].seconds(w.areas.at(kLarge));
        }
    for (std::size_t i = 0; i < ops.size(); ++i) {
        state.counters[std::string("seconds_5000_") + ops[i].name] = small[i];
        state.counters[std::string("seconds_20000_") + ops[i].name] = large[i];
        state.counters[std::string("growth_") + ops[i].name] = large[i] / small[i] / 4;
    }
}

} // namespace

BENCHMARK(BM_KundelisteOpen20000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(bench::kMinSeconds);
BENCHMARK(BM_KundelisteOpenFloor20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(bench::kMinSeconds);
BENCHMARK(BM_KundelisteUpdate20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(bench::kMinSeconds);
BENCHMARK(BM_KundelisteUpdateFloor20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(bench::kMinSeconds);
BENCHMARK(BM_KundelisteSave20000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(bench::kMinSeconds);
BENCHMARK(BM_KundelisteSaveFloor20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(bench::kMinSeconds);
BENCHMARK(BM_KundelisteRebuild20000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_KundelisteRebuildFloor20000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_KundelisteGrowth)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
