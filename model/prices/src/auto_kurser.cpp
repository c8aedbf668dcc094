/*
 * Loads share, bond and currency prices from fixed-record files into memory and answers look-ups
 * by code, name and month. A load finds the current folder, builds a new generation from a copy of
 * the present one, reads and checks each kind, and swaps the result in under a short lock, or
 * leaves the old one in place on a fault. A look-up turns a text into a record number, the number
 * into a pointer to the raw record, and reads the wanted bytes at fixed offsets. Loads hold
 * loadMutex_ throughout and take mutex_ inside it, only to read or replace shared state.
 */
#include "kursvang/model/auto_kurser.h"

#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/cp1252.h"
#include "kursvang/foundation/date_helpers.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <pugixml.hpp>
#include <unordered_map>

namespace kursvang {

const char* const kAktieIdxFile = "aktie.idx";
const char* const kOblIdxFile = "obl.idx";
const char* const kValutaIdxFile = "valuta.idx";
const char* const kAktieDataFile = "aktiedata.dat";
const char* const kOblDataFile = "obldata.dat";
const char* const kValutaDataFile = "valutadata.dat";
const char* const kPriceVersionFile = "Version.xml";
const char* const kActivePriceSetLink = "aktuelt";
const char* const kPriceSetPrefix = "kurssaet-";

namespace {

namespace fs = std::filesystem;

// The bytes are put together from the highest down, so the file's little-endian order is read
// alike on every host, and p needs no alignment, which the odd record sizes could not give.
double readDouble(const std::uint8_t* p) {
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) {
        bits = (bits << 8) | p[i];
    }
    return std::bit_cast<double>(bits);
}

// Little-endian like readDouble. Shifting is done unsigned and the sign comes from the final cast:
// FF FF FF FF becomes -1, which loadKind refuses as a record number.
std::int32_t readInt32(const std::uint8_t* p) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | p[i];
    }
    return static_cast<std::int32_t>(v);
}

// A short string: a length byte and its characters; the length is clamped to
// the field, since the files come from outside.
std::string readShortString(const std::uint8_t* p, std::size_t capacity) {
    // The capacity leaves out the length byte, so a field of capacity 12 takes 13 bytes. The
    // caller must own all of them.
    std::size_t len = p[0];
    if (len > capacity) {
        len = capacity;
    }
    // Stored texts are Windows-1252 and everything in memory is UTF-8, so look-up texts must be
    // UTF-8 to match.
    return Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(p + 1), len));
}

// The slot of a month in a range, or -1.
int monthSlot(int maanedId, int beginId, int endId) {
    if (maanedId < beginId || maanedId > endId) {
        return -1;
    }
    // Numbers between two ids are not all months: 201013 lies inside the range but has no slot.
    const int month = maanedId % 100;
    if (month < 1 || month > 12) {
        return -1;
    }
    // Both ids become a count of months. With a range from 200912, 201002 gives 24121 - 24119 =
    // slot 2, and 201701 gives 24204 - 24119 = 85, the last of the 86.
    const int slot = (maanedId / 100 * 12 + month - 1) - (beginId / 100 * 12 + beginId % 100 - 1);
    return slot;
}

// The reverse of monthSlot, stepping month by month so that a year's end is crossed correctly:
// from 201211, slot 1 is 201212 and slot 2 is 201301.
int slotMonth(int beginId, int slot) {
    int id = beginId;
    for (int i = 0; i < slot; ++i) {
        IncMaanedId(id);
    }
    return id;
}

// Together with std::equal_to<> this lets the table be searched with a string_view without
// building a std::string for each look-up.
struct TransparentHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

} // namespace

// One index with its data file.
struct Kind {
    // Kept in file order, which the lists shown in dialogs follow.
    std::vector<TPosPapir> entries;
    // The record number of the first entry whose code or name is the text:
    // codes and names in one table, so that a look-up is one probe.
    std::unordered_map<std::string, std::int32_t, TransparentHash, std::equal_to<>> firstByText;
    // Whole records back to back, with the download trailer already removed; record() relies on
    // this.
    std::vector<std::uint8_t> data;
    std::size_t recordSize = 0;

    // A default Kind has record size 0. It counts as having no records, so each look-up in it
    // fails quietly instead of dividing by zero.
    std::size_t recordCount() const { return recordSize == 0 ? 0 : data.size() / recordSize; }

