// Mark-to-market for shares: the holding is valued at every valuation point as
// if it were sold and bought back at the point's price; later sales are matched
// first in, first out against the remaining parcels. The plain variant values at
// every income-year end from the yearly statements, the modified variant at the
// dates of the share's own price table (a listed share at the ends of 2014 to 2016).
#include "share_engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>

namespace kalkyle {

namespace {

// Walks one share of one person through its events in date order. Acquisitions build up holdings_,
// while sales and valuation points draw on or revalue it and leave result lines in lines_. The two
// derived classes supply the valuation points, the booking of the gain, the period test and the
// unit of the sale price. The movement lists are not cleared between runs, so an object serves a
// single call of Beregn.
class TLagerprincipAktieAbs {
public:
    TLagerprincipAktieAbs(int beskatning, int person, int civilstand, const Dato& slut, int sIdx)
        : beskatning_(beskatning)
        , person_(person)
        , civilstand_(civilstand)
        , slut_(slut)
        , sIdx_(sIdx) {}
    virtual ~TLagerprincipAktieAbs() = default;

    // Events outside the period are calculated too, because each of them changes the remaining
    // nominal or the acquisition price that the next event starts from. The years only decide
    // which lines reach rec. Returns whether any sale or valuation point met a holding.
    bool Beregn(int fraAar, int tilAar, TSalgRec& rec) {
        auto& s = row();
        result2005_ = beskatning_ == 1 ? test2005(person_, civilstand_) : 0;
        naering_ = s.Beregningsprincip.Naering(person_);
        IndsamlBevaegelser(s);
        // The collecting step appends valuation points after the movements, so the list must be in
        // order before the walk. Being stable, the sort leaves rows that BevagelseFoer ranks equal
        // in that order, movements ahead of points.
        std::stable_sort(
            movements_.begin(), movements_.end(),
            [](const TBevagelseAktieRec& a, const TBevagelseAktieRec& b) { return BevagelseFoer(a, b); });
        plainFlow_ = !naering_ && !s.Beregningsprincip.ErModificeret();
        if (plainFlow_) {
            double running = 0;
            // AntStykKopi of -1 marks a plain valuation point, which gets the number of shares
            // held so far; other rows get their own count. Purchases of 10 and 5 followed by a
            // point give 10, 5 and 15.
            for (auto& m : movements_) {
                running += m.AntStyk;
                m.AntStykKopi = m.AntStykKopi == -1 ? running : m.AntStyk;
            }
        }
        bool processed = false, pooled = false;
        for (auto& m : movements_) {
            // A positive nominal is an acquisition; a negative one is a sale and zero a valuation
            // point, and both of these go on to saleStep. With no holdings there is nothing to
            // value or match, so the event is skipped.
            if (m.NomVaerdi > 0) {
                holdings_.push_back(m);
                continue;
            }
            if (holdings_.empty())
                continue;
            // Done once, at the first event that meets a holding. Parcels acquired later keep
            // their own price.
            if (!plainFlow_ && !pooled) {
                poolPrice(m);
                pooled = true;
            }
            if (plainFlow_)
                statusChange(m);
            lines_.clear();
            saleStep(m);
            processed = true;
            // A simulated sale is delivered whatever its year, since the simulation needs its
            // lines.
            if (IPeriode(m, fraAar, tilAar) || m.Simuleret)
                rec.TilfoejDato(lines_);
            if (m.Simuleret) {
                // The sum line and one line per parcel the sale used.
                auto& info = engineRun().info;
                info.simulatedEntry = lines_;
                info.simulatedParcels = static_cast<int>(lines_.size()) - 1;
            }
        }
        kopierTekst(rec.Isin, s.AktFond);
        rec.State = 1;
        return processed;
    }

protected:
    TAktieRec& row() { return shares().Rows[static_cast<std::size_t>(sIdx_)]; }

