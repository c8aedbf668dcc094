#include "kursvang/ui/views/resultat_tabel.h"

#include "kursvang/foundation/number_format.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/avance.h"
#include "kursvang/model/enums.h"
#include "kursvang/model/obligation.h"

namespace kursvang {

namespace {

// The line kind of a sale's total line; the parcel lines under it are not shown.
constexpr std::int32_t kSalgsLinje = 20;

std::string Tal(double value, int decimals = 0) {
    return FormatReal(0, decimals, true, value);
}

// The sales object of the selected person: the first for person 1, the
// second for person 2; none when the library made no such object.
template <class Papir>
const TNySalgPerson* SalgForPerson(const Papir& papir, std::uint8_t personValgt) {
    const std::int32_t index = personValgt == 0 ? 0 : 1;
    if (papir.CountNySalgPerson() <= index)
        return nullptr;
    return papir.GetNySalgPerson(index);
}

// Calls fn with every sale's total line and the index of the line after it,
// where the lines of the parcels it used up begin.
template <class Fn>
void ForSalgsLinjer(const TNySalgPerson* salg, Fn fn) {
    if (!salg)
        return;
    for (std::int32_t i = 0; i < salg->CountAvanceObj(); ++i) {
        const TAvanceObj& linje = salg->GetAvanceObj(i);
        if (linje.Beskatning == kSalgsLinje)
            fn(linje, i + 1);
    }
}

// The tax-free part of a sale: its tax-free dividend and the gain of the parcels
// it used up whose gain is tax-free (a share bought before 2006 and held then
// within that year's limit, a company's subsidiary), the lines from `parceller`
// on up to the next sale.
double SkattefriDel(const TNySalgPerson& salg, const TAvanceObj& salgsLinje, std::int32_t parceller) {
    double fri = salgsLinje.SkattefriUdbytte;
    for (std::int32_t i = parceller; i < salg.CountAvanceObj(); ++i) {
        const TAvanceObj& parcel = salg.GetAvanceObj(i);
        if (parcel.Beskatning == kSalgsLinje)
            break;
        if (parcel.Beskatning == ssSkattefri)
            fri += parcel.Avance;
    }
    return fri;
}

} // namespace

ResultatTabel AktieAvanceTabel(const TBusinessObjList& aktier, std::uint8_t personValgt) {
    ResultatTabel t;
    t.Kolonner = 7;
    t.Overskrift = {"ISIN-kode", "Navn",  "Salgs-/ ultimosum", "Anskaffelses-/ primosum", "Skattefrit",
                    "Nedslag",   "Avance"};
    t.TomLinje = aktier.Count() == 0;
    for (std::int32_t i = 0; i < aktier.Count(); ++i) {
        const auto* aktie = dynamic_cast<const TAktie*>(aktier.GetItem(i));
        if (!aktie)
            continue;
        const TNySalgPerson* salg = SalgForPerson(*aktie, personValgt);
        ForSalgsLinjer(salg, [&](const TAvanceObj& l, std::int32_t parceller) {
            t.Linjer.push_back({aktie->Fondskode, aktie->Navn, Tal(l.SalgsSum), Tal(l.AnskfSum),
                                Tal(SkattefriDel(*salg, l, parceller)), Tal(l.Nedslag), Tal(l.Avance)});
        });
    }
    return t;
}

ResultatTabel ObligationAvanceTabel(const TBusinessObjList& obligationer, std::uint8_t personValgt) {
    ResultatTabel t;
    t.Kolonner = 5;
    t.Overskrift = {"ISIN-kode", "Navn", "Salgs-/ultimosum", "Anskaffelses-/primosum", "Avance"};
    t.TomLinje = obligationer.Count() == 0;
    // Only the selected person's menu item is ticked, so a bond is listed when
    // that person has movements of it.
    const TPersonNavn person = personValgt == 0 ? pPerson1 : pPerson2;
    for (std::int32_t i = 0; i < obligationer.Count(); ++i) {
        const auto* obl = dynamic_cast<const TObligation*>(obligationer.GetItem(i));
        if (!obl || obl->CountBevaegelserPerson(person) == 0)
            continue;
        ForSalgsLinjer(SalgForPerson(*obl, personValgt), [&](const TAvanceObj& l, std::int32_t) {
            t.Linjer.push_back({obl->Fondskode, obl->Navn, Tal(l.SalgsSum), Tal(l.AnskfSum), Tal(l.Avance)});
        });
    }
    return t;
}

ResultatTabel SimulationTabel(const TSimAvance& simulation) {
    ResultatTabel t;
    t.Kolonner = 3;
    t.Overskrift = {"Nominel beløb", "Kurs", "Avance"};
    t.TomLinje = simulation.CountSingSimAvance() == 0;
    for (std::int32_t i = 0; i < simulation.CountSingSimAvance(); ++i) {
        const TSingSimAvance& s = simulation.GetSingSimAvance(i);
        t.Linjer.push_back({Tal(s.Interval), Tal(s.Kurs, 2), Tal(s.Avance)});
    }
    return t;
}

} // namespace kursvang
