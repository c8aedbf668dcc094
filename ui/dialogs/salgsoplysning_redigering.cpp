/*
 * Holds an editing copy of a security and copies a small set of its fields back on request. The
 * constructor makes the copy, and Anvend writes Fondskode and the prices listed for that kind of
 * paper, leaving the target's other fields alone. The two list functions decide which prices take
 * part.
 */
#include "kursvang/ui/dialogs/salgsoplysning_redigering.h"

#include "kursvang/model/aktie.h"
#include "kursvang/model/obligation.h"
#include "kursvang/model/vaerdi_papir.h"
#include "kursvang/ui/forms/redigerings_kopi.h"

namespace kursvang {

std::array<double TAktie::*, 1> SalgsKurserAktie() {
    using A = TAktie;
    return {felt::Member<A, double>(A::Felter(), "Kurs190593")};
}

std::array<double TObligation::*, 3> SalgsKurserObligation() {
    using O = TObligation;
    return {felt::Member<O, double>(O::Felter(), "Kurs311297"),
            felt::Member<O, double>(O::Felter(), "Kurs160692"),
            felt::Member<O, double>(O::Felter(), "Kurs311290")};
}

TSalgsOplysningRedigering::TSalgsOplysningRedigering(const TVaerdiPapir& papir)
    : kopi_(RedigeringsKopi(papir, KopiTilstand)) {}

TSalgsOplysningRedigering::~TSalgsOplysningRedigering() = default;

// The copy is cast without a check, so papir must be of the same kind as the paper given to the
// constructor. A paper that is neither a TAktie nor a TObligation gets its Fondskode only.
void TSalgsOplysningRedigering::Anvend(TVaerdiPapir& papir) const {
    papir.Fondskode = kopi_->Fondskode;
    if (auto* aktie = dynamic_cast<TAktie*>(&papir)) {
        for (double TAktie::*kurs : SalgsKurserAktie())
            aktie->*kurs = static_cast<const TAktie&>(*kopi_).*kurs;
    } else if (auto* obligation = dynamic_cast<TObligation*>(&papir)) {
        for (double TObligation::*kurs : SalgsKurserObligation())
            obligation->*kurs = static_cast<const TObligation&>(*kopi_).*kurs;
    }
}

} // namespace kursvang
