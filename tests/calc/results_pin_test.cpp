// Pins every figure of two varied sessions (bonds and shares): movements out of
// date order, equal dates with and without a time of day, both persons, every
// interest interval, listed and unlisted shares, bonus shares and dates on both
// sides of the old limit years. The digest covers each annual row and each sales
// line field by field, so a change in the order of equal movements, of a sum or
// of a single rounding shows here, whatever the speed work behind it.
#include "kalkyle_test_support.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using kalkyle_test::setText;
using kalkyle_test::zeroed;

struct Digest {
    uint64_t h = 1469598103934665603ull;
    int values = 0;
    void add(const std::string& s) {
        for (unsigned char c : s) {
            h ^= c;
            h *= 1099511628211ull;
        }
        ++values;
    }
    void num(double d) {
        char b[40];
        std::snprintf(b, sizeof b, "%.17g|", d);
        add(b);
    }
    void text(const char* t, size_t n) { add(std::string(t, strnlen(t, n)) + "|"); }
};

std::string dato(int d, int m, int y) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d%02d%04d", d, m, y);
    return b;
}

void readLines(Digest& g, const char* isin, int person, int salgType) {
    auto q = zeroed<TDekCountSalgsLinier>();
    q.Person = person;
    q.SalgType = salgType;
    std::memcpy(q.ISINKode, isin, sizeof q.ISINKode);
    const int n = Kalkyle_Count_SalgsLinier(&q);
    auto m = zeroed<TDekModtagSalgsLinier>();
    m.Person = person;
    m.SalgType = salgType;
    std::memcpy(m.ISINKode, q.ISINKode, sizeof m.ISINKode);
    g.num(n);
    for (int l = 0; l < n; ++l) {
        m.LinieNr = l;
        auto line = zeroed<TDekSalgLinie>();
        Kalkyle_Modtag_SalgsLinier(&line, &m);
        g.num(line.Beskatning);
        g.num(line.NomSalg);
        g.text(line.BevDato, sizeof line.BevDato);
        g.text(line.KursDato, sizeof line.KursDato);
        g.num(line.Kurs);
        g.num(line.FaktiskKurs);
        g.num(line.SalgsSum);
        g.num(line.AnskfSum);
        g.num(line.SkattefriUdbytte);
        g.num(line.Nedslag);
        g.num(line.Avance);
    }
}

void readSums(Digest& g, int person) {
    auto s = zeroed<TDekSalgsLinieSummer>();
    Kalkyle_Modtag_TDekSalgsLinieSummer(&s, person);
    g.num(s.SumAvanceSelskabLager);
    g.num(s.SumAvanceSelskabRealisation);
    g.num(s.SumAvancePersIndk);
    g.num(s.SumAvanceSkatfriIndk);
}

TEST(KalkyleResultsPin, VariedBondSession) {
    constexpr int kBonds = 24, kMoves = 36;
    Kalkyle_CreateGlobals(2);
    Kalkyle_PrepareOverFoersel_TObligation(kBonds, 1, "01012016", "31122016", 2);
    std::vector<std::string> isins;
    for (int b = 0; b < kBonds; ++b) {
        char isin[16];
        std::snprintf(isin, sizeof isin, "DK%010d", b * 37);
        isins.push_back(isin);
        auto rec = kalkyle_test::bond(isin, kMoves);
        rec.RenteSats = 1.5 + b % 7;
        rec.Tilskriv = 1 + b % 3;
        setText(rec.Termin, dato(1 + b % 3 * 9, 1 + b % 12, 2000));
        rec.FraAar = 2005;
        rec.BeregningsPrincipP2 = static_cast<int16_t>(b % 4 == 0 ? 1 : 0);
        Kalkyle_OverFoer_TObligationRec(b, &rec);
        for (int i = 0; i < kMoves; ++i) {
            const int step = i / 2;
            // Scrambled years and months; every sixth movement repeats the date of
            // the one before it, half of those at another time of day.
            const int k = (i % 6 == 5) ? i - 1 : i;
            const int year = 2004 + (k * 7 + b) % 13;
            const int month = 1 + (k * 5 + b) % 12;
            const int day = 1 + (k * 11 + b) % 28;
            const double nom = step % 3 == 2 ? -400 : 1000;
            auto m = kalkyle_test::bondMove(dato(day, month, year), nom, 94 + (b * 5 + i * 3) % 13, i % 2,
                                            i % 4 == 0 ? 12.5 : 0);
            m.Kl = (i % 12 == 5) ? 10 : 0;
            m.HandelsRt = i % 5 == 0 ? 7.25 : 0;
            // Every seventh value date lies two months after the trade date.
            if (i % 7 == 3)
                setText(m.ValoerDato, dato(day, 1 + (month + 1) % 12, year + (month >= 11 ? 1 : 0)));
            Kalkyle_OverFoer_TBevagelseObligationRec(i, b, &m);
        }
    }
    Kalkyle_BeregnAarlObligation();
    Kalkyle_BeregnAvanceObligation(2004, 2016);
    Digest g;
    for (int b = 0; b < kBonds; ++b) {
        const int n = Kalkyle_Count_AarligOplObligation(b);
        g.num(n);
        for (int i = 0; i < n; ++i) {
            auto r = zeroed<TDekAarligOplOblRec>();
            Kalkyle_Modtag_TAarligOplObligationRec(&r, b, i);
            g.num(r.Aar);
            g.text(r.Dato, sizeof r.Dato);
            g.num(r.Kurs);
            g.num(r.Rente);
            g.num(r.Person);
            g.num(r.ValKursUdb);
        }
        for (int p = 0; p < 2; ++p)
            readLines(g, isins[static_cast<size_t>(b)].c_str(), p, 1);
    }
    for (int p = 0; p < 2; ++p)
        readSums(g, p);
    Kalkyle_FreeGlobals(2);
    EXPECT_GT(g.values, 3000);
    // Pinned again when a year's coupons came to be those paid on or before its
    // end whichever payment date was typed as the term (the interest rows move).
    EXPECT_EQ(g.h, 0x9b985aa25577e37full) << std::hex << g.h << std::dec << " over " << g.values << " values";
}

