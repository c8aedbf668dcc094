// The price database as the model reads it: month prices of shares and bonds,
// month rates of currencies and the bonds' names. Whoever opens a customer
// hands it the database to read from; tests hand it a made-up one.
#pragma once

#include <string>

namespace kursvang {

class KursOpslag {
public:
    virtual ~KursOpslag() = default;
    // The first and last month id with a price; both 0 when none.
    virtual void AktieInterval(const std::string& kode, int& forste, int& sidste) const = 0;
    virtual void ObligationInterval(const std::string& kode, int& forste, int& sidste) const = 0;
    virtual void ValutaInterval(const std::string& kode, int& forste, int& sidste) const = 0;
    // True and the value of the month; false (kurs unchanged) when there is none.
    virtual bool AktieKurs(const std::string& kode, int maanedId, double& kurs) const = 0;
    virtual bool ObligationKurs(const std::string& kode, int maanedId, double& kurs) const = 0;
    virtual bool ValutaKurs(const std::string& kode, int maanedId, double& kurs) const = 0;
    // The currency is in the database ("DKK" never is).
    virtual bool ValutaKendt(const std::string& kode) const = 0;
    // The bond's name in the database; empty when the code is unknown.
    virtual std::string ObligationNavn(const std::string& /*kode*/) const { return {}; }
};

// A database that holds nothing: what a customer reads before it is given one.
const KursOpslag& IngenKurser();

} // namespace kursvang
