/*
 * Copies the per-share limit values into editable rows and writes them back on request, so edits
 * stay out of the limits until Gem runs. Indlaes must come first, since it fills the rows and
 * dates that the other methods read. Rows and values are tied to the limits by position alone, so
 * the limits must keep their order between loading and saving.
 */
#include "kursvang/ui/views/indgangsvaerdier.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/granser.h"
#include "kursvang/model/kunde.h"

#include <cmath>

namespace kursvang {

void Indgangsvaerdier::Indlaes(const TKunde& kunde, const TAktieGranserAll& granser) {
    raekker_.clear();
    datoer_.clear();
    for (std::int32_t d = 0; d < granser.CountGranseDatoer(); ++d)
        datoer_.push_back(std::floor(granser.GetGranseDatoer(d).GraenseDato));
    // The first share alone decides whether rows are made: one value gives 1 - 1 = 0 and stops
    // here, with the dates already filled so the captions still list them. The subtraction is only
    // this test; the loop below copies every value, the last included.
    const std::int32_t aktier = granser.CountAktieGranser();
    const std::int32_t vaerdier = aktier > 0 ? granser.GetAktieGranser(0).CountGranseObj() - 1 : 0;
    if (aktier <= 0 || vaerdier <= 0)
        return;
    for (std::int32_t i = 0; i < aktier; ++i) {
        const TGransePrAktieObj& g = granser.GetAktieGranser(i);
        TTabDatKurser r;
        r.Fondskode = g.Fondskode;
        if (const TAktie* a = kunde.FindAktie(g.Fondskode))
            r.Navn = a->GetNavn();
        r.Faktisk = g.AvanceIndgangsvrdiFaktisk;
        for (std::int32_t k = 0; k < g.CountGranseObj(); ++k)
            r.Vaerdier.push_back(g.GetGranseObj(k).GraenseKurs);
        raekker_.push_back(std::move(r));
    }
}

void Indgangsvaerdier::Gem(TAktieGranserAll& granser) const {
    // The smaller count bounds both loops, so limits without a matching row or value stay
    // untouched.
    const auto n =
        std::min<std::size_t>(raekker_.size(), static_cast<std::size_t>(granser.CountAktieGranser()));
    for (std::size_t i = 0; i < n; ++i) {
        TGransePrAktieObj& g = granser.GetAktieGranser(static_cast<std::int32_t>(i));
        const TTabDatKurser& r = raekker_[i];
        g.AvanceIndgangsvrdiFaktisk = r.Faktisk;
        const auto m = std::min<std::size_t>(r.Vaerdier.size(), static_cast<std::size_t>(g.CountGranseObj()));
        for (std::size_t k = 0; k < m; ++k)
            g.GetGranseObj(static_cast<std::int32_t>(k)).SetVaerdi(r.Vaerdier[k]);
    }
}

IndgangsCelle Indgangsvaerdier::Celle(const TKunde& kunde, std::size_t raekke, std::size_t vaerdi) const {
    // The row index is tested first because the last test indexes raekker_ with it.
    if (raekke >= raekker_.size() || vaerdi >= datoer_.size() || vaerdi >= raekker_[raekke].Vaerdier.size())
        return IndgangsCelle::Redigerbar;
    return IndgangsCelleFor(kunde, raekker_[raekke].Fondskode, datoer_[vaerdi],
                            raekker_[raekke].Vaerdier[vaerdi]);
}

std::vector<std::string> Indgangsvaerdier::Overskrifter() const {
    std::vector<std::string> t{"ISIN-kode", "Navn", "Anvend faktisk anskaffelseskurs"};
    for (double d : datoer_)
        t.push_back(DateToDanishText(d));
    return t;
}

} // namespace kursvang
