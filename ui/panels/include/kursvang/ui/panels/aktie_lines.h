#pragma once
// The lines of the share purchases and sales table: the header, then per
// share with movements of the selected person its share line, a movement
// header and one line per movement with running sums by share type. Plain
// C++ over the model, so the rules are tested and timed without a window.

#include "kursvang/model/enums.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kursvang {

class TAktie;
class TBevagelseAktie;
class TBusinessObjList;

enum class TAktieLineKind { Header, Share, MovementHeader, Movement, AutoMovement, Blank };

// What a line's texts are made from besides the share's code and name (which its cells hold as they
// are): two lines with the same sources, bit for bit, show the same texts.
struct TAktieLineSources {
    TAktieLineKind Kind = TAktieLineKind::Header;
    int Level = 0;
    TAktie* Share = nullptr;             // share lines, movement headers and movements
    TBevagelseAktie* Movement = nullptr; // movement lines
    bool Corrections = false;            // the table has the corrected column
    bool Corrected = false;              // this share's corrected numbers are shown
    // Movements: date, number, corrected number, denomination, price, costs, running sum;
    // shares: the number held and the corrected number held.
    std::array<double, 7> Numbers{};
    // Movements: the share type; shares: listed, main shareholder and certificate.
    std::uint32_t Codes = 0;
};

// A line: its sources and the texts made from them.
struct TAktieLine : TAktieLineSources {
    std::vector<std::string> Cells; // nine texts
    bool Unfolded = false;          // share lines: the share's remembered flag
};

inline constexpr int kAktieTableColumns = 9;

// The name of the line definition a line is made from.
const char* LineDefNameOf(TAktieLineKind kind);

// `corrections`: the customer has corrected numbers (the layout with "Styk,
// korr."); `selskab`: the customer is taxed as a company (automatic status
// changes get their own line kind).
std::vector<TAktieLine> BuildAktieLines(const TBusinessObjList& aktier, TPersonNavn person, bool corrections,
                                        bool selskab);

// Whether `lines` are the lines BuildAktieLines would make now: the shares and movements are read and
// compared with what each line was made from, and no text is made. A table shown again with unchanged
// lines keeps its cells; the answer is never kept, so an edit made anywhere shows at the next showing.
bool AktieLinesShow(const std::vector<TAktieLine>& lines, const TBusinessObjList& aktier, TPersonNavn person,
                    bool corrections, bool selskab);

// The lines as text, one per line: the kind, the level and the cells
// separated by " | " (for reviews and golden tests).
std::string AktieLinesText(const std::vector<TAktieLine>& lines);

// The text of a movement's date: "dd-mm-yyyy, kl. hh:mm"; empty without a date.
std::string BevaegelseDatoText(double dato);

} // namespace kursvang
