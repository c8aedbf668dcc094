#pragma once
// The entry values (prices at the limit dates) of one person's shares as the
// gains dialog edits them: one row per share's limits, one value per limit
// date, and which cells may be edited. The rows are a copy; the host writes
// them into the limits on OK only.

#include "kursvang/model/kundens_graenser.h"
#include "kursvang/ui/tables/table_data.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kursvang {

class TAktieGranserAll;
class TKunde;

struct TTabDatKurser : TTableData {
    std::string Fondskode;
    std::string Navn; // empty when the customer holds no share of the code
    bool Faktisk = false;
    std::vector<double> Vaerdier;
};

class Indgangsvaerdier {
public:
    // Copies the limits. Only when there are shares and the first share has
    // more than one limit value are rows made.
    void Indlaes(const TKunde& kunde, const TAktieGranserAll& granser);
    // Copies the rows back: the actual-price flag and every value.
    void Gem(TAktieGranserAll& granser) const;

    // How the table offers the value (IndgangsCelleFor); editable outside the rows and dates.
    IndgangsCelle Celle(const TKunde& kunde, std::size_t raekke, std::size_t vaerdi) const;

    std::vector<TTabDatKurser>& Raekker() { return raekker_; }
    // The limit dates (whole days), the captions of the value columns.
    const std::vector<double>& Datoer() const { return datoer_; }
    // "ISIN-kode", "Navn", "Anvend faktisk anskaffelseskurs" and one "dd-mm-yyyy" per limit date.
    std::vector<std::string> Overskrifter() const;

private:
    std::vector<TTabDatKurser> raekker_;
    std::vector<double> datoer_;
};

} // namespace kursvang
