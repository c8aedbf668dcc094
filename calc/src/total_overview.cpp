// Total overview of the one security of a session (row 0) for income year 2016:
// nominal and market-value movements, the price regulation split into opening
// holding, purchases and sales, and the acquisition cost under the average method
// and first in, first out (the fields named "Lifo"), with realised and
// unrealised parts.
#include "share_common.h"

#include <cmath>

namespace kalkyle {

namespace {

// Lower bound for sums that take in the whole history before a given date.
const char kEmpty[] = "01011900";

double R(double x) {
    return Afrund(x, general().AntalDecimaler);
}
// Fixed at two decimals, whereas R follows the setting AntalDecimaler.
double R2(double x) {
    return Afrund(x, 2);
}

// The result stays zero when nothing was held at the start of 2016 and nothing
// traded in 2016. Units are cut to whole numbers after each addition.
template <typename Units, typename DateOf>
bool nothingToShow(int count, int p, Units unitsOf, DateOf dateOf, auto personOf) {
    // Both days lie just outside 2016 and are compared with strict signs, so 1 January and 31
    // December 2016 count as inside.
    const int A = endDayOf(2015), C = startDayOf(2017);
    double u = 0;
    int m = 0;
    bool seenInside = false;
    for (int i = 0; i < count; ++i) {
        if (personOf(i) != p)
            continue;
        const int d = dayNo(dateOf(i));
        if (!seenInside) {
            // Cutting after each step loses fractions for good: 0.6 and 0.6 leave 0, not 1.
            u = truncWhole(u + unitsOf(i));
            if (A < d && d < C)
                seenInside = true;
        }
        if (A < d && d < C)
            ++m;
        // Stopping early relies on the movements being in date order.
        if (d > C)
            break;
    }
    // A holding of 10 sold out in 2016 brings u to 0, but m is then 1 and the overview is still
    // made.
    return u <= 0 && m <= 0;
}

// Sales H and their proceeds KursAfgang are negative. Sales are taken from the opening holding
// first and then from the year's purchases. P0 and P1 are the values of one nominal unit at the
// start and end of the year. With neither holding nor purchases the three parts keep the zeros set
// by the caller.
void priceRegulation(TDekTotalOvsOutput& o, double P0, double P1) {
    const double F = o.NominelPrimo, G = o.NominelTilgang, H = o.NominelAfgang;
    if (F > 0 && G > 0 && F < -H) {
        // Cost of the purchases already sold. With F 100, G 50, H -120, opening value 1000,
        // purchases 600 and proceeds -1500, q is 20 / 50 * 600 = 240, the sales part 1500 - 1240 =
        // 260, and the 30 units left are set against 360.
        const double q = (-F - H) / G * o.KursTilgang;
        o.KursRegAfgang = -o.KursAfgang - (o.KursPrimo + q);
        o.KursRegTilgang = o.KursUltimo - o.NominelUltimo / G * o.KursTilgang;
        o.KursRegPrimo = 0;
    } else if (F > 0 && G > 0) {
        // The purchases are untouched, so the opening units left carry the price change: 100 less
        // 40 sold, from 10 to 12, gives 120.
        o.KursRegPrimo = (P1 - P0) * (F + H);
        o.KursRegAfgang = H / F * o.KursPrimo - o.KursAfgang;
        o.KursRegTilgang = R(G * P1) - o.KursTilgang;
    } else if (F > 0) {
        o.KursRegPrimo = (P1 - P0) * (F + H);
        o.KursRegAfgang = R(H * P0) - o.KursAfgang;
        o.KursRegTilgang = 0;
    } else if (G > 0) {
        // Without an opening holding the sales are costed at the year's average purchase price: 20
        // of 50 units bought for 600 cost 240.
        o.KursRegAfgang = H / G * o.KursTilgang - o.KursAfgang;
        o.KursRegTilgang = o.KursUltimo - o.KursTilgang * o.NominelUltimo / G;
    }
    o.KursKursGns = o.NominelUltimo != 0 ? o.KursUltimo / o.NominelUltimo * 100 : 0.0;
    o.KursRealiseret = o.KursRegAfgang;
    o.KursUrealiseret = o.KursRegTilgang + o.KursRegPrimo;
}

void averagesAndFifo(TDekTotalOvsOutput& o) {
    o.AnskGnsGns = o.NominelUltimo != 0 ? o.AnskGnsUltimo / o.NominelUltimo * 100 : 0.0;
    // Both amounts are negative, so a cost of 400 and proceeds of 480 give -400 + 480 = 80.
    o.AnskGnsRealiseret = o.AnskGnsAfgang - o.KursAfgang;
    o.AnskGnsUrealiseret = o.KursUltimo - o.AnskGnsUltimo;
    o.AnskLifoGnsKurs = o.NominelUltimo != 0 ? o.AnskLifoUltimo / o.NominelUltimo * 100 : 0.0;
    o.AnskLifoRealiseret = o.AnskLifoAfgang - o.KursAfgang;
    o.AnskLifoUrealiseret = o.KursUltimo - o.AnskLifoUltimo;
}

} // namespace

// Needs at least one share row, and leaves the years of that row set to 2016.
void totalOverviewShare(int p, TDekTotalOvsOutput& o) {
    o = TDekTotalOvsOutput{};
    auto& s = shares().Rows[0];
    s.FraAar = s.TilAar = 2016;
    if (nothingToShow(
            s.NBev, p, [&](int i) { return s.Bev[static_cast<std::size_t>(i)].AntStyk; },
            [&](int i) { return s.Bev[static_cast<std::size_t>(i)].Dato; },
            [&](int i) { return s.Bev[static_cast<std::size_t>(i)].Person; }))
        return;
    runNewUnitValuesOnce();
    const Dato A = endOfYear(2015), B = startOfYear(2016), C = startOfYear(2017);
    // f selects purchases (0), sales (1) or both (2); k selects units (0) or amounts (1).
    auto sum = [&](const char* from, const char* to, int f, int k) {
        return sumAktieBev(s, p, s.NBev, from, to, f, k);
    };
    // The price applies to one piece of the given denomination, so the division gives the value
    // per unit.
    const double P0 = kursUltimoDKK(s, p, 2016, 0) / stykStrUltimo(s, p, 2016, 0);
    const double P1 = kursUltimoDKK(s, p, 2016, 1) / stykStrUltimo(s, p, 2016, 1);
    o.NominelPrimo = sum(kEmpty, B.c_str(), 2, 0);
    o.NominelTilgang = sum(A.c_str(), C.c_str(), 0, 0);
    o.NominelAfgang = sum(A.c_str(), C.c_str(), 1, 0);
    o.NominelUltimo = o.NominelPrimo + o.NominelTilgang + o.NominelAfgang;
    o.KursPrimo = R(o.NominelPrimo * P0);
    o.KursUltimo = R(sum(kEmpty, C.c_str(), 2, 0) * P1);
    o.KursTilgang = R(sum(A.c_str(), C.c_str(), 0, 1));
    o.KursAfgang = R(sum(A.c_str(), C.c_str(), 1, 1));
    // Reads the nominal and market-value fields, so these must be filled first.
    priceRegulation(o, P0, P1);

    double sum2009 = 0;
    o.AnskGnsPrimo = R(anskafSumAktie(s, B.c_str(), 2016, 2, 2, 0, p, &sum2009));
    o.AnskSum20090525Ultimo2009 = R(sum2009);
    o.AnskGnsUltimo = R(anskafSumAktie(s, C.c_str(), 2016, 2, 2, 0, p));
    o.AnskGnsAfgang = -R(afgangKostGns(s, 2016, p));
    o.AnskGnsTilgang = R(sum(A.c_str(), C.c_str(), 0, 1));

    // Purchases before 2016 less the first-in cost of the sales before 2016: lots of 1000 and 1500
    // with the first one sold leave 1500.
    o.AnskLifoPrimo = R(sum(kEmpty, B.c_str(), 0, 1) - afgangKostFifo(s, p, s.NBev, kEmpty, B.c_str()));
    o.AnskLifoUltimo = R(sum(kEmpty, C.c_str(), 0, 1) - afgangKostFifo(s, p, s.NBev, kEmpty, C.c_str()));
    o.AnskLifoAfgang = R(-afgangKostFifo(s, p, s.NBev, A.c_str(), C.c_str()));
    o.AnskLifoTilgang = R(sum(A.c_str(), C.c_str(), 0, 1));
    averagesAndFifo(o);
}

// Needs a bond state with at least one row; neither is checked here.
void totalOverviewBond(int p, TDekTotalOvsOutput& o) {
    o = TDekTotalOvsOutput{};
    auto& b = bondState()->Rows[0];
    b.FraAar = b.TilAar = 2016;
    const int n = static_cast<int>(b.Bev.size());
    if (nothingToShow(
            n, p, [&](int i) { return b.Bev[static_cast<std::size_t>(i)].NomBelob; },
            [&](int i) { return b.Bev[static_cast<std::size_t>(i)].Dato; },
            [&](int i) { return b.Bev[static_cast<std::size_t>(i)].Person; }))
        return;
    bq::nulstilNominel(1);
    const Dato A = endOfYear(2015), B = startOfYear(2016), C = startOfYear(2017);
    // Bond prices are per 100 nominal, so 98.5 becomes 0.985 and 200000 nominal is worth 197000.
    const double P0 = bq::kursVaerdiUltimo(b, p, 2016, 0) / 100;
    const double P1 = bq::kursVaerdiUltimo(b, p, 2016, 1) / 100;
    // The bond sums take whole years, both ends included, where the share sums take dates.
    o.NominelPrimo = bq::sumBev(b, p, 1901, 2015, 2, 0);
    o.NominelTilgang = bq::sumBev(b, p, 2016, 2016, 0, 0);
    o.NominelAfgang = bq::sumBev(b, p, 2016, 2016, 1, 0);
    o.NominelUltimo = o.NominelPrimo + o.NominelTilgang + o.NominelAfgang;
    o.KursPrimo = R2(o.NominelPrimo * P0);
    o.KursUltimo = R2(bq::sumBev(b, p, 1901, 2016, 2, 0) * P1);
    o.KursTilgang = R2(bq::sumBev(b, p, 2016, 2016, 0, 2));
    o.KursAfgang = R2(bq::sumBev(b, p, 2016, 2016, 1, 2));
    priceRegulation(o, P0, P1);

    o.AnskGnsPrimo = R(bq::gennemsnit(b, p, A.c_str(), 2015, 2, 2, 0));
    o.AnskGnsUltimo = R(bq::gennemsnit(b, p, C.c_str(), 2016, 2, 2, 0));
    // No sign change as for shares: with argument 1 the cost of the sales already comes back
    // negative.
    o.AnskGnsAfgang = R(bq::gennemsnit(b, p, C.c_str(), 2016, 1, 2, 0));
    o.AnskGnsTilgang = o.KursTilgang;

    o.AnskLifoPrimo =
        R(bq::sumBev(b, p, 1900, 2015, 0, 2) - bq::kostprisSalgEfter(b, p, n, kEmpty, B.c_str()));
    o.AnskLifoUltimo =
        R(bq::sumBev(b, p, 1900, 2016, 0, 2) - bq::kostprisSalgEfter(b, p, n, kEmpty, C.c_str()));
    o.AnskLifoAfgang = R(-bq::kostprisSalgEfter(b, p, n, A.c_str(), C.c_str()));
    o.AnskLifoTilgang = o.KursTilgang;
    averagesAndFifo(o);
}

} // namespace kalkyle
