#pragma once
// The lines of the bond purchases and sales table: the header, then per bond
// with movements of the selected person its bond line, a movement header and
// one line per movement with the running nominal sum. Plain C++ over the
// model, so the rules are tested without a window.

#include "kursvang/model/enums.h"

#include <string>
#include <vector>

namespace kursvang {

class TObligation;
class TBevagelseObligation;
class TBusinessObjList;

enum class TOblLineKind { Header, Bond, MovementHeader, Movement, Blank };

struct TOblLine {
    TOblLineKind Kind = TOblLineKind::Header;
    int Level = 0;
    TObligation* Bond = nullptr;              // bond lines, movement headers and movements
    TBevagelseObligation* Movement = nullptr; // movement lines
    std::vector<std::string> Cells;           // seven texts
    bool Unfolded = false;                    // bond lines: the bond's remembered flag
};

// Whether a table made from `a` shows what one made from `b` shows (as for the shares' lines).
bool SameTable(const std::vector<TOblLine>& a, const std::vector<TOblLine>& b);

inline constexpr int kOblTableColumns = 7;

// The name of the line definition a line is made from.
const char* OblLineDefNameOf(TOblLineKind kind);

// The running sum adds each nominal amount rounded to whole kroner, a half
// to the even neighbour (1.000,5 and 2.000,5 give 1.000 and 3.000).
double AddNominelSum(double sum, double nomBelob);

// The bond line's nominal sum is that of the customer's selected person;
// the movements listed are those of `person`.
std::vector<TOblLine> BuildOblLines(const TBusinessObjList& obligationer, TPersonNavn person);

// The lines as text, one per line: the kind, the level and the cells
// separated by " | " (for reviews and golden tests).
std::string OblLinesText(const std::vector<TOblLine>& lines);

// "dd-mm" of a term date; empty without one.
std::string TerminText(double termin);

} // namespace kursvang
