/*
 * Builds a customer whose codes, dates, quantities and prices follow from the loop indices alone:
 * each share is added first and filled through the pointer AddAktie returns, and the yearly
 * records are updated once all movements are in.
 */
#include "large_customer.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/model_factory.h"

#include <cstdio>
#include <string>

namespace kursvang::bench {

std::unique_ptr<TKunde> MakeLargeCustomer() {
    RegisterKundeClasses();
    auto k = MakeBusinessObj<TKunde>(nullptr);
    k->KundeNr = "4711";
    for (int s = 0; s < kLargeShares; ++s) {
        auto a = k->CreateAktie();
        char isin[16];
        // Two letters and ten digits plus the terminator take 13 of the 16 bytes; share 0 gets
        // DK0001000000.
        std::snprintf(isin, sizeof isin, "DK%010d", 1000000 + s);
        a->Fondskode = isin;
        a->Navn = "Aktie " + std::to_string(s);
        TAktie* ap = k->AddAktie(std::move(a));
        for (int m = 0; m < kLargeMovementsPerShare; ++m) {
            auto mv = ap->CreateBevaegelse();
            auto* b = static_cast<TBevagelseAktie*>(mv.get());
            // Three buys of 10, then a sale of 20: both persons' joint holding runs 10, 20, 30, 10
            // and stays above zero.
            const bool koeb = m % 4 != 3;
            b->Dato = EncodeDate(2010, 1, 1) + m * 12;
            b->Antal = b->AntalKorr = koeb ? 10 : -20;
            b->StykStr = 100;
            b->NomBelob = b->Antal * 100;
            b->Kurs = 100 + m;
            b->Person = m % 2 == 0 ? pPerson1 : pPerson2;
            b->PostType = koeb ? ptKob : ptSalg;
            // Ownership leaves mv here, so the fields are set through b beforehand.
            ap->Bevaegelser().Add(std::move(mv));
        }
        ap->SortBevaegelser();
    }
    k->OpdaterAarligOplAktier();
    return k;
}

} // namespace kursvang::bench
