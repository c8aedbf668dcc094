/*
 * Makes up price data from a seed, turns it into fixed-size binary records and writes them to a
 * folder. The put helpers place each field at a fixed offset in a zero-filled buffer, so unused
 * bytes are zero. An index entry points to its data record by the position in the vector, so both
 * files must be built from the same vector in the same order. All random figures come from one
 * stream; adding, removing or moving a draw changes everything drawn after it. The file sizes are
 * collected while writing and go into the version file last.
 */
#include "kursvang/tools/price_files.h"

#include "kursvang/foundation/app_utils.h"
#include "kursvang/foundation/cp1252.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <stdexcept>

namespace kursvang::tools {
namespace {

// Writes a length byte followed by the text, so a field takes capacity + 1 bytes and the buffer
// must already be that large. The capacity counts converted bytes: "Ærø" is five bytes in UTF-8
// but three here.
void putShortString(std::vector<std::uint8_t>& out, std::size_t at, const std::string& utf8,
                    std::size_t capacity) {
    std::string bytes = Utf8ToCp1252(utf8);
    if (bytes.size() > capacity) {
        // Cutting after the conversion cannot split a character, as each is one byte by then.
        bytes.resize(capacity);
    }
    out[at] = static_cast<std::uint8_t>(bytes.size());
    std::memcpy(out.data() + at + 1, bytes.data(), bytes.size());
}

// Stores the bit pattern lowest byte first whatever the machine's own byte order; 1.0 becomes six
// zero bytes, then F0 and 3F.
void putDouble(std::vector<std::uint8_t>& out, std::size_t at, double v) {
    auto bits = std::bit_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i) {
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
}

// Lowest byte first, so 258 becomes 02 01 00 00. The shifts work on the unsigned value, which
// gives -1 as four FF bytes.
void putInt32(std::vector<std::uint8_t>& out, std::size_t at, std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) {
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(u >> (8 * i));
    }
}

// Sorts positions instead of the items, because each entry must keep the item's original place as
// its record number. Codes B, A give the order 1, 0: the first entry is A with record number 1.
// The member pointer selects the code field, so securities and currencies share the layout.
template <typename T>
std::vector<std::uint8_t> indexBytes(const std::vector<T>& items, const std::string T::*code) {
    std::vector<std::size_t> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable, so equal codes stay in vector order and the bytes are the same on each run.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return items[a].*code < items[b].*code; });
    // An entry is 78 bytes: 1 + 12 for the code, 1 + 60 for the name and 4 for the record number.
    std::vector<std::uint8_t> out(items.size() * 78, 0);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const T& item = items[order[i]];
        putShortString(out, i * 78, item.*code, 12);
        putShortString(out, i * 78 + 13, item.Navn, 60);
        putInt32(out, i * 78 + 74, static_cast<std::int32_t>(order[i]));
    }
    return out;
}

// A small deterministic generator (no dependence on the library's engines).
struct Rng {
    std::uint64_t state;
    // The state wraps modulo 2^64. Dropping the low 33 bits leaves 31, so the result is below
    // 2^31, the number uniform() divides by to stay under 1.
    std::uint32_t next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state >> 33);
    }
    double uniform() { return next() / 2147483648.0; } // [0, 1)
};

// Rounds to two decimals with halves going up: 12.346 becomes 1235.1, then 1235, then 12.35.
double roundTo2(double v) {
    return std::floor(v * 100.0 + 0.5) / 100.0;
}

// Picked with i % 16, so the list must keep 16 names or that number must change too.
const char* const kShareStems[] = {
    "Østjysk Vindkraft",  "Læsø Rederi",     "Fynsk Mejeri",    "Himmerlands Stål",
    "Vestkyst Shipping",  "Nordsø Energi",   "Århus Biotek",    "Skagen Fiskeeksport",
    "Bornholms Keramik",  "Limfjord Cement", "Sønderjysk Bank", "Djurs Software",
    "Møns Klint Turisme", "Ærø Færgefart",   "Kalundborg Kemi", "Thy Landbrug"};
// This list and the next two are read with the same index from 0 to 5: entry 1 is Fjord Salmon
// ASA, NOK and NO. Change them together.
const char* const kForeignStems[] = {"Nordic Timber AB",   "Fjord Salmon ASA",   "Alpine Instruments AG",
                                     "Rhine Logistics SE", "Atlantic Foods Plc", "Baltic Rail Oyj"};
const char* const kForeignCurrencies[] = {"SEK", "NOK", "CHF", "EUR", "GBP", "EUR"};
const char* const kForeignCountries[] = {"SE", "NO", "CH", "DE", "GB", "FI"};

} // namespace

