// What stops a customer's export to the sibling tax program: the checks of its securities and their movements
// whose failure makes the figures wrong, each judged on its own.

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/kunde_kontrol.h"
#include "kursvang/model/vaerdi_papir.h"
#include "kursvang/model/vaerdipapir_rules.h"

#include <cstddef>
#include <optional>

namespace kursvang {

namespace {

// The security as a line names it: its kind (by the customer's list that holds it), code and name.
std::string papirNavn(const TVaerdiPapir& papir, bool aktie) {
    std::string navn = aktie ? "aktie" : "obligation";
    for (const std::string& del : {papir.GetFondskode(), papir.GetNavn()})
        if (!del.empty())
            navn += " " + del;
    return navn;
}

// The first sale of `papir` that takes a holding below zero, judged as the movement's own check judges it
// (its person's movements of its day left out, the movement counted after them) and counted as the
// calculation counts: a movement without a date is none of the holding. Its sentence.
std::optional<std::string> udaekketSalg(const TVaerdiPapir& papir, bool aktie) {
    const TBusinessObjList& liste = papir.Bevaegelser();
    const auto count = static_cast<std::size_t>(liste.Count());
    const auto bevaegelse = [&liste](std::size_t i) -> const TBevagelse& {
        return *static_cast<const TBevagelse*>(liste.GetItem(static_cast<std::int32_t>(i)));
    };
    const auto moveAt = [&](std::size_t i) {
        const TBevagelse& m = bevaegelse(i);
        return HoldingMove{m.Person, m.BeholdningsType(), m.Dato == 0 ? 0.0 : m.BeholdningsAntal(), m.Dato};
    };
    // One pass answers nearly every sale; only a sale near its limit is walked.
    const HoldingIndex index(count, moveAt);
    for (std::size_t i = 0; i < count; ++i) {
        const TBevagelse& m = bevaegelse(i);
        if (m.Dato == 0 || !(m.BeholdningsAntal() < 0))
            continue;
        const HoldingCandidate c{m.Person, papir.ErAktie() ? m.BeholdningsType() : 0, m.BeholdningsAntal(),
                                 m.Dato, m.OrgDato};
        int person = 0;
        double dato = 0;
        if (CheckNegativBeholdning(count, moveAt, c, person, dato, &index))
            return "beholdningen pr. " + DateToDanishText(dato) + " for person " + std::to_string(person) +
                   " på " + papirNavn(papir, aktie) + " bliver negativ: der er solgt mere, end der var købt.";
    }
    return std::nullopt;
}

// The checks whose failure makes the figures handed over wrong. The others (a code of the wrong form, a §19
// income year, a missing share type or count, a movement dated after today, a value date before the trade
// date, the amount of a bond movement) leave the figures as the file holds them.
bool stopperEksporten(Kontrol kontrol) {
    switch (kontrol) {
    case Kontrol::IsinMangler:
    case Kontrol::DatoMangler:
    case Kontrol::StykstoerrelseNul:
    case Kontrol::ValoerdatoMangler:
    case Kontrol::IndeksUdenforGraenser:
    case Kontrol::TerminsdatoMangler:
    case Kontrol::PapirtypeUgyldig:
    case Kontrol::NegativeOmkostninger:
    case Kontrol::SalgUdenKoebForPerson:
    case Kontrol::SalgFoerFoersteBevaegelse:
    case Kontrol::SalgUdenKoeb:
    case Kontrol::FoersteBevaegelseIkkeKoeb:
    case Kontrol::NegativBeholdning:
    case Kontrol::FoersteAktietype:
    case Kontrol::PersonensFoersteAktietype:
    case Kontrol::SolgtMereEndKoebt:
    case Kontrol::AfregningskursMangler:
    case Kontrol::NegativSum:
        return true;
    default:
        return false;
    }
}

} // namespace

std::optional<std::string> UdaekketSalg(const TKunde& kunde) {
    for (const TBusinessObjList* liste : {&kunde.Aktier(), &kunde.Obligationer()})
        for (std::int32_t i = 0; i < liste->Count(); ++i)
            if (auto fejl = udaekketSalg(*static_cast<const TVaerdiPapir*>(liste->GetItem(i)),
                                         liste == &kunde.Aktier()))
                return fejl;
    return std::nullopt;
}

std::optional<std::string> FejlDerStopperEksporten(const TKunde& kunde) {
    struct Fund {
        Kontrol kontrol;
        std::size_t papir;
        std::string tekst;
    };
    std::optional<Fund> foerste;
    const auto hoer = [&foerste](Kontrol kontrol, std::size_t papir, const std::string& tekst) {
        if (!foerste || kontrol < foerste->kontrol || (kontrol == foerste->kontrol && papir < foerste->papir))
            foerste = Fund{kontrol, papir, tekst};
    };
    std::size_t nr = 0;
    for (const TBusinessObjList* liste : {&kunde.Aktier(), &kunde.Obligationer()}) {
        const bool aktie = liste == &kunde.Aktier();
        for (std::int32_t i = 0; i < liste->Count(); ++i, ++nr) {
            const auto& papir = *static_cast<const TVaerdiPapir*>(liste->GetItem(i));
            // The movement's own holding check counts a movement without a date; the calculation does not.
            const KontrolFund fund = [&](Kontrol kontrol, const std::string& tekst) {
                if (stopperEksporten(kontrol) && kontrol != Kontrol::NegativBeholdning)
                    hoer(kontrol, nr, papirNavn(papir, aktie) + ": " + tekst);
            };
            const TKontrolKoersel koersel(TKontrolKoersel::Stamdata::Overdragne, &fund);
            for (std::int32_t level : {0, 1}) {
                std::string message;
                std::int32_t errorField = -1;
                papir.Validate(&koersel, level, 1, 0, message, errorField);
            }
            if (auto salg = udaekketSalg(papir, aktie))
                hoer(Kontrol::NegativBeholdning, nr, *salg);
        }
    }
    if (!foerste)
        return std::nullopt;
    return foerste->tekst;
}

} // namespace kursvang
