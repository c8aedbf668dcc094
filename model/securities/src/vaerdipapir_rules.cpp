#include "kursvang/model/vaerdipapir_rules.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/number_format.h"

#include <array>
#include <cmath>

namespace kursvang {

int IndkomstAarForDato(double dato, double startDato, double slutDato) {
    int y, m, d, sy, sm, sd, ey, em, ed;
    DecodeDate(std::floor(dato), y, m, d);
    DecodeDate(std::floor(startDato), sy, sm, sd);
    DecodeDate(std::floor(slutDato), ey, em, ed);
    if (sm == 1 && sd == 1)
        return y;
    const bool startLater = sm > m || (sm == m && sd > d);
    return y + 2016 - (startLater ? ey : sy);
}

int CompareFondskode(std::string_view a, std::string_view b) {
    auto pad = [](std::string_view s) {
        std::string r(s);
        if (r.size() < 12)
            r.insert(r.begin(), 12 - r.size(), '0');
        return r;
    };
    const std::string pa = pad(a), pb = pad(b);
    const int c = pa.compare(pb);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::string UpperAscii(std::string_view text) {
    std::string r(text);
    for (char& c : r)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return r;
}

namespace {

int pool(int person, int aktieType) {
    const int kind = aktieType == 2 ? 1 : (aktieType == 6 ? 2 : 0);
    return (person != 0 ? 3 : 0) + kind;
}

bool negative(const std::array<double, 6>& pools, int& which) {
    for (int i = 0; i < 6; ++i) {
        if (SnapToZero(pools[static_cast<std::size_t>(i)]) < 0) {
            which = i;
            return true;
        }
    }
    return false;
}

} // namespace

bool CheckNegativBeholdning(std::span<const HoldingMove> moves, const HoldingCandidate& c, int& personNr,
                            double& dato) {
    std::array<double, 6> pools{};
    bool inserted = false;
    int which = 0;
    for (const HoldingMove& m : moves) {
        if (!inserted && m.person == c.person) {
            const bool here = (c.orgDato == 0 || c.orgDato != c.dato) ? m.dato > c.dato : m.dato >= c.dato;
            if (here) {
                inserted = true;
                pools[static_cast<std::size_t>(pool(c.person, c.aktieType))] += c.antal;
                if (negative(pools, which)) {
                    dato = c.dato;
                    personNr = c.person + 1;
                    return true;
                }
            }
        }
        // The movement dated exactly D of the candidate's person is the one under validation.
        if (m.person == c.person && m.dato == c.dato)
            continue;
        pools[static_cast<std::size_t>(pool(m.person, m.aktieType))] += m.antal;
        if (negative(pools, which)) {
            dato = m.dato;
            personNr = m.person + 1;
            return true;
        }
    }
    // Not yet counted: no movement of the person comes after it. An edited movement is skipped where it
    // stands in the list, so it is counted here like a new one; otherwise a sale larger than the holding got
    // through.
    if (!inserted) {
        pools[static_cast<std::size_t>(pool(c.person, c.aktieType))] += c.antal;
        if (negative(pools, which)) {
            dato = c.dato;
            personNr = c.person + 1;
            return true;
        }
    }
    return false;
}

} // namespace kursvang
