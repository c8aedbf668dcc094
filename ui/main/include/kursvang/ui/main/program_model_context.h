#pragma once
// What the model asks of the running program: the open customer file of the
// session it follows, the price-update flag of the set-up object, test mode, the program's version,
// and the program-wide list of calculation errors that the common
// calculation-error message appends to.

#include "kursvang/model/model_context.h"

namespace kursvang {

class CustomerSession;

class ProgramModelContext : public ModelContext {
public:
    /// The session whose open file the model is told of (none: no file).
    void Follow(const CustomerSession* session) { session_ = session; }
    std::string KundeFilNavn() const override;
    bool PriceUpdateRunning() const override;
    bool TestMode() const override;
    void AddCalcError(const std::string& line) override;
    std::string VersionText() const override;

private:
    const CustomerSession* session_ = nullptr;
};

} // namespace kursvang
