// The local price database: master data and month-end prices of shares and
// bonds and the month rates of currencies, read from six fixed-record files
// in the folder "XMLStamdata" and described by "Version.xml".
//
// A load reads the three index files and the three data files into one
// generation in memory, checks it completely and only then makes it the
// current one. Look-ups take the current generation as a whole, so a reload
// running on another thread is never seen half done, and files replaced on
// disk are never mixed with an index read earlier.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kursvang {

constexpr int PapirBeginId = 200912;
constexpr int PapirEndId = 201701;
constexpr int ValutaBeginId = 201211;
constexpr int ValutaEndId = 201701;
constexpr int kPapirMonths = 86;
constexpr int kValutaMonths = 51;

constexpr std::size_t kIndexRecordSize = 78;
constexpr std::size_t kPapirRecordSize = 789;
constexpr std::size_t kValutaRecordSize = 473;

extern const char* const kAktieIdxFile;     // "aktie.idx"
extern const char* const kOblIdxFile;       // "obl.idx"
extern const char* const kValutaIdxFile;    // "valuta.idx"
extern const char* const kAktieDataFile;    // "aktiedata.dat"
extern const char* const kOblDataFile;      // "obldata.dat"
extern const char* const kValutaDataFile;   // "valutadata.dat"
extern const char* const kPriceVersionFile; // "Version.xml"

// The price update installs each downloaded set whole in a folder of its own
// ("kurssaet-..." beside the files of an installation) and then switches the
// link "aktuelt" to it by one rename: readers find the old set or the new set,
// never a mix, whenever a run is stopped.
extern const char* const kActivePriceSetLink; // "aktuelt"
extern const char* const kPriceSetPrefix;     // "kurssaet-"

// The folder of the current set of price files below `folder`: the set the
// link "aktuelt" names when it names a folder beside it, else `folder` itself
// (the files as an installation or an older program left them).
std::string ActivePriceSetFolder(const std::string& folder);

// Largest price or rate a record may hold; larger (or negative, or not a
// number) marks a damaged record.
constexpr double kMaxKurs = 1e9;

// One month forward or back: yyyy12 -> (yyyy+1)01, yyyy01 -> (yyyy-1)12.
void IncMaanedId(int& maanedId);
void DecMaanedId(int& maanedId);

// One index entry.
struct TPosPapir {
    std::int32_t RecNo = 0;
    std::string Code;
    std::string Navn;
};

// A security record (789 bytes) as read, with its fields decoded.
struct TPapirRecord {
    std::array<std::uint8_t, kPapirRecordSize> Raw{};
    std::string Isin;
    std::string Navn;
    std::string ValutaKode;
    std::string Termin; // the bond's term date text, shown unchanged
    std::uint8_t TilskrivType = 0;
    double RenteSats = 0;
    std::uint8_t Noteret = 0; // raw tri-state bytes: 1 yes (0 and 2 occur too)
    std::uint8_t InvBevis = 0;
    std::uint8_t Pgf19 = 0;
    std::array<double, kPapirMonths> Kurser{};
};

// A currency record (473 bytes).
struct TValutaRecord {
    std::array<std::uint8_t, kValutaRecordSize> Raw{};
    std::array<double, kValutaMonths> Kurser{};
};

// The price of a month from a security record; 0 outside the range.
double GetMaanedKurs(const TPapirRecord& record, int maanedId);

// What "Version.xml" announces.
struct TKursopdateringInfo {
    int CurrentVersion = 0;
    int BeginId = 0;
    int EndId = 0;
    std::int64_t SizeAktie = 0;
    std::int64_t SizeObl = 0;
    std::int64_t SizeValuta = 0;
    std::int64_t SizeAktieData = 0;
    std::int64_t SizeOblData = 0;
    std::int64_t SizeValutaData = 0;
};

// Reads the descriptor. Returns CurrentVersion (0 when the file does not
// exist); ok tells whether everything was read. Outputs after the first bad
// value keep what they held. Never throws.
int ReadKursopdateringXml(const std::string& fileName, bool& ok, TKursopdateringInfo& info);