char IsinCheckDigit(const std::string& codeWithPlaceholder) {
    return static_cast<char>('0' + CalcIsinCheckDigit(codeWithPlaceholder));
}

// The number is padded to seven digits and must fit in them to give a code of twelve characters.
// For 100000 the text is first DK0001000000, whose last 0 is then replaced by the check digit.
std::string MakeDanishIsin(int number) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "DK00%07d0", number);
    std::string code = buf;
    code.back() = IsinCheckDigit(code);
    return code;
}

// Traits such as currency and listing follow from the position i, while prices come from the
// seeded stream. The currencies are drawn last, so their prices also depend on the numbers of
// shares and bonds.
PriceDatabase MakeSyntheticPrices(int shares, int bonds, std::uint32_t seed) {
    PriceDatabase db;
    Rng rng{0x9E3779B97F4A7C15ULL ^ seed};
    for (int i = 0; i < shares; ++i) {
        PriceSecurity s;
        // Every fifth share is foreign, and f steps through the six countries: i = 4 gives 0, i =
        // 9 gives 1 and i = 34 gives 0 again.
        const bool foreign = i % 5 == 4;
        if (foreign) {
            const int f = (i / 5) % 6;
            char buf[24];
            std::snprintf(buf, sizeof buf, "%s%09d0", kForeignCountries[f], 300000 + i);
            std::string body = buf;
            body.back() = IsinCheckDigit(body);
            s.Isin = body;
            s.Navn = kForeignStems[f];
            s.ValutaKode = kForeignCurrencies[f];
        } else {
            s.Isin = MakeDanishIsin(100000 + i * 7);
            s.Navn = kShareStems[i % 16];
            s.Navn += (i % 3 == 0) ? " A/S" : " A/S B";
        }
        // Names start to repeat from the 17th share on, so the position is added to tell them
        // apart.
        if (i >= 16) {
            s.Navn += " " + std::to_string(i);
        }
        s.Noteret = (i % 7 == 6) ? 2 : 1;
        s.InvBevis = (i % 11 == 10) ? 1 : 0;
        s.Pgf19 = s.InvBevis;
        double price = 50.0 + rng.uniform() * 950.0;
        // One share in four begins 0 to 23 months late, and its earlier months keep price 0. The
        // extra draw happens just for these shares, so the condition also shapes the stream.
        const int firstSlot = (i % 4 == 3) ? static_cast<int>(rng.next() % 24) : 0; // listed later
        for (int k = firstSlot; k < 86; ++k) {
            // Each month multiplies by 0.94 up to 1.07. The unrounded price is carried on, so
            // rounding errors do not add up.
            price *= 0.94 + rng.uniform() * 0.13;
            s.Kurser[static_cast<std::size_t>(k)] = roundTo2(price);
        }
        db.Aktier.push_back(std::move(s));
    }
    for (int i = 0; i < bonds; ++i) {
        PriceSecurity b;
        b.Isin = MakeDanishIsin(9000000 + i * 13);
        // Runs from 1.0 to 4.5 in half steps and starts over after eight bonds.
        const double rate = 1.0 + (i % 8) * 0.5;
        char name[64];
        std::snprintf(name, sizeof name, "%.1f%% Realkredit Øst %d", rate, 2020 + i % 30);
        b.Navn = name;
        // Gives the Danish decimal comma; the rate holds the name's one point. With i = 7 the name
        // is "4,5% Realkredit Øst 2027".
        std::replace(b.Navn.begin(), b.Navn.end(), '.', ',');
        b.Termin = (i % 2 == 0) ? "01/01" : "01/10";
        b.Tilskriv = static_cast<std::uint8_t>(1 + i % 3);
        b.RenteSats = rate;
        double price = 95.0 + rng.uniform() * 8.0;
        for (int k = 0; k < 86; ++k) {
            // Moves by at most 0.4 a month, added and not multiplied, so bonds stay much steadier
            // than shares.
            price += (rng.uniform() - 0.5) * 0.8;
            b.Kurser[static_cast<std::size_t>(k)] = roundTo2(price);
        }
        db.Obligationer.push_back(std::move(b));
    }
    const struct {
        const char* code;
        const char* name;
        double rate;
    } currencies[] = {{"EUR", "Euro", 745.0},          {"USD", "Amerikanske dollar", 560.0},
                      {"SEK", "Svenske kroner", 80.0}, {"NOK", "Norske kroner", 90.0},
                      {"GBP", "Britiske pund", 860.0}, {"CHF", "Schweiziske franc", 610.0},
                      {"JPY", "Japanske yen", 5.5}};
    for (const auto& c : currencies) {
        PriceCurrency v;
        v.Kode = c.code;
        v.Navn = c.name;
        double rate = c.rate;
        for (int k = 0; k < 51; ++k) {
            rate *= 0.985 + rng.uniform() * 0.03;
            // Four decimals, since a monthly change of at most 1.5 percent on a rate like 5.5
            // would be coarse with two.
            v.Kurser[static_cast<std::size_t>(k)] = std::floor(rate * 10000.0 + 0.5) / 10000.0;
        }
        db.Valutaer.push_back(std::move(v));
    }
    return db;
}