    virtual void IndsamlBevaegelser(TAktieRec& s) {
        for (int i = 0; i < s.NBev; ++i) {
            const auto& m = s.Bev[static_cast<std::size_t>(i)];
            if (m.Person != person_)
                continue;
            // Parcels enter with what is still open, whatever their date. Sales enter only if
            // mark-to-market applies on their date; an earlier sale is not matched here.
            const bool take = m.NomVaerdi >= 0 ? m.RestNom > 0 : underMarkToMarket(s, m.Dato);
            if (take)
                add(m);
        }
    }
    virtual void BogfoerAvance(TAktieRec& s, const TSalgLinie& sum, const TBevagelseAktieRec& m) = 0;
    virtual bool IPeriode(const TBevagelseAktieRec& m, int fraAar, int tilAar) {
        const int y = incomeYear(m.Dato);
        return y >= fraAar && y <= tilAar;
    }
    virtual bool SalgskursPrNominel() const { return true; }

    // A company values every share it hands to this pass by mark-to-market (its
    // listed shares and certificates whatever their principle says); a person
    // from the date the principle applies.
    bool underMarkToMarket(const TAktieRec& s, const char* date) const {
        return beskatning_ == 2 || s.Beregningsprincip.PrincipPaaDato(person_, date) != 0;
    }

    // Only shares, bonus shares and rights enter the list (never business shares).
    void add(const TBevagelseAktieRec& m) {
        // Kind 0 has to pass as well: valuation points are added through here and carry no share
        // type.
        const int t = m.AktType;
        if (t == 0 || t == 1 || t == 2 || t == 3 || t == 5 || t == 6)
            movements_.push_back(m);
    }

    // KursOmk holds the kroner price that the amounts are calculated from, and AktKursKopi the
    // quoted price that the sum line shows. NomVaerdi stays zero, which is how the rest of the
    // class recognises a point.
    TBevagelseAktieRec valuationPoint(const Dato& date, double kurs, double kursDKK, double valKurs) {
        TBevagelseAktieRec v{};
        v.SaetDato(date.c_str());
        v.Kurs = v.KursOmk = kursDKK;
        v.AktKursKopi = kurs;
        v.ValKurs = valKurs;
        return v;
    }

    // Price of a plain valuation point at the end of year Y: the person's own
    // yearly row of that year (the table holds both spouses' rows), per 100
    // nominal of the first movement's unit size, in Danish kroner.
    bool plainPrice(const TAktieRec& s, int Y, double& kurs, double& kursDKK) {
        const int idx = AarligRaekkeAktie(s, Y, person_);
        kurs = kursDKK = 0;
        if (idx < 0 || s.NBev <= 0)
            return idx >= 0;
        const auto& a = s.Aarl[static_cast<std::size_t>(idx)];
        const double size = s.Bev[0].AktStkStr != 0 ? s.Bev[0].AktStkStr : 100.0;
        kurs = a.Kurs;
        // A price of 50 with unit size 20 and exchange rate 745 gives 50 * 100 / 20 = 250 per 100
        // nominal, and 250 * 7.45 = 1862.5 in kroner.
        kursDKK = a.Kurs * 100 / size * a.ValKursUdb * 0.01;
        return true;
    }

    int beskatning_, person_, civilstand_;
    Dato slut_;
    int sIdx_;
    int result2005_ = 0;
    // True when the person has neither Naering nor a modified principle. It turns on the status
    // change price and the owner date on the lines, and turns off the pool price.
    bool plainFlow_ = false;
    bool naering_ = false;
    std::vector<TBevagelseAktieRec> movements_;
    // Open parcels, oldest first because the sorted movements are appended in turn. Matching from
    // the front therefore gives first in, first out, and a parcel leaves when its RestNom reaches
    // zero.
    std::deque<TBevagelseAktieRec> holdings_;
    // Lines of the current event only; saleStep expects the list to be empty when it starts.
    std::vector<TSalgLinie> lines_;

private:
    // Gives the pooled parcels one common acquisition price, weighted by open nominal. Parcels of
    // 100 at 120 and 300 at 200 cost 120 + 600 = 720 for 400 nominal, so both get 180. A parcel
    // already in the pool counts with its KursGns instead of KursOmk.
    void poolPrice(const TBevagelseAktieRec& m) {
        auto& s = row();
        double A = 0, B = 0, N = 0;
        for (auto& h : holdings_) {
            if (h.GnsPulje == 0) {
                if (poolTest(h, s, m.Dato, beskatning_, result2005_)) {
                    A += h.RestNom * h.KursOmk * 0.01;
                    B += h.NomVaerdi * h.Kurs * 0.01;
                    N += h.RestNom;
                }
            } else {
                A += h.RestNom * h.KursGns * 0.01;
                B += h.RestNom * h.KursGns * 0.01;
                N += h.RestNom;
            }
        }
        // The selection between the two averages is never switched on: average A.
        const double price = N > 0 ? A / N * 100 : 0.0;
        // GnsPulje is read again here because poolTest receives the parcel by reference and may
        // have changed it above.
        for (auto& h : holdings_)
            if (h.GnsPulje == 1)
                h.KursOmk = price;
    }

