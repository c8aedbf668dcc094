// A compact description of a customer's shares, limits and bonds that is handed
// to the calculation library through its C exports in the order the program's
// bridge uses, and small readers of the results.
#pragma once

#include "kalkyle/kalkyle.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace share_fixture {

// Clears the whole field before copying at most N - 1 bytes, so a longer string is cut and the
// last byte stays zero. No tail of an earlier value is left behind either.
template <size_t N>
inline void text(char (&dst)[N], const std::string& s) {
    std::memset(dst, 0, N);
    std::memcpy(dst, s.data(), std::min(s.size(), N - 1));
}

// Meant for plain C records only: clearing the bytes of a type that holds a string or vector would
// corrupt it. Padding is cleared too, which matters where tests compare whole records with memcmp.
template <class T>
inline T zero() {
    T t;
    std::memset(&t, 0, sizeof t);
    return t;
}

// Tests fill this by position, so the order of the fields is part of its use. Move{"01032016", 10,
// 5, 0, 2, 10} is 10 units at price 5 for person 0, type 2, unit size 10: nominal 10 x 10 = 100 at
// 5 / 10 = 50 percent.
struct Move {
    std::string dato;
    double antal; // units, negative for a disposal
    double kurs;  // price per unit in the currency
    int person = 0;
    int type = 3;         // AktType
    double stk = 100;     // unit size
    // A rate of 745 makes 10 units at 100 cost 10 x 100 x 7.45 = 7450 kroner; 100 leaves the
    // amount unchanged.
    double valKurs = 100; // currency rate in percent
    double omk = 0;
    int hoved = 2;
    std::string valuta = "DKK";
};

// One year-end price for one person. Where spouses have different prices for the same year, each
// needs a row of their own, told apart by ejer.
struct Statement {
    int aar;
    std::string dato;
    double kurs;
    int ejer = 0;
    double valKursUdb = 100;
    double udbytteKI = 0, udbytteAI = 0, udbytteEjSkat = 0, udbytteSkat = 0;
    int over5 = 0;
};

struct ModPrice {
    std::string dato;
    double kurs;
    double valKurs = 100;
};

// The two-element arrays are indexed by person, 0 for the P1 fields of the record and 1 for the P2
// fields. The defaults describe a listed share in a Danish deposit, so a test sets only what it
// varies.
struct Share {
    std::string isin;
    int borsNot = 1;
    int invBevis = 0;
    int danskDepot = 1;
    int pgf19 = 0;
    // A value of 1 puts that person under mark-to-market and 0 under realisation. A company's
    // listed share is valued at year end even with 0 here.
    int princip[2] = {0, 0};
    int naering[2] = {0, 0};
    int indbTilSkat[2] = {1, 1};
    int selskabType = 0;
    double ovKurs = 0;
    std::vector<Move> moves;
    std::vector<Statement> statements;
    std::vector<ModPrice> modPrices;
    std::vector<TDekAktieStatusSkiftRec> statusChanges;
    TDekExtraOplysningRec extra = zero<TDekExtraOplysningRec>();
    TDekSimulation sim = zero<TDekSimulation>();
};

// The holding's value is kurs x nom at the default unit size: 1366 at price 100 gives 136600,
// exactly the single person's limit of 2005 and so not above it.
struct LimitValue {
    std::string dato;
    double kurs, nom, stk = 100;
};
struct Limit {
    std::string isin;
    std::vector<LimitValue> values;
    int faktisk = 0;
};

struct BondMove {
    std::string dato;
    double nom;
    double kurs;
    int person = 0;
    double valKurs = 100;
};
struct BondStatement {
    int aar;
    std::string dato;
    double kurs;
    int person = 0;
};
struct Bond {
    std::string isin;
    double renteSats = 0;
    int noteret = 1;
    int invBevis = 0;
    std::vector<BondMove> moves;
    std::vector<BondStatement> statements;
};

