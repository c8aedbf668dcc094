#pragma once
// What the accounting note and the fixed-asset note share: their title and
// the calculation library's note figures of every security they list.

#include "kursvang/model/kalkyle_records.h"
#include "report_run.h"

#include <functional>
#include <string>

namespace kursvang::reports {

/// "<art> for finansielle anlægsaktiver (<securities>) for <person> pr. <closing date>".
std::string NoteTitel(const std::string& art, const RapportKontekst& k, int reportNo);

/// Calls `note` with the note figures of every share, then every bond, the
/// report covers and the person has a row for. A failing calculation is
/// shown and ends that kind's securities: the rest of them have no figures.
void ForHverNotePapir(const RapportKontekst& k, int reportNo,
                      const std::function<void(const TVaerdiPapir&, const TDekRegnskabNoteVPOutput&)>& note);

} // namespace kursvang::reports
