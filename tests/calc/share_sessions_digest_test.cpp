// Every output of many seeded, varied share sessions against digests recorded
// from the library before its share engine was made faster: persons and
// companies, single and married, every grouping of limit tables, parcels from
// 1980 to 2016, principal shareholders, certificates, unlisted shares,
// mark-to-market, accounting years that are not calendar years, equal dates and
// status changes. Each output record is digested as its bytes, so one bit of
// one figure that moves fails the group it lies in.
#include "share_fixture.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <string>

using namespace share_fixture;

namespace {

struct Digest {
    uint64_t h = 1469598103934665603ull;
    long salesLines = 0;
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    template <class T>
    void rec(const T& t) {
        bytes(&t, sizeof t);
    }
};

// Draws from the seeded engine without the standard distributions, whose
// results differ between standard libraries.
struct Draw {
    std::mt19937 e;
    explicit Draw(uint32_t seed)
        : e(seed) {}
    int upTo(int n) { return static_cast<int>(e() % static_cast<uint32_t>(n)); } // 0..n-1
    bool chance(int percent) { return upTo(100) < percent; }
};

std::string dato(int d, int m, int y) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d%02d%04d", d, m, y);
    return b;
}

// The accounting periods drawn from: calendar years and three that are not.
struct Period {
    const char* start;
    const char* slut;
};
constexpr std::array<Period, 4> kPeriods{
    {{"01012016", "31122016"}, {"01072015", "30062016"}, {"01042016", "31032017"}, {"01102015", "30092016"}}};

