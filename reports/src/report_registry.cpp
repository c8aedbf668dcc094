#include "kursvang/reports/report_registry.h"

#include "kursvang/reports/gains_notes_reports.h"
#include "kursvang/reports/papir_rapporter.h"

namespace kursvang::reports {

void RegisterReportBuilders() {
    static const bool once = [] {
        // Each family of reports registers its builders here.
        RegisterPapirRapporter();
        RegisterGevinstOgNoteRapporter();
        return true;
    }();
    static_cast<void>(once);
}

} // namespace kursvang::reports
