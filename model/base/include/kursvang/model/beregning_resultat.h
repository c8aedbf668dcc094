// What the calculation answers for the results the customer file stores: yearly records, new unit values,
// gains with their sales lines. They are plain values; the caller applies them to the customer in one step
// (TKunde::Anvend..., TAktie::AnvendNyeStykvaerdier), so a calculation never changes the customer itself.
// A security is named by its place in the customer's list of shares or bonds.
#pragma once

#include "kursvang/model/kalkyle_records.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kursvang {

// The sales lines of every share or every bond of the customer.
struct SalgsLinier {
    // Per security in list order: the lines of person 1 and of person 2.
    std::vector<std::array<std::vector<TDekSalgLinie>, 2>> perPapir;
    TDekSalgsLinieSummer summer{};
};

// The limits of shares per person the limit check gave back: per person, per share its record and one value
// per limit date.
struct Graenser {
    struct Aktie {
        TDekGraenseRec rec{};
        std::vector<TDekGranseVardiRec> vaerdier;
    };
    std::vector<std::vector<Aktie>> personer;
};

struct GraenseKontrolResultat {
    std::int32_t overskredet = 0;
    // None when the customer holds no shares (nothing was checked).
    std::optional<Graenser> graenser;
};

struct AvanceAktierResultat {
    // The limits of the check the gains run first when the customer has none.
    std::optional<Graenser> graenser;
    SalgsLinier salgsLinier;
    std::optional<TDekAktieAvanceUdskrift> skatFelter;
};

struct AvanceObligationerResultat {
    std::optional<SalgsLinier> salgsLinier;
    std::optional<TDekObligationAvanceUdskrift> skatFelter;
};

// The yearly records of one share as the library gives them back; none leaves the share's records.
struct AarligOplAktieRaekke {
    std::int32_t papirIndex = 0;
    std::vector<TDekAarligOplAktieRec> recs;
};

// The price a bond's yearly record gets when the library made it and the bond did not have it.
struct NyAarligOplPris {
    double kurs = 0;
    bool usedAutoKurs = false;
    // Set only when the record is marked for a price the user must give.
    bool useMinusAngivelse = false;
};

struct AarligOplObligationRaekke {
    std::int32_t papirIndex = 0;
    std::vector<TDekAarligOplOblRec> recs;
    // Per record: the price of a record the bond does not have yet.
    std::vector<std::optional<NyAarligOplPris>> nyePriser;
};

struct AarligeOplObligationer {
    std::vector<AarligOplObligationRaekke> raekker;
};

// A sale simulation of one share: the limits of its check (as for the gains), the simulated lines, and the
// share yearly records and sales lines the library computed for it.
struct SimAvanceResultat {
    std::optional<Graenser> graenser;
    TDekSimAvanceOutput sim{};
    std::vector<AarligOplAktieRaekke> aarlige;
    SalgsLinier salgsLinier;
};

} // namespace kursvang
