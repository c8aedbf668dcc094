/*
 * Provides the price database without content, so that a reader can ask for prices without first
 * testing whether a database is there.
 */
#include "kursvang/model/kurs_opslag.h"

namespace kursvang {
namespace {

class TomKursOpslag final : public KursOpslag {
public:
    void AktieInterval(const std::string&, int& forste, int& sidste) const override { forste = sidste = 0; }
    void ObligationInterval(const std::string&, int& forste, int& sidste) const override {
        forste = sidste = 0;
    }
    void ValutaInterval(const std::string&, int& forste, int& sidste) const override { forste = sidste = 0; }
    // The price argument is left untouched, so a caller must look at the result before using it.
    bool AktieKurs(const std::string&, int, double&) const override { return false; }
    bool ObligationKurs(const std::string&, int, double&) const override { return false; }
    bool ValutaKurs(const std::string&, int, double&) const override { return false; }
    bool ValutaKendt(const std::string&) const override { return false; }
};

} // namespace

const KursOpslag& IngenKurser() {
    // Created at the first call and shared from then on; the reference stays valid until the
    // program's static objects are destroyed.
    static const TomKursOpslag ingen;
    return ingen;
}

} // namespace kursvang
