#pragma once
// Every report builder of the program into the report table: what the
// program, the snapshot tool and the report benchmark call once at start.

namespace kursvang::reports {

/// Registers every report builder (idempotent).
void RegisterReportBuilders();

} // namespace kursvang::reports
