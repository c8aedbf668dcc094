#pragma once
// Small customers for the share panel and its dialogs.

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/kunde.h"

#include <memory>
#include <string>

namespace kursvang::test {

inline double D(int y, int m, int d, int hh = 0, int mm = 0) {
    return EncodeDate(y, m, d) + (hh * 60 + mm) / 1440.0;
}

inline std::unique_ptr<TKunde> NyKunde(std::uint8_t civil = 0) {
    RegisterKundeClasses();
    auto k = MakeBusinessObj<TKunde>(nullptr);
    k->KundeNr = "1001";
    k->CivilTilstand = civil;
    k->Person1().Navn = "Anne Hansen";
    k->Person2().Navn = "Bo Hansen";
    return k;
}

inline TAktie* NyAktie(TKunde& k, const std::string& isin, const std::string& navn) {
    auto a = k.CreateAktie();
    a->Fondskode = isin;
    a->Navn = navn;
    return k.AddAktie(std::move(a));
}

inline TBevagelseAktie* Bev(TAktie& a, double dato, double antal, TPersonNavn person = pPerson1,
                            TAktieType type = aktAktie, double kurs = 100) {
    auto m = a.CreateBevaegelse();
    auto* b = static_cast<TBevagelseAktie*>(m.get());
    b->Dato = dato;
    b->Antal = antal;
    b->AntalKorr = antal;
    b->StykStr = 100;
    b->NomBelob = antal * 100;
    b->Kurs = kurs;
    b->Person = person;
    b->AktieType = type;
    b->PostType = antal < 0 ? ptSalg : ptKob;
    return static_cast<TBevagelseAktie*>(a.AddBevaegelse(std::move(m)));
}

} // namespace kursvang::test