Customer drawCustomer(Draw& r, bool company, bool married) {
    Customer c;
    c.beskatning = company ? 2 : 1;
    c.giftHeleAaret = married && r.chance(70) ? 1 : 0;
    const Period& per = kPeriods[static_cast<size_t>(r.chance(50) ? 0 : 1 + r.upTo(3))];
    c.start = per.start;
    c.slut = per.slut;
    const int nShares = 2 + r.upTo(6);
    const int persons = married ? 2 : 1;
    for (int s = 0; s < nShares; ++s) {
        Share sh;
        char isin[16];
        std::snprintf(isin, sizeof isin, "DK%010d", 1000 + s * 17 + r.upTo(9));
        sh.isin = isin;
        sh.borsNot = r.chance(25) ? 0 : 1;
        sh.invBevis = r.chance(12) ? 1 : 0;
        sh.danskDepot = r.chance(85) ? 1 : 0;
        sh.pgf19 = r.chance(6) ? 1 : 0;
        for (int p = 0; p < 2; ++p) {
            sh.princip[p] = r.chance(25) ? 1 : (r.chance(8) ? 2 : 0);
            sh.naering[p] = r.chance(10) ? 1 : 0;
            sh.indbTilSkat[p] = r.chance(85) ? 1 : 0;
        }
        sh.selskabType = company ? r.upTo(3) : 0;
        sh.ovKurs = r.chance(20) ? 50 + r.upTo(100) : 0;
        if (r.chance(20)) {
            sh.extra.HovedAkt010781 = static_cast<int16_t>(r.upTo(2));
            sh.extra.HovedAkt8387 = static_cast<int16_t>(r.upTo(2));
            sh.extra.HovedAkt8893 = static_cast<int16_t>(r.upTo(2));
            sh.extra.HovedAkt190593 = static_cast<int16_t>(r.upTo(2));
            sh.extra.Kurs190593 = 80 + r.upTo(80);
            sh.extra.Kurs010186 = 60 + r.upTo(80);
        }
        // Movements: purchases, sales within the holding (now and then past
        // it), bonus shares and rights, dates from 1980 to 2016 out of order,
        // every so often the date of the movement before.
        const int nMoves = 4 + r.upTo(40);
        const int firstYear = 1980 + r.upTo(30);
        double held[2] = {0, 0};
        std::string lastDate;
        int allotments = 0; // each one splits over every parcel held: a few keep the lists small
        for (int i = 0; i < nMoves; ++i) {
            Move m{};
            m.person = persons == 2 ? r.upTo(2) : 0;
            const int year = std::min(2016, firstYear + r.upTo(2017 - firstYear));
            m.dato =
                (!lastDate.empty() && r.chance(12)) ? lastDate : dato(1 + r.upTo(28), 1 + r.upTo(12), year);
            lastDate = m.dato;
            m.kurs = 40 + r.upTo(200) + r.upTo(100) / 100.0;
            m.stk = r.chance(80) ? 100 : (r.chance(50) ? 20 : 1000);
            if (r.chance(15)) {
                m.valuta = r.chance(50) ? "USD" : "SEK";
                m.valKurs = 500 + r.upTo(300) + r.upTo(100) / 100.0;
            }
            m.omk = r.chance(40) ? r.upTo(200) : 0;
            m.hoved = r.chance(15) ? 1 : 2;
            const int kind = r.upTo(100);
            m.type = kind < 6 ? 1 : kind < 10 ? 2 : kind < 13 ? 6 : kind < 16 ? 4 + r.upTo(2) : 3;
            if ((m.type == 1 || m.type == 2) && ++allotments > 3)
                m.type = 3;
            const bool sale = held[m.person] > 0 && r.chance(40);
            if (sale) {
                const double most = held[m.person] + (r.chance(5) ? 5 : 0);
                m.antal = -std::max(1.0, static_cast<double>(1 + r.upTo(static_cast<int>(most))));
            } else {
                m.antal = 1 + r.upTo(50);
            }
            held[m.person] += m.antal;
            sh.moves.push_back(m);
        }
        // Year-end statements for the mark-to-market shares and some others.
        if (sh.princip[0] != 0 || sh.princip[1] != 0 || r.chance(30)) {
            for (int y = std::max(firstYear, 1995); y <= 2016; ++y) {
                if (r.chance(20))
                    continue;
                Statement st{y, dato(31, 12, y), 50.0 + r.upTo(200)};
                st.ejer = persons == 2 ? r.upTo(2) : 0;
                st.udbytteAI = r.chance(30) ? r.upTo(500) : 0;
                st.udbytteKI = r.chance(10) ? r.upTo(300) : 0;
                st.over5 = r.chance(5) ? 1 : 0;
                sh.statements.push_back(st);
            }
        }
        if (sh.princip[0] == 2 || sh.princip[1] == 2 || r.chance(5)) {
            sh.modPrices.push_back(ModPrice{dato(31, 12, 2009), 80.0 + r.upTo(60)});
            sh.modPrices.push_back(ModPrice{dato(31, 12, 2012), 90.0 + r.upTo(60)});
        }
        if (r.chance(20)) {
            const int d = 1 + r.upTo(12);
            sh.sim.KursSalg = 100 + r.upTo(100);
            text(sh.sim.SimDato, dato(d, 6, 2016));
            sh.sim.KursInterval = 5;
            sh.sim.NominelInterval = 10;
        }
        if (r.chance(8)) {
            auto st = zero<TDekAktieStatusSkiftRec>();
            text(st.Dato, dato(1 + r.upTo(28), 1 + r.upTo(12), 2005 + r.upTo(11)));
            st.Kurs = 100 + r.upTo(100);
            st.Valutakurs = 100;
            st.SkiftType = 1 + r.upTo(2);
            sh.statusChanges.push_back(st);
        }
        c.shares.push_back(sh);
    }
    // Limit tables: none, some of the shares, every share, and codes that
    // match no share, for each person handed in.
    for (int p = 0; p < persons; ++p) {
        const int grouping = r.upTo(4);
        for (size_t s = 0; s < c.shares.size(); ++s) {
            const bool take = grouping == 2 || (grouping == 1 && r.chance(50));
            if (!take)
                continue;
            Limit l;
            l.isin = c.shares[s].isin;
            l.faktisk = r.upTo(2);
            const int n = r.upTo(5);
            for (int v = 0; v < n; ++v)
                l.values.push_back(LimitValue{dato(31, 12, 2000 + 3 * v + r.upTo(3)), 50.0 + r.upTo(150),
                                              static_cast<double>(r.upTo(60)), r.chance(80) ? 100.0 : 20.0});
            c.limits[p].push_back(l);
        }
        if (grouping == 3) {
            Limit l;
            l.isin = "XX0000000000";
            l.values.push_back(LimitValue{"31122005", 100, 10, 100});
            c.limits[p].push_back(l);
        }
    }
    return c;
}

void handIn(const Customer& c, int civilstand) {
    handInShares(c, 2);
    handInLimits(c, civilstand == 2 ? 2 : 1);
}

