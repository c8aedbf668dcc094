#pragma once
// The rules of the yearly-information table without a window: loading the
// selected person's yearly records of the shares or bonds into row copies,
// planning the table's lines (line kinds by the automatic price and rate
// intervals, locked cells, "-" cells, hidden columns), the automatic-value
// check boxes, writing the rows back by position, carrying an edit over to the
// other person and recomputing a bond's interest. Questions go through the
// user-interface seam.

#include "kursvang/model/kurs_opslag.h"
#include "kursvang/ui/views/aarlig_opl_rows.h"

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kursvang {

class TBusinessObjList;
class TKunde;

// The shares' table has 12 columns, the bonds' 13.
constexpr int kAktieKolonner = 12;
constexpr int kObligationKolonner = 13;

// One line of the planned table. Exactly one data pointer is set for a
// security or year line; none for the caption and empty lines.
struct AarligOplLinje {
    std::string LinjeDef; // "LINE_A", "LINE_D", "LINE_E2", ...
    int Niveau = 0;
    TTabDatAktieAarOpl* Aktie = nullptr;
    TTabDatOblAarOpl* Obligation = nullptr;
    TAktieListOpl* AktieAar = nullptr;
    TOblListOpl* OblAar = nullptr;
    std::set<int> Laaste; // columns disabled with button-text colour
    std::set<int> Streg;  // price or rate columns that show "-"
    int MaanedId = 0;     // the month of the year-end price (year lines)
    bool AutoKursMulig = false;
    bool AutoValutaMulig = false;
};

struct AarligOplPlan {
    std::vector<AarligOplLinje> Linjer;
    std::set<int> SkjulteKolonner;
};

// What a tick or untick of an automatic-value check box did to the cell to its right.
enum class AutoKlikResultat {
    IngenAendring, // the box is not an automatic-value box
    CelleIgen,     // the "-" cell became the ordinary price or rate cell again
    Hentet,        // the value was looked up (and stored, unless the user said No)
    Afvist,        // the user kept the typed value: the box is cleared again
    Mangler,       // no value in the database: the cell shows "-"
    Fri,           // the box was cleared: the cell is editable
};

struct AutoKlikSvar {
    AutoKlikResultat Resultat = AutoKlikResultat::IngenAendring;
    bool LaastNu = false; // the cell to the right is read-only after the click
    bool Streg = false;   // the cell to the right shows "-"
};

class AarligOplKerne {
public:
    // The price look-ups of the customer the table shows.
    AarligOplKerne() = default;
    // Fixed price look-ups, whatever the customer (the tests' made-up database).
    explicit AarligOplKerne(const KursOpslag& opslag)
        : opslag_(&opslag) {}

    // Ensures the selected person's yearly records exist (through the
    // calculation library) and copies every share of the list with all its
    // yearly records, both persons, into rows.
    void IndlaesAktier(TKunde& kunde, TBusinessObjList& aktier);
    void IndlaesObligationer(TKunde& kunde, TBusinessObjList& obligationer);
    // The copy alone, without asking the library for missing records.
    void KopierAktier(const TKunde& kunde, const TBusinessObjList& aktier);
    void KopierObligationer(const TKunde& kunde, const TBusinessObjList& obligationer);

    // The table's lines. Sets the price or rate of a year row to 0 where its
    // automatic value is missing. beskatning is the customer's taxation kind.
    AarligOplPlan PlanAktier(const TKunde& kunde, std::uint8_t beskatning);
    AarligOplPlan PlanObligationer(const TKunde& kunde);

    // Writes the rows back by position: the unfolded flags, and every yearly
    // record's values. KursDato and UseMinusAngivelse stay as the model has them.
    void SkrivAktier(TKunde& kunde, TBusinessObjList& aktier) const;
    void SkrivObligationer(TKunde& kunde, TBusinessObjList& obligationer) const;

    // After an edit of a year row: offers to copy price, rate and automatic
    // flag to the other person's row of the same year.
    void EfterRedigering(TAktieListOpl& raekke);
    // After an edit of a bond's year row: a changed rate recomputes the
    // interest at once (also the model record's rate), then the same offer
    // with the index. A row whose old rate is 0 keeps its interest.
    void EfterRedigering(TKunde& kunde, TBusinessObjList& obligationer, TOblListOpl& raekke);

    // A tick (ny true) or untick of an automatic-value box. prisKolonne is true
    // for the automatic price, false for the automatic rate; erStreg tells
    // whether the cell to its right shows "-" now.
    AutoKlikSvar AutoKlik(const TKunde& kunde, TAktieListOpl& raekke, bool prisKolonne, bool ny,
                          bool erStreg);
    AutoKlikSvar AutoKlik(const TKunde& kunde, TOblListOpl& raekke, bool prisKolonne, bool ny, bool erStreg);

    std::vector<std::unique_ptr<TTabDatAktieAarOpl>>& Aktier() { return aktier_; }
    std::vector<std::unique_ptr<TTabDatOblAarOpl>>& Obligationer() { return obligationer_; }

private:
    const KursOpslag& opslag(const TKunde& kunde) const;

    const KursOpslag* opslag_ = nullptr;
    std::vector<std::unique_ptr<TTabDatAktieAarOpl>> aktier_;
    std::vector<std::unique_ptr<TTabDatOblAarOpl>> obligationer_;
};

// The eight amounts of the 25 % dividend split of 2000 and 2001, in the order
// the split dialog takes them.
using Udbytte25Beloeb = std::array<double, 8>;
Udbytte25Beloeb HentUdbytte25(const TAktieListOpl& raekke);
void SaetUdbytte25(TAktieListOpl& raekke, const Udbytte25Beloeb& beloeb);

} // namespace kursvang
