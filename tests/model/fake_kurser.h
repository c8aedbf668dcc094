/*
 * The test fills three separate price maps and a map of bond names, and the overrides answer from
 * them through two shared helpers, interval and kurs. Nothing is cached, so a price added later
 * shows in the next question.
 */
#pragma once
// A made-up price database for the model tests: month values by code and
// bond names; a code's interval runs from its first to its last month.

#include "kursvang/model/kurs_opslag.h"

#include <map>
#include <string>
#include <utility>

namespace kursvang::testing {

struct FakeKurser : KursOpslag {
    using Maaneder = std::map<std::pair<std::string, int>, double>;
    // Keyed by code and month id, and sorted in that order, which interval depends on.
    Maaneder aktier, obligationer, valutaer;
    std::map<std::string, std::string> obligationsnavne;

    // Within one code the months come in rising order, so the first match is the lowest and the
    // last the highest. Months 5 and 9 give 5 and 9, with no sign of the gap between; an unknown
    // code gives 0 and 0.
    static void interval(const Maaneder& m, const std::string& kode, int& forste, int& sidste) {
        forste = sidste = 0;
        for (const auto& [key, value] : m) {
            if (key.first != kode)
                continue;
            if (forste == 0)
                forste = key.second;
            sidste = key.second;
        }
    }
    // Leaves v untouched when the month has no price.
    static bool kurs(const Maaneder& m, const std::string& kode, int maanedId, double& v) {
        const auto it = m.find({kode, maanedId});
        if (it == m.end())
            return false;
        v = it->second;
        return true;
    }
    void AktieInterval(const std::string& k, int& f, int& s) const override { interval(aktier, k, f, s); }
    void ObligationInterval(const std::string& k, int& f, int& s) const override {
        interval(obligationer, k, f, s);
    }
    void ValutaInterval(const std::string& k, int& f, int& s) const override { interval(valutaer, k, f, s); }
    bool AktieKurs(const std::string& k, int m, double& v) const override { return kurs(aktier, k, m, v); }
    bool ObligationKurs(const std::string& k, int m, double& v) const override {
        return kurs(obligationer, k, m, v);
    }
    bool ValutaKurs(const std::string& k, int m, double& v) const override { return kurs(valutaer, k, m, v); }
    // A currency is known once it has a price in some month.
    bool ValutaKendt(const std::string& k) const override {
        int f = 0, s = 0;
        interval(valutaer, k, f, s);
        return f != 0;
    }
    std::string ObligationNavn(const std::string& k) const override {
        const auto it = obligationsnavne.find(k);
        return it == obligationsnavne.end() ? std::string() : it->second;
    }
};

} // namespace kursvang::testing
