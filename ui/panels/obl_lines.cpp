/*
 * Turns the bonds held for one person into flat table lines and offers ways to compare and print
 * them. BuildOblLines puts a table header first, then for each bond with movements for that person
 * a bond line, a movement header at level 1 and the person's movements with a running nominal sum.
 * The lines keep plain pointers to the bonds and movements, so the object list must outlive them.
 * SameTable tells whether two results show the same content, and OblLinesText writes a result as
 * plain text.
 */
#include "kursvang/ui/panels/obl_lines.h"

#include "kursvang/foundation/business_obj.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/number_format.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/obligation.h"
#include "kursvang/ui/panels/aktie_lines.h"

#include <algorithm>
#include <cmath>

namespace kursvang {

namespace {

std::string num(double value, int decimals) {
    return FormatReal(0, decimals, true, value);
}

} // namespace

const char* OblLineDefNameOf(TOblLineKind kind) {
    switch (kind) {
    case TOblLineKind::Header:
    case TOblLineKind::Blank:
        return "LINE_A";
    case TOblLineKind::Bond:
        return "LINE2_A";
    case TOblLineKind::MovementHeader:
        return "LINE_B";
    case TOblLineKind::Movement:
        return "LINE2_B";
    }
    return "LINE_A";
}

// Each amount is rounded before it is added, not the total afterwards: 2.5 and 2.5 add up to 2 + 2
// = 4, not 5.
double AddNominelSum(double sum, double nomBelob) {
    // Rounded half to even under the default rounding mode.
    return sum + std::nearbyint(nomBelob);
}

// A date of zero or below counts as not set and gives an empty cell.
std::string TerminText(double termin) {
    return termin > 0 ? FormatDateTimeStr("dd/mm", termin) : std::string();
}

std::vector<TOblLine> BuildOblLines(const TBusinessObjList& obligationer, TPersonNavn person) {
    std::vector<TOblLine> lines;
    lines.push_back({TOblLineKind::Header,
                     0,
                     nullptr,
                     nullptr,
                     {"ISIN-kode", "Navn", "Nominel beløb", "Rentesats", "Tilskrivning", "Terminsdato",
                      "Investerings- bevis"},
                     false});
    for (std::int32_t i = 0; i < obligationer.Count(); ++i) {
        auto* bond = obligationer.ItemAs<TObligation>(i);
        // A bond without movements for this person is left out whole, so no movement header ever
        // stands alone.
        if (!bond || bond->CountBevaegelserPerson(person) == 0)
            continue;
        lines.push_back(
            {TOblLineKind::Bond,
             0,
             bond,
             nullptr,
             {bond->Fondskode, bond->Navn, num(bond->SumNomBelobPersonValgt(), 0), num(bond->RenteSats, 3),
              TilskrivTypeToStr(bond->Tilskriv), TerminText(bond->Termin), bond->InvBevis ? "Ja" : "Nej"},
             bond->GetPersonFlag(person, 0)});
        lines.push_back(
            {TOblLineKind::MovementHeader,
             1,
             bond,
             nullptr,
             {"ISIN-kode", "Dato", "Nominel beløb", "Kurs", "Omkostninger", "Handelsrente", "Nominel sum"},
             false});
        // The running sum starts again at zero for each bond.
        double sum = 0;
        for (std::int32_t j = 0; j < bond->Bevaegelser().Count(); ++j) {
            TBevagelseObligation* b = bond->GetBevaegelse(j);
            if (b->Person != person)
                continue;
            // Added before the line is built, so the last cell includes the movement on its own
            // line.
            sum = AddNominelSum(sum, b->GetNomBelob());
            lines.push_back(
                {TOblLineKind::Movement,
                 1,
                 bond,
                 b,
                 {bond->Fondskode, BevaegelseDatoText(b->Dato), num(b->GetNomBelob(), 0), num(b->Kurs, 5),
                  num(b->GetTransOmk(), 2), num(b->HandelsRente, 2), num(sum, 0)},
                 false});
        }
    }
    // Only the table header is there, so one empty line with a full set of cells is added to keep
    // the table from having no body.
    if (lines.size() == 1)
        lines.push_back(
            {TOblLineKind::Blank, 0, nullptr, nullptr, std::vector<std::string>(kOblTableColumns), false});
    return lines;
}

// Bonds and movements are compared by address and cells by text, and tables of different length
// are unequal. Unfolded is left out on purpose of the test: two tables that differ only in what is
// folded out count as the same.
bool SameTable(const std::vector<TOblLine>& a, const std::vector<TOblLine>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TOblLine& x, const TOblLine& y) {
        return x.Kind == y.Kind && x.Level == y.Level && x.Bond == y.Bond && x.Movement == y.Movement &&
               x.Cells == y.Cells;
    });
}

std::string OblLinesText(const std::vector<TOblLine>& lines) {
    // Indexed by the number of the enum value, so the order here must follow TOblLineKind.
    static const char* const kinds[] = {"header", "bond", "mvhead", "move", "blank"};
    std::string out;
    for (const auto& l : lines) {
        out += kinds[static_cast<int>(l.Kind)];
        out += ' ';
        out += std::to_string(l.Level);
        if (l.Kind == TOblLineKind::Bond && l.Unfolded)
            out += '+';
        for (const auto& c : l.Cells)
            out += " | " + c;
        out += '\n';
    }
    return out;
}

} // namespace kursvang