    // The -1 for an unknown text may be passed straight to record(), which answers it with
    // nullptr; callers chain the two on this ground.
    std::int32_t find(std::string_view text) const {
        const auto it = firstByText.find(text);
        return it == firstByText.end() ? -1 : it->second;
    }

    // The pointer leads into data and lives only as long as this Kind. Callers must hold a
    // snapshot or the lock while they read through it.
    const std::uint8_t* record(std::int32_t recNo) const {
        if (recNo < 0 || static_cast<std::size_t>(recNo) >= recordCount()) {
            return nullptr;
        }
        return data.data() + static_cast<std::size_t>(recNo) * recordSize;
    }
};

// One consistent set of the three kinds. Each is shared and const, so copying a generation copies
// three pointers and not the price data, and a kind that is not reloaded is shared by the old and
// the new generation. Once published as current_, a generation is not changed, which is why
// readers need no lock after taking it.
struct TAutoKurser::Generation {
    std::shared_ptr<const Kind> aktie = std::make_shared<Kind>();
    std::shared_ptr<const Kind> obl = std::make_shared<Kind>();
    std::shared_ptr<const Kind> valuta = std::make_shared<Kind>();
    int papirBeginId = PapirBeginId;
    int papirEndId = PapirEndId;
};

// The id must already be a real month; nothing is checked, and 201013 would simply become 201014.
void IncMaanedId(int& maanedId) {
    if (maanedId % 100 == 12) {
        maanedId = (maanedId / 100 + 1) * 100 + 1;
    } else {
        maanedId += 1;
    }
}

void DecMaanedId(int& maanedId) {
    if (maanedId % 100 == 1) {
        maanedId = (maanedId / 100 - 1) * 100 + 12;
    } else {
        maanedId -= 1;
    }
}

// A month outside the range and a stored price of 0 both give 0 here. Where the difference
// matters, GetAktieKurs and GetObligationKurs tell them apart by their result.
double GetMaanedKurs(const TPapirRecord& record, int maanedId) {
    const int slot = monthSlot(maanedId, PapirBeginId, PapirEndId);
    return slot < 0 ? 0.0 : record.Kurser[static_cast<std::size_t>(slot)];
}

namespace {

bool readWholeFile(const fs::path& path, std::vector<std::uint8_t>& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "kan ikke åbne " + path.filename().string();
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "læsefejl i " + path.filename().string();
        return false;
    }
    return true;
}

// The price update stores a fetched file as its bytes followed by CR LF. Whole
// records, or whole records and exactly that CR LF, are accepted; the trailer
// is dropped. Anything else after the last whole record is a damaged file.
bool dropDownloadTrailer(std::vector<std::uint8_t>& bytes, std::size_t recordSize) {
    // An index of ten records is 780 bytes; fetched with CR LF it is 782, which leaves a rest of
    // 2. Every record size is larger than 2, so the trailer cannot be taken for a record.
    const std::size_t rest = bytes.size() % recordSize;
    if (rest == 0) {
        return true;
    }
    if (rest == 2 && bytes[bytes.size() - 2] == '\r' && bytes.back() == '\n') {
        bytes.resize(bytes.size() - 2);
        return true;
    }
    return false;
}

// Infinity and not-a-number are refused along with negative values. Zero passes, since it is what
// a month without a price holds.
bool isKurs(double value) {
    return std::isfinite(value) && value >= 0 && value <= kMaxKurs;
}

// The length byte of a short string fits its field.
bool fits(const std::uint8_t* p, std::size_t capacity) {
    return p[0] <= capacity;
}

