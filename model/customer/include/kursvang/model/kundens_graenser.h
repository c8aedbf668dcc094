#pragma once
// The customer's limit control: the limit check run on the customer that asks and the limits it stores,
// and the stored limits kept in step with the customer's shares and accounting period.

#include "kursvang/model/beregning_resultat.h"
#include "kursvang/model/beregnings_ramme.h"

#include <cstdint>
#include <string>

namespace kursvang {

class TKunde;

class KundensGraenser {
public:
    explicit KundensGraenser(TKunde& kunde)
        : kunde_(kunde) {}

    // The limit check: the shares' yearly records are brought up to date, the customer's calculation
    // computes the limits and they are stored; the number of limits exceeded (1 = entry prices are
    // missing). Raises when the customer has no calculation, and nothing is changed then; failures pass on.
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
