// One report run: the customer brought up to date once, and the answers kept while its reports print.

#include "kursvang/model/udskrifts_koersel.h"

#include "kursvang/model/afledte_data.h"
#include "kursvang/model/calc_routines.h"
#include "kursvang/model/kunde.h"
#include "udskrifts_beregning.h"

#include <cstring>
#include <type_traits>

namespace kursvang {

// Sales lines are compared as bytes.
static_assert(std::is_trivially_copyable_v<TDekSalgLinie>);

UdskriftsKoersel::UdskriftsKoersel(TKunde& kunde, std::int32_t antalDecimaler)
    : kunde_(kunde)
    , lager_{antalDecimaler, {}, {}}
    , beregning_(NyUdskriftsBeregning(kunde_, lager_)) {
    // Without a calculation nothing is asked, and nothing is brought up to date.
    if (!kunde_.GetBeregning())
        return;
    // The run's gains check the limits first, from the shares' yearly records as the customer's own check
    // reads them: those come up to date here, once, with the derived records.
    try {
        kunde_.OpdaterAarligOplAktier();
    } catch (const std::exception& e) {
        ShowBeregningFejl(e);
    }
    AfledteData afledte(kunde_);
    afledte.Opdater();
}

UdskriftsKoersel::~UdskriftsKoersel() = default;

Beregning& UdskriftsKoersel::Beregner() {
    return *beregning_;
}

std::shared_ptr<const TNySalgPerson> UdskriftsKoersel::LaesteSalgsLinier(const TVaerdiPapir& papir,
                                                                         std::size_t index,
                                                                         std::uint8_t person,
                                                                         const SalgsLinier& linier) {
    const int p = person == 0 ? 0 : 1;
    if (index >= linier.perPapir.size() || linier.perPapir[index][static_cast<std::size_t>(p)].empty())
        return nullptr;
    const std::vector<TDekSalgLinie>& egne = linier.perPapir[index][static_cast<std::size_t>(p)];
    std::vector<LaesteLinier>& laeste = laesteLinier_[index * 2 + static_cast<std::size_t>(p)];
    for (const LaesteLinier& l : laeste)
        if (l.papir == &papir && l.linier.size() == egne.size() &&
            std::memcmp(l.linier.data(), egne.data(), egne.size() * sizeof(TDekSalgLinie)) == 0)
            return l.objekter;
    std::shared_ptr<const TNySalgPerson> objekter = LaesSalgsLinier(papir, index, person, linier);
    laeste.push_back({&papir, egne, objekter});
    return objekter;
}

} // namespace kursvang
