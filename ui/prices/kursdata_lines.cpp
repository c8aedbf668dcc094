// The price-data viewer's lines and points.

#include "kursvang/ui/prices/kursdata_lines.h"

#include "kursvang/foundation/date_helpers.h"

#include <charconv>
#include <cstdio>

namespace kursvang {

// Without a precision argument, std::to_chars writes the fewest digits that still read back as the
// same double. It ignores the locale, so the point is the one separator that has to be exchanged.
std::string ShortestDecimal(double value) {
    char buf[64];
    // to_chars adds no terminating zero, so the text ends at res.ptr and not at a null character.
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    std::string text(buf, res.ptr);
    for (char& c : text)
        if (c == '.')
            c = ',';
    // A negative zero comes out as "-0"; it is shown as a plain zero.
    if (text == "-0")
        text = "0";
    return text;
}

std::string KursLine(int maanedId, double kurs) {
    char head[16];
    // A month id is year * 100 + month: 201603 / 100 gives 2016 and 201603 % 100 gives 3, printed
    // as "2016.03".
    std::snprintf(head, sizeof head, "%04d.%02d", maanedId / 100, maanedId % 100);
    return std::string(head) + "   " + ShortestDecimal(kurs);
}

std::vector<std::string> PapirMemoLines(const TPapirRecord& record, int beginId, int endId) {
    std::vector<std::string> lines;
    lines.push_back("Valuta: " + record.ValutaKode);
    static const char* const noteret[] = {"Noteret/Unoteret ikke oplyst", "Noteret", "Unoteret"};
    // The codes 0 to 2 index the texts; a higher one gives no line instead of reading past the
    // array.
    if (record.Noteret <= 2)
        lines.push_back(noteret[record.Noteret]);
    static const char* const termin[] = {
        "", "Termin: Årlig, dato: ", "Termin: Halvårlig, dato: ", "Termin: Kvartal, dato: "};
    if (record.TilskrivType >= 1 && record.TilskrivType <= 3)
        lines.push_back(termin[record.TilskrivType] + record.Termin);
    lines.push_back("Rentesats: " + ShortestDecimal(record.RenteSats));
    static const char* const ifb[] = {"IFB ikke oplyst", "IFB", "Ikke IFB"};
    if (record.InvBevis <= 2)
        lines.push_back(ifb[record.InvBevis]);
    static const char* const pgf19[] = {"Paragraf 19 ikke oplyst", "Paragraf 19", "Ikke paragraf 19"};
    if (record.Pgf19 <= 2)
        lines.push_back(pgf19[record.Pgf19]);
    lines.push_back("Kurser:");
    // Without a valid month range the master data and the heading are still returned, just with no
    // prices below them.
    if (beginId <= 0 || endId <= 0)
        return lines;
    // Both ends are included. The step goes through DecMaanedId because a plain decrement would
    // turn 201601 into 201600 rather than 201512.
    for (int id = endId; id >= beginId; DecMaanedId(id)) {
        const double kurs = GetMaanedKurs(record, id);
        if (kurs != 0)
            lines.push_back(KursLine(id, kurs));
    }
    return lines;
}

std::vector<KursPoint> PapirChartPoints(const TPapirRecord& record, int beginId, int endId) {
    std::vector<KursPoint> points;
    if (beginId <= 0 || endId <= 0)
        return points;
    // Runs forwards, since the chart takes the first point as its left end and the last as its
    // right end. A month without a price gives no point, so the line runs straight between its
    // neighbours.
    for (int id = beginId; id <= endId; IncMaanedId(id)) {
        const double kurs = GetMaanedKurs(record, id);
        if (kurs != 0)
            points.push_back({EncodeDate(id / 100, id % 100, 1), kurs});
    }
    return points;
}

std::vector<std::string> ValutaMemoLines(const TValutaRecord& record) {
    std::vector<std::string> lines;
    int id = kFoersteValutaMaaned;
    // The record holds rates without months: element i belongs to the month i steps after the
    // first one, so element 0 is 201211 and element 2 is 201301. These kValutaMonths - 1 steps
    // bring id to the month of the last element.
    for (int i = 1; i < kValutaMonths; ++i)
        IncMaanedId(id);
    // The id steps back together with i, also past rates of 0; otherwise the later lines would get
    // the wrong month.
    for (int i = kValutaMonths - 1; i >= 0; --i, DecMaanedId(id))
        if (record.Kurser[static_cast<std::size_t>(i)] != 0)
            lines.push_back(KursLine(id, record.Kurser[static_cast<std::size_t>(i)]));
    return lines;
}

std::vector<KursPoint> ValutaChartPoints(const TValutaRecord& record) {
    std::vector<KursPoint> points;
    int id = kFoersteValutaMaaned;
    for (int i = 0; i < kValutaMonths; ++i, IncMaanedId(id))
        if (record.Kurser[static_cast<std::size_t>(i)] != 0)
            points.push_back({EncodeDate(id / 100, id % 100, 1), record.Kurser[static_cast<std::size_t>(i)]});
    return points;
}

} // namespace kursvang
