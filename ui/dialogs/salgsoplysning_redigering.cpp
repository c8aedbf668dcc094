#include "kursvang/ui/dialogs/salgsoplysning_redigering.h"

#include "kursvang/model/aktie.h"
#include "kursvang/model/obligation.h"
#include "kursvang/model/vaerdi_papir.h"
#include "kursvang/ui/forms/redigerings_kopi.h"

namespace kursvang {

TSalgsOplysningRedigering::TSalgsOplysningRedigering(const TVaerdiPapir& papir)
    : kopi_(RedigeringsKopi(papir, KopiTilstand)) {}

TSalgsOplysningRedigering::~TSalgsOplysningRedigering() = default;

void TSalgsOplysningRedigering::Anvend(TVaerdiPapir& papir) const {
    papir.Fondskode = kopi_->Fondskode;
    if (auto* aktie = dynamic_cast<TAktie*>(&papir)) {
        aktie->Kurs190593 = static_cast<const TAktie&>(*kopi_).Kurs190593;
    } else if (auto* obligation = dynamic_cast<TObligation*>(&papir)) {
        const auto& kopi = static_cast<const TObligation&>(*kopi_);
        obligation->Kurs311297 = kopi.Kurs311297;
        obligation->Kurs160692 = kopi.Kurs160692;
        obligation->Kurs311290 = kopi.Kurs311290;
    }
}

} // namespace kursvang