void digestLimits(Digest& g) {
    for (int p = 0; p < 2; ++p) {
        const int n = Kalkyle_Modtag_TGraensePerson(p);
        g.rec(n);
        for (int q = 0; q < n; ++q) {
            auto l = zero<TDekGraenseRec>();
            Kalkyle_Modtag_TGraenseRec(&l, p, q);
            g.rec(l);
            for (int v = 0; v < l.NGrDato; ++v) {
                auto x = zero<TDekGranseVardiRec>();
                Kalkyle_Modtag_TGranseVardiRec(&x, p, q, v);
                g.rec(x);
            }
        }
    }
}

// The gains session: every sales line of every share and person, the sums,
// the tax fields and the limit tables as the session leaves them.
void gainsSession(Digest& g, const Customer& c, int civilstand, int personValgt, int fra) {
    Kalkyle_CreateGlobals(1);
    handIn(c, civilstand);
    if (c.beskatning == 2)
        Kalkyle_BeregnAktieAvanceSelskab(civilstand, personValgt, fra, 2016);
    else
        Kalkyle_BeregnAktieAvance(civilstand, personValgt, fra, 2016);
    for (const Share& s : c.shares)
        for (int p = 0; p < 2; ++p)
            for (const TDekSalgLinie& l : salesLines(p, s.isin)) {
                g.rec(l);
                ++g.salesLines;
            }
    for (int p = 0; p < 2; ++p) {
        auto sums = zero<TDekSalgsLinieSummer>();
        Kalkyle_Modtag_TDekSalgsLinieSummer(&sums, p);
        g.rec(sums);
    }
    auto tax = zero<TDekAktieAvanceUdskrift>();
    Kalkyle_Modtag_AktieAvanceSkatFelter(&tax);
    g.rec(tax);
    digestLimits(g);
    Kalkyle_FreeGlobals(1);
}

// The limits control: its answer and the limit tables it leaves.
void limitsSession(Digest& g, const Customer& c, int civilstand) {
    Kalkyle_CreateGlobals(1);
    handIn(c, civilstand);
    g.rec(Kalkyle_BeregnGranseKontrol(civilstand));
    digestLimits(g);
    Kalkyle_FreeGlobals(1);
}

// The one-security questions (row 0) and the new unit values, the
// simulation of every share and the transfer to the tax program.
void questionsSession(Digest& g, const Customer& c, int civilstand, int personValgt) {
    const int persons = civilstand == 2 ? 2 : 1;
    Kalkyle_CreateGlobals(1);
    handIn(c, civilstand);
    for (int p = 0; p < persons; ++p) {
        auto status = zero<TDekStatusAktieOutput>();
        Kalkyle_BeregnStatusAktie(p, &status);
        g.rec(status);
        auto ovs = zero<TDekOvsKursOvsNomNoteOutput>();
        Kalkyle_BeregnOvsOgNoteAktie(p, 2, &ovs);
        g.rec(ovs);
        auto note = zero<TDekRegnskabNoteVPOutput>();
        Kalkyle_BeregnNoteRegnskabAktie(p, 1 + p, 0, 1, &note);
        g.rec(note);
        auto total = zero<TDekTotalOvsOutput>();
        Kalkyle_BeregnTotalOvsAktie(p, &total);
        g.rec(total);
    }
    Kalkyle_FreeGlobals(1);

    Kalkyle_CreateGlobals(1);
    handIn(c, civilstand);
    Kalkyle_BeregnNyeStykvaerdier();
    for (size_t i = 0; i < c.shares[0].moves.size(); ++i)
        g.rec(Kalkyle_Modtag_NyeStykvaerdier(static_cast<int32_t>(i)));
    Kalkyle_FreeGlobals(1);

    Kalkyle_CreateGlobals(1);
    handIn(c, civilstand);
    for (size_t row = 0; row < c.shares.size(); ++row) {
        if (c.shares[row].sim.KursSalg == 0)
            continue;
        auto sim = zero<TDekSimAvanceOutput>();
        Kalkyle_BeregnSimAvance(static_cast<int32_t>(row), &sim, civilstand, personValgt);
        g.rec(sim);
    }
    Kalkyle_FreeGlobals(1);

    Kalkyle_CreateGlobals(1);
    handIn(c, civilstand);
    auto fields = zero<TDekGenerelSkat>();
    Kalkyle_BeregnOverfoerPRSkat(civilstand, 0, 0, &fields);
    g.rec(fields);
    const int aktier = Kalkyle_Count_OverforselAktiePR();
    const int inv = Kalkyle_Count_OverforselAktieInvPR();
    g.rec(aktier);
    g.rec(inv);
    for (int i = 0; i < aktier; ++i) {
        auto a = zero<TDekAktRec>();
        Kalkyle_Modtag_OverforselAktieRecPR(&a, i);
        g.rec(a);
    }
    for (int i = 0; i < inv; ++i) {
        auto a = zero<TDekInvRec>();
        Kalkyle_Modtag_OverforselAktieInvRecPR(&a, i);
        g.rec(a);
    }
    Kalkyle_FreeGlobals(1);
}

