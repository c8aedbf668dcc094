/*
 * Converts between date serials, calendar parts, Danish day-first text, record fields and 16-bit
 * day numbers. A serial is a double whose whole part counts days from 30-12-1899 and whose
 * fraction is the time of day. DecodeDate and EncodeDate are the way in and out of serials for the
 * calendar arithmetic, while text goes through parseDigits, which accepts only dates that
 * TryEncodeDate can encode. Two-digit years are placed in a century by an epoch, for some callers
 * the shared YearPivot, so changing the pivot changes how the same text is read. Failure shows
 * differently by method: an exception, false, a fallback value or the text unchanged.
 */
#include "kursvang/foundation/date_helpers.h"

#include "kursvang/foundation/civil_days.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/day_numbers.h"
#include "kursvang/foundation/exception.h"
#include "kursvang/foundation/text_utils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace kursvang {

namespace {

// Days from 30-12-1899 to a civil date.
long long serialFromCivil(long long y, int m, int d) {
    return DaysFromCivil(y, m, d) + kDateOf1970;
}

// Inverse of serialFromCivil; serial 42370 gives 1 January 2016.
void civilFromSerial(long long serial, int& y, int& m, int& d) {
    const CivilDate c = kursvang::CivilFromDays(serial - kDateOf1970);
    d = c.day;
    m = c.month;
    y = static_cast<int>(c.year);
}

// Gives -1 unless two digits stand at `at`, so a short text is never read past its end.
int twoDigits(std::string_view s, std::size_t at) {
    if (at + 2 > s.size() || !std::isdigit(static_cast<unsigned char>(s[at])) ||
        !std::isdigit(static_cast<unsigned char>(s[at + 1])))
        return -1;
    return (s[at] - '0') * 10 + (s[at + 1] - '0');
}

// "ddmmyy" with an epoch, or "ddmmyyyy": day, month, year when they form a date.
bool parseDigits(std::string_view digits, int epoch, int& y, int& m, int& d) {
    // Once this has passed, twoDigits cannot return -1 below, because every position read holds a
    // digit.
    if ((digits.size() != 6 && digits.size() != 8) || !IsDigitText(digits))
        return false;
    d = twoDigits(digits, 0);
    m = twoDigits(digits, 2);
    if (digits.size() == 6) {
        int yy = twoDigits(digits, 4);
        // The epoch is the first year of a hundred-year window. With epoch 1920, century is 1900
        // and the limit is 20: yy 19 is below it and becomes 2019, while yy 20 becomes 1920.
        int century = epoch / 100 * 100;
        y = yy < epoch % 100 ? century + 100 + yy : century + yy;
    } else {
        y = twoDigits(digits, 4) * 100 + twoDigits(digits, 6);
    }
    // Only the verdict matters here. y, m and d are already filled when this is false, so callers
    // must not use them then.
    double unused;
    return TryEncodeDate(y, m, d, unused);
}

std::string twoDigitText(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// Returns the digits without separators: 5 March 2016 gives "05032016".
std::string dmyDigits(int y, int m, int d) {
    // "%02d%02d%04d", written by hand for the usual ranges: the calculation
    // records take a date each, movement after movement.
    if (d < 0 || d > 99 || m < 0 || m > 99 || y < 0 || y > 9999) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%02d%02d%04d", d, m, y);
        return buf;
    }
    std::string out(8, '0');
    out[0] = static_cast<char>('0' + d / 10);
    out[1] = static_cast<char>('0' + d % 10);
    out[2] = static_cast<char>('0' + m / 10);
    out[3] = static_cast<char>('0' + m % 10);
    // Fills the year from its last digit backwards, using up y: 2016 puts 6 at index 7, then 1, 0
    // and 2 down to index 4.
    for (int i = 7; i >= 4; --i, y /= 10)
        out[static_cast<std::size_t>(i)] = static_cast<char>('0' + y % 10);
    return out;
}

// Day and month into another year; 29 February becomes 28 February there when needed.
double sameDayInYear(double date, int year) {
    int y, m, d;
    DecodeDate(date, y, m, d);
    if (m == 2 && d == 29 && !IsLeapYear(year))
        d = 28;
    // The result is a whole day, as the time of day in `date` is dropped. A year outside 1 to 9999
    // throws.
    return EncodeDate(year, m, d);
}

bool isSeparator(char c) {
    return c == kDateSeparator || c == '.' || c == '/';
}

} // namespace

