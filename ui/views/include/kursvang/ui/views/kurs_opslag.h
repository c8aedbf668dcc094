#pragma once
// The price look-ups of the yearly-information table: month price intervals
// and month values of shares, bonds and currencies. The table asks through
// this interface so its rules can be driven by tests with a made-up database.

#include <string>

namespace kursvang {

class TAutoKurser;

class KursOpslag {
public:
    virtual ~KursOpslag() = default;
    // The first and last month id with a price; both 0 when none.
    virtual void AktieInterval(const std::string& kode, int& forste, int& sidste) const = 0;
    virtual void ObligationInterval(const std::string& kode, int& forste, int& sidste) const = 0;
    virtual void ValutaInterval(const std::string& kode, int& forste, int& sidste) const = 0;
    // True and the value of the month; false when there is none.
    virtual bool AktieKurs(const std::string& kode, int maanedId, double& kurs) const = 0;
    virtual bool ObligationKurs(const std::string& kode, int maanedId, double& kurs) const = 0;
    virtual bool ValutaKurs(const std::string& kode, int maanedId, double& kurs) const = 0;
    // The currency is in the database ("DKK" never is).
    virtual bool ValutaKendt(const std::string& kode) const = 0;
};

// The look-ups over the program's price database. Every look-up reads the
// database's current set of files as a whole, so a running price update that
// replaces them is never seen half done.
class AutoKurserOpslag : public KursOpslag {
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

private:
    const TAutoKurser& db_;
};

} // namespace kursvang