std::vector<std::uint8_t> IndexFileBytes(const std::vector<PriceSecurity>& papirer) {
    return indexBytes(papirer, &PriceSecurity::Isin);
}

std::vector<std::uint8_t> IndexFileBytes(const std::vector<PriceCurrency>& valutaer) {
    return indexBytes(valutaer, &PriceCurrency::Kode);
}

// A record is 789 bytes: 101 for the fixed fields and 8 x 86 for the prices. Byte 100 is not set
// here and stays 0.
std::vector<std::uint8_t> PapirDataBytes(const std::vector<PriceSecurity>& papirer) {
    std::vector<std::uint8_t> out(papirer.size() * 789, 0);
    for (std::size_t i = 0; i < papirer.size(); ++i) {
        const PriceSecurity& s = papirer[i];
        const std::size_t at = i * 789;
        putInt32(out, at, static_cast<std::int32_t>(i)); // bytes 0-3 are not read; a running number
        putShortString(out, at + 4, s.Isin, 12);
        putShortString(out, at + 17, s.Navn, 60);
        putShortString(out, at + 78, s.ValutaKode, 3);
        putShortString(out, at + 82, s.Termin, 5);
        out[at + 88] = s.Tilskriv;
        putDouble(out, at + 89, s.RenteSats);
        out[at + 97] = s.Noteret;
        out[at + 98] = s.InvBevis;
        out[at + 99] = s.Pgf19;
        for (std::size_t k = 0; k < 86; ++k) {
            putDouble(out, at + 101 + 8 * k, s.Kurser[k]);
        }
    }
    return out;
}

// A record is 473 bytes: 4 for the code, 61 for the name and 8 x 51 for the prices.
std::vector<std::uint8_t> ValutaDataBytes(const std::vector<PriceCurrency>& valutaer) {
    std::vector<std::uint8_t> out(valutaer.size() * 473, 0);
    for (std::size_t i = 0; i < valutaer.size(); ++i) {
        const std::size_t at = i * 473;
        putShortString(out, at, valutaer[i].Kode, 3); // identification, not read by the program
        putShortString(out, at + 4, valutaer[i].Navn, 60);
        for (std::size_t k = 0; k < 51; ++k) {
            putDouble(out, at + 65 + 8 * k, valutaer[i].Kurser[k]);
        }
    }
    return out;
}

void WritePriceDatabase(const PriceDatabase& db, const std::string& folder, bool withVersionXml) {
    namespace fs = std::filesystem;
    fs::create_directories(folder);
    auto write = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
        const fs::path path = fs::path(folder) / name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // One test covers both steps, as a stream that failed to open also fails the write. The
        // exception ends the whole run, and files written before it stay in the folder.
        if (!out) {
            throw std::runtime_error("cannot write " + path.string());
        }
        return bytes.size();
    };
    const auto sa = write("aktie.idx", IndexFileBytes(db.Aktier));
    const auto so = write("obl.idx", IndexFileBytes(db.Obligationer));
    const auto sv = write("valuta.idx", IndexFileBytes(db.Valutaer));
    const auto sad = write("aktiedata.dat", PapirDataBytes(db.Aktier));
    const auto sod = write("obldata.dat", PapirDataBytes(db.Obligationer));
    const auto svd = write("valutadata.dat", ValutaDataBytes(db.Valutaer));
    if (withVersionXml) {
        std::string xml = "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\r\n<Kursopdatering>\r\n";
        auto add = [&](const char* name, std::size_t v) {
            xml += std::string("  <") + name + ">" + std::to_string(v) + "</" + name + ">\r\n";
        };
        add("CurrentVersion", static_cast<std::size_t>(db.CurrentVersion));
        // First and last month as year and month. December 2009 to January 2017 is 1 + 84 + 1 = 86
        // months, the length of a security's price list, so the two must change together.
        add("BeginId", 200912);
        add("EndId", 201701);
        add("SizeAktie", sa);
        add("SizeObl", so);
        add("SizeValuta", sv);
        add("SizeAktieData", sad);
        add("SizeOblData", sod);
        add("SizeValutaData", svd);
        xml += "</Kursopdatering>\r\n";
        write("Version.xml", std::vector<std::uint8_t>(xml.begin(), xml.end()));
    }
}

} // namespace kursvang::tools