class TAutoKurser {
public:
    struct Generation;

    explicit TAutoKurser(std::string folder = {});
    ~TAutoKurser();
    TAutoKurser(const TAutoKurser&) = delete;
    TAutoKurser& operator=(const TAutoKurser&) = delete;

    // The folder holding the price files; empty (the default) means
    // "XMLStamdata" below the program folder.
    void SetFolder(const std::string& folder);
    std::string Folder() const;

    // Sets Active and reloads the database from the folder's current set
    // (ActivePriceSetFolder). An index file that is absent keeps that kind's
    // previous entries and data. Every file is checked (whole records,
    // optionally followed by the CR LF the price update appends; record
    // numbers inside the data file; and the sizes Version.xml announces when
    // it can be read, a download 2 bytes longer), and so is every record (its
    // texts fit their fields, a security's code is the code of its index
    // entry, prices and rates are numbers from 0 to kMaxKurs); on any fault
    // nothing changes, false is returned and LastLoadError() says why. A
    // missing or unreadable Version.xml refuses nothing.
    bool LoadPrices();
    std::string LastLoadError() const;
    bool Active() const;

    static bool IsUltimoDato(double date);

    // First entry (in file order) whose code or name equals text exactly; -1 when none.
    std::int32_t FindAktieIndex(const std::string& text) const;
    std::int32_t FindObligationIndex(const std::string& text) const;
    // -1 for "DKK".
    std::int32_t FindValutaIndex(const std::string& text) const;

    // fileName is "aktiedata.dat" or "obldata.dat". False when the record
    // number lies outside the file.
    bool ReadPapirRecord(std::int32_t recNo, const std::string& fileName, TPapirRecord& record) const;
    bool ReadValutaRecord(std::int32_t recNo, TValutaRecord& record) const;

    // True and the price of that month; false (kurs unchanged) when the code
    // is unknown or the month lies outside the range. A stored 0 is a price of 0.
    bool GetAktieKurs(const std::string& code, int maanedId, double& kurs) const;
    bool GetObligationKurs(const std::string& code, int maanedId, double& kurs) const;
    bool GetValutaKurs(const std::string& valutaKode, int maanedId, double& kurs) const;

    std::string GetObligationNavn(const std::string& code) const;

    void GetAktieKursInterval(const std::string& code, int& firstId, int& lastId) const;
    void GetObligationKursInterval(const std::string& code, int& firstId, int& lastId) const;
    void GetValutaKursInterval(const std::string& code, int& firstId, int& lastId) const;
    // The months of share and bond prices the current set covers: those its
    // "Version.xml" announces (within the records' range), else every month
    // a record holds.
    void GetPapirMaanedInterval(int& beginId, int& endId) const;

    // Lists for the dialogs, in index order: "name  (CODE)" and
    // "CODE    (name)" (the code alone when the name is empty).
    struct ListEntry {
        std::string Text;
        TPosPapir Entry;
    };
    std::vector<ListEntry> GetAktieNavnListe() const;
    std::vector<ListEntry> GetObligationNavnListe() const;
    std::vector<ListEntry> GetAktieKodeListe() const;
    std::vector<ListEntry> GetObligationKodeListe() const;
    std::vector<ListEntry> GetValutaKodeListe() const;
    static std::string FormatKodeNavn(const std::string& code, const std::string& navn);

    // The index entries of the current generation (for viewers and tests).
    std::vector<TPosPapir> AktieIndex() const;
    std::vector<TPosPapir> ObligationIndex() const;
    std::vector<TPosPapir> ValutaIndex() const;

private:
    std::shared_ptr<const Generation> snapshot() const;
    bool loadFrom(const std::filesystem::path& folder);

    mutable std::mutex mutex_; // guards current_, folder_, lastError_, active_
    std::mutex loadMutex_;     // one load at a time
    std::shared_ptr<const Generation> current_;
    std::string folder_;
    std::string lastError_;
    bool active_ = false;
};

} // namespace kursvang
