#pragma once
// Small builders of customers in memory, shared by the report fixture and
// the demo customers: the three kinds of customer with the people both use,
// shares and bonds with their movements and statements, and subgroups.

#include "kursvang/model/enums.h"
#include "kursvang/model/kunde.h"

#include <cstdint>
#include <memory>

namespace kursvang {
class TAarligOpl;
class TAktie;
class TBevagelseAktie;
class TBevagelseObligation;
class TObligation;
} // namespace kursvang

namespace kursvang::tools::bygning {

enum class KundeArt { Person, Par, Selskab };

/// A customer with the demo's address and the accounting period 01-01-2016 .. 31-12-2016, of
/// the kind given with the people the demo and the report fixture share: the unmarried Karen
/// Holm, the married couple Jens and Inger Lund, or the company Fjordbyg ApS.
std::unique_ptr<TKunde> NyKunde(KundeArt art, const char* nr);

/// What a share is: its codes and the choices that change how it is taxed.
struct AktieStam {
    const char* isin;
    const char* navn;
    std::int32_t undergruppe = 0;
    TAktionarStat hovedAktionar = asEjHovedAktionar;
    bool invBevis = false;
    TSelskabAktieType selskabType = satPortefoelje;
    const char* valuta = "DKK";
    /// Kroner per 100 of the currency.
    double valutaKurs = 100;
    bool noteret = true;
};

TAktie* NyAktie(TKunde& kunde, const AktieStam& stam);

/// A purchase for a positive number of shares, a sale for a negative one, and for 0 a split
/// to the unit size given (which then applies from it on); in the share's currency.
TBevagelseAktie& AktieBevaegelse(TAktie& aktie, TPersonNavn person, double dato, double antal, double kurs,
                                 double stykStr = 100);

/// The person's statement of a year with its year-end price, in the share's currency.
TAarligOpl& AktieOpl(TAktie& aktie, TPersonNavn person, int aar, double kurs);

/// The dividend of a statement: taxed with the tax withheld, or tax-free.
void Udbytte(TAarligOpl& opl, double beloeb, double skat, double skattefrit = 0);

/// A bond with a yearly coupon of `rente` percent, in the subgroup given (0 none).
TObligation* NyObligation(TKunde& kunde, const char* isin, const char* navn, double rente,
                          std::int32_t undergruppe);

/// A purchase for a positive nominal amount, a sale for a negative one; the accrued
/// interest is locked so that no calculation changes it. The value date is the trade date.
TBevagelseObligation& ObligationBevaegelse(TObligation& obligation, TPersonNavn person, double dato,
                                           double nominel, double kurs, double handelsRente = 0);

/// The person's statement of a year with its year-end price and interest; `auto` marks a
/// price taken from the price database.
void ObligationOpl(TObligation& obligation, TPersonNavn person, int aar, double kurs, double rente = 0,
                   bool autoKurs = false);

void NyUndergruppe(TKunde& kunde, std::int32_t nummer, const char* tekst, bool udskriv);

} // namespace kursvang::tools::bygning