// Why a record of a data file cannot be a record of its kind; empty
// when it can. Bytes the program does not read are not judged.
std::string recordFault(const std::uint8_t* rec, std::size_t recordSize) {
    // The record size tells the kinds apart: only currency records have this one, while shares and
    // bonds share the other layout.
    if (recordSize == kValutaRecordSize) {
        for (int k = 0; k < kValutaMonths; ++k) {
            // 51 rates of 8 bytes from offset 65 end at 473, exactly the record's size.
            if (!isKurs(readDouble(rec + 65 + 8 * k))) {
                return "kurs uden for gyldigt område";
            }
        }
        return {};
    }
    // The four texts lie back to back, each a length byte and its characters: 4 + 13 = 17, 17 + 61
    // = 78, 78 + 4 = 82, and the last ends at 88. The offsets must agree with those in
    // decodePapir.
    if (!fits(rec + 4, 12) || !fits(rec + 17, 60) || !fits(rec + 78, 3) || !fits(rec + 82, 5)) {
        return "tekst længere end sit felt";
    }
    // Negative interest is accepted; both limits are themselves allowed.
    const double rente = readDouble(rec + 89);
    if (!std::isfinite(rente) || rente < -100 || rente > 100) {
        return "rentesats uden for gyldigt område";
    }
    for (int k = 0; k < kPapirMonths; ++k) {
        // 86 prices of 8 bytes from offset 101 end at 789, the record's size.
        if (!isKurs(readDouble(rec + 101 + 8 * k))) {
            return "kurs uden for gyldigt område";
        }
    }
    return {};
}

// Reads one index and its data file; nullptr and an error text on any fault.
std::shared_ptr<const Kind> loadKind(const fs::path& folder, const char* idxName, const char* dataName,
                                     std::size_t recordSize, const std::int64_t* announcedIdx,
                                     const std::int64_t* announcedData, std::string& error) {
    auto kind = std::make_shared<Kind>();
    // Must be set before recordCount() or record() is used, as both count in this size.
    kind->recordSize = recordSize;
    std::vector<std::uint8_t> idx;
    // An index without its data file is a fault. Only a missing index makes loadFrom skip the
    // kind.
    if (!readWholeFile(folder / idxName, idx, error) ||
        !readWholeFile(folder / dataName, kind->data, error)) {
        return nullptr;
    }
    if (!dropDownloadTrailer(idx, kIndexRecordSize)) {
        error = std::string(idxName) + " er beskadiget (ufuldstændig post)";
        return nullptr;
    }
    if (!dropDownloadTrailer(kind->data, recordSize)) {
        error = std::string(dataName) + " er beskadiget (ufuldstændig post)";
        return nullptr;
    }
    // The sizes announced are those of the records alone, so a file in the
    // download form (records and CR LF) is 2 bytes longer than announced.
    if (announcedIdx != nullptr && static_cast<std::int64_t>(idx.size()) != *announcedIdx) {
        error = std::string(idxName) + " har ikke den størrelse, Version.xml angiver";
        return nullptr;
    }
    if (announcedData != nullptr && static_cast<std::int64_t>(kind->data.size()) != *announcedData) {
        error = std::string(dataName) + " har ikke den størrelse, Version.xml angiver";
        return nullptr;
    }
    // Every record is checked once, whether an index entry names it or not:
    // a file of the right size can still hold anything.
    for (std::size_t r = 0; r < kind->recordCount(); ++r) {
        const std::string fault = recordFault(kind->data.data() + r * recordSize, recordSize);
        if (!fault.empty()) {
            error = std::string(dataName) + " er beskadiget (post " + std::to_string(r) + ": " + fault + ")";
            return nullptr;
        }
    }
    const std::size_t count = idx.size() / kIndexRecordSize;
    kind->entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* rec = idx.data() + i * kIndexRecordSize;
        // An index record is a code (13 bytes), a name (61 bytes) and a record number at offset
        // 74, 78 bytes together.
        if (!fits(rec, 12) || !fits(rec + 13, 60)) {
            error = std::string(idxName) + " er beskadiget (post " + std::to_string(i) +
                    ": tekst længere end sit felt)";
            return nullptr;
        }
        TPosPapir entry;
        entry.Code = readShortString(rec, 12);
        entry.Navn = readShortString(rec + 13, 60);
        entry.RecNo = readInt32(rec + 74);
        // After this check every entry points at an existing record, so a text that is found also
        // gives a record.
        if (entry.RecNo < 0 || static_cast<std::size_t>(entry.RecNo) >= kind->recordCount()) {
            error = std::string(idxName) + " er beskadiget (postnummer " + std::to_string(entry.RecNo) +
                    " findes ikke i " + dataName + ")";
            return nullptr;
        }
        // A share's or bond's record carries its code: an entry must point
        // at its own security. (A currency record's identification is not
        // read by the program and so not compared.)
        if (recordSize == kPapirRecordSize) {
            const std::uint8_t* data = kind->record(entry.RecNo);
            // Compares the length byte and the code's characters, 13 bytes for a code of 12. The
            // length was checked against the field above, so the comparison stays inside it. Bytes
            // after the text are left out, since they may differ without the codes differing.
            if (std::memcmp(data + 4, rec, static_cast<std::size_t>(rec[0]) + 1) != 0) {
                error = std::string(idxName) + " er beskadiget (post " + std::to_string(i) +
                        " peger på post " + std::to_string(entry.RecNo) + " i " + dataName +
                        " med en anden kode)";
                return nullptr;
            }
        }
        // Entries come in order, so the first to claim a text is the earliest.
        kind->firstByText.try_emplace(entry.Code, entry.RecNo);
        kind->firstByText.try_emplace(entry.Navn, entry.RecNo);
        // Moving must come last: the table above takes its texts and record number from the entry.
        kind->entries.push_back(std::move(entry));
    }
    return kind;
}