    void statusChange(TBevagelseAktieRec& m) {
        const auto& s = row();
        if (s.Status.empty())
            return;
        const int k = SenesteStatusSkiftFoer(s, m.Dato);
        if (k < 0)
            return;
        const auto& sk = s.Status[static_cast<std::size_t>(k)];
        if (sk.SkiftType == 1) {
            // Both prices are percentages: 150 at exchange rate 745 becomes 1.5 * 7.45 * 100 =
            // 1117.5. A value above zero makes saleStep use it in place of the parcel's own
            // acquisition price.
            m.StatusSkiftKurs = sk.Kurs * 0.01 * sk.Valutakurs * 0.01 * 100;
            m.StatusSkiftValKurs = sk.Valutakurs;
            std::memcpy(m.StatusSkiftDato, sk.Dato, 9);
        }
    }

    // For a person the income type depends on the whole years since the parcel's Dato, so it must
    // be found before a valuation moves that date. For a company the first matching case decides,
    // and the result is also stored on the share, where the last line calculated wins. shareStep
    // changes SelskabAktieType from 2 to 0 before the hand-off, so that case is tested through
    // SelskabAktieTypeIndlaest.
    int taxClass(const TBevagelseAktieRec& h, const TBevagelseAktieRec& m) {
        auto& s = row();
        auto& pr = s.Beregningsprincip;
        int cls;
        if (beskatning_ == 1) {
            cls = incomeType(s, h, wholeYears(h.Dato, m.Dato), h.Dato, m.Dato, 0, result2005_, person_);
        } else {
            double kurs = 0;
            int kindAt = 0;
            StatusEfterDato(s, m.Dato, kurs, kindAt);
            if (s.BorsNot == 0 && s.InvBevis == 0 && !pr.ErModificeret() && !naering_ && kindAt == 0 &&
                dayNo(m.Dato) > fixedDay<31, 12, 2012>())
                cls = 10;
            else if (pr.SelskabAktieTypeIndlaest() == 2)
                cls = 10;
            else if (pr.ErModificeret() || naering_)
                cls = 11;
            else if (pr.Skattefri && m.AutoSkift == 0)
                cls = 10;
            else
                cls = 11;
            pr.SkatteKode = cls;
        }
        return cls;
    }