// The position of a share or bond in its vector becomes its row number in the library, and limits
// holds one list for each person.
struct Customer {
    int beskatning = 1; // 1 person, 2 company
    int giftHeleAaret = 0;
    std::string start = "01012016", slut = "31122016";
    int decimals = 2;
    std::vector<Share> shares;
    std::vector<Limit> limits[2];
    std::vector<Bond> bonds;
};

// The counts are taken from the same vectors that handInShares walks afterwards, so the numbers
// announced in the record match the records that follow it.
inline TDekAktieRec shareRecord(const Share& s, int mode) {
    auto a = zero<TDekAktieRec>();
    a.KaldType = static_cast<int16_t>(mode);
    text(a.AktFond, s.isin);
    text(a.Navn, "Aktie " + s.isin);
    a.BorsNot = static_cast<int16_t>(s.borsNot);
    a.OvKurs = s.ovKurs;
    a.NBev = static_cast<int32_t>(s.moves.size());
    a.NAarl = static_cast<int32_t>(s.statements.size());
    a.Extra = s.extra;
    // Fixed for every share; the principle a test varies travels per person in BeregningsPrincipP1
    // and P2 below.
    a.Princip = 2;
    a.IndkAar = 2016;
    a.Simulation = s.sim;
    a.DanskDepot = static_cast<int16_t>(s.danskDepot);
    a.InvBevis = static_cast<int16_t>(s.invBevis);
    a.BeregningsPrincipP1 = static_cast<int16_t>(s.princip[0]);
    a.BeregningsPrincipP2 = static_cast<int16_t>(s.princip[1]);
    a.NModKurser = static_cast<int32_t>(s.modPrices.size());
    a.SelskabAktieType = static_cast<int16_t>(s.selskabType);
    a.NaeringP1 = static_cast<int16_t>(s.naering[0]);
    a.NaeringP2 = static_cast<int16_t>(s.naering[1]);
    a.Pgf19Aktie = static_cast<int16_t>(s.pgf19);
    // The start date stays blank for other shares. With it, a share bought in 2012 is first valued
    // at the end of 2014.
    if (s.pgf19)
        text(a.FraDato, "01012014");
    a.IndbTilSkatP1 = static_cast<int16_t>(s.indbTilSkat[0]);
    a.IndbTilSkatP2 = static_cast<int16_t>(s.indbTilSkat[1]);
    a.NStatusSkift = static_cast<int32_t>(s.statusChanges.size());
    return a;
}

