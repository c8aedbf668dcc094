#pragma once
// The customer's limit control: the limit check run on the customer that asks and the limits it stores,
// and the stored limits kept in step with the customer's shares and accounting period.

#include "kursvang/model/beregning_resultat.h"
#include "kursvang/model/beregnings_ramme.h"
#include "kursvang/model/enums.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kursvang {

class TKunde;

// How the entry-value table offers a share's limit price at a limit date to the selected person.
enum class IndgangsCelle {
    Redigerbar,
    LaastSynlig, // a value on the accounting year's end day: disabled, text shown
    LaastSkjult, // outside the person's holding: disabled and blank
};

// The cell of the share with the ISIN code at the limit date (a whole day) holding the value: locked and
// blank after the selected person's last movement of a share sold out (but for the accounting year's end day
// in the year of that movement) and before the person's first movement; locked and shown on the accounting
// year's end day when a value is there (the yearly information gives it); editable otherwise, and for a code
// the customer does not hold. A married couple's table holds both spouses' shares: there the cell is locked
// and blank only when it is so for both spouses, whichever is selected.
IndgangsCelle IndgangsCelleFor(const TKunde& kunde, const std::string& fondskode, double dato, double vaerdi);

// True when the limits the selected person's entry values are kept in (TKunde::IndgangsvaerdiIndex) lack a
// price the gains need and the entry-value table asks for: a limit date at which a share of the table is
// held, without a price, in a cell the table lets the user fill (for a married couple every share of both
// spouses, whichever is selected).
bool ManglerIndgangsvaerdier(const TKunde& kunde);

// The persons whose limits lack a price the gains need, as ManglerIndgangsvaerdier asks for the selected
// person, whoever is selected: of a cohabiting couple each person whose own table lacks one; of a married
// couple, whose one table holds both spouses' shares, each spouse who held a share at a limit date where its
// price is missing; a single person's. In person order; none for a company.
std::vector<TPersonNavn> PersonerUdenIndgangsvaerdier(const TKunde& kunde);

// The prices of the modified mark-to-market principle that the selected person's gains need and the user has
// not typed: of every unlisted §19 share the person holds under the mark-to-market principle (or a change of
// principle), each date of its price table at which the person holds it, with no price. One text per share:
// its ISIN code, its name and the dates ("dd-mm-yyyy", comma-separated). Without them the share's gain is
// worked out at a price of 0, so the user is told.
std::vector<std::string> ManglendeModificeredeKurser(const TKunde& kunde);

class KundensGraenser {
public:
    explicit KundensGraenser(TKunde& kunde)
        : kunde_(kunde) {}

    // The limit check: the shares' yearly records are brought up to date, the customer's calculation
    // computes the limits and they are stored; 1 when entry prices must be entered first: the calculation
    // changed the limits, or the selected person's limits still lack a price (ManglerIndgangsvaerdier),
    // however often the check ran before. Raises when the customer has no calculation, and nothing is
    // changed then; failures pass on.
    std::int32_t Kontroller(const BeregningsPeriode& periode);
    // The limit check of the customer's gains period when the customer holds no per-person entry; 0
    // otherwise. Failures are shown.
    std::int32_t KontrollerUdenGraenser();
    // The limit check of the period, once per customer (until the customer is read again); failures are
    // shown.
    std::int32_t KontrollerEnGang(const BeregningsPeriode& periode);
    // The limits a limit check computed replace the customer's; a check that computed none leaves them.
    void Anvend(const GraenseKontrolResultat& resultat);
    // The limit dates on the old day and month (DDMM) move to the new day and month in their own year.
    void FlytDatoer(const std::string& gammelDdmm, const std::string& nyDdmm);
    // After a customer file is read (its shares sorted and linked): limits of shares the customer no longer
    // holds go, the rest are sorted, damaged limits are offered for refilling (a question through the
    // user-interface seam); the check is to run again.
    void EfterIndlaesning();

private:
    TKunde& kunde_;
};

} // namespace kursvang
