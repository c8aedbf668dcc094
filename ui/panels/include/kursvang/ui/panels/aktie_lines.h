#pragma once
// The lines of the share purchases and sales table: the header, then per
// share with movements of the selected person its share line, a movement
// header and one line per movement with running sums by share type. Plain
// C++ over the model, so the rules are tested and timed without a window.

#include "kursvang/model/enums.h"

#include <string>
#include <vector>

namespace kursvang {

class TAktie;
class TBevagelseAktie;
class TBusinessObjList;

enum class TAktieLineKind { Header, Share, MovementHeader, Movement, AutoMovement, Blank };

struct TAktieLine {
    TAktieLineKind Kind = TAktieLineKind::Header;
    int Level = 0;
    TAktie* Share = nullptr;             // share lines, movement headers and movements
    TBevagelseAktie* Movement = nullptr; // movement lines
    std::vector<std::string> Cells;      // nine texts
    bool Unfolded = false;               // share lines: the share's remembered flag
};

// Whether a table made from `a` shows what one made from `b` shows: the same
// kinds, levels, objects and texts, line by line (the folding is the person
// flags', applied after every build).
bool SameTable(const std::vector<TAktieLine>& a, const std::vector<TAktieLine>& b);

inline constexpr int kAktieTableColumns = 9;

// The name of the line definition a line is made from.
const char* LineDefNameOf(TAktieLineKind kind);

// `corrections`: the customer has corrected numbers (the layout with "Styk,
// korr."); `selskab`: the customer is taxed as a company (automatic status
// changes get their own line kind).
std::vector<TAktieLine> BuildAktieLines(const TBusinessObjList& aktier, TPersonNavn person, bool corrections,
                                        bool selskab);

// The lines as text, one per line: the kind, the level and the cells
// separated by " | " (for reviews and golden tests).
std::string AktieLinesText(const std::vector<TAktieLine>& lines);

// The text of a movement's date: "dd-mm-yyyy, kl. hh:mm"; empty without a date.
std::string BevaegelseDatoText(double dato);

} // namespace kursvang
