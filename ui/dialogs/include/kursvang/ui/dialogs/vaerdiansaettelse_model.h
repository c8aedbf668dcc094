#pragma once
// The rules of the valuation dialog and the subgroup dialog without a
// window: the valuation principle's three pairs of choices with their click
// rule, and the subgroup rows the dialog edits and writes back on OK.

#include "kursvang/model/kunde.h"
#include "kursvang/ui/tables/table_data.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kursvang {

/// The customer's valuation principle as three pairs of buttons.
struct TVrdiAnsModel {
    bool VurderingFast = true;   ///< "Fast princip", else "Laveste værdi af anskaffelse og ultimoværdi"
    bool VrdiansSlutkurs = true; ///< "Slutkurs ultimo året", else "Anskaffelsessum"
    bool PrincipGns = false;     ///< "GNS", else "FIFO"
    bool VrdiansEnabled = true;  ///< the " Værdiansættelse " buttons
    bool PrincipEnabled = true;  ///< "FIFO" and "GNS"

    void ObjToForm(const TKunde& kunde);
    void FormToObj(TKunde& kunde) const;
    /// The click rule: disabled buttons keep their state.
    void Klik();
};

/// The valuation principle edited apart from the customer. The dialog's
/// check covers the whole customer with its securities and movements, so it
/// writes into and checks a whole copy; the customer changes only when the
/// choice is accepted, in one step that writes what the dialog edits (and the
/// securities' codes as the check trims them, as it trims a customer's own).
/// Its securities and movements stay the same objects.
class TVurderingsprincipRedigering {
public:
    explicit TVurderingsprincipRedigering(const TKunde& kunde);
    /// The copy the dialog edits and checks.
    TKunde& Kopi() const { return *kopi_; }
    /// The copy mode the copy was made with.
    static constexpr std::uint8_t KopiTilstand = 1;
    /// Writes the accepted principle into `kunde`, the customer the copy was made of.
    void Anvend(TKunde& kunde) const;

private:
    std::unique_ptr<TKunde> kopi_;
};

/// One row of the subgroup table.
class TTabDatUGrpOpl : public TTableData {
public:
    std::int32_t Nummer = 0;
    std::string Tekst; ///< at most 255 characters
    bool Valgt = false;
};

/// The subgroup dialog's rows; the customer changes only in Gem.
class TUndergruppeModel {
public:
    static constexpr int kMaksUndergrupper = 10;

    void Indlaes(const TKunde& kunde);
    std::vector<std::unique_ptr<TTabDatUGrpOpl>>& Rows() { return rows_; }
    const std::vector<std::unique_ptr<TTabDatUGrpOpl>>& Rows() const { return rows_; }
    /// A new row with the smallest number no row has; the refusal message and
    /// nullptr at ten rows.
    TTabDatUGrpOpl* Tilfoej();
    /// Asks, refuses a subgroup in use by a security (naming the first), and
    /// removes the row; true when it was removed.
    bool Slet(const TKunde& kunde, const TTabDatUGrpOpl* row);
    /// Replaces the customer's subgroups by the rows (sorted by name, numbers kept).
    void Gem(TKunde& kunde) const;

private:
    std::vector<std::unique_ptr<TTabDatUGrpOpl>> rows_;
};

} // namespace kursvang
