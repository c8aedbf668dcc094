#pragma once
// The read-only text tables of one share that dialogs embed: the movements of
// one person (with the marked movement and the one before it highlighted) and
// the yearly records of the selected person.

#include "kursvang/model/enums.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kursvang {

class TAktie;

struct TekstLinje {
    std::vector<std::string> Celler;
    bool Fremhaevet = false;
};

// "Dato", "Stykstr.", "Styk, opr.", "Kurs", "Omkostninger", "Aktietype".
std::vector<std::string> BevaegelsesOverskrifter();
// One line per movement of the person; one line of empty cells when there is none.
std::vector<TekstLinje> BevaegelsesLinjer(const TAktie& aktie, TPersonNavn person,
                                          std::int32_t markeretIndex);

// "Årstal", "Kurs", "Valuta", "Valuta kurs", and the four dividend captions.
std::vector<std::string> AarsOverskrifter();
// One line per yearly record of the person.
std::vector<TekstLinje> AarsLinjer(const TAktie& aktie, TPersonNavn person);

} // namespace kursvang
