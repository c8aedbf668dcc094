#pragma once
// A security's upkeep: the yearly records its movements need (with their automatic prices and currency
// rates from the price database), the modified mark-to-market prices of the last years taken from the
// yearly records, and the period moved on a year.

#include <cstdint>

namespace kursvang {

class KursOpslag;
class TVaerdiPapir;

class PapirUpkeep {
public:
    explicit PapirUpkeep(TVaerdiPapir& papir)
        : p_(papir) {}

    // The yearly records without movements go (TVaerdiPapir::SletAarligOplUdenBevaegelser), then the
    // missing ones from each person's first income year to the program year are made.
    void OpdaterAarligOpl();
    void OpretManglendeAarligOpl();
    // The yearly records' automatic prices and currency rates from the price database.
    void HentAutoKurser(const KursOpslag& kurser, double slutDato);
    void HentAutoValutaKurser(const KursOpslag& kurser, double dato);
    // The modified prices: one per year from 2014 to the program year on the period's day and month
    // (those outside go), and, when the period ends on the customer's day and month, made anew with the
    // prices of the yearly records of their years.
    void CreateModificeredeKurser();
    void OpdaterModificeredeKurser();
    // The special period moved on one year.
    void FlytPgf19Periode();

private:
    TVaerdiPapir& p_;
};

} // namespace kursvang
