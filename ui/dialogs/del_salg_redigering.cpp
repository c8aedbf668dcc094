#include "kursvang/ui/dialogs/del_salg_redigering.h"

#include "kursvang/model/aktie.h"
#include "kursvang/ui/forms/redigerings_kopi.h"
#include "kursvang/ui/views/aktie_deling.h"

namespace kursvang {

TDelSalgRedigering::TDelSalgRedigering(const TAktie& aktie)
    : kopi_(RedigeringsKopi(aktie, KopiTilstand)) {}

TDelSalgRedigering::~TDelSalgRedigering() = default;

void TDelSalgRedigering::Anvend(TAktie& aktie) const {
    OverfoerDeling(*kopi_, aktie);
    // The accepted check has trimmed the copy's code, as it trimmed the share's own.
    aktie.Fondskode = kopi_->Fondskode;
}

} // namespace kursvang
