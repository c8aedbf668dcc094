#pragma once
// The rules of a tax-free share exchange without a window: the holding and
// unit size it starts from, the check of the entered values, and the
// conversion of every movement, yearly price and limit price of the share,
// worked out on a copy of the share and applied to the customer in one step.

#include "kursvang/model/enums.h"

#include <memory>
#include <string>

namespace kursvang {

class TAktie;
class TKunde;

struct OmbytningsTal {
    double NuvBeh = 0; // the current holding: the corrected numbers of the person's movements
    double NuvStr = 0; // the current unit size: of the person's last movement
    double NyBeh = 0;
    double NyStr = 0;
    double NuvNominel() const { return NuvBeh * NuvStr; }
    double NyNominel() const { return NyBeh * NyStr; }
};

// The current holding and unit size of the person; the new ones start equal.
OmbytningsTal OmbytningsUdgangspunkt(const TAktie& aktie, TPersonNavn person);

// Which entered value is wrong.
enum class OmbytningsFejl { Ingen, IngenBevaegelser, NuvBeh, NuvStr, NyBeh, NyStr };
OmbytningsFejl KontrollerOmbytning(const TAktie& aktie, TPersonNavn person, const OmbytningsTal& tal);
// The message of a refusal (empty for Ingen).
std::string OmbytningsFejlTekst(OmbytningsFejl fejl);

// An exchange worked out apart from the customer: the share's copy (with the
// customer as its owner, so its checks see the customer, but in none of its
// lists) is converted and checked; the customer's share and limit prices are
// converted only when the exchange is applied, so a cancelled or refused
// exchange needs nothing put back.
class AktieOmbytning {
public:
    explicit AktieOmbytning(const TAktie& aktie);
    ~AktieOmbytning();
    AktieOmbytning(const AktieOmbytning&) = delete;
    AktieOmbytning& operator=(const AktieOmbytning&) = delete;

    // The copy the exchange is worked out and checked on.
    TAktie& Kopi() const { return *kopi_; }
    // Converts the copy (all persons' movements and yearly records) once:
    // prices times H / N, numbers times N / H (share splits keep theirs),
    // unit sizes times T / S. The values must have passed KontrollerOmbytning.
    void Udfoer(const OmbytningsTal& tal);
    // Puts the copy back as the customer's share is.
    void Fortryd();
    bool Udfoert() const { return udfoert_; }
    // Converts the customer's share `aktie` (the one the copy was made of)
    // as the copy was converted, and the customer's limit prices of its code,
    // which follow the movement prices; the share's code then is the code
    // its checks left on the copy (they trim it). Nothing is converted when
    // the copy was not.
    void Anvend(TAktie& aktie, TKunde* kunde) const;

private:
    const TAktie* original_;
    std::unique_ptr<TAktie> kopi_;
    OmbytningsTal tal_;
    bool udfoert_ = false;
};

} // namespace kursvang
