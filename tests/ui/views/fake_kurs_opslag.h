/*
 * Answers the price lookups that the table rules make, out of two maps and a set which a test
 * fills directly. Shares, bonds and currencies go through the same two helpers, so an ISIN and a
 * currency code are just different keys in one map. Whether a currency is known comes from the set
 * alone, independent of intervals and values.
 */
#pragma once
// A made-up price database for the yearly-information tests: intervals and
// month values by code.

#include "kursvang/model/kurs_opslag.h"

#include <map>
#include <set>
#include <string>
#include <utility>

namespace kursvang::testing {

struct FakeOpslag : KursOpslag {
    std::map<std::string, std::pair<int, int>> intervaller;
    std::map<std::pair<std::string, int>, double> vaerdier;
    std::set<std::string> valutaer;

    // An unknown code gives 0 and 0, so both outputs are written either way.
    void interval(const std::string& k, int& f, int& s) const {
        auto it = intervaller.find(k);
        f = it == intervaller.end() ? 0 : it->second.first;
        s = it == intervaller.end() ? 0 : it->second.second;
    }
    // On a miss v keeps its old value; only a true result makes it usable.
    bool vaerdi(const std::string& k, int m, double& v) const {
        auto it = vaerdier.find({k, m});
        if (it == vaerdier.end())
            return false;
        v = it->second;
        return true;
    }
    void AktieInterval(const std::string& k, int& f, int& s) const override { interval(k, f, s); }
    void ObligationInterval(const std::string& k, int& f, int& s) const override { interval(k, f, s); }
    void ValutaInterval(const std::string& k, int& f, int& s) const override { interval(k, f, s); }
    bool AktieKurs(const std::string& k, int m, double& v) const override { return vaerdi(k, m, v); }
    bool ObligationKurs(const std::string& k, int m, double& v) const override { return vaerdi(k, m, v); }
    bool ValutaKurs(const std::string& k, int m, double& v) const override { return vaerdi(k, m, v); }
    bool ValutaKendt(const std::string& k) const override { return valutaer.count(k) > 0; }
};

} // namespace kursvang::testing
