#pragma once
// The rules of a tax-free share exchange without a window: the holding and
// unit size it starts from, the check of the entered values, and the
// conversion of every movement, yearly price and limit price of the share,
// which can be put back as a whole.

#include "kursvang/model/enums.h"

#include <memory>
#include <string>
#include <vector>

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

class AktieOmbytning {
public:
    AktieOmbytning();
    ~AktieOmbytning();
    // Converts the share (all persons' movements and yearly records) and the
    // customer's limit prices of its ISIN code once: prices times H / N,
    // numbers times N / H (share splits keep theirs), unit sizes times T / S.
    // The values must have passed KontrollerOmbytning.
    void Udfoer(TAktie& aktie, TKunde* kunde, const OmbytningsTal& tal);
    // Puts the share and the limit prices back as they were before Udfoer.
    void Fortryd();
    bool Udfoert() const { return aktie_ != nullptr; }

private:
    TAktie* aktie_ = nullptr;
    TKunde* kunde_ = nullptr;
    std::unique_ptr<TAktie> kopi_;
    std::vector<double> granser_;
};

} // namespace kursvang