// Century years are leap years only when 400 divides them: 2000 is one, 1900 is not.
bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// A month outside 1 to 12 gives 0, which makes every day of it fail a "day <= DaysInMonth" test,
// so callers need no month check of their own.
int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Leaves `date` untouched when the parts form no date. The month is tested before DaysInMonth is
// asked.
bool TryEncodeDate(int year, int month, int day, double& date) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    date = static_cast<double>(serialFromCivil(year, month, day));
    return true;
}

// For parts that must already be valid: anything TryEncodeDate refuses throws. Use TryEncodeDate
// for input that may be wrong.
double EncodeDate(int year, int month, int day) {
    double d;
    if (!TryEncodeDate(year, month, day, d))
        throw Exception("Invalid argument to date encode");
    return d;
}

// Rounds down, not towards zero, so that the fraction is a time forward from midnight for serials
// before day 0 too: -1.25 belongs to day -2, at 18:00.
void DecodeDate(double date, int& year, int& month, int& day) {
    civilFromSerial(static_cast<long long>(std::floor(date)), year, month, day);
}

// Rounds to the nearest millisecond first, because a fraction such as 1/1440 is not exact in
// binary and plain truncation could lose a second. The seconds are then cut, not rounded.
void DecodeTime(double date, int& hour, int& minute, int& second) {
    double frac = date - std::floor(date);
    // 86400000 is the number of milliseconds in a day; a fraction of 0.5 gives 43200000, which is
    // 12:00:00.
    long long ms = static_cast<long long>(std::floor(frac * 86400000.0 + 0.5));
    // A time within half a millisecond of midnight rounds up to a full day. It is held at
    // 23:59:59, since the day part has been taken separately and cannot move on.
    if (ms >= 86400000)
        ms = 86399999;
    long long s = ms / 1000;
    hour = static_cast<int>(s / 3600);
    minute = static_cast<int>(s / 60 % 60);
    second = static_cast<int>(s % 60);
}

// The view returned points into `buffer` and is valid only as long as that buffer lives and is not
// reused. Its length must be used, as the digit-by-digit path writes no terminating null.
std::string_view DateToDanishText(double date, DanishDateBuffer& buffer) {
    int y = 0, m = 0, d = 0;
    DecodeDate(date, y, m, d);
    if (d < 0 || d > 99 || m < 0 || m > 99 || y < 0 || y > 9999) {
        // Outside the days a file holds: the general form.
        const int n = std::snprintf(buffer.data(), buffer.size(), "%02d-%02d-%04d", d, m, y);
        // snprintf returns the length the full text would have had, so it is clamped to what fits
        // in the buffer, and to 0 on an error.
        return {buffer.data(),
                static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(buffer.size()) - 1))};
    }
    // Digit by digit: an export writes a date on most of its lines.
    char* p = buffer.data();
    const auto two = [&p](int v) {
        *p++ = static_cast<char>('0' + v / 10);
        *p++ = static_cast<char>('0' + v % 10);
    };
    two(d);
    *p++ = '-';
    two(m);
    *p++ = '-';
    // The year is written as two pairs: 2016 gives 20 and 16.
    two(y / 100);
    two(y % 100);
    return {buffer.data(), static_cast<std::size_t>(p - buffer.data())};
}

std::string DateToDanishText(double date) {
    DanishDateBuffer buffer;
    return std::string(DateToDanishText(date, buffer));
}

