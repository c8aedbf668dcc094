// The model's price look-ups over a price database. Every look-up reads the
// database's current set of files as a whole, so a running price update that
// replaces them is never seen half done.
#pragma once

#include "kursvang/model/kurs_opslag.h"

namespace kursvang {

class TAutoKurser;

class AutoKurserOpslag final : public KursOpslag {
public:
    explicit AutoKurserOpslag(const TAutoKurser& db)
        : db_(db) {}
    void AktieInterval(const std::string& kode, int& forste, int& sidste) const override;
    void ObligationInterval(const std::string& kode, int& forste, int& sidste) const override;
    void ValutaInterval(const std::string& kode, int& forste, int& sidste) const override;
    bool AktieKurs(const std::string& kode, int maanedId, double& kurs) const override;
    bool ObligationKurs(const std::string& kode, int maanedId, double& kurs) const override;
    bool ValutaKurs(const std::string& kode, int maanedId, double& kurs) const override;
    bool ValutaKendt(const std::string& kode) const override;
    std::string ObligationNavn(const std::string& kode) const override;

private:
    const TAutoKurser& db_;
};

} // namespace kursvang
