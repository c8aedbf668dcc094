/*
 * The look is kept here while the number of decimals goes to the base class; Indstillinger() joins
 * the two again, so a report gets one complete settings object from its run.
 */
#include "kursvang/reports/rapport_koersel.h"

namespace kursvang::reports {

RapportKoersel::RapportKoersel(TKunde& kunde, const TReportSettings& indstillinger)
    : UdskriftsKoersel(kunde, indstillinger.AntalDecimaler)
    , udseende_(indstillinger) {
    udseende_.ApplyGraphics();
}

RapportKoersel::RapportKoersel(TKunde& kunde, const ReportOptions& valg)
    : RapportKoersel(kunde, SettingsOf(valg)) {}

TReportSettings RapportKoersel::Indstillinger() const {
    TReportSettings indstillinger;
    static_cast<ReportLook&>(indstillinger) = udseende_;
    indstillinger.AntalDecimaler = AntalDecimaler();
    return indstillinger;
}

} // namespace kursvang::reports
