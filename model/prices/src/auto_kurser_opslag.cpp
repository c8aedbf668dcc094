/*
 * Answers price, interval, currency and name lookups by handing each one to the price database
 * behind db_, with separate calls for shares, bonds and currencies.
 */
#include "kursvang/model/auto_kurser_opslag.h"

#include "kursvang/model/auto_kurser.h"

namespace kursvang {

// Returns no status: the database call gets forste and sidste by reference, and they are the only
// result.
void AutoKurserOpslag::AktieInterval(const std::string& kode, int& forste, int& sidste) const {
    db_.GetAktieKursInterval(kode, forste, sidste);
}

void AutoKurserOpslag::ObligationInterval(const std::string& kode, int& forste, int& sidste) const {
    db_.GetObligationKursInterval(kode, forste, sidste);
}

void AutoKurserOpslag::ValutaInterval(const std::string& kode, int& forste, int& sidste) const {
    db_.GetValutaKursInterval(kode, forste, sidste);
}

// The month id goes through unchanged, and the bool is the database's own answer.
bool AutoKurserOpslag::AktieKurs(const std::string& kode, int maanedId, double& kurs) const {
    return db_.GetAktieKurs(kode, maanedId, kurs);
}

bool AutoKurserOpslag::ObligationKurs(const std::string& kode, int maanedId, double& kurs) const {
    return db_.GetObligationKurs(kode, maanedId, kurs);
}

bool AutoKurserOpslag::ValutaKurs(const std::string& kode, int maanedId, double& kurs) const {
    return db_.GetValutaKurs(kode, maanedId, kurs);
}

bool AutoKurserOpslag::ValutaKendt(const std::string& kode) const {
    // Only -1 means unknown, so index 0 counts as a known currency.
    return db_.FindValutaIndex(kode) != -1;
}

std::string AutoKurserOpslag::ObligationNavn(const std::string& kode) const {
    return db_.GetObligationNavn(kode);
}

} // namespace kursvang