// Fills every field from a record that loadKind has already checked. The destination is
// overwritten completely, so a caller may reuse one TPapirRecord for many reads.
void decodePapir(const std::uint8_t* rec, TPapirRecord& record) {
    std::memcpy(record.Raw.data(), rec, kPapirRecordSize);
    record.Isin = readShortString(rec + 4, 12);
    record.Navn = readShortString(rec + 17, 60);
    record.ValutaKode = readShortString(rec + 78, 3);
    record.Termin = readShortString(rec + 82, 5);
    record.TilskrivType = rec[88];
    record.RenteSats = readDouble(rec + 89);
    record.Noteret = rec[97];
    record.InvBevis = rec[98];
    record.Pgf19 = rec[99];
    for (int k = 0; k < kPapirMonths; ++k) {
        record.Kurser[static_cast<std::size_t>(k)] = readDouble(rec + 101 + 8 * k);
    }
}

// Reads just the one price from the raw record instead of decoding all of it. An unknown code and
// a month without a slot both return before kurs is touched.
bool papirKurs(const Kind& kind, const std::string& code, int maanedId, double& kurs) {
    const std::uint8_t* rec = kind.record(kind.find(code));
    if (rec == nullptr) {
        return false;
    }
    const int slot = monthSlot(maanedId, PapirBeginId, PapirEndId);
    if (slot < 0) {
        return false;
    }
    // For 201002, slot 2, the price is at offset 101 + 16 = 117.
    kurs = readDouble(rec + 101 + 8 * slot);
    return true;
}

// Finds the first unbroken run of prices other than 0. With prices for 201001 to 201003, 0 in
// 201004 and a price again in 201005, the answer is 201001 to 201003. Both ends are 0 when the
// code is unknown or no month has a price.
void papirInterval(const Kind& kind, const std::string& code, int& firstId, int& lastId) {
    firstId = 0;
    lastId = 0;
    const std::uint8_t* rec = kind.record(kind.find(code));
    if (rec == nullptr) {
        return;
    }
    int remembered = 0;
    int id = PapirBeginId;
    // The slot and the month id advance together, so id is always the month of slot k.
    for (int k = 0; k < kPapirMonths; ++k, IncMaanedId(id)) {
        const double price = readDouble(rec + 101 + 8 * k);
        if (price != 0) {
            if (firstId == 0) {
                firstId = id;
            }
            remembered = id;
        } else if (firstId != 0) {
            break;
        }
    }
    lastId = remembered;
}

// Each line carries a copy of its entry, so a list stays valid after a later load replaces the
// prices.
std::vector<TAutoKurser::ListEntry> navnListe(const Kind& kind) {
    std::vector<TAutoKurser::ListEntry> list;
    list.reserve(kind.entries.size());
    for (const auto& e : kind.entries) {
        list.push_back({e.Navn + "  (" + e.Code + ")", e});
    }
    return list;
}

std::vector<TAutoKurser::ListEntry> kodeListe(const Kind& kind) {
    std::vector<TAutoKurser::ListEntry> list;
    list.reserve(kind.entries.size());
    for (const auto& e : kind.entries) {
        list.push_back({TAutoKurser::FormatKodeNavn(e.Code, e.Navn), e});
    }
    return list;
}

} // namespace

// Starts with an empty generation, so current_ is never null and look-ups before the first load
// just find nothing. No file is read until LoadPrices.
TAutoKurser::TAutoKurser(std::string folder)
    : current_(std::make_shared<Generation>())
    , folder_(std::move(folder)) {}

