/*
 * Converts between date texts, day numbers and calendar parts, and moves dates between income
 * years counted around 2016. Texts are split by LaesDato, compared or shifted through DagNummer,
 * and written back by LavDato. The inline readers in the header fall back on the two detail
 * functions for short texts and for years or months outside the table. Nothing here keeps state or
 * reports an error, so out-of-range input flows through as numbers.
 */
#include "dates.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace kalkyle {

namespace {

constexpr bool gregorianLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

} // namespace

namespace detail {

// A text shorter than eight characters: the missing digits count as 0.
DateParts LaesKortDato(const char* a) {
    DateParts r;
    if (a == nullptr || a[0] == '\0')
        return r;
    // Digits fill from the left, so "010715" gives day 1, month 7 and year 1500, not 15.
    int digits[8] = {};
    for (int i = 0; i < 8 && a[i] != '\0'; ++i)
        digits[i] = a[i] - '0';
    r.d = digits[0] * 10 + digits[1];
    r.m = digits[2] * 10 + digits[3];
    r.y = digits[4] * 1000 + digits[5] * 100 + digits[6] * 10 + digits[7];
    return r;
}

// A year outside the table or a month outside 1..12.
int DagNummerUdenforTabel(int d, int m, int y) {
    long n = 365L * (y - 1900) + (skudAarFoer(y) - skudAarFoer(1900));
    // A month below 1 adds no days, so day 0 of month 0 lands on the last day of the previous
    // year.
    if (m >= 1 && m <= 12) {
        n += kDageFoerMaaned[m - 1];
        if (m >= 3 && gregorianLeap(y))
            n += 1;
    } else if (m > 12) {
        // Not range-checked: a month past December counts the whole year.
        n += 365 + (gregorianLeap(y) ? 1 : 0);
    }
    return static_cast<int>(n + d);
}

} // namespace detail

Dato LavDato(int d, int m, int y) {
    Dato out;
    char* c = out.s.data();
    c[0] = static_cast<char>('0' + (d / 10) % 10);
    c[1] = static_cast<char>('0' + d % 10);
    c[2] = static_cast<char>('0' + (m / 10) % 10);
    c[3] = static_cast<char>('0' + m % 10);
    if (y >= 1000 && y <= 9999) {
        c[4] = static_cast<char>('0' + y / 1000);
        c[5] = static_cast<char>('0' + (y / 100) % 10);
        c[6] = static_cast<char>('0' + (y / 10) % 10);
        c[7] = static_cast<char>('0' + y % 10);
    } else {
        // Not padded: a year below 1000 gives fewer digits.
        const std::string year = std::to_string(y);
        // At most four characters fit before the NUL; the zeroed array keeps a shorter year
        // terminated.
        std::memcpy(c + 4, year.data(), std::min<size_t>(year.size(), 4));
    }
    return out;
}

DateParts DatoAfDagNummer(int n) {
    // Civil-from-days over a shifted era; day 1 is 01-01-1900.
    // Days counted from 0000-03-01; 31-12-1899 (day 0) is day 693900 of that count.
    const long z = static_cast<long>(n) + 693900L;
    // Rounds down for negative counts too, so doe stays within 0..146096.
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long y = yoe + era * 400;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months are counted from March, which puts the leap day last in the year. Day 60 gives doe
    // 109572, yoe 300, doy 0 and mp 0: 01-03-1900, as 1900 has no 29 February.
    const long mp = (5 * doy + 2) / 153;
    const long d = doy - (153 * mp + 2) / 5 + 1;
    const long m = mp < 10 ? mp + 3 : mp - 9;
    if (m <= 2)
        ++y;
    return DateParts{static_cast<int>(d), static_cast<int>(m), static_cast<int>(y)};
}

bool SkudAar(int y) {
    // Differs from gregorianLeap only in multiples of 4000; day numbers follow the Gregorian rule,
    // month lengths this one.
    return y % 4 == 0 && y % 4000 != 0 && (y % 100 != 0 || y % 400 == 0);
}