// Needs a session already created. The number of rows is announced first, then each share's own
// record goes in ahead of its status changes, movements, statements and modified prices, because
// that record carries their counts.
inline void handInShares(const Customer& c, int mode) {
    Kalkyle_PrepareOverFoersel_TAktier(static_cast<int32_t>(c.shares.size()), c.beskatning, c.giftHeleAaret,
                                       c.start.c_str(), c.slut.c_str(), c.decimals);
    for (size_t row = 0; row < c.shares.size(); ++row) {
        const Share& s = c.shares[row];
        const auto rec = shareRecord(s, mode);
        Kalkyle_OverFoer_TAktieRec(static_cast<int32_t>(row), &rec);
        // The child calls take the index within the share first and the share's row second, both
        // from zero. Both are plain integers, so the compiler would not catch a swap.
        for (size_t i = 0; i < s.statusChanges.size(); ++i)
            Kalkyle_OverFoer_TAktieStatusSkiftRec(static_cast<int32_t>(i), static_cast<int32_t>(row),
                                                  &s.statusChanges[i]);
        for (size_t i = 0; i < s.moves.size(); ++i) {
            const Move& m = s.moves[i];
            auto b = zero<TDekBevagelseAktieRec>();
            b.AntStyk = m.antal;
            text(b.Valuta, m.valuta);
            b.AktValKurs = m.valKurs;
            b.AktStkStr = m.stk;
            text(b.AktDato, m.dato);
            b.AktKurs = m.kurs;
            b.AktOmk = m.omk;
            b.AktType = static_cast<int16_t>(m.type);
            b.AktHoved = static_cast<int16_t>(m.hoved);
            b.Person = m.person;
            Kalkyle_OverFoer_TBevagelseAktRec(static_cast<int32_t>(i), static_cast<int32_t>(row), &b);
        }
        int k = 0;
        for (const Statement& st : s.statements) {
            auto y = zero<TDekAarligOplAktieRec>();
            text(y.Dato, st.dato);
            y.Kurs = st.kurs;
            // The currency is fixed to DKK here, unlike in the movements; only the rate can be
            // varied.
            text(y.Valuta, "DKK");
            y.ValKursUdb = st.valKursUdb;
            y.UdbytteKI = st.udbytteKI;
            y.UdbytteAI = st.udbytteAI;
            y.UdbytteEjSkat = st.udbytteEjSkat;
            y.UdbytteSkat = st.udbytteSkat;
            y.Ejer = st.ejer;
            y.Aar = st.aar;
            y.EjerskabOver5Pct = static_cast<int16_t>(st.over5);
            Kalkyle_OverFoer_TAarligOplAktRec(k++, static_cast<int32_t>(row), &y);
        }
        for (size_t i = 0; i < s.modPrices.size(); ++i) {
            auto r = zero<TDekLagerprincipKursRec>();
            text(r.Dato, s.modPrices[i].dato);
            r.Kurs = s.modPrices[i].kurs;
            r.ValKurs = s.modPrices[i].valKurs;
            Kalkyle_OverFoer_TAktieModificeretLagerprincipKurser(static_cast<int32_t>(i),
                                                                 static_cast<int32_t>(row), &r);
        }
    }
}

// The persons count must be 0 to 2, since limits has two elements. Each level announces the size
// of the next: person, then security, then its dated values.
inline void handInLimits(const Customer& c, int persons) {
    for (int p = 0; p < persons; ++p) {
        // Also called for an empty list, which tells the library that this person has 0 limit
        // securities.
        Kalkyle_OverFoer_TGraensePerson(p, static_cast<int32_t>(c.limits[p].size()));
        for (size_t q = 0; q < c.limits[p].size(); ++q) {
            const Limit& l = c.limits[p][q];
            auto g = zero<TDekGraenseRec>();
            text(g.AktFond, l.isin);
            g.NGrDato = static_cast<int32_t>(l.values.size());
            g.AvanceIndgangsvrdiFaktisk = static_cast<int16_t>(l.faktisk);
            Kalkyle_OverFoer_TGraenseRec(p, static_cast<int32_t>(q), &g);
            for (size_t r = 0; r < l.values.size(); ++r) {
                auto v = zero<TDekGranseVardiRec>();
                text(v.GraenseDato, l.values[r].dato);
                v.GraenseKurs = l.values[r].kurs;
                v.GraenseNom = l.values[r].nom;
                v.GraenseStkStr = l.values[r].stk;
                // The value's index comes before the security's index, after the person.
                Kalkyle_OverFoer_TGranseVardiRec(p, static_cast<int32_t>(r), static_cast<int32_t>(q), &v);
            }
        }
    }
}