TAutoKurser::~TAutoKurser() = default;

// Takes effect at the next LoadPrices; the prices in memory stay as they are.
void TAutoKurser::SetFolder(const std::string& folder) {
    std::lock_guard lock(mutex_);
    folder_ = folder;
}

std::string TAutoKurser::Folder() const {
    std::lock_guard lock(mutex_);
    return folder_;
}

// The lock covers only the copying of the pointer. The reader's share then keeps its generation
// alive even if a load replaces it meanwhile.
std::shared_ptr<const TAutoKurser::Generation> TAutoKurser::snapshot() const {
    std::lock_guard lock(mutex_);
    return current_;
}

bool TAutoKurser::Active() const {
    std::lock_guard lock(mutex_);
    return active_;
}

std::string TAutoKurser::LastLoadError() const {
    std::lock_guard lock(mutex_);
    return lastError_;
}

std::string ActivePriceSetFolder(const std::string& folder) {
    std::error_code ec;
    const fs::path link = fs::path(folder) / kActivePriceSetLink;
    // Reads the name stored in the link without following it. It must be a bare name: "kurssaet-1"
    // can count, "../kurssaet-1" has a parent path and does not. A missing link gives an error
    // code and leads to the folder itself.
    const fs::path target = fs::read_symlink(link, ec);
    // Only a set beside the link counts: the link comes from the folder's own update.
    if (ec || target.empty() || target.has_parent_path() || target.string().rfind(kPriceSetPrefix, 0) != 0 ||
        !fs::is_directory(fs::path(folder) / target, ec)) {
        return folder;
    }
    // The link's target is relative to the folder the link stands in, not to the working
    // directory, so it is joined to that folder.
    return (fs::path(folder) / target).string();
}

bool TAutoKurser::LoadPrices() {
    // Held through both attempts, so two loads cannot overlap. Look-ups do not take this mutex and
    // go on answering from the old prices while files are read.
    std::lock_guard loadLock(loadMutex_);
    fs::path base;
    {
        std::lock_guard lock(mutex_);
        // Set before anything is read, and it stays set when the load fails.
        active_ = true;
        // Without a folder of its own the database reads "XMLStamdata" below the program folder.
        base = folder_.empty() ? fs::path(ProgramFolder()) / "XMLStamdata" : fs::path(folder_);
    }
    fs::path folder = ActivePriceSetFolder(base.string());
    if (loadFrom(folder)) {
        return true;
    }
    // Another program's update may have switched to a new set and removed the
    // one read from meanwhile: read the set that is current now, once.
    const fs::path now = ActivePriceSetFolder(base.string());
    // If the link still names the same set, a second reading is not tried and the first error
    // stands. Otherwise the second attempt decides, and its outcome replaces the stored error.
    return now != folder && loadFrom(now);
}

