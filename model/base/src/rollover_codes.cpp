/*
 * Holds the code lists that decide which roll-over steps a customer file gets. Each list is a
 * static built at the first call and returned by reference, so later calls cost nothing and the
 * reference stays valid. The longer lists are put together from written-out codes and from
 * prefixes that addOneToFour expands. The codes are searched for as parts of a path, so a code
 * also matches a longer one that begins with it.
 */
#include "kursvang/model/rollover_codes.h"

#include <initializer_list>

namespace kursvang::rollover {
namespace {

// Each prefix followed by 1, 2, 3 and 4.
void addOneToFour(std::vector<std::string>& list, std::initializer_list<const char*> prefixes) {
    // The prefix must bring its own final dash: "S-A-2-4-" gives "S-A-2-4-1" to "S-A-2-4-4".
    for (const char* p : prefixes) {
        for (char d = '1'; d <= '4'; ++d) {
            list.push_back(std::string(p) + d);
        }
    }
}

void add(std::vector<std::string>& list, std::initializer_list<const char*> codes) {
    list.insert(list.end(), codes.begin(), codes.end());
}

} // namespace

// The 70 codes are 5 written out, 15 prefixes times 4, and 5 more. The five movement lists have no
// code in common, so their order matters only for a path that contains several codes.
const std::vector<std::string>& BevaegelseFlyt() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> l;
        add(l, {"P-A-2-1-1", "P-A-2-5", "P-I-2-1", "P-I-2-2-1", "P-I-2-2-2"});
        addOneToFour(l, {"P-I-2-3-1-", "P-I-2-3-2-", "S-A-2-1-1-", "S-A-2-1-2-1-", "S-A-2-2-1-",
                         "S-A-2-2-2-1-", "S-A-2-3-1-", "S-A-2-3-2-1-", "S-A-2-4-", "S-A-2-5-", "S-I-2-1-",
                         "S-I-2-2-", "S-I-2-3-1-", "S-I-2-3-2-", "S-O-2-1-"});
        add(l, {"S-A-2-6-1", "S-A-2-6-2", "S-A-2-7-1", "S-A-2-7-2", "S-O-2-2"});
        return l;
    }();
    return list;
}

const std::vector<std::string>& BevaegelseFlyt2015() {
    static const std::vector<std::string> list{"P-O-2-1-1",   "P-O-2-1-2",   "P-O-2-2",
                                               "S-A-2-1-2-2", "S-A-2-2-2-2", "S-A-2-3-2-2"};
    return list;
}

const std::vector<std::string>& BevaegelseSalg2015() {
    // These codes stand in no other movement list, but AarligOplListeA has them as well.
    static const std::vector<std::string> list{"P-A-2-1-2", "P-A-2-1-3", "P-A-2-4"};
    return list;
}

const std::vector<std::string>& BevaegelseFlyt2015B() {
    static const std::vector<std::string> list{"P-A-2-1-4", "P-A-2-2-1"};
    return list;
}

const std::vector<std::string>& BevaegelseFlytB() {
    static const std::vector<std::string> list{"P-A-2-2-2-1", "P-A-2-2-2-2", "P-A-2-2-2-3", "P-A-2-2-2-4",
                                               "P-A-2-3-1",   "P-A-2-3-2",   "P-A-2-3-3",   "P-A-2-3-4"};
    return list;
}

// Each code here is also in BevaegelseFlyt; that list's S-I-2-1- and S-I-2-3-1- groups, among
// others, are left out. The count is 3 + 5 times 4 + 1 = 24.
const std::vector<std::string>& ValoerFlyt() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> l;
        add(l, {"P-I-2-1", "P-I-2-2-1", "P-I-2-2-2"});
        addOneToFour(l, {"P-I-2-3-1-", "P-I-2-3-2-", "S-I-2-2-", "S-I-2-3-2-", "S-O-2-1-"});
        add(l, {"S-O-2-2"});
        return l;
    }();
    return list;
}

const std::vector<std::string>& ValoerFlyt2015() {
    // The P-O half of BevaegelseFlyt2015, without its three S-A codes.
    static const std::vector<std::string> list{"P-O-2-1-1", "P-O-2-1-2", "P-O-2-2"};
    return list;
}

