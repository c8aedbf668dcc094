// The plain fields of the calculation library's records that the model's records hold as they are, one
// table per library record. The record conversion copies a table into the library's record, the readback
// reads it back; the fields worked out on either side are written beside the walks.
#pragma once

#include "kursvang/model/aarlig_opl.h"
#include "kursvang/model/avance.h"
#include "kursvang/model/granser.h"
#include "kursvang/model/kalkyle_records.h"
#include "kursvang/model/library_fields.h"

#include <tuple>

namespace kursvang::convert::felter {

// Both ways.
inline constexpr auto kAarligOplAktie = [] {
    using R = TDekAarligOplAktieRec;
    using A = TAarligOplAktie;
    using fields::copy;
    return std::tuple{
        copy(&R::Kurs, &A::Kurs),
        copy(&R::UdbytteKI, &A::UdbytteUdlodningKI),
        copy(&R::UdbytteAI, &A::UdbytteUdlodningAI),
        copy(&R::UdbytteEjSkat, &A::UdbytteUdlodningEjSkat),
        copy(&R::UdbytteSkat, &A::UdbytteUdlodningSkat),
        copy(&R::UdbytteKI25, &A::UdbytteKI25),
        copy(&R::UdbytteAI25, &A::UdbytteAI25),
        copy(&R::Udbytteskat25, &A::UdbytteSkat25),
        copy(&R::UdbytteEjSkat25, &A::UdbytteEjSkat25),
        copy(&R::Aar, &A::Aar),
    };
}();

// Both ways. IndberettetTilSkat is not in it: the conversion hands it in whole, the readback keeps its
// low byte.
inline constexpr auto kAarligOplObl = [] {
    using R = TDekAarligOplOblRec;
    using A = TAarligOplObligation;
    using fields::copy;
    return std::tuple{
        copy(&R::Aar, &A::Aar),
        copy(&R::Kurs, &A::Kurs),
        copy(&R::Rente, &A::Rente),
        copy(&R::UdbytteKI, &A::UdbytteUdlodningKI),
        copy(&R::UdbytteAI, &A::UdbytteUdlodningAI),
        copy(&R::UdbytteEjSkat, &A::UdbytteUdlodningEjSkat),
        copy(&R::UdbytteSkat, &A::UdbytteUdlodningSkat),
        copy(&R::Indeks, &A::Indeks),
    };
}();

// Read back only: the library's results.
inline constexpr auto kSalgLinie = [] {
    using R = TDekSalgLinie;
    using L = TAvanceObj;
    using fields::copy;
    return std::tuple{
        copy(&R::Beskatning, &L::Beskatning),
        copy(&R::NomSalg, &L::NomSalg),
        copy(&R::Kurs, &L::Kurs),
        copy(&R::SalgsSum, &L::SalgsSum),
        copy(&R::AnskfSum, &L::AnskfSum),
        copy(&R::SkattefriUdbytte, &L::SkattefriUdbytte),
        copy(&R::Nedslag, &L::Nedslag),
        copy(&R::Avance, &L::Avance),
    };
}();

inline constexpr auto kSimAvanceLinie = [] {
    using R = TDekSimAvanceLinie;
    using S = TSingSimAvance;
    using fields::copy;
    return std::tuple{
        copy(&R::Interval, &S::Interval),
        copy(&R::Kurs, &S::Kurs),
        copy(&R::Avance, &S::Avance),
    };
}();

inline constexpr auto kGranseVardi = [] {
    using R = TDekGranseVardiRec;
    using G = TGranseObj;
    using fields::copy;
    return std::tuple{
        copy(&R::GraenseKurs, &G::GraenseKurs),
        copy(&R::GraenseNom, &G::GraenseNom),
        copy(&R::GraenseStkStr, &G::GraenseStkStr),
    };
}();

} // namespace kursvang::convert::felter
