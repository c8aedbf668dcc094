#pragma once
// The texts of the gains tables: the gains on the customer's shares, on the
// bonds, and the rows of a gain simulation. Plain C++ over the model, so the
// rules of what is listed are tested without a window; the results panel
// only lays the texts out.

#include <cstdint>
#include <string>
#include <vector>

namespace kursvang {

class TBusinessObjList;
class TSimAvance;

struct ResultatTabel {
    int Kolonner = 0;
    std::vector<std::string> Overskrift;
    // One entry per table line below the header, each with Kolonner texts.
    std::vector<std::vector<std::string>> Linjer;
    // The list shown is empty: the table shows one empty line.
    bool TomLinje = false;
};

// The sale lines (kind 20) of the selected person's sales object of each
// share: ISIN, name, sale or year-end sum, acquisition or opening sum,
// tax-free part (the tax-free dividend and the gain of the parcels taxed as
// tax-free), reduction and gain.
ResultatTabel AktieAvanceTabel(const TBusinessObjList& aktier, std::uint8_t personValgt);
// The same for the bonds that have movements of the selected person:
// ISIN, name, sale or year-end sum, acquisition or opening sum and gain.
ResultatTabel ObligationAvanceTabel(const TBusinessObjList& obligationer, std::uint8_t personValgt);
// One line per simulated entry: nominal amount, price and gain.
ResultatTabel SimulationTabel(const TSimAvance& simulation);

} // namespace kursvang
