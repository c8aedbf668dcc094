#include "kursvang/reports/rapport_koersel.h"

namespace kursvang::reports {

namespace {

TReportSettings MedGrafik(TReportSettings indstillinger) {
    indstillinger.ApplyGraphics();
    return indstillinger;
}

} // namespace

RapportKoersel::RapportKoersel(TKunde& kunde, const TReportSettings& indstillinger)
    : UdskriftsKoersel(kunde, indstillinger.AntalDecimaler)
    , indstillinger_(MedGrafik(indstillinger)) {}

RapportKoersel::RapportKoersel(TKunde& kunde, const ReportOptions& valg)
    : RapportKoersel(kunde, SettingsOf(valg)) {}

} // namespace kursvang::reports