bool TAutoKurser::loadFrom(const std::filesystem::path& folder) {
    std::shared_ptr<const Generation> previous;
    {
        std::lock_guard lock(mutex_);
        // loadMutex_ keeps other loads out, so current_ is still this generation when the new one
        // is swapped in.
        previous = current_;
    }

    std::string error;
    // Stores the reason and returns false, so a caller can return its result directly. It takes
    // mutex_, which is not recursive, so it must not be called with that lock held.
    auto fail = [&](const std::string& why) {
        std::lock_guard lock(mutex_);
        lastError_ = "Kursdatabasen blev ikke indlæst igen: " + why + ". De hidtidige kurser bruges fortsat.";
        return false;
    };

    // The descriptor serves the update; the six files carry the data. When it
    // can be read, its announced sizes tie the files together (a file cut short
    // or left from another download is refused). When it is missing or cannot
    // be read, the files are still loaded, checked on their own.
    std::optional<TKursopdateringInfo> announced;
    {
        bool ok = false;
        TKursopdateringInfo info;
        ReadKursopdateringXml((folder / kPriceVersionFile).string(), ok, info);
        // A descriptor that was only partly read is dropped whole, since some of its sizes could
        // still be 0 and would refuse good files.
        if (ok) {
            announced = info;
        }
    }
    std::error_code ec;

    // A private copy that may be changed freely until it is published; kinds that are skipped
    // below keep their old data through it.
    auto next = std::make_shared<Generation>(*previous);
    // One row per kind. The member pointers say which part of the generation to fill and which
    // announced sizes to compare, so a single loop serves all three.
    struct Step {
        const char* idx;
        const char* data;
        std::size_t recordSize;
        std::shared_ptr<const Kind> Generation::*slot;
        std::int64_t TKursopdateringInfo::*idxSize;
        std::int64_t TKursopdateringInfo::*dataSize;
    };
    const Step steps[] = {
        {kAktieIdxFile, kAktieDataFile, kPapirRecordSize, &Generation::aktie, &TKursopdateringInfo::SizeAktie,
         &TKursopdateringInfo::SizeAktieData},
        {kOblIdxFile, kOblDataFile, kPapirRecordSize, &Generation::obl, &TKursopdateringInfo::SizeObl,
         &TKursopdateringInfo::SizeOblData},
        {kValutaIdxFile, kValutaDataFile, kValutaRecordSize, &Generation::valuta,
         &TKursopdateringInfo::SizeValuta, &TKursopdateringInfo::SizeValutaData},
    };
    for (const Step& step : steps) {
        // The error code form does not throw; a file whose state cannot be read counts as absent.
        if (!fs::exists(folder / step.idx, ec)) {
            continue; // keeps that kind of the previous set
        }
        auto kind = loadKind(folder, step.idx, step.data, step.recordSize,
                             announced ? &((*announced).*step.idxSize) : nullptr,
                             announced ? &((*announced).*step.dataSize) : nullptr, error);
        if (!kind) {
            // One faulty kind discards the whole new generation, including kinds already read
            // well, so a set is not taken over in part.
            return fail(error);
        }
        (*next).*step.slot = std::move(kind);
    }
    // The months this set announces; months outside the records' own range hold no price.
    next->papirBeginId = PapirBeginId;
    // Put back to the full range first, because the copy brought along the months of the previous
    // set.
    next->papirEndId = PapirEndId;
    // Keeps the overlap of the announced and the stored months: 200801 to 201512 becomes 200912 to
    // 201512. With no overlap, as for 201802 to 201901, the full range stays. Ids compare as plain
    // numbers because the year comes first.
    if (announced && std::max(announced->BeginId, PapirBeginId) <= std::min(announced->EndId, PapirEndId)) {
        next->papirBeginId = std::max(announced->BeginId, PapirBeginId);
        next->papirEndId = std::min(announced->EndId, PapirEndId);
    }

    // New prices and the cleared error become visible together. The old generation is still held
    // by previous, which is destroyed after this lock, so its memory is not freed while readers
    // wait.
    std::lock_guard lock(mutex_);
    current_ = std::move(next);
    lastError_.clear();
    return true;
}

// A date is the last of its month when the next day is the first of one, which needs no table of
// month lengths or leap years. The time of day is cut off first, so 31 January at 18:00 counts
// too.
bool TAutoKurser::IsUltimoDato(double date) {
    int y = 0, m = 0, d = 0;
    DecodeDate(std::floor(date) + 1, y, m, d);
    return d == 1;
}

// The number returned is a record number in the data file, fit for ReadPapirRecord. It is not a
// position in AktieIndex().
std::int32_t TAutoKurser::FindAktieIndex(const std::string& text) const {
    return snapshot()->aktie->find(text);
}

std::int32_t TAutoKurser::FindObligationIndex(const std::string& text) const {
    return snapshot()->obl->find(text);
}

std::int32_t TAutoKurser::FindValutaIndex(const std::string& text) const {
    // Answered before the table is asked, so the result is the same whether or not the index has
    // such an entry.
    if (text == "DKK") {
        return -1;
    }
    return snapshot()->valuta->find(text);
}

bool TAutoKurser::ReadPapirRecord(std::int32_t recNo, const std::string& fileName,
                                  TPapirRecord& record) const {
    // Held in a variable so that the record's bytes stay alive until they are decoded.
    auto gen = snapshot();
    const Kind* kind = nullptr;
    if (fileName == kAktieDataFile) {
        kind = gen->aktie.get();
    } else if (fileName == kOblDataFile) {
        kind = gen->obl.get();
    } else {
        return false;
    }
    const std::uint8_t* rec = kind->record(recNo);
    if (rec == nullptr) {
        return false;
    }
    decodePapir(rec, record);
    return true;
}

