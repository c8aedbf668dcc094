#pragma once
// The real library (or any other) behind a counter of the securities handed in: by code and the years
// handed in with them (a year not given counted as the income year), all of them and those handed in alone
// (a session of one share or one bond, as the one-security questions open).

#include "kursvang/model/forwarding_kalkyle.h"
#include "kursvang/model/program_aar.h"

#include <cstring>
#include <map>
#include <string>
#include <tuple>

namespace kursvang::test {

class CountingKalkyle final : public ForwardingKalkyle {
public:
    using ForwardingKalkyle::ForwardingKalkyle;
    using Noegle = std::tuple<std::string, std::int32_t, std::int32_t>;
    std::map<Noegle, int> indleveret;
    std::map<Noegle, int> indleveretAlene;
    int aktier = 0;

    void Nulstil() {
        indleveret.clear();
        indleveretAlene.clear();
        aktier = 0;
    }

    void PrepareOverFoerselTAktier(std::int32_t antal, std::int32_t beskatning, std::int32_t giftHeleAaret,
                                   const char* startDato, const char* slutDato,
                                   std::int32_t antalDecimaler) override {
        alene_ = antal == 1;
        ForwardingKalkyle::PrepareOverFoerselTAktier(antal, beskatning, giftHeleAaret, startDato, slutDato,
                                                     antalDecimaler);
    }
    void PrepareOverFoerselTObligation(std::int32_t antal, std::int32_t beskatning, const char* startDato,
                                       const char* slutDato, std::int32_t antalDecimaler) override {
        alene_ = antal == 1;
        ForwardingKalkyle::PrepareOverFoerselTObligation(antal, beskatning, startDato, slutDato,
                                                         antalDecimaler);
    }
    void OverFoerTAktieRec(std::int32_t row, const TDekAktieRec& rec) override {
        ++aktier;
        tael({tekst(rec.AktFond, sizeof rec.AktFond), aar(rec.FraAar), aar(rec.TilAar)});
        ForwardingKalkyle::OverFoerTAktieRec(row, rec);
    }
    void OverFoerTObligationRec(std::int32_t row, const TDekObligationRec& rec) override {
        tael({tekst(rec.FondsKode, sizeof rec.FondsKode), aar(rec.FraAar), aar(rec.TilAar)});
        ForwardingKalkyle::OverFoerTObligationRec(row, rec);
    }

private:
    void tael(const Noegle& noegle) {
        ++indleveret[noegle];
        if (alene_)
            ++indleveretAlene[noegle];
    }
    static std::int32_t aar(std::int32_t a) { return a == 0 ? kProgramAar : a; }
    static std::string tekst(const char* t, std::size_t n) { return std::string(t, strnlen(t, n)); }
    bool alene_ = false;
};

} // namespace kursvang::test
