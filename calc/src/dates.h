// Date texts ("ddmmyyyy" + NUL), day numbers and the calendar rules of the
// calculation library. Every date inside the library is such a text; dates are
// compared and subtracted through their day number, where 01-01-1900 is day 1
// and the empty text is day 0, so the empty date lies before every real date.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace kalkyle {

// A date text with its NUL, copyable unlike the raw 9-byte arrays.
struct Dato {
    std::array<char, 9> s{};
    Dato() = default;
    explicit Dato(const char* text) {
        if (text != nullptr)
            std::memcpy(s.data(), text, 9);
        s[8] = '\0';
    }
    const char* c_str() const { return s.data(); }
    void copyTo(char* out) const { std::memcpy(out, s.data(), 9); }
};

struct DateParts {
    int d = 0;
    int m = 0;
    int y = 0;
};

namespace detail {
// The readers below are asked for in nearly every loop of the library, so their
// common case is inline; the uncommon cases stay in dates.cpp.
DateParts LaesKortDato(const char* a);
int DagNummerUdenforTabel(int d, int m, int y);

inline constexpr int kDageFoerMaaned[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// Day number of the day before 1 January and the Gregorian leap flag of the
// years the library meets.
inline constexpr int kTabelFoersteAar = 1800, kTabelAar = 400;
struct AarStart {
    int foer = 0;
    bool skud = false;
};
constexpr long skudAarFoer(long y) {
    const long p = y - 1;
    return p / 4 - p / 100 + p / 400;
}
constexpr std::array<AarStart, kTabelAar> lavAarTabel() {
    std::array<AarStart, kTabelAar> t{};
    for (int i = 0; i < kTabelAar; ++i) {
        const int y = kTabelFoersteAar + i;
        t[static_cast<size_t>(i)].foer =
            static_cast<int>(365L * (y - 1900) + (skudAarFoer(y) - skudAarFoer(1900)));
        t[static_cast<size_t>(i)].skud = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    }
    return t;
}
inline constexpr std::array<AarStart, kTabelAar> kAarTabel = lavAarTabel();
} // namespace detail

// Reads day, month and year digit by digit (character code minus '0'); the text
// is not validated. The empty text reads as 0, 0, 0.
inline DateParts LaesDato(const char* a) {
    if (a != nullptr && a[0] != '\0' && a[1] != '\0' && a[2] != '\0' && a[3] != '\0' && a[4] != '\0' &&
        a[5] != '\0' && a[6] != '\0' && a[7] != '\0') {
        // A full date text, the common case: no digit defaults to 0.
        DateParts r;
        r.d = (a[0] - '0') * 10 + (a[1] - '0');
        r.m = (a[2] - '0') * 10 + (a[3] - '0');
        r.y = (a[4] - '0') * 1000 + (a[5] - '0') * 100 + (a[6] - '0') * 10 + (a[7] - '0');
        return r;
    }
    return detail::LaesKortDato(a);
}
// LaesDato of a date field (9 bytes, all readable): eight digits, the common
// case, are read in one word; any other text as LaesDato reads it.
inline DateParts LaesDatoFelt(const char (&a)[9]) {
    static_assert(std::endian::native == std::endian::little);
    constexpr uint64_t hoej = 0xF0F0F0F0F0F0F0F0ULL, nuller = 0x3030303030303030ULL;
    uint64_t v = 0;
    std::memcpy(&v, a, 8);
    // Every byte '0'..'9': its high half is 3, and still 3 with 6 added.
    if ((v & hoej) != nuller || ((v + 0x0606060606060606ULL) & hoej) != nuller)
        return LaesDato(a);
    const uint64_t cifre = v - nuller; // byte k holds digit k (0..9): no borrow
    // Byte k: 10 * digit k + digit k + 1 (at most 99: no carry).
    const uint64_t par = cifre * 10 + (cifre >> 8);
    DateParts r;
    r.d = static_cast<int>(par & 0xFF);
    r.m = static_cast<int>((par >> 16) & 0xFF);
    r.y = static_cast<int>((par >> 32) & 0xFF) * 100 + static_cast<int>((par >> 48) & 0xFF);
    return r;
}
// Day and month with a leading zero below 10, the year unpadded.
Dato LavDato(int d, int m, int y);

// Day number of a date; 0 for the empty text. Day and month are not range-checked.
inline int DagNummer(int d, int m, int y) {
    const unsigned i = static_cast<unsigned>(y - detail::kTabelFoersteAar);
    if (i < static_cast<unsigned>(detail::kTabelAar) && m >= 1 && m <= 12) {
        const detail::AarStart& t = detail::kAarTabel[i];
        return t.foer + detail::kDageFoerMaaned[m - 1] + (m >= 3 && t.skud ? 1 : 0) + d;
    }
    return detail::DagNummerUdenforTabel(d, m, y);
}
inline int DagNummer(const char* a) {
    if (a == nullptr || a[0] == '\0')
        return 0;
    const DateParts p = LaesDato(a);
    return DagNummer(p.d, p.m, p.y);
}
// DagNummer of a date field (9 bytes, all readable).
inline int DagNummerFelt(const char (&a)[9]) {
    if (a[0] == '\0')
        return 0;
    const DateParts p = LaesDatoFelt(a);
    return DagNummer(p.d, p.m, p.y);
}
// The date of a day number (1 = 01-01-1900), for dates from 1900 on.
DateParts DatoAfDagNummer(int n);

// 1 when a lies before b, -1 when after, 0 when on the same day.
inline int SammenlignDato(const char* a, const char* b) {
    const int na = DagNummer(a), nb = DagNummer(b);
    return na < nb ? 1 : (na > nb ? -1 : 0);
}
// True when a < x < b (both ends excluded).
inline bool MellemDatoer(const char* x, const char* a, const char* b) {
    const int nx = DagNummer(x);
    return DagNummer(a) < nx && nx < DagNummer(b);
}
// N(b) - N(a).
inline int DageMellem(const char* a, const char* b) {
    return DagNummer(b) - DagNummer(a);
}
// Whole years from the date of pa to the date of pb.
inline int HeleAarMellem(const DateParts& pa, const DateParts& pb) {
    int years = pb.y - pa.y;
    if (pb.m < pa.m)
        --years;
    else if (pb.m == pa.m && pb.d < pa.d)
        --years;
    return years;
}
// Whole years from a to b.
inline int HeleAarMellem(const char* a, const char* b) {
    return HeleAarMellem(LaesDato(a), LaesDato(b));
}
// The same for two date fields (9 bytes each, all readable).
inline int HeleAarMellemFelter(const char (&a)[9], const char (&b)[9]) {
    return HeleAarMellem(LaesDatoFelt(a), LaesDatoFelt(b));
}

// The library's own leap rule for month lengths: divisible by 4, not by 4000, and
// not by 100 unless by 400.
bool SkudAar(int y);
// 31, 30, 28 or 29; 0 for a month outside 1..12.
int DageIMaaned(int m, int y);
// Days of a calendar year by the month lengths above.
int DageIAar(int y);

inline int AarAfDato(const char* a) {
    return LaesDato(a).y;
}
inline int DagAfDato(const char* a) {
    return LaesDato(a).d;
}
inline int MaanedAfDato(const char* a) {
    return LaesDato(a).m;
}

// a's day and month in year Y + y(a) - 2016: the date moved into income year Y
// when a belongs to the session's income year 2016. The day is not adjusted.
Dato FlytTilAar(int Y, const char* a);
// SammenlignDato with both years set to 2016.
int SammenlignDagMaaned(const char* a, const char* b);

// The accounting period of a session.
struct Periode {
    Dato StartDato;
    Dato SlutDato;
};
// Income year of a date counted as if the accounting year were 2016.
int IndkomstAarAfDato(const Periode& periode, const char* a);
// End of income year Y (SlutDato moved to Y) and start of it (StartDato moved to Y).
Dato SlutPaaAar(const Periode& periode, int Y);
Dato StartPaaAar(const Periode& periode, int Y);

// n days after a (n may be negative), through the calendar day count.
Dato LaegDageTil(const char* a, int n);
// Adds n to the day (kind 1), month (kind 2) or year (kind 3), carries at most
// one step, limits the day to the resulting month and returns the text.
Dato NormaliserDato(int d, int m, int y, int n, int kind);
// Limits m to 12 and d to the length of month m of year y.
void BegraensDato(int y, int& m, int& d);
// True for the empty text and for 01-01-1900.
bool TomDato(const char* a);

// True when an ISIN code does not begin with "DK".
bool IkkeDansk(const char* isin);
// Byte-wise comparison of two NUL-terminated texts (unsigned bytes): 1 when a
// sorts before b, -1 when after, 0 when equal.
int SammenlignNoegle(const char* a, const char* b);

} // namespace kalkyle
