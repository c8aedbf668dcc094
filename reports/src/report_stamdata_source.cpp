/*
 * Supplies the customer data of the StdSkat code. The installed source calls openKunde at every
 * request, so the data follow the customer open at that moment.
 */
#include "kursvang/reports/report_stamdata_source.h"

#include "kursvang/datafiles/kunde_fil.h"
#include "kursvang/datafiles/kunde_stamdata_copy.h"
#include "kursvang/model/kunde.h"

namespace kursvang::reports {

StdSkatStamdata StdSkatStamdataOf(const TKunde& kunde) {
    StdSkatStamdata data;
    data.CivilStatus = CivilCodeFromTilstand(kunde.CivilTilstand);
    data.Cpr1 = static_cast<std::uint32_t>(CprTextToPacked(kunde.Person1().CprNr));
    data.Cpr2 = static_cast<std::uint32_t>(CprTextToPacked(kunde.Person2().CprNr));
    data.Navn1 = kunde.Person1().Navn;
    data.Navn2 = kunde.Person2().Navn;
    return data;
}

void InstallKundeStamdataSource(std::function<const TKunde*()> openKunde) {
    // Calling an empty function would throw, so it removes the source instead.
    if (!openKunde) {
        SetStdSkatStamdataSource(nullptr);
        return;
    }
    SetStdSkatStamdataSource([openKunde = std::move(openKunde)] {
        const TKunde* kunde = openKunde();
        // Without an open customer the data are default values.
        return kunde ? StdSkatStamdataOf(*kunde) : StdSkatStamdata{};
    });
}

} // namespace kursvang::reports
