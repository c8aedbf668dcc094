#include "new_unit_values.h"

namespace kalkyle {

void NyeStykvaerdierRaekke(TAktieRec& row) {
    if (row.NyeStykvaerdierKoert)
        return;
    const int n = std::min<int>(row.NBev, static_cast<int>(row.Bev.size()));
    for (int j = 0; j < n; ++j) {
        TBevagelseAktieRec& m = row.Bev[static_cast<size_t>(j)];
        m.NomVaerdi = m.AntStyk * m.AktStkStr;
        m.RestNom = m.NomVaerdi;
        m.NomKopi = m.NomVaerdi;
        // Price per unit -> percent of nominal in Danish kroner, over the handed-in price.
        m.Kurs = m.AktStkStr == 0 ? 0 : m.AktKursKopi * 100 / m.AktStkStr * (0.01 * m.ValKurs);
        m.KursOmk = m.NomVaerdi == 0 ? 0 : (m.Kurs * 0.01 * m.NomVaerdi + m.AktOmk) / m.NomVaerdi * 100;
        std::memcpy(m.EjerDato, m.Dato, 9);
        const TBevagelseAktieRec* prev = j > 0 ? &row.Bev[static_cast<size_t>(j - 1)] : nullptr;
        if (prev != nullptr && m.AktStkStr != prev->AktStkStr) {
            // A change of unit size (a split): restate every earlier movement in the
            // new size; the movement that marks the change counts no units itself.
            const double factor = m.AktStkStr == 0 ? 0 : prev->AktStkStr / m.AktStkStr;
            for (int k = 0; k < j; ++k)
                row.Bev[static_cast<size_t>(k)].AntalNy *= factor;
            m.AntalNy = 0;
        } else {
            m.AntalNy = m.AntStyk;
        }
    }
    row.NyeStykvaerdierKoert = true;
}

void NyeStykvaerdier(TAktieAll& state) {
    for (int r = 0; r < state.Antal; ++r)
        NyeStykvaerdierRaekke(state.Rows[static_cast<size_t>(r)]);
}

} // namespace kalkyle
