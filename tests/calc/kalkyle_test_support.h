// Builders for the boundary records and small helpers that drive a calculation
// session through the library's C exports, as the program's bridge does.
#pragma once

#include "kalkyle/kalkyle.h"

#include <cstring>
#include <string>

namespace kalkyle_test {

template <size_t N>
inline void setText(char (&dst)[N], const std::string& s) {
    std::memset(dst, 0, N);
    std::memcpy(dst, s.data(), std::min(s.size(), N - 1));
}

template <class T>
inline T zeroed() {
    T t;
    std::memset(&t, 0, sizeof t);
    return t;
}

inline TDekObligationRec bond(const std::string& isin, int nBev, int nAarl = 0) {
    auto b = zeroed<TDekObligationRec>();
    setText(b.FondsKode, isin);
    setText(b.Navn, "Obligation " + isin);
    b.RenteSats = 4;
    b.Tilskriv = 1;
    setText(b.Termin, "01011900");
    b.NBev = nBev;
    b.NAarl = nAarl;
    b.Noteret = 1;
    b.BorsNoteret = 1;
    b.IndkAar = 2016;
    b.FraAar = 2016;
    b.TilAar = 2016;
    b.Princip = 3;
    b.IndbTilSkatP1 = 1;
    b.IndbTilSkatP2 = 1;
    return b;
}

// A bond movement at price `kurs` with index and currency rate 100.
inline TDekBevagelseOblRec bondMove(const std::string& dato, double nom, double kurs, int person = 0,
                                    double transOmk = 0) {
    auto m = zeroed<TDekBevagelseOblRec>();
    setText(m.Valuta, "DKK");
    m.ValKurs = 100;
    m.NomBelob = nom;
    setText(m.Dato, dato);
    m.Kurs = kurs;
    m.Indeks = 100;
    m.TransOmk = transOmk;
    setText(m.ValoerDato, dato);
    m.Person = person;
    return m;
}

inline TDekAarligOplOblRec bondStatement(int aar, const std::string& dato, double kurs, int person = 0,
                                         double valKursUdb = 100) {
    auto s = zeroed<TDekAarligOplOblRec>();
    s.Aar = aar;
    setText(s.Dato, dato);
    s.Kurs = kurs;
    s.Person = person;
    setText(s.Valuta, "DKK");
    s.ValKursUdb = valKursUdb;
    s.Indeks = 100;
    return s;
}

inline TDekAktieRec share(const std::string& isin, int nBev, int nAarl = 0) {
    auto a = zeroed<TDekAktieRec>();
    setText(a.AktFond, isin);
    setText(a.Navn, "Aktie " + isin);
    a.BorsNot = 1;
    a.NBev = nBev;
    a.NAarl = nAarl;
    a.Princip = 3;
    a.IndkAar = 2016;
    a.FraAar = 2016;
    a.TilAar = 2016;
    a.DanskDepot = 1;
    a.IndbTilSkatP1 = 1;
    a.IndbTilSkatP2 = 1;
    return a;
}

inline TDekBevagelseAktieRec shareMove(const std::string& dato, double antal, double kurs,
                                       double stkStr = 100, int person = 0) {
    auto m = zeroed<TDekBevagelseAktieRec>();
    m.AntStyk = antal;
    setText(m.Valuta, "DKK");
    m.AktValKurs = 100;
    m.AktStkStr = stkStr;
    setText(m.AktDato, dato);
    m.AktKurs = kurs;
    m.AktType = 3;
    m.AktHoved = 2;
    m.Person = person;
    return m;
}

inline TDekAarligOplAktieRec shareStatement(int aar, const std::string& dato, double kurs, int ejer = 0) {
    auto s = zeroed<TDekAarligOplAktieRec>();
    setText(s.Dato, dato);
    s.Kurs = kurs;
    setText(s.Valuta, "DKK");
    s.ValKursUdb = 100;
    s.Ejer = ejer;
    s.Aar = aar;
    return s;
}

// Frees any session when a test ends, so a failing test leaves none behind.
struct SessionGuard {
    ~SessionGuard() { Kalkyle_FreeGlobals(3); }
};

inline std::string text(const char* s) {
    return std::string(s);
}

// A field of a packed record by value: test macros bind references, and a packed
// field may lie unaligned.
template <class T>
inline T val(T x) {
    return x;
}

} // namespace kalkyle_test