    // Matches one event against the open parcels and writes a line for each parcel used. A
    // valuation point takes every parcel in full and leaves its nominal alone; a sale stops once
    // its RestNom has been brought up to zero. Finally the sum line is booked and placed first.
    void saleStep(TBevagelseAktieRec& m) {
        const bool valuation = m.NomVaerdi == 0;
        for (auto it = holdings_.begin(); it != holdings_.end() && (valuation || m.RestNom != 0);) {
            auto& h = *it;
            // Sales of kinds 2 and 6 may only use parcels of their own kind. Other sales, and
            // valuation points, take parcels of any kind.
            const bool usable = (m.AktType == 2 && h.AktType == 2) || (m.AktType == 6 && h.AktType == 6) ||
                                (m.AktType != 2 && m.AktType != 6);
            if (!usable) {
                ++it;
                continue;
            }
            // A sale's RestNom is negative, so q may have either sign and is used through fabs. A
            // sale of -500 against parcels of 300 and 400 takes 300, leaving -200, then takes 200
            // from the second parcel, which keeps 200.
            double q;
            if (valuation)
                q = h.RestNom;
            else
                q = truncWhole(std::fabs(m.RestNom)) > h.RestNom ? h.RestNom : m.RestNom;
            const double n = truncWhole(std::fabs(q));
            TSalgLinie l{};
            if (SalgskursPrNominel()) {
                l.SalgsSum = round2(m.KursOmk * 0.01 * n);
            } else {
                // Turns a price per share into a price per 100 nominal: 50 with unit size 20 gives
                // 250, so 400 nominal, or 20 shares, is worth 1000. An unknown unit size gives a
                // sum of zero.
                const double g = h.AktStkStr != 0 ? 100 / h.AktStkStr * m.KursOmk : 0.0;
                l.SalgsSum = g > 0 ? round2(g * 0.01 * n) : 0.0;
            }
            std::memcpy(l.BevDato, plainFlow_ ? h.EjerDato : h.Dato, 9);
            double r, u;
            if (plainFlow_ && m.StatusSkiftKurs > 0) {
                l.AnskfSum = round2(n * m.StatusSkiftKurs * 0.01);
                std::memcpy(l.KursDato, m.StatusSkiftDato, 9);
                r = m.StatusSkiftValKurs;
                u = 100;
            } else {
                l.AnskfSum = round2(h.KursOmk * 0.01 * n);
                std::memcpy(l.KursDato, h.Dato, 9);
                r = h.ValKurs;
                u = h.AktStkStr;
            }
            // A fraction below one nominal truncates to zero and must not be divided by. With 745
            // kroner for 100 nominal, unit size 20 and rate 745, the line shows 7.45 * 20 / 7.45 =
            // 20. When both are 100 the conversion would change nothing.
            if (n > 0) {
                l.Kurs = l.AnskfSum / n * 100;
                if (r != 100 || u != 100) {
                    // The price per share in the share's own currency.
                    const double u1 = u != 0 ? u : 1.0;
                    const double r1 = r != 0 ? r * 0.01 : 1.0;
                    l.Kurs = l.Kurs * 0.01 * u1 / r1;
                }
            }
            l.Avance = l.SalgsSum - l.AnskfSum;
            l.NomSalg = n;
            l.Beskatning = taxClass(h, m);
            lines_.push_back(l);
            // The parcel continues as if bought back at the point. In the plain variant, 1000
            // nominal bought at 120 and valued at 150 gains 300, and a later sale of 400 at 160
            // gains only 640 - 600 = 40. This must follow the line's calculation, which needs the
            // old price and date.
            if (valuation) {
                h.KursOmk = m.KursOmk;
                h.SaetDato(m.Dato);
            } else {
                m.RestNom += std::fabs(q);
                h.RestNom -= std::fabs(q);
            }
            if (h.RestNom == 0)
                it = holdings_.erase(it);
            else
                ++it;
        }
        TSalgLinie sum{};
        std::memcpy(sum.BevDato, m.Dato, 9);
        std::memcpy(sum.KursDato, m.Dato, 9);
        sum.Kurs = m.AktKursKopi;
        for (const auto& l : lines_) {
            sum.NomSalg += l.NomSalg;
            sum.SalgsSum += l.SalgsSum;
            sum.AnskfSum += l.AnskfSum;
            sum.Nedslag += l.Nedslag;
            sum.Avance += l.Avance;
        }
        // The sum line is booked with the income type of its parcels.
        sum.Beskatning = lines_.empty() ? 0 : lines_.back().Beskatning;
        BogfoerAvance(row(), sum, m);
        // Type 20 marks the sum line and is set only after booking, which needs the parcels' type.
        sum.Beskatning = 20;
        // Inserted after the adding up, so that it does not count itself; Beregn relies on exactly
        // one line ahead of the parcel lines.
        lines_.insert(lines_.begin(), sum);
    }
};

class TLagerprincipAktie : public TLagerprincipAktieAbs {
public:
    using TLagerprincipAktieAbs::TLagerprincipAktieAbs;

protected:
    void IndsamlBevaegelser(TAktieRec& s) override {
        // The first movement is read below to find the starting year, so an empty table must stop
        // here.
        if (s.NBev == 0)
            return;
        TLagerprincipAktieAbs::IndsamlBevaegelser(s);
        const int first = incomeYear(s.Bev[0].Dato);
        const int last = incomeYear(slut_.c_str());
        // Runs from the income year of the table's first row to that of the closing date, skipping
        // year ends at which mark-to-market does not apply.
        for (int Y = first; Y <= last; ++Y) {
            const Dato end = endOfYear(Y);
            if (!underMarkToMarket(s, end.c_str()))
                continue;
            double kurs, kursDKK;
            plainPrice(s, Y, kurs, kursDKK);
            auto v = valuationPoint(end, kurs, kursDKK, 0);
            v.AntStykKopi = -1;
            add(v);
        }
    }
    void BogfoerAvance(TAktieRec& s, const TSalgLinie& sum, const TBevagelseAktieRec&) override {
        postGain(s, sum.Beskatning, sum.Avance, sum.KursDato, person_, sum.SalgsSum + sum.AnskfSum);
    }
};

class TLagerprincipAktieModificeret : public TLagerprincipAktieAbs {
public:
    using TLagerprincipAktieAbs::TLagerprincipAktieAbs;

protected:
    // Valuation points before 2010 belong to the day after their date.
    static Dato shifted(const TBevagelseAktieRec& m, const char* date) {
        // A point of 31-12-2009 counts as 01-01-2010, while one of 31-12-2010 keeps its date.
        // Purchases and sales are never moved.
        if (m.NomVaerdi == 0 && yearOf(m.Dato) < 2010)
            return LaegDageTil(date, 1);
        return Dato(date);
    }
    void IndsamlBevaegelser(TAktieRec& s) override {
        if (s.NBev == 0)
            return;
        TLagerprincipAktieAbs::IndsamlBevaegelser(s);
        if (s.BorsNot == 0) {
            // These prices are converted to kroner but remain per share: 50 at rate 745 becomes
            // 372.5.
            for (const auto& k : s.Beregningsprincip.ModificeretLagerprincipKurser)
                add(valuationPoint(Dato(k.Dato), k.Kurs, k.ValKurs * 0.01 * k.Kurs, k.ValKurs));
        } else {
            for (int Y = 2014; Y <= 2016; ++Y) {
                double kurs, kursDKK;
                plainPrice(s, Y, kurs, kursDKK);
                add(valuationPoint(endOfYear(Y), kurs, kursDKK, 100));
            }
        }
    }
    void BogfoerAvance(TAktieRec& s, const TSalgLinie& sum, const TBevagelseAktieRec& m) override {
        const Dato d = shifted(m, sum.KursDato);
        postModified(s, sum.Beskatning, sum.Avance, d.c_str(), person_, sum.SalgsSum + sum.AnskfSum);
    }
    bool IPeriode(const TBevagelseAktieRec& m, int fraAar, int tilAar) override {
        // Uses the same shifted date as the booking, so that a point's lines and its gain fall in
        // the same income year.
        const int y = incomeYear(shifted(m, m.Dato).c_str());
        return y >= fraAar && y <= tilAar;
    }
    bool SalgskursPrNominel() const override { return false; }
};

} // namespace

// Expects the share's movement table to have been replaced by handOff, with the person's working
// list first, because both variants collect their parcels from that table. The sales lines are
// added to rec, and the gains are booked on the share along the way.
void markToMarketShare(int sIdx, int p, TSalgRec& rec) {
    auto& st = shares();
    const auto& g = general();
    const auto& s = st.Rows[static_cast<std::size_t>(sIdx)];
    if (s.Beregningsprincip.ErModificeret()) {
        TLagerprincipAktieModificeret obj(st.Beskatning, p, engineRun().civilstand, g.SlutDato, sIdx);
        obj.Beregn(st.FraAar, st.TilAar, rec);
    } else {
        TLagerprincipAktie obj(st.Beskatning, p, engineRun().civilstand, g.SlutDato, sIdx);
        obj.Beregn(st.FraAar, st.TilAar, rec);
    }
}

} // namespace kalkyle