bool TAutoKurser::ReadValutaRecord(std::int32_t recNo, TValutaRecord& record) const {
    auto gen = snapshot();
    const std::uint8_t* rec = gen->valuta->record(recNo);
    if (rec == nullptr) {
        return false;
    }
    std::memcpy(record.Raw.data(), rec, kValutaRecordSize);
    for (int k = 0; k < kValutaMonths; ++k) {
        record.Kurser[static_cast<std::size_t>(k)] = readDouble(rec + 65 + 8 * k);
    }
    return true;
}

// A price look-up is short, so it runs under the lock rather than on a
// snapshot: no reference count to take and drop per price.
bool TAutoKurser::GetAktieKurs(const std::string& code, int maanedId, double& kurs) const {
    std::lock_guard lock(mutex_);
    return papirKurs(*current_->aktie, code, maanedId, kurs);
}

bool TAutoKurser::GetObligationKurs(const std::string& code, int maanedId, double& kurs) const {
    std::lock_guard lock(mutex_);
    return papirKurs(*current_->obl, code, maanedId, kurs);
}

bool TAutoKurser::GetValutaKurs(const std::string& valutaKode, int maanedId, double& kurs) const {
    // Leaves kurs unchanged, so the caller has to handle this currency itself.
    if (valutaKode == "DKK") {
        return false;
    }
    auto gen = snapshot();
    const std::uint8_t* rec = gen->valuta->record(gen->valuta->find(valutaKode));
    if (rec == nullptr) {
        return false;
    }
    // Currency records cover fewer months than securities. 201301 is slot 2, at offset 81; 201701
    // is slot 50, the last, at offset 465.
    const int slot = monthSlot(maanedId, ValutaBeginId, ValutaEndId);
    if (slot < 0) {
        return false;
    }
    kurs = readDouble(rec + 65 + 8 * slot);
    return true;
}

std::string TAutoKurser::GetObligationNavn(const std::string& code) const {
    auto gen = snapshot();
    const std::uint8_t* rec = gen->obl->record(gen->obl->find(code));
    return rec == nullptr ? std::string() : readShortString(rec + 17, 60);
}

void TAutoKurser::GetAktieKursInterval(const std::string& code, int& firstId, int& lastId) const {
    auto gen = snapshot();
    papirInterval(*gen->aktie, code, firstId, lastId);
}

void TAutoKurser::GetObligationKursInterval(const std::string& code, int& firstId, int& lastId) const {
    auto gen = snapshot();
    papirInterval(*gen->obl, code, firstId, lastId);
}

void TAutoKurser::GetPapirMaanedInterval(int& beginId, int& endId) const {
    auto gen = snapshot();
    beginId = gen->papirBeginId;
    endId = gen->papirEndId;
}

// Searches from both ends, so months of 0 between the first and the last rate stay inside the
// interval, unlike papirInterval, which stops at the first gap. Both ids stay 0 when the currency
// is unknown or has no rates.
void TAutoKurser::GetValutaKursInterval(const std::string& code, int& firstId, int& lastId) const {
    firstId = 0;
    lastId = 0;
    auto gen = snapshot();
    const std::uint8_t* rec = gen->valuta->record(gen->valuta->find(code));
    if (rec == nullptr) {
        return;
    }
    for (int k = 0; k < kValutaMonths; ++k) {
        if (readDouble(rec + 65 + 8 * k) != 0) {
            firstId = slotMonth(ValutaBeginId, k);
            break;
        }
    }
    for (int k = kValutaMonths - 1; k >= 0; --k) {
        if (readDouble(rec + 65 + 8 * k) != 0) {
            lastId = slotMonth(ValutaBeginId, k);
            break;
        }
    }
}

std::string TAutoKurser::FormatKodeNavn(const std::string& code, const std::string& navn) {
    return navn.empty() ? code : code + "    (" + navn + ")";
}

std::vector<TAutoKurser::ListEntry> TAutoKurser::GetAktieNavnListe() const {
    // The temporary snapshot lives until the full expression ends, so the kind cannot vanish while
    // the list is built.
    return navnListe(*snapshot()->aktie);
}
std::vector<TAutoKurser::ListEntry> TAutoKurser::GetObligationNavnListe() const {
    return navnListe(*snapshot()->obl);
}
std::vector<TAutoKurser::ListEntry> TAutoKurser::GetAktieKodeListe() const {
    return kodeListe(*snapshot()->aktie);
}
std::vector<TAutoKurser::ListEntry> TAutoKurser::GetObligationKodeListe() const {
    return kodeListe(*snapshot()->obl);
}
std::vector<TAutoKurser::ListEntry> TAutoKurser::GetValutaKodeListe() const {
    return kodeListe(*snapshot()->valuta);
}

