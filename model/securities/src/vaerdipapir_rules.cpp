#include "kursvang/model/vaerdipapir_rules.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/number_format.h"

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

bool holding_detail::Pools::SnapsBelowZero(double value) {
    return SnapToZero(value) < 0;
}

bool CheckNegativBeholdning(std::span<const HoldingMove> moves, const HoldingCandidate& c, int& personNr,
                            double& dato) {
    return CheckNegativBeholdning(
        moves.size(), [&](std::size_t i) { return moves[i]; }, c, personNr, dato);
}

} // namespace kursvang
