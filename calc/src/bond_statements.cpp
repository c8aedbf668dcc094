#include "bond_statements.h"

#include "accrued_interest.h"
#include "bond_helpers.h"
#include "quicksort.h"
#include "rounding.h"

namespace kalkyle {

void SorterEfterValoer(TObligationRec& bond) {
    midtQuicksort(bond.Bev, [](const TBevagelseOblRec& a, const TBevagelseOblRec& b) {
        return DagNummer(a.ValoerDato) < DagNummer(b.ValoerDato);
    });
}

void SorterEfterDato(TObligationRec& bond) {
    midtQuicksort(bond.Bev, [](const TBevagelseOblRec& a, const TBevagelseOblRec& b) {
        const int na = DagNummer(a.Dato), nb = DagNummer(b.Dato);
        return na < nb || (na == nb && a.Kl < b.Kl);
    });
}

double Kuponer(const TObligationRec& bond, int Y, int person) {
    const TGenerelAll* g = generalState();
    const DateParts slut = LaesDato(g->SlutDato.c_str());
    const DateParts term = LaesDato(bond.Termin);
    const int s = bond.Tilskriv == 2 ? 6 : (bond.Tilskriv == 3 ? 3 : 0);
    const int E = slut.m, e = slut.d;
    int d = term.d, m = term.m, y = Y;
    // The last payment date T of the year.
    if (m > E) {
        while (m > E && s > 0)
            m -= s;
        if (m <= 0) {
            m += 12;
            --y;
        }
    } else if (m < E) {
        while (m + s < E && s > 0)
            m += s;
    } else if (d > e) {
        m -= s;
        if (m <= 0) {
            m += 12;
            --y;
        }
    }
    const int yT = y - (2016 - slut.y);

    // The first period runs from T one year earlier to one interval later.
    int fd = d, fm = m, fy = yT - 1;
    if (fd > DageIMaaned(fm, fy))
        fd = DageIMaaned(fm, fy);
    const int interval = TerminMaaneder(bond.Tilskriv);
    int gd = fd, gm = fm, gy = fy;
    FlytMaaneder(gd, gm, gy, interval);
    const int periods = bond.Tilskriv == 2 ? 2 : (bond.Tilskriv == 3 ? 4 : 1);

    double sum = 0;
    for (int k = 0; k < periods; ++k) {
        const int nF = DagNummer(fd, fm, fy), nG = DagNummer(gd, gm, gy);
        const int dF = DageIAar(fy), dG = DageIAar(gy);
        double fraction = 0;
        if (dF == dG)
            fraction = static_cast<double>(nG - nF) / dF;
        else
            fraction = static_cast<double>(nG - DagNummer(1, 1, gy)) / dG +
                       static_cast<double>(DagNummer(1, 1, fy + 1) - nF) / dF;
        for (const auto& mv : bond.Bev) {
            if (mv.Person != person)
                continue;
            const int nV = DagNummer(mv.ValoerDato);
            // Only movements with a value date before the payment date earn the coupon.
            if (nV < 1 || nV >= nG)
                continue;
            sum += Afrund(mv.NomVaerdi * bond.RenteSats * 0.01 * fraction, 2);
        }
        fd = gd, fm = gm, fy = gy;
        FlytMaaneder(gd, gm, gy, interval);
    }
    return sum;
}

void BeregnAarligRente(TObligationAll& state, int Y, int person) {
    for (int b = 0; b < state.Antal; ++b) {
        TObligationRec& bond = state.Rows[static_cast<size_t>(b)];
        const int row = FindAarligRaekke(bond, person, Y);
        if (row < 0)
            continue;
        TAarligOplObl& stmt = bond.Aarl[static_cast<size_t>(row)];
        if (bond.InvBevis == 1) {
            stmt.Rente = 0;
            continue;
        }
        if (!HarBevaegelse(bond, person))
            continue;
        double accrued = 0, held = 0;
        for (const auto& mv : bond.Bev) {
            if (mv.Person != person)
                continue;
            const int y = IndkomstAarAfDato(mv.ValoerDato);
            if (y == Y)
                accrued += mv.HandelsRt;
            if (y <= Y)
                held += mv.NomVaerdi;
        }
        double rente = 0;
        if (held > 0 || accrued > 0)
            rente = Kuponer(bond, Y, person) + accrued;
        stmt.Rente = rente * 0.01 * ValutakursUltimo(bond, person, Y, 1);
    }
}

void BeregnAarligeObligationer(TObligationAll& state) {
    for (int b = 0; b < state.Antal; ++b)
        SorterEfterValoer(state.Rows[static_cast<size_t>(b)]);
    const int first = state.ForsteAarAlle == 0 ? 2016 : state.ForsteAarAlle;
    for (int p = 0; p < 2; ++p)
        for (int Y = first; Y <= 2016; ++Y)
            BeregnAarligRente(state, Y, p);
    for (int b = 0; b < state.Antal; ++b)
        SorterEfterDato(state.Rows[static_cast<size_t>(b)]);
}

} // namespace kalkyle
