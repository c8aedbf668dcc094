// The share gains engine: for every share and person of the session it builds
// the working list of parcels in the spare share row, sends it to the
// realisation (first in, first out within the kind of share) and, where the
// person is under mark-to-market, to the mark-to-market pass, and leaves the
// sales lines, the person totals and the year table in the session state.
#include "new_unit_values.h"
#include "share_engine.h"

#include <algorithm>
#include <cstring>

namespace kalkyle {

EngineRun& engineRun() {
    static EngineRun run;
    return run;
}

std::vector<TBevagelseAktieRec>& workingList() {
    auto& st = shares();
    return st.Rows[static_cast<std::size_t>(st.Antal)].Bev;
}

namespace {

bool hasMovementOf(const TAktieRec& a, int p) {
    for (int i = 0; i < a.NBev; ++i)
        if (a.Bev[i].Person == p)
            return true;
    return false;
}

// Sorts the working list by EjerDato, oldest first, rows without a date last.
// Rows of equal date keep their list order.
void sortByOwnerDate(std::vector<TBevagelseAktieRec>& w, int n) {
    std::stable_sort(w.begin(), w.begin() + n, [](const TBevagelseAktieRec& a, const TBevagelseAktieRec& b) {
        const int da = dayNo(a.EjerDato), db = dayNo(b.EjerDato);
        if (da == 0 || db == 0)
            return da != 0 && db == 0;
        return da < db;
    });
}

// Settles every unsettled sale of the list against the earlier parcels by kind.
void settleSales(std::vector<TBevagelseAktieRec>& w, int n, int p) {
    for (int j = 0; j < n; ++j) {
        auto& sale = w[j];
        if (sale.Person != p || sale.NomVaerdi >= 0 || sale.NomKopi >= 0)
            continue;
        double s1 = 0, s2 = 0, s = 0;
        for (int k = 0; k < n; ++k) {
            const auto& r = w[k];
            if (r.Person != p || r.NomVaerdi >= 0)
                continue;
            s += r.NomKopi;
            if (r.AktType == 1)
                s1 += r.NomKopi;
            if (r.AktType == 2)
                s2 += r.NomKopi;
        }
        const double amount = -sale.NomKopi;
        double parts[3] = {0, 0, 0};
        if (sale.AktType == 2 || sale.AktType == 6)
            parts[1] = amount;
        else if (sale.AktType == 1)
            parts[0] = amount;
        else if (s != 0) {
            parts[0] = amount / s * s1;
            parts[1] = amount / s * s2;
            parts[2] = amount / s * (s - s1 - s2);
        }
        sale.NomKopi = 0;
        static const int types[3] = {1, 2, 3};
        for (int k = 0; k < 3; ++k) {
            double left = parts[k];
            for (int i = 0; i < j && left > 0; ++i) {
                auto& r = w[i];
                if (r.Person != p || r.AktType != types[k] || r.NomKopi <= 0)
                    continue;
                if (r.NomKopi < left) {
                    left -= r.NomKopi;
                    r.NomKopi = 0;
                } else {
                    r.NomKopi -= left;
                    left = 0;
                }
            }
        }
    }
}

int buildWorkingList(TAktieRec& s, int p, ShareInfo& info) {
    auto& w = workingList();
    w.clear();
    const bool allotments = info.hold[3] != info.hold[2];
    const Dato d2006 = mkDato(1, 1, 2006);
    if (!allotments) {
        for (int i = 0; i < s.NBev; ++i) {
            const auto& m = s.Bev[i];
            if (m.Person == p && m.AktType != 1 && m.RestNom != 0)
                w.push_back(m);
        }
        return static_cast<int>(w.size());
    }
    for (int i = 0; i < s.NBev; ++i) {
        const auto& m = s.Bev[i];
        if (m.Person != p)
            continue;
        if (m.RestNom > 0 && (m.AktType == 1 || m.AktType == 2)) {
            // An allotment splits over every parcel still held, pro rata to NomKopi.
            double total = 0;
            for (const auto& r : w)
                total += r.NomKopi;
            const std::size_t before = w.size();
            for (std::size_t k = 0; k < before; ++k) {
                if (w[k].NomKopi <= 0 || total == 0)
                    continue;
                const double x = m.RestNom / total * w[k].NomKopi;
                TBevagelseAktieRec portion = m;
                portion.NomKopi = portion.RestNom = portion.NomVaerdi = x;
                portion.AktOmk = 0;
                portion.KursOmk =
                    m.RestNom != 0 ? (m.Kurs * 0.01 * m.RestNom + m.AktOmk) / m.RestNom * 100 : 0.0;
                portion.GnsPulje = 0;
                portion.KursGns = 0;
                portion.AfgangSat = 0;
                std::memset(portion.ArvDato, 0, sizeof portion.ArvDato);
                if (m.DagNr <= fixedDay<31, 12, 2005>()) {
                    std::memcpy(portion.EjerDato, w[k].EjerDato, 9);
                } else {
                    std::memcpy(portion.EjerDato, m.Dato, 9);
                    std::memcpy(portion.ArvDato, w[k].EjerDato, 9);
                }
                w.push_back(portion);
            }
            sortByOwnerDate(w, static_cast<int>(w.size()));
            continue;
        }
        w.push_back(m);
        if (m.RestNom < 0)
            settleSales(w, static_cast<int>(w.size()), p);
    }
    const int n = static_cast<int>(w.size());
    for (auto& r : w)
        r.AfgangSat = 0;
    for (int j = 0; j < n; ++j) {
        if (w[j].NomVaerdi >= 0)
            continue;
        const int t = w[j].AktType;
        double e = w[j].NomVaerdi;
        for (int k = 0; k < n && e < 0; ++k) {
            auto& r = w[k];
            if (r.NomVaerdi <= 0 || r.AktType != t || (t != 1 && t != 2) || r.AfgangSat)
                continue;
            if (-e >= r.NomVaerdi) {
                r.AfgangSat = 1;
                e += r.NomVaerdi;
            } else {
                e = 0;
            }
            // A parcel inherited over an allotment after 2005 keeps the parent's date.
            if (r.DagNr > fixedDay<31, 12, 2005>() && !isEmptyDato(r.ArvDato) &&
                dayNo(r.ArvDato) < dayNo(d2006)) {
                r.SaetDato(r.ArvDato);
                std::memcpy(r.EjerDato, r.ArvDato, 9);
            }
        }
    }
    return n;
}

void holdingsByKind(const TAktieRec& s, int p, const char* date, ShareInfo& info) {
    const int d = dayNo(date);
    double bonus = 0, rights = 0, total = 0;
    for (int i = 0; i < s.NBev; ++i) {
        const auto& m = s.Bev[i];
        if (m.Person != p || m.RestNom <= 0 || m.DagNr > d)
            continue;
        total += m.RestNom;
        if (m.AktType == 1)
            bonus += m.RestNom;
        if (m.AktType == 2)
            rights += m.RestNom;
    }
    info.hold[0] = bonus;
    info.hold[1] = rights;
    info.hold[2] = total - bonus - rights;
    info.hold[3] = total;
}

// The three conditions under which a share is calculated for a person, read in
// one pass over the movements.
bool takesPart(const TAktieRec& s, int p) {
    auto& st = shares();
    const int from = startDayOf(st.FraAar), to = endDayOf(st.TilAar);
    const auto& g = general();
    const int start = dayNo(g.StartDato), slut = dayNo(g.SlutDato);
    bool sold = false, has = false, negative = false, inside = false;
    double running = 0, atFrom = 0, atTo = 0;
    for (int i = 0; i < s.NBev; ++i) {
        const auto& m = s.Bev[i];
        const int d = m.DagNr;
        inside = inside || (start < d && d < slut);
        if (m.Person != p)
            continue;
        has = true;
        sold = sold || m.AntStyk < 0;
        // The running holding in the newest unit size never goes below zero.
        if (!negative) {
            running += m.AntalNy;
            negative = running < 0;
        }
        if (d <= from)
            atFrom += m.AntStyk;
        if (d <= to)
            atTo += m.AntStyk;
    }
    if (!s.Beregningsprincip.LagerIAar(p, st.TilAar) && !sold)
        return false;
    if (!has || negative)
        return false;
    // Holding at the start of FraAar or at the end of TilAar, or a movement of
    // either person strictly inside the session's period.
    return atFrom != 0 || atTo != 0 || inside;
}

// Hands the share to the mark-to-market pass: its movement table becomes the
// person's working list followed by the other person's movements.
void handOff(int sIdx, int p, TSalgRec& rec) {
    auto& s = shares().Rows[static_cast<std::size_t>(sIdx)];
    auto& w = workingList();
    std::vector<TBevagelseAktieRec> table;
    for (int i = 0; i < engineRun().info.nWork; ++i)
        if (w[i].Dato[0] != '\0')
            table.push_back(w[i]);
    for (int i = 0; i < s.NBev; ++i)
        if (s.Bev[i].Person != p && s.Bev[i].Dato[0] != '\0')
            table.push_back(s.Bev[i]);
    s.NBev = static_cast<int>(table.size());
    table.emplace_back(); // the spare movement row
    s.Bev = std::move(table);
    engineRun().tablesReplaced = true;
    markToMarketShare(sIdx, p, rec);
    engineRun().info.saleDates = static_cast<int>(rec.Datoer.size());
}

void shareStep(int sIdx, int p, TSalgRec& rec) {
    auto& st = shares();
    auto& run = engineRun();
    auto& info = run.info;
    auto& s = st.Rows[static_cast<std::size_t>(sIdx)];
    holdingsByKind(s, p, general().SlutDato.c_str(), info);
    info.nWork = buildWorkingList(s, p, info);
    info.saleDates = 0;
    rec = TSalgRec{};
    std::memcpy(rec.Isin, s.AktFond, sizeof rec.Isin);
    rec.Flag = s.Beregningsprincip.IndbTilSkat(p) ? 0 : 1;
    auto& pr = s.Beregningsprincip;
    if (st.Beskatning == 1) {
        pr.SkatteKode = 10;
        if (pr.BeregningsPrincip[p] == 0)
            realiseShare(sIdx, p, rec);
        if (pr.LagerIAar(p, 0))
            handOff(sIdx, p, rec);
    } else if (st.Beskatning == 2) {
        if (pr.SelskabAktieType() == 2) {
            pr.SetSelskabAktieType(0); // an own share is calculated as a portfolio share
            pr.SkatteKode = 10;
        } else if (pr.Modificeret || pr.Naering(p)) {
            pr.SkatteKode = 11;
        } else if (pr.SelskabAktieType() == 1) {
            if (s.InvBevis) {
                pr.SkatteKode = 11;
            } else {
                pr.SetSelskabAktieType(0);
                pr.Skattefri = 1;
                pr.SkatteKode = 10;
            }
        } else {
            pr.SkatteKode = 11;
        }
        if (s.BorsNot == 1 || s.InvBevis == 1 || pr.LagerIAar(p, 0))
            handOff(sIdx, p, rec);
        else
            realiseShare(sIdx, p, rec);
    }
    if (info.saleDates > 0)
        ++info.secEntry;
    info.applied1993 = false;
}

double percentPrice(const TAktieRec& s, double price, const char* date) {
    double unit = 0;
    const int d = dayNo(date);
    for (int i = 0; i < s.NBev; ++i)
        if (s.Bev[i].DagNr <= d)
            unit = s.Bev[i].AktStkStr;
    if (unit == 0)
        unit = 100;
    return price / unit * 100;
}

} // namespace

TSalgRec& currentSalesRecord(int p) {
    auto& recs = shares().Salg[p].Rec;
    const auto idx = static_cast<std::size_t>(engineRun().info.secEntry);
    if (recs.size() <= idx)
        recs.resize(idx + 1);
    return recs[idx];
}

void runShareEngine(int first, int end, int civilstand, int personValgt) {
    auto& st = shares();
    auto& run = engineRun();
    run = EngineRun{};
    run.civilstand = civilstand;
    st.AarTabel = {};
    st.AarTabelSkala = {};
    workingList().clear();
    run.kurs1993.assign(static_cast<std::size_t>(st.Antal), 0.0);
    run.aabnKurs.assign(static_cast<std::size_t>(st.Antal), 0.0);
    bool person1 = false;
    for (int s = 0; s < st.Antal; ++s)
        person1 = person1 || hasMovementOf(st.Rows[static_cast<std::size_t>(s)], 1);
    for (int p = 0; p < 2; ++p) {
        if (p == 1 && (personValgt == 0 || !person1))
            break;
        run.person = p;
        ShareInfo before = std::move(run.info);
        run.info = ShareInfo{};
        // Without separate limit groups the limit dates are the same for both
        // persons, as long as no movement table has been replaced since.
        run.limitsKnown = p == 1 && civilstand != 2 && run.salesCounter > 0 && !run.tablesReplaced;
        if (run.limitsKnown) {
            run.info.limitDates = std::move(before.limitDates);
            run.info.limitValues = std::move(before.limitValues);
            run.info.limit2005 = std::move(before.limit2005);
            run.info.limitsQuiet = before.limitsQuiet;
        }
        run.salesCounter = 0;
        st.Salg[p].Rec.clear();
        st.Salg[p].Rec.reserve(static_cast<std::size_t>(std::max(0, std::min(end, st.Antal) - first)) + 1);
        for (int s = first; s < end && s < st.Antal; ++s) {
            auto& a = st.Rows[static_cast<std::size_t>(s)];
            if (p == 0) {
                // Converted and read here, while the share's movements are at hand
                // and before its own steps can replace them. Nothing before this
                // point reads what the conversion writes.
                NyeStykvaerdierRaekke(a);
                run.kurs1993[static_cast<std::size_t>(s)] =
                    percentPrice(a, a.Extra.Kurs190593, d19051993().c_str());
                run.aabnKurs[static_cast<std::size_t>(s)] = percentPrice(a, a.OvKurs, a.OvDato);
            }
            for (int b = 0; b < 2; ++b) {
                double* t = totalsOf(a, p, b);
                std::fill(t, t + 6, 0.0);
            }
            if (takesPart(a, p))
                shareStep(s, p, currentSalesRecord(p));
        }
        // Only the entries that received sale dates are kept.
        auto& recs = st.Salg[p].Rec;
        recs.resize(static_cast<std::size_t>(run.info.secEntry));
    }
}

} // namespace kalkyle