TEST(KalkyleResultsPin, VariedShareSession) {
    constexpr int kShares = 20, kMoves = 40;
    Kalkyle_CreateGlobals(1);
    Kalkyle_PrepareOverFoersel_TAktier(kShares, 1, 1, "01012016", "31122016", 2);
    std::vector<std::string> isins;
    for (int s = 0; s < kShares; ++s) {
        char isin[16];
        std::snprintf(isin, sizeof isin, "DK%010d", s * 41);
        isins.push_back(isin);
        auto rec = zeroed<TDekAktieRec>();
        setText(rec.AktFond, isin);
        setText(rec.Navn, isin);
        rec.KaldType = 2;
        rec.BorsNot = static_cast<int16_t>(s % 4 == 0 ? 0 : 1);
        rec.NBev = kMoves;
        rec.Princip = 2;
        rec.IndkAar = 2016;
        rec.DanskDepot = 1;
        rec.IndbTilSkatP1 = rec.IndbTilSkatP2 = 1;
        Kalkyle_OverFoer_TAktieRec(s, &rec);
        for (int i = 0; i < kMoves; ++i) {
            auto m = zeroed<TDekBevagelseAktieRec>();
            setText(m.Valuta, "DKK");
            m.AktValKurs = 100;
            m.AktStkStr = 100;
            m.Person = (i / 3) % 2;
            // Purchases first in each block of four, then a sale; scrambled within
            // the years so that the list is out of date order.
            const int block = i / 4;
            m.AntStyk = i % 4 == 3 ? -7 : 10;
            m.AktKurs = 80 + (s * 13 + i * 7) % 61;
            m.AktOmk = i % 3 == 0 ? 25 : 0;
            m.AktType = static_cast<int16_t>(i % 9 == 4 && i % 4 != 3 ? 1 : 3);
            m.AktHoved = 2;
            const int year = 1991 + block * 25 / (kMoves / 4) + (i % 4 == 3 ? 1 : 0);
            const int month = 1 + (i * 5 + s) % 12;
            const int day = 1 + (i % 4 == 2 ? (i - 1) * 3 % 28 : (i * 3 + s) % 28);
            setText(m.AktDato, dato(day, month, std::min(year, 2016)));
            Kalkyle_OverFoer_TBevagelseAktRec(i, s, &m);
        }
    }
    Kalkyle_OverFoer_TGraensePerson(0, 0);
    Kalkyle_BeregnAktieAvance(0, 1, 1991, 2016);
    Digest g;
    for (int s = 0; s < kShares; ++s)
        for (int p = 0; p < 2; ++p)
            readLines(g, isins[static_cast<size_t>(s)].c_str(), p, 0);
    for (int p = 0; p < 2; ++p)
        readSums(g, p);
    Kalkyle_FreeGlobals(1);
    EXPECT_GT(g.values, 1000);
    EXPECT_EQ(g.h, 0x77a881007259340aull) << std::hex << g.h << std::dec << " over " << g.values << " values";
}

} // namespace
