/*
 * Adds bonds and bond movements to the customers that share_fixture.h builds. Both functions fill
 * a new object, move it into its owner and return a plain pointer, which is good only while the
 * owner keeps the object.
 */
#pragma once
// Small customers with bonds for the bond panel and its dialogs.

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/obligation.h"
#include "share_fixture.h"

#include <cmath>
#include <string>

namespace kursvang::test {

inline TObligation* NyObligation(TKunde& k, const std::string& isin, const std::string& navn) {
    auto o = k.CreateObligation();
    o->Fondskode = isin;
    o->Navn = navn;
    o->RenteSats = 4;
    o->Tilskriv = tsAarlig;
    o->Termin = EncodeDate(1900, 6, 15);
    return k.AddObligation(std::move(o));
}

inline TBevagelseObligation* OblBev(TObligation& o, double dato, double nominel,
                                    TPersonNavn person = pPerson1) {
    auto m = o.CreateBevaegelse();
    auto* b = static_cast<TBevagelseObligation*>(m.get());
    b->Dato = dato;
    b->ValoerDato = std::floor(dato);
    b->NomBelob = nominel;
    b->Kurs = 100;
    b->Indeks = 100;
    b->Person = person;
    // The sign picks the type: -5000 is booked as ptSalgUdt, 10000 and also 0 as ptKob.
    b->PostType = nominel < 0 ? ptSalgUdt : ptKob;
    return static_cast<TBevagelseObligation*>(o.AddBevaegelse(std::move(m)));
}

} // namespace kursvang::test
