// An existing movement edited on a copy of its security: the copy's checks
// give the verdicts the checks give on the customer's own security with the
// movement changed in place, and the customer stays as it was.
#include "bond_fixture.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/obligation.h"
#include "kursvang/ui/dialogs/bevaegelse_redigering.h"
#include "share_fixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

using namespace kursvang;
using namespace kursvang::test;

namespace {

struct Verdict {
    bool ok = true;
    std::string message;
    std::int32_t field = -1;
};

// Levels 0 and 1 in turn, stopping at the first refusal, as the dialogs' close check does.
template <class Check>
Verdict levels(Check check) {
    Verdict v;
    for (std::int32_t level : {0, 1}) {
        v.field = -1;
        v.ok = check(level, v.message, v.field);
        if (!v.ok)
            break;
    }
    return v;
}

// Person 1: buys 100 on 5 January, buys 50 on 1 March, sells 120 on 1 June;
// person 2: buys 10 on 1 February. Person 1 so holds 30 from June.
std::unique_ptr<TKunde> aktieKunde() {
    auto k = NyKunde();
    TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
    Bev(*a, D(2015, 1, 5, 10, 0), 100);
    Bev(*a, D(2015, 2, 1), 10, pPerson2);
    Bev(*a, D(2015, 3, 1), 50);
    Bev(*a, D(2015, 6, 1), -120);
    return k;
}

// Person 1 buys 1000 on 1 March and sells 400 on 1 June.
std::unique_ptr<TKunde> obligationsKunde() {
    auto k = NyKunde();
    TObligation* o = NyObligation(*k, "DK0009000001", "Obl");
    OblBev(*o, D(2015, 3, 1), 1000);
    OblBev(*o, D(2015, 6, 1), -400);
    return k;
}

void antal(TBevagelse& b, double n) {
    auto& a = dynamic_cast<TBevagelseAktie&>(b);
    a.Antal = n;
    a.AntalKorr = n;
    a.NomBelob = n * a.StykStr;
    a.PostType = n < 0 ? ptSalg : ptKob;
}

struct Case {
    const char* name;
    bool bond;
    std::int32_t index; // the edited movement in the security's list
    std::function<void(TBevagelse&)> edit;
    bool ok;            // the verdict both ways
    std::int32_t field; // the field a refusal points at
};

TVaerdiPapir& papirOf(TKunde& k, bool bond) {
    if (bond)
        return *k.FindObligation("DK0009000001");
    return *k.FindAktie("DK0000000001");
}

// The dialogs mark a share movement with the date and person it had when
// the edit began; the bond dialog leaves them as they are.
void beginEdit(TBevagelse& b, bool bond) {
    if (bond)
        return;
    b.OrgDato = b.Dato;
    b.OrgPerson = b.Person == pPerson1 ? 0 : 1;
}

} // namespace

TEST(BevaegelsesRedigering, GivesTheVerdictsOfTheMovementChangedInItsOwnSecurity) {
    const Case cases[] = {
        {"a smaller purchase leaves the sale short", false, 2, [](TBevagelse& b) { antal(b, 10); }, false,
         13204},
        {"the sale moved before the second purchase", false, 3,
         [](TBevagelse& b) { b.Dato = D(2015, 2, 15); }, false, 13204},
        {"a purchase moved past the sale", false, 2, [](TBevagelse& b) { b.Dato = D(2015, 7, 1); }, false,
         13204},
        {"the sale given to the other person", false, 3, [](TBevagelse& b) { b.Person = pPerson2; }, false,
         13204},
        {"the other person's purchase given to the first", false, 1,
         [](TBevagelse& b) { b.Person = pPerson1; }, true, -1},
        {"the sale's amount alone, up to the holding", false, 3, [](TBevagelse& b) { antal(b, -150); }, true,
         -1},
        {"the sale's price alone", false, 3, [](TBevagelse& b) { b.Kurs = 250; }, true, -1},
        {"a bond sale larger than the holding", true, 1, [](TBevagelse& b) { b.NomBelob = -1200; }, false,
         13201},
        {"a bond sale moved before the purchase", true, 1, [](TBevagelse& b) { b.Dato = D(2015, 2, 1); },
         false, 13201},
        {"a bond sale's index alone", true, 1,
         [](TBevagelse& b) { dynamic_cast<TBevagelseObligation&>(b).Indeks = 105; }, true, -1},
        {"a bond index out of range", true, 1,
         [](TBevagelse& b) { dynamic_cast<TBevagelseObligation&>(b).Indeks = 1000; }, false, 13404},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In place: the movement in the customer's own security changed.
        auto live = c.bond ? obligationsKunde() : aktieKunde();
        TBevagelse& inPlace = *papirOf(*live, c.bond).GetBevaegelse(c.index);
        beginEdit(inPlace, c.bond);
        c.edit(inPlace);
        const Verdict expected = levels([&](std::int32_t level, std::string& message, std::int32_t& field) {
            return inPlace.Validate(nullptr, level, 1, 0, message, field);
        });

        // On the copy: the customer untouched.
        auto kunde = c.bond ? obligationsKunde() : aktieKunde();
        const std::string before = KundeBytes(*kunde);
        TBevagelse& original = *papirOf(*kunde, c.bond).GetBevaegelse(c.index);
        const TBevaegelsesRedigering redigering(original);
        beginEdit(redigering.Kandidat(), c.bond);
        c.edit(redigering.Kandidat());
        const Verdict got = levels([&](std::int32_t level, std::string& message, std::int32_t& field) {
            return redigering.Valider(level, message, field);
        });

        EXPECT_EQ(expected.ok, c.ok) << expected.message;
        EXPECT_EQ(expected.field, c.field);
        EXPECT_EQ(got.ok, expected.ok);
        EXPECT_EQ(got.message, expected.message);
        EXPECT_EQ(got.field, expected.field);
        EXPECT_EQ(KundeBytes(*kunde), before);
    }
}

// Applied, the edit gives the customer its movement changed in place; the
// candidate was checked in a copy, so the customer holds nothing else of it.
TEST(BevaegelsesRedigering, AnAppliedEditEqualsTheMovementChangedInPlace) {
    for (const bool bond : {false, true}) {
        SCOPED_TRACE(bond ? "bond" : "share");
        const auto change = [bond](TBevagelse& b) {
            b.Kurs = 123.5;
            b.BilagNr = "B7";
            if (bond)
                dynamic_cast<TBevagelseObligation&>(b).Indeks = 104;
            else
                antal(b, -100);
        };
        auto live = bond ? obligationsKunde() : aktieKunde();
        change(*papirOf(*live, bond).GetBevaegelse(bond ? 1 : 3));

        auto kunde = bond ? obligationsKunde() : aktieKunde();
        TVaerdiPapir& papir = papirOf(*kunde, bond);
        const std::int32_t count = papir.CountBevaegelser(2);
        TBevagelse& original = *papir.GetBevaegelse(bond ? 1 : 3);
        {
            const TBevaegelsesRedigering redigering(original);
            change(redigering.Kandidat());
            EXPECT_NE(KundeBytes(*kunde), KundeBytes(*live));
            redigering.Anvend(original);
        }
        EXPECT_EQ(KundeBytes(*kunde), KundeBytes(*live));
        EXPECT_EQ(papir.CountBevaegelser(2), count);
    }
}
