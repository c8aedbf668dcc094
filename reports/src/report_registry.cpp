#include "kursvang/reports/report_registry.h"

namespace kursvang::reports {

void RegisterReportBuilders() {
    static const bool once = [] {
        // Each family of reports registers its builders here.
        return true;
    }();
    static_cast<void>(once);
}

} // namespace kursvang::reports