// Gives "dd-mm-yyyy hh:mm:ss". The time is rounded to the nearest second here, whereas DecodeTime
// cuts the seconds.
std::string DateTimeToDanishText(double dateTime) {
    const double day = std::floor(dateTime);
    long long seconds = std::llround((dateTime - day) * 86400.0);
    // Rounding can reach 86400, a full day. It stays at 23:59:59, because the date text is made
    // from the day already split off.
    if (seconds >= 86400) {
        seconds = 86399;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, " %02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return DateToDanishText(day) + buf;
}

double DateOf(double dateTime) {
    return std::floor(dateTime);
}

double Today() {
    return DateOf(NowDateTime());
}

// Empty text is not digits, so a true result means there is at least one digit to convert. Signs,
// spaces and decimal points are refused as well.
bool IsDigitText(std::string_view text) {
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

std::string RemoveChar(std::string_view text, char ch) {
    std::string out;
    for (char c : text)
        if (c != ch)
            out += c;
    return out;
}

// Rewrites a six-digit date with a four-digit year and keeps the separators if it had them: with
// epoch 1920, "010219" gives "01022019". Anything else, including a date that already has four
// year digits or does not exist, comes back unchanged, so callers must check the result
// themselves.
std::string ExpandTwoDigitYear(std::string_view text, int epoch) {
    std::string t(text);
    bool withSeps = t.find(kDateSeparator) != std::string::npos;
    if (withSeps) {
        // The size test comes before t[2] and t[5] are read, so both positions exist.
        if (std::count(t.begin(), t.end(), kDateSeparator) != 2 || t.size() < 6 || t[2] != kDateSeparator ||
            t[5] != kDateSeparator)
            return t;
        if (t.size() > 10)
            return t;
    } else if (t.size() < 6 || t.size() > 8) {
        return t;
    }
    // Spaces are dropped too, so an undivided text of up to eight characters may hold six digits
    // with spaces among them.
    std::string digits = RemoveChar(RemoveChar(t, ' '), kDateSeparator);
    int y, m, d;
    if (digits.size() != 6 || !parseDigits(digits, epoch, y, m, d))
        return t;
    std::string out = dmyDigits(y, m, d);
    // dmyDigits gives eight digits here, which are cut after the day and after the month.
    if (withSeps)
        out = out.substr(0, 2) + kDateSeparator + out.substr(2, 2) + kDateSeparator + out.substr(4);
    return out;
}

// Separators are dropped wherever they stand, so their positions are not checked. Six digits are
// expanded by YearPivot; if they form no date they stay six long and fail the length test at the
// end.
bool IsValidDateText(std::string_view text) {
    std::string t;
    for (char c : text)
        if (!isSeparator(c))
            t += c;
    if (t.size() == 6)
        t = ExpandTwoDigitYear(t, YearPivot());
    int y, m, d;
    return t.size() == 8 && parseDigits(t, YearPivot(), y, m, d);
}

// Returns 0 when accepted, 1 for a wrong length after trimming, 2 for a character that is not a
// digit and 3 when the first six digits form no date. The last four are only required to be
// digits.
int CheckCprNr(std::string_view text) {
    std::string t = TrimBoth(text);
    if (t.size() != 10)
        return 1;
    if (!IsDigitText(t))
        return 2;
    if (!IsValidDateText(t.substr(0, 6)))
        return 3;
    return 0;
}

double StrToDateDef(std::string_view text, double def) {
    std::string t;
    for (char c : text)
        if (c != '.' && c != '-' && c != '/')
            t += c;
    t = TrimBoth(t);
    if (t.size() != 8 || !IsDigitText(t) || std::stoll(t) <= 0)
        return 0;
    int y, m, d;
    // The text has eight digits by now, so the epoch given here has no influence on the year.
    if (!parseDigits(t, 1900, y, m, d))
        return def;
    return EncodeDate(y, m, d);
}

// Needs a date with a four-digit year and a time as h:mm or hh:mm; anything else, seconds
// included, gives `def`. 01-02-2016 with 14:30 gives 42401 + 870/1440.
double StrToDateTimeDef(std::string_view dateText, std::string_view timeText, double def) {
    std::string t;
    for (char c : dateText)
        if (c != '.' && c != '-' && c != '/')
            t += c;
    t = TrimBoth(t);
    int y, m, d;
    // The order matters: the digit test must come before stoll, which would throw on text without
    // a number.
    if (t.size() != 8 || !IsDigitText(t) || std::stoll(t) <= 0 || !parseDigits(t, 1900, y, m, d))
        return def;
    std::string time = TrimBoth(timeText);
    auto colon = time.find(':');
    if (colon == std::string::npos)
        return def;
    std::string hh = time.substr(0, colon), mm = time.substr(colon + 1);
    if (hh.empty() || hh.size() > 2 || mm.size() != 2 || !IsDigitText(hh) || !IsDigitText(mm))
        return def;
    int h = std::stoi(hh), n = std::stoi(mm);
    if (h > 23 || n > 59)
        return def;
    return EncodeDate(y, m, d) + (h * 60 + n) / 1440.0;
}

// Takes day and month from `date` and the year from `yearText`. For 31 December and "2016" the
// text is "31-122016", which works because StrToDateDef removes the separators. A day missing from
// that year, such as 29 February in 2017, gives 0.
double DateInYear(std::string_view yearText, double date) {
    int y, m, d;
    DecodeDate(date, y, m, d);
    return StrToDateDef(twoDigitText(d) + "-" + twoDigitText(m) + std::string(yearText), 0);
}

namespace {
// "%02d" and "%04d" appended in place: texts made per movement and per cell must not pay for a
// formatted print each. Numbers outside the usual range go through snprintf as before.
void appendDigits(std::string& out, int v, int width) {
    if (width == 2 && v >= 0 && v < 100) {
        out.push_back(static_cast<char>('0' + v / 10));
        out.push_back(static_cast<char>('0' + v % 10));
        return;
    }
    if (width == 4 && v >= 0 && v < 10000) {
        out.push_back(static_cast<char>('0' + v / 1000));
        out.push_back(static_cast<char>('0' + v / 100 % 10));
        out.push_back(static_cast<char>('0' + v / 10 % 10));
        out.push_back(static_cast<char>('0' + v % 10));
        return;
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, width == 4 ? "%04d" : "%02d", v);
    out += buf;
}

// A picture letter written once gives the plain number and written twice or more gives two digits:
// day 5 is "5" for d and "05" for dd.
void appendNumber(std::string& out, int v, std::size_t run) {
    if (run >= 2)
        appendDigits(out, v, 2);
    else
        out += std::to_string(v);
}
} // namespace

// Fills a picture such as "dd/mm/yyyy hh:mm" from `date`. Letters count in either case, each run
// of the same letter is one field, and text in single or double quotes is copied without its
// quotes.
std::string FormatDateTimeStr(std::string_view picture, double date) {
    int y, mo, d, h, mi, s;
    DecodeDate(date, y, mo, d);
    DecodeTime(date, h, mi, s);
    std::string out;
    out.reserve(picture.size() + 4);
    // Decides what m means: minutes after an hour field, otherwise the month. Colons and spaces
    // keep it set, so the m in "hh:mm" is minutes; another field or character clears it.
    bool afterHour = false;
    std::size_t i = 0;
    // Counts how many times c, already in lower case, repeats from i. It is called with the
    // character at i itself, so it gives at least 1 and the main loop always moves on.
    auto run = [&](char c) {
        std::size_t n = 0;
        while (i + n < picture.size() && std::tolower(static_cast<unsigned char>(picture[i + n])) == c)
            ++n;
        return n;
    };
    while (i < picture.size()) {
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(picture[i])));
        if (c == '"' || c == '\'') {
            auto end = picture.find(picture[i], i + 1);
            // A quote that is never closed takes the rest of the picture as literal text.
            if (end == std::string_view::npos)
                end = picture.size();
            out += picture.substr(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        std::size_t n = run(c);
        switch (c) {
        case 'd':
            appendNumber(out, d, n);
            break;
        case 'm':
            appendNumber(out, afterHour ? mi : mo, n);
            // One hour field explains one minute field only; a later m is the month again.
            afterHour = false;
            break;
        case 'y': {
            std::string year;
            appendDigits(year, y, 4);
            // Three or more letters give the full year, fewer give its last two digits: 2016
            // becomes "16".
            out += n >= 3 ? year : year.substr(2);
            break;
        }
        case 'h':
            appendNumber(out, h, n);
            break;
        case 'n':
            appendNumber(out, mi, n);
            break;
        case 's':
            appendNumber(out, s, n);
            break;
        case '/':
            out.append(n, kDateSeparator);
            break;
        default:
            out += picture.substr(i, n);
            break;
        }
        if (c == 'h')
            afterHour = true;
        else if (c != 'm' && c != ':' && c != ' ')
            afterHour = false;
        i += n;
    }
    return out;
}

std::string MonthText(double date) {
    int y, m, d;
    DecodeDate(date, y, m, d);
    return twoDigitText(m);
}

int YearOfDate(double date) {
    int y, m, d;
    DecodeDate(date, y, m, d);
    return y;
}

bool IsFirstOfMonth(double date) {
    int y, m, d;
    DecodeDate(date, y, m, d);
    return d == 1;
}

double IncOneYear(double date) {
    return sameDayInYear(date, YearOfDate(date) + 1);
}

// Moves the date by the distance from 2016 to `year`, not into `year` itself: with 2017, a date in
// 2015 lands in 2016. 29 February becomes 28 February where needed.
double MoveDateToYear(int year, double date) {
    return sameDayInYear(date, YearOfDate(date) + year - 2016);
}

bool IsAfterProgramYear(double date) {
    return YearOfDate(date) > 2016;
}

// The month plus a hundred for each year step: with base 0, March 2016 gives 3 and March 2017
// gives 103. Every year after 2016 counts as one step, however late it is.
int GetPeriodNumber(int base, double date) {
    int y, m, d;
    DecodeDate(date, y, m, d);
    return m + 100 * (base + (y > 2016 ? 1 : 0));
}

// Gives 1 when b falls later in its year than a, -1 when earlier and 0 when equal. Days are
// counted from 1 January, so 1 March is day 60 in a leap year but 59 in others, and the two do not
// compare as equal.
int CompareDayOfYear(double a, double b) {
    auto dayOfYear = [](double date) {
        int y, m, d;
        DecodeDate(date, y, m, d);
        return std::floor(date) - EncodeDate(y, 1, 1);
    };
    double da = dayOfYear(a), db = dayOfYear(b);
    return db > da ? 1 : db < da ? -1 : 0;
}

int GetIndkomstAarOffset(double reference, double first, double second) {
    int ry, rm, rd, fy, fm, fd;
    DecodeDate(reference, ry, rm, rd);
    DecodeDate(first, fy, fm, fd);
    // Compares day and month only. When `first` starts later in the year than `reference`, the
    // year is taken from `second`: reference 30-06-2016, first 01-07-2015 and second 30-06-2016
    // give 2016 + 2016 - 2016 = 2016.
    bool startLater = fm > rm || (fm == rm && fd > rd);
    return 2016 + ry - (startLater ? YearOfDate(second) : fy);
}

bool IsAdjacentMinute(double a, double b) {
    // Whole days by the platform's rounding (halves to even).
    if (std::nearbyint(a) != std::nearbyint(b))
        return false;
    int ha, ma, sa, hb, mb, sb;
    DecodeTime(a, ha, ma, sa);
    DecodeTime(b, hb, mb, sb);
    // The hour must be the same and the minutes exactly one apart, in either order; seconds do not
    // count.
    return ha == hb && std::abs(ma - mb) == 1;
}

// Writes ddmmyyyy and a terminating null, so `field` must have room for nine bytes.
void DateToRecDate(double date, char* field) {
    // Written as a negation so that a NaN also ends here, with the field cleared, and never
    // reaches DecodeDate.
    if (!(date > 0)) {
        std::memset(field, 0, 9);
        return;
    }
    int y, m, d;
    DecodeDate(date, y, m, d);
    if (d >= 0 && d <= 99 && m >= 0 && m <= 99 && y >= 0 && y <= 9999) {
        // Straight into the field: every movement handed to the calculation takes a date or two.
        field[0] = static_cast<char>('0' + d / 10);
        field[1] = static_cast<char>('0' + d % 10);
        field[2] = static_cast<char>('0' + m / 10);
        field[3] = static_cast<char>('0' + m % 10);
        for (int i = 7; i >= 4; --i, y /= 10)
            field[i] = static_cast<char>('0' + y % 10);
        field[8] = '\0';
        return;
    }
    const std::string text = dmyDigits(y, m, d);
    for (int i = 0; i < 8; ++i)
        field[i] = text[static_cast<std::size_t>(i)] == ' ' ? '\0' : text[static_cast<std::size_t>(i)];
    field[8] = '\0';
}

void DateToRecDate(double date, RecDate& field) {
    DateToRecDate(date, field.data());
}

// Hours and minutes as one number: 14:35 gives 1435. Seconds are dropped, and a value that is not
// above 0 gives 0.
int TimeToRecTime(double dateTime) {
    if (!(dateTime > 0))
        return 0;
    int h, m, s;
    DecodeTime(dateTime, h, m, s);
    return h * 100 + m;
}

// Reads at most nine characters and stops at the first null, so the field need not be terminated
// when it is full. Digits that form no date, such as month 13, make EncodeDate throw.
double RecDateToDate(const char* field) {
    std::string text;
    for (int i = 0; i < 9 && field[i] != '\0'; ++i)
        text += field[i];
    auto number = [&](std::size_t at, std::size_t len, int def) {
        if (at + len > text.size())
            return def;
        std::string part = text.substr(at, len);
        return IsDigitText(part) ? std::stoi(part) : def;
    };
    // Parts that are missing or not digits fall back to 1, 1 and 1900. An empty field thus becomes
    // 01-01-1900, serial 2, which the limit below turns into 0, the value for no date.
    int d = number(0, 2, 1), m = number(2, 2, 1), y = number(4, 4, 1900);
    double date = EncodeDate(y, m, d);
    return date < 100 ? 0 : date;
}

double RecDateToDate(const RecDate& field) {
    return RecDateToDate(field.data());
}

// The time of day is dropped, and a year outside 1900 to 2078 gives kNoDayNo.
std::uint16_t DateToDayNumber(double date) {
    int y, m, d;
    DecodeDate(date, y, m, d);
    return DMYToDayNo(d, m, y);
}

double DayNumberToDate(std::uint16_t dayNumber) {
    return dayNumber == kNoDayNo ? 0.0 : DayNoToDateTime(dayNumber);
}

// Expects the year at positions 6 to 9, as in "31-12-2016", and gives 0 for shorter text or other
// characters there. The day and month are not checked.
int YearOfDateText(std::string_view text) {
    if (text.size() < 10)
        return 0;
    std::string part(text.substr(6, 4));
    return IsDigitText(part) ? std::stoi(part) : 0;
}

// A result that does not exist, such as 29 February in a year that is not a leap year, or that
// leaves 1900 to 2078, gives kNoDayNo.
std::uint16_t ShiftDayNumberYears(std::uint16_t dayNumber, int years) {
    if (dayNumber == kNoDayNo)
        return kNoDayNo;
    int d, m, y;
    DayNoToDMY(dayNumber, d, m, y);
    return DMYToDayNo(d, m, y + years);
}

// How many years to add to reach the year in the text, negative when it lies earlier. Text that is
// not all digits counts as year 0.
int YearsToTarget(std::uint16_t dayNumber, std::string_view yearText) {
    int d, m, y;
    DayNoToDMY(dayNumber, d, m, y);
    std::string t = TrimBoth(yearText);
    return (IsDigitText(t) ? std::stoi(t) : 0) - y;
}

} // namespace kursvang
