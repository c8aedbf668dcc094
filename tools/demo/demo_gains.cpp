#include "kursvang/tools/demo_gains.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/tools/demo_folder.h"

namespace kursvang::tools {

namespace {

// A sale of a third of what the person holds, on its own day and price per
// share, so that every share has a gain line of each person.
void SellAThird(TAktie& aktie, TPersonNavn person, std::int32_t index) {
    const double antal = aktie.SumAntal(person);
    if (antal <= 0)
        return;
    auto m = aktie.CreateBevaegelse();
    auto* b = static_cast<TBevagelseAktie*>(m.get());
    b->Dato = EncodeDate(2016, 5, 2 + index);
    b->Antal = -antal / 3;
    b->AntalKorr = b->Antal;
    b->StykStr = 100;
    b->NomBelob = b->Antal * 100;
    b->Kurs = 300 + 25 * index;
    b->Person = person;
    b->PostType = ptSalg;
    aktie.AddBevaegelse(std::move(m));
}

TAktie& AktieAt(TKunde& kunde, std::int32_t index) {
    return *static_cast<TAktie*>(kunde.Aktier().GetItem(index));
}

} // namespace

std::unique_ptr<TKunde> MakeDemoCoupleWithSales2016() {
    RegisterKundeClasses();
    auto k = MakeDemoKunde(DemoKind::Couple, {"DK0010244508", "DK0060534915", "SE0000108656"});
    for (std::int32_t i = 0; i < k->Aktier().Count(); ++i)
        for (TPersonNavn p : {pPerson1, pPerson2})
            SellAThird(AktieAt(*k, i), p, i);
    // The yearly records exist only after the update; the prices go in afterwards.
    k->OpdaterAarligOplAktier();
    for (std::int32_t i = 0; i < k->Aktier().Count(); ++i) {
        TAktie& a = AktieAt(*k, i);
        for (std::int32_t r = 0; r < a.CountAarligOpl(); ++r)
            a.GetAarligOpl(r)->SetKurs(150 + 10 * i);
    }
    return k;
}

} // namespace kursvang::tools