// Contains BevaegelseFlyt without its five S-O codes, plus BevaegelseSalg2015, BevaegelseFlyt2015B
// and BevaegelseFlytB in full: 65 + 3 + 2 + 8 = 78. A code added to one of those lists does not
// arrive here by itself.
const std::vector<std::string>& AarligOplListeA() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> l;
        add(l, {"P-A-2-1-1", "P-A-2-5", "P-A-2-1-2", "P-A-2-1-3", "P-A-2-4", "P-A-2-1-4", "P-A-2-2-1"});
        addOneToFour(l, {"P-A-2-2-2-"});
        add(l, {"P-A-2-3-1", "P-A-2-3-2", "P-A-2-3-3", "P-A-2-3-4", "P-I-2-1", "P-I-2-2-1", "P-I-2-2-2"});
        addOneToFour(l, {"P-I-2-3-1-", "P-I-2-3-2-", "S-A-2-1-1-", "S-A-2-1-2-1-", "S-A-2-2-1-",
                         "S-A-2-2-2-1-", "S-A-2-3-1-", "S-A-2-3-2-1-", "S-A-2-4-", "S-A-2-5-", "S-I-2-1-",
                         "S-I-2-2-", "S-I-2-3-1-", "S-I-2-3-2-"});
        add(l, {"S-A-2-6-1", "S-A-2-6-2", "S-A-2-7-1", "S-A-2-7-2"});
        return l;
    }();
    return list;
}

// Also 78 codes, but not the same ones as AarligOplListeA: 70 are shared. Eight P codes of that
// list, such as P-A-2-1-1 and P-I-2-1, are absent, and three P-O and five S-O codes take their
// place.
const std::vector<std::string>& AarligOplListeB() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> l;
        addOneToFour(l, {"P-A-2-2-2-"});
        add(l, {"P-A-2-3-1", "P-A-2-3-2", "P-A-2-3-3", "P-A-2-3-4", "P-I-2-2-1", "P-I-2-2-2"});
        addOneToFour(l, {"P-I-2-3-1-", "P-I-2-3-2-"});
        add(l, {"P-O-2-1-1", "P-O-2-2", "P-O-2-1-2"});
        addOneToFour(l, {"S-A-2-1-1-", "S-A-2-1-2-1-", "S-A-2-2-1-", "S-A-2-2-2-1-", "S-A-2-3-1-",
                         "S-A-2-3-2-1-", "S-A-2-4-", "S-A-2-5-", "S-I-2-1-", "S-I-2-2-", "S-I-2-3-1-",
                         "S-I-2-3-2-"});
        add(l, {"S-A-2-6-1", "S-A-2-6-2", "S-A-2-7-1", "S-A-2-7-2"});
        addOneToFour(l, {"S-O-2-1-"});
        add(l, {"S-O-2-2"});
        return l;
    }();
    return list;
}

const std::vector<std::string>& AarligOplS2016() {
    static const std::vector<std::string> list{"S-A-2-1-2-2", "S-A-2-2-2-2", "S-A-2-3-2-2"};
    return list;
}

// A subset of BevaegelseFlyt with P-A and S-A codes only; the S-A-2-5- group is not in it. The
// count is 2 + 7 times 4 + 4 = 34.
const std::vector<std::string>& StatusSkifteFlyt() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> l;
        add(l, {"P-A-2-1-1", "P-A-2-5"});
        addOneToFour(l, {"S-A-2-1-1-", "S-A-2-1-2-1-", "S-A-2-2-1-", "S-A-2-2-2-1-", "S-A-2-3-1-",
                         "S-A-2-3-2-1-", "S-A-2-4-"});
        add(l, {"S-A-2-6-1", "S-A-2-6-2", "S-A-2-7-1", "S-A-2-7-2"});
        return l;
    }();
    return list;
}

const std::vector<std::string>& GranserFlyt() {
    static const std::vector<std::string> list{"P-A-2-1-1"};
    return list;
}

} // namespace kursvang::rollover