// One seeded customer through every session above.
void seededSessions(Digest& g, uint32_t seed) {
    Draw r(seed);
    const bool company = r.chance(30);
    const bool married = !company && r.chance(60);
    const int civilstand = married ? 2 : 0;
    const int personValgt = married ? 1 + r.upTo(3) : 1;
    const int fra = r.chance(50) ? 2016 : 1980 + r.upTo(37);
    const Customer c = drawCustomer(r, company, married);
    gainsSession(g, c, civilstand, personValgt, fra);
    limitsSession(g, c, civilstand);
    questionsSession(g, c, civilstand, personValgt);
}

constexpr int kGroups = 40;
constexpr int kPerGroup = 30;

// Recorded from the library at the start of the speed work, one digest per
// group of kPerGroup seeds; recorded again when rounding to decimals came to
// round the binary value as it is (a half øre held just below the half rounds
// down), which moves some figures by an øre; again when the limits control
// came to run for every group with a listed share bought before 2006, one share
// as well as many, and for no other; and again when it came to run for a group
// with two shares or more as well, which gave 13 groups back their digests from
// before that change.
constexpr std::array<uint64_t, kGroups> kRecorded{{
    0xf0d78acd97c60f23ull, 0xab820dba3a74c226ull, 0xbb9c9d94eb42fd6bull, 0x53eb32c086d522b1ull,
    0xaa479f11e4584f86ull, 0x550143c8035f9055ull, 0x474a63badb778808ull, 0x2bc2554333785002ull,
    0x3a6f632effead928ull, 0x5abda13622827094ull, 0x0ab7c2f4889db150ull, 0x6454ba294cf5cb87ull,
    0x0eb009da14ab9be5ull, 0x4f4c782eb569bad4ull, 0x96f77e0d01166a99ull, 0x101431ceb36c2558ull,
    0x04d0f415e44015d8ull, 0x185dff09fb3c4c8cull, 0xbd2625433e103ca4ull, 0x2437d87a34f48f65ull,
    0x3e3056d4dada188cull, 0x9912096d7da40d53ull, 0x62e398eea18a63aaull, 0xd362e408fa3a7834ull,
    0xd2ca9c281d0687b8ull, 0x3bb0b19b93ab4f27ull, 0xc002782529e205d5ull, 0x778189d09f79a421ull,
    0x8eefd5ba5ce38de8ull, 0xd20e04e79135311cull, 0x8e6a0c0df3904f60ull, 0xda9f897d947cfd46ull,
    0x25c6d0fccdb17fa2ull, 0x8f966d1515e51ef0ull, 0x58424a3f79c30160ull, 0x0d02cf6266fd6f26ull,
    0x159c33ee9b3ee50eull, 0x4340d1894c8ca74cull, 0xb11994483bc50524ull, 0xfe22e9b1ddda8860ull,
}};

TEST(KalkyleShareSessionsDigest, EveryOutputOfSeededSessionsIsAsRecorded) {
    std::string table;
    int differing = 0;
    for (int group = 0; group < kGroups; ++group) {
        Digest g;
        for (int k = 0; k < kPerGroup; ++k)
            seededSessions(g, static_cast<uint32_t>(group * kPerGroup + k + 1));
        char line[40];
        std::snprintf(line, sizeof line, "0x%016llxull,\n", static_cast<unsigned long long>(g.h));
        table += line;
        if (g.h != kRecorded[static_cast<size_t>(group)])
            ++differing;
        EXPECT_EQ(g.h, kRecorded[static_cast<size_t>(group)]) << "seeds of group " << group;
        EXPECT_GT(g.salesLines, 20 * kPerGroup) << "seeds of group " << group;
    }
    if (differing > 0)
        std::printf("digests now:\n%s", table.c_str());
}

} // namespace
