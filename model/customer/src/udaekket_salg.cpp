// The converter's one refusal: a sale the customer's holding does not cover.

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/kunde_kontrol.h"
#include "kursvang/model/vaerdi_papir.h"
#include "kursvang/model/vaerdipapir_rules.h"

namespace kursvang {

namespace {

// The first movement of `papir` that takes a holding below zero, judged as the movement's own check judges it
// (its person's movements of its day left out, the movement counted after them); its sentence.
std::optional<std::string> udaekketSalg(const TVaerdiPapir& papir) {
    const TBusinessObjList& liste = papir.Bevaegelser();
    const auto count = static_cast<std::size_t>(liste.Count());
    const auto bevaegelse = [&liste](std::size_t i) -> const TBevagelse& {
        return *static_cast<const TBevagelse*>(liste.GetItem(static_cast<std::int32_t>(i)));
    };
    const auto moveAt = [&](std::size_t i) {
        const TBevagelse& m = bevaegelse(i);
        return HoldingMove{m.Person, m.BeholdningsType(), m.BeholdningsAntal(), m.Dato};
    };
    // One pass answers nearly every sale; only a sale near its limit is walked.
    const HoldingIndex index(count, moveAt);
    for (std::size_t i = 0; i < count; ++i) {
        const TBevagelse& m = bevaegelse(i);
        if (!(m.BeholdningsAntal() < 0))
            continue;
        const HoldingCandidate c{m.Person, papir.ErAktie() ? m.BeholdningsType() : 0, m.BeholdningsAntal(),
                                 m.Dato, m.OrgDato};
        int person = 0;
        double dato = 0;
        if (CheckNegativBeholdning(count, moveAt, c, person, dato, &index))
            return "beholdningen pr. " + DateToDanishText(dato) + " for person " + std::to_string(person) +
                   " på " + (papir.ErAktie() ? "aktie " : "obligation ") + papir.GetFondskode() + " " +
                   papir.GetNavn() + " bliver negativ: der er solgt mere, end der var købt.";
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> UdaekketSalg(const TKunde& kunde) {
    for (const TBusinessObjList* liste : {&kunde.Aktier(), &kunde.Obligationer()})
        for (std::int32_t i = 0; i < liste->Count(); ++i)
            if (auto fejl = udaekketSalg(*static_cast<const TVaerdiPapir*>(liste->GetItem(i))))
                return fejl;
    return std::nullopt;
}

} // namespace kursvang