// Follows the pattern of handInShares, but neither creates the session nor starts a calculation;
// the caller does both around it.
inline void handInBonds(const Customer& c) {
    Kalkyle_PrepareOverFoersel_TObligation(static_cast<int32_t>(c.bonds.size()), c.beskatning,
                                           c.start.c_str(), c.slut.c_str(), c.decimals);
    for (size_t row = 0; row < c.bonds.size(); ++row) {
        const Bond& b = c.bonds[row];
        auto r = zero<TDekObligationRec>();
        text(r.FondsKode, b.isin);
        text(r.Navn, "Obligation " + b.isin);
        r.RenteSats = b.renteSats;
        r.Tilskriv = 1;
        text(r.Termin, "01011900");
        r.NBev = static_cast<int32_t>(b.moves.size());
        r.NAarl = static_cast<int32_t>(b.statements.size());
        // One flag feeds both listing fields, so this fixture cannot describe a bond where they
        // differ.
        r.Noteret = static_cast<int16_t>(b.noteret);
        r.BorsNoteret = static_cast<int16_t>(b.noteret);
        r.InvBevis = static_cast<int16_t>(b.invBevis);
        r.IndkAar = 2016;
        r.FraAar = 2016;
        r.TilAar = 2016;
        r.Princip = 3;
        r.IndbTilSkatP1 = 1;
        r.IndbTilSkatP2 = 1;
        Kalkyle_OverFoer_TObligationRec(static_cast<int32_t>(row), &r);
        for (size_t i = 0; i < b.moves.size(); ++i) {
            auto m = zero<TDekBevagelseOblRec>();
            text(m.Valuta, "DKK");
            m.ValKurs = b.moves[i].valKurs;
            m.NomBelob = b.moves[i].nom;
            text(m.Dato, b.moves[i].dato);
            m.Kurs = b.moves[i].kurs;
            m.Indeks = 100;
            // The value date equals the trade date, so interest cases that need them apart must
            // build the record themselves.
            text(m.ValoerDato, b.moves[i].dato);
            m.Person = b.moves[i].person;
            Kalkyle_OverFoer_TBevagelseObligationRec(static_cast<int32_t>(i), static_cast<int32_t>(row), &m);
        }
        int k = 0;
        for (const BondStatement& st : b.statements) {
            auto y = zero<TDekAarligOplOblRec>();
            y.Aar = st.aar;
            text(y.Dato, st.dato);
            y.Kurs = st.kurs;
            y.Person = st.person;
            text(y.Valuta, "DKK");
            y.ValKursUdb = 100;
            y.Indeks = 100;
            Kalkyle_OverFoer_TAarligOplObligationRec(k++, static_cast<int32_t>(row), &y);
        }
    }
}

// Every sales line of one person and security, as the bridge reads them back.
inline std::vector<TDekSalgLinie> salesLines(int person, const std::string& isin, int salgType = 0) {
    auto q = zero<TDekCountSalgsLinier>();
    q.Person = person;
    q.SalgType = salgType;
    text(q.ISINKode, isin);
    // With no lines the loop is skipped and the result is empty, which tests use to check that a
    // person got no calculation. Otherwise each sale gives a sum line followed by its parcels.
    const int n = Kalkyle_Count_SalgsLinier(&q);
    std::vector<TDekSalgLinie> lines;
    for (int i = 0; i < n; ++i) {
        auto m = zero<TDekModtagSalgsLinier>();
        m.Person = person;
        // Valid numbers run from 0 to n - 1; a request past the end leaves the target record
        // untouched.
        m.LinieNr = i;
        m.SalgType = salgType;
        text(m.ISINKode, isin);
        auto l = zero<TDekSalgLinie>();
        Kalkyle_Modtag_SalgsLinier(&l, &m);
        lines.push_back(l);
    }
    return lines;
}

// The length is bounded by the field, so a date that fills all nine bytes without a terminator is
// not read past its end.
inline std::string date(const char (&d)[9]) {
    return std::string(d, strnlen(d, 9));
}

// One share session: hand in, run the gains (person customers and companies alike).
inline void shareGainsSession(const Customer& c, int civilstand, int personValgt, int fra = 2016,
                              int til = 2016) {
    // The session stays open after the run so that results can be read. The caller frees it with
    // Kalkyle_FreeGlobals(1), also before running a second session in the same test.
    Kalkyle_CreateGlobals(1);
    handInShares(c, 2);
    // The second person's limits are handed in only for civilstand 2; with other values limits[1]
    // is ignored, even if personValgt asks for that person.
    handInLimits(c, civilstand == 2 ? 2 : 1);
    if (c.beskatning == 2)
        Kalkyle_BeregnAktieAvanceSelskab(civilstand, personValgt, fra, til);
    else
        Kalkyle_BeregnAktieAvance(civilstand, personValgt, fra, til);
}

} // namespace share_fixture
