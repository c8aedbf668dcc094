/*
 * Edits one movement on a copy of its whole security. The constructor notes the movement's
 * position in the list, copies the security and takes the movement at that position as the
 * candidate. Valider checks the candidate, and Anvend assigns it to the movement the caller
 * passes.
 */
#include "kursvang/ui/dialogs/bevaegelse_redigering.h"

#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/errors.h"
#include "kursvang/model/vaerdi_papir.h"
#include "kursvang/ui/forms/redigerings_kopi.h"

namespace kursvang {

namespace {

// Compares addresses, not contents, so a second movement with equal values is not mistaken for
// this one; the third in the list gives 2.
std::int32_t pladsI(const TVaerdiPapir& papir, const TBevagelse& movement) {
    const TBusinessObjList& list = papir.Bevaegelser();
    for (std::int32_t i = 0; i < list.Count(); ++i)
        if (list.GetItem(i) == &movement)
            return i;
    throw EFRRException("Bevægelsen findes ikke i sit værdipapir.");
}

} // namespace

TBevaegelsesRedigering::TBevaegelsesRedigering(const TBevagelse& original) {
    // The cast gives null both for a missing owner and for an owner of another type.
    const auto* papir = dynamic_cast<const TVaerdiPapir*>(original.Owner());
    if (!papir)
        throw EFRRException("Bevægelsen har intet værdipapir.");
    const std::int32_t plads = pladsI(*papir, original);
    papir_ = RedigeringsKopi(*papir, 1);
    // The copy marks its movements as copied; the flags the checks read
    // (and the date and person an edit began with) stay as the customer's.
    const TBusinessObjList& own = papir->Bevaegelser();
    const TBusinessObjList& copied = papir_->Bevaegelser();
    // Pairs by index, so the copy must hold as many movements as the original, in the same order.
    for (std::int32_t i = 0; i < own.Count(); ++i) {
        const auto* from = static_cast<const TBevagelse*>(own.GetItem(i));
        auto* to = static_cast<TBevagelse*>(copied.GetItem(i));
        to->Kopieret = from->Kopieret;
        to->OrgDato = from->OrgDato;
        to->OrgPerson = from->OrgPerson;
    }
    // Points into papir_, which owns the movement, so it is valid only as long as that copy.
    kandidat_ = static_cast<TBevagelse*>(copied.GetItem(plads));
}

TBevaegelsesRedigering::~TBevaegelsesRedigering() = default;

bool TBevaegelsesRedigering::Valider(std::int32_t level, std::string& message,
                                     std::int32_t& errorField) const {
    return kandidat_->Validate(nullptr, level, 1, 0, message, errorField);
}

void TBevaegelsesRedigering::Anvend(TBevagelse& original) const {
    original.Assign(*kandidat_, KopiTilstand, 0, 0);
}

} // namespace kursvang
