#pragma once
// Small builders of customers in memory, shared by the report fixture and
// the demo customers: a customer of the income year 2016, bonds with their
// movements and statements, and subgroups.

#include "kursvang/model/kunde.h"

#include <cstdint>
#include <memory>

namespace kursvang {
class TObligation;
}

namespace kursvang::tools::bygning {

/// A customer with the demo's address and the accounting period 01-01-2016 .. 31-12-2016.
std::unique_ptr<TKunde> NyKunde(const char* nr);

/// A bond with a yearly coupon of `rente` percent, in the subgroup given (0 none).
TObligation* NyObligation(TKunde& kunde, const char* isin, const char* navn, double rente,
                          std::int32_t undergruppe);

/// A purchase for a positive nominal amount, a sale for a negative one; the accrued
/// interest is locked so that no calculation changes it.
void ObligationBevaegelse(TObligation& obligation, TPersonNavn person, double dato, double nominel,
                          double kurs, double handelsRente = 0);

/// The person's statement of a year with its year-end price and interest; `auto` marks a
/// price taken from the price database.
void ObligationOpl(TObligation& obligation, TPersonNavn person, int aar, double kurs, double rente = 0,
                   bool autoKurs = false);

void NyUndergruppe(TKunde& kunde, std::int32_t nummer, const char* tekst, bool udskriv);

} // namespace kursvang::tools::bygning