int DageIMaaned(int m, int y) {
    switch (m) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return SkudAar(y) ? 29 : 28;
    default:
        return 0;
    }
}

int DageIAar(int y) {
    return SkudAar(y) ? 366 : 365;
}

Dato FlytTilAar(int Y, const char* a) {
    const DateParts p = LaesDato(a);
    return LavDato(p.d, p.m, Y + p.y - 2016);
}

int SammenlignDagMaaned(const char* a, const char* b) {
    const DateParts pa = LaesDato(a), pb = LaesDato(b);
    // 2016 is a leap year, so 29-02 keeps its own place before 01-03.
    const int na = DagNummer(pa.d, pa.m, 2016), nb = DagNummer(pb.d, pb.m, 2016);
    return na < nb ? 1 : (na > nb ? -1 : 0);
}

int IndkomstAarAfDato(const Periode& periode, const char* a) {
    // When the period starts later in the year than a, a belongs to the accounting
    // year that ends in a's calendar year: count from the period end's year.
    const bool startLater = SammenlignDagMaaned(a, periode.StartDato.c_str()) == 1;
    // With a period of 01-07-2015 to 30-06-2016, 15-03-2016 counts from the end year (2016 - 2016
    // + 2016) and 15-08-2015 from the start year (2015 - 2015 + 2016): both fall in income year
    // 2016.
    const int yp = AarAfDato(startLater ? periode.SlutDato.c_str() : periode.StartDato.c_str());
    return AarAfDato(a) - yp + 2016;
}

Dato SlutPaaAar(const Periode& periode, int Y) {
    return FlytTilAar(Y, periode.SlutDato.c_str());
}
Dato StartPaaAar(const Periode& periode, int Y) {
    return FlytTilAar(Y, periode.StartDato.c_str());
}

Dato LaegDageTil(const char* a, int n) {
    const DateParts p = DatoAfDagNummer(DagNummer(a) + n);
    return LavDato(p.d, p.m, p.y);
}

Dato NormaliserDato(int d, int m, int y, int n, int kind) {
    if (kind == 1)
        d += n;
    else if (kind == 2)
        m += n;
    else if (kind == 3)
        y += n;
    if (m < 1) {
        m += 12;
        --y;
    } else if (m > 12) {
        m -= 12;
        ++y;
    }
    if (d <= 0) {
        --m;
        if (m < 1) {
            m = 12;
            --y;
        }
        // The month has already stepped back, so its own length is added: 10-03-2016 less 20 days
        // is day -10, then 19-02-2016.
        d += DageIMaaned(m, y);
    } else if (d > DageIMaaned(m, y)) {
        // Surplus days roll into the next month: 31-01-2015 plus one month is 31-02, which becomes
        // 03-03-2015.
        d -= DageIMaaned(m, y);
        ++m;
        if (m > 12) {
            m = 1;
            ++y;
        }
    }
    // After the single carry the day may still be too large, as when 31-01 plus 31 days leaves day
    // 31 in February; it is then cut to the month's last day.
    if (d > DageIMaaned(m, y))
        d = DageIMaaned(m, y);
    if (d < 1)
        d = 1;
    return LavDato(d, m, y);
}

void BegraensDato(int y, int& m, int& d) {
    // The month is limited first because the day's limit depends on it.
    if (m > 12)
        m = 12;
    if (d > DageIMaaned(m, y))
        d = DageIMaaned(m, y);
}

bool TomDato(const char* a) {
    if (a == nullptr || a[0] == '\0')
        return true;
    return std::strncmp(a, "01011900", 8) == 0;
}

bool IkkeDansk(const char* isin) {
    return !(isin != nullptr && isin[0] == 'D' && isin[1] == 'K');
}

int SammenlignNoegle(const char* a, const char* b) {
    const int c = std::strcmp(a, b); // strcmp compares as unsigned char
    return c < 0 ? 1 : (c > 0 ? -1 : 0);
}

} // namespace kalkyle
