#pragma once
// What the model asks of the running program: the open customer file and the
// price-update flag of the set-up object, test mode, the program's version,
// and the program-wide list of calculation errors that the common
// calculation-error message appends to.

#include "kursvang/model/model_context.h"

namespace kursvang {

class ProgramModelContext : public ModelContext {
public:
    std::string KundeFilNavn() const override;
    bool PriceUpdateRunning() const override;
    bool TestMode() const override;
    void AddCalcError(const std::string& line) override;
    std::string VersionText() const override;
};

} // namespace kursvang
