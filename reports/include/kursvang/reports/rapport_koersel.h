#pragma once
// A run of reports: the customer's report run (its answers kept, its decimals) with every setting its
// reports print with. Whoever prints reports makes one with the settings they are to print with (the
// report choice with its own, a report file with the options it is written with); the run's reports read
// them from it and from nothing else, and a run keeps them until it ends. Every road to a report passes a
// run, so the run is where the settings get their graphics values.

#include "kursvang/model/udskrifts_koersel.h"
#include "kursvang/reports/report_frame.h"

namespace kursvang::reports {

class RapportKoersel : public UdskriftsKoersel {
public:
    /// A run of the customer's reports printing with `indstillinger`, given their graphics values.
    RapportKoersel(TKunde& kunde, const TReportSettings& indstillinger);
    /// A run printing with the settings `valg` give.
    RapportKoersel(TKunde& kunde, const ReportOptions& valg);

    /// The settings the run's reports print with: decimals (the run's own, AntalDecimaler), zero
    /// suppression, graphics and their values, the print font.
    TReportSettings Indstillinger() const;

private:
    // The run's decimals are held once, by the run itself; the look beside them.
    ReportLook udseende_;
};

} // namespace kursvang::reports