std::vector<TPosPapir> TAutoKurser::AktieIndex() const {
    // Returns a copy, made before the temporary snapshot is released.
    return snapshot()->aktie->entries;
}
std::vector<TPosPapir> TAutoKurser::ObligationIndex() const {
    return snapshot()->obl->entries;
}
std::vector<TPosPapir> TAutoKurser::ValutaIndex() const {
    return snapshot()->valuta->entries;
}

namespace {

// Accepts an optional sign followed by digits and nothing else, not even spaces. On failure value
// is left unchanged.
bool parseWhole(const std::string& text, std::int64_t& value) {
    if (text.empty()) {
        return false;
    }
    std::size_t i = 0;
    bool negative = false;
    if (text[0] == '-' || text[0] == '+') {
        negative = text[0] == '-';
        i = 1;
    }
    if (i >= text.size()) {
        return false;
    }
    std::int64_t v = 0;
    for (; i < text.size(); ++i) {
        // Tested before multiplying, so v * 10 + 9 cannot overflow. The largest number accepted is
        // 9223372036854775799, slightly below the type's own limit.
        if (text[i] < '0' || text[i] > '9' || v > (INT64_MAX - 9) / 10) {
            return false;
        }
        v = v * 10 + (text[i] - '0');
    }
    value = negative ? -v : v;
    return true;
}

} // namespace

// Works in two passes: the texts are collected by element name in whatever order they come, then
// converted in a fixed order that stops at the first bad value.
int ReadKursopdateringXml(const std::string& fileName, bool& ok, TKursopdateringInfo& info) {
    ok = false;
    std::error_code ec;
    if (!fs::exists(fileName, ec)) {
        return 0;
    }
    // The positions matter: 0 is the version, 1 and 2 the months, 3 to 8 the sizes. The
    // conversions below pick the texts by these numbers, so the order must match theirs.
    static const char* const names[] = {"CurrentVersion", "BeginId",     "EndId",
                                        "SizeAktie",      "SizeObl",     "SizeValuta",
                                        "SizeAktieData",  "SizeOblData", "SizeValutaData"};
    std::string texts[9];
    int result = 0;
    try {
        pugi::xml_document doc;
        if (!doc.load_file(fileName.c_str())) {
            return 0;
        }
        pugi::xml_node root = doc.child("Kursopdatering");
        if (!root) {
            return 0;
        }
        bool any = false;
        for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) {
                continue;
            }
            any = true;
            for (int i = 0; i < 9; ++i) {
                if (std::strcmp(child.name(), names[i]) == 0) {
                    // A repeated element replaces the earlier text, as long as the loop has not
                    // stopped because all nine are filled.
                    texts[i] = child.child_value();
                }
            }
            bool all = true;
            for (const auto& t : texts) {
                all = all && !t.empty();
            }
            if (all) {
                break;
            }
        }
        // Says only that some element was found. A value that is missing is still an empty text
        // here and is refused by parseWhole below.
        ok = any;
    } catch (...) {
        ok = false;
        return 0;
    }
    if (!ok) {
        return 0;
    }
    std::int64_t v = 0;
    if (!parseWhole(texts[0], v)) {
        ok = false;
        return 0;
    }
    info.CurrentVersion = static_cast<int>(v);
    result = info.CurrentVersion;
    int* ints[] = {&info.BeginId, &info.EndId};
    for (int i = 0; i < 2; ++i) {
        if (!parseWhole(texts[1 + i], v)) {
            ok = false;
            // From here on the version is returned even when a later value fails, so a caller must
            // look at ok and not only at the result.
            return result;
        }
        *ints[i] = static_cast<int>(v);
    }
    std::int64_t* sizes[] = {&info.SizeAktie,     &info.SizeObl,     &info.SizeValuta,
                             &info.SizeAktieData, &info.SizeOblData, &info.SizeValutaData};
    for (int i = 0; i < 6; ++i) {
        if (!parseWhole(texts[3 + i], v)) {
            ok = false;
            return result;
        }
        *sizes[i] = v;
    }
    return result;
}

} // namespace kursvang
