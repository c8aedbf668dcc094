// The model's view of the running program.

#include "kursvang/ui/main/program_model_context.h"

#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/system_info.h"
#include "kursvang/ui/diagnostics/dll_forms.h"
#include "kursvang/ui/session/customer_session.h"
#include "kursvang/ui/session/setup_obj.h"

namespace kursvang {

std::string ProgramModelContext::KundeFilNavn() const {
    // Without a session the name is empty, the same answer a session without a file name would
    // give.
    return session_ ? session_->FileName() : std::string();
}

bool ProgramModelContext::PriceUpdateRunning() const {
    // The setup object is looked up at each call, so the answer follows the one now in place; with
    // none, no update counts as running.
    const TAnSetupObj* setup = AnSetupObj();
    return setup && setup->KursOpdateringKoerer;
}

bool ProgramModelContext::TestMode() const {
    return IsTestMode();
}

void ProgramModelContext::AddCalcError(const std::string& line) {
    TErrLogger::Add(line);
}

std::string ProgramModelContext::VersionText() const {
    return GetVersionText();
}

} // namespace kursvang
