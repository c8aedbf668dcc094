#pragma once
// The close check of the dialogs that edit one business object: ask whether
// a changed dialog is to be saved, write the fields into the object,
// validate it level by level, focus the field of a failure, show the
// warnings. Plain C++: the dialog supplies the steps as callbacks, so the
// rules run (and are tested) without a window.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kursvang {

struct TCloseCheckSteps {
    // Whether a business object is assigned (none raises EfBusinessAnc).
    std::function<bool()> hasObject;
    // Whether the user changed anything.
    std::function<bool()> isModified;
    // Writes the fields into the object; may raise EBusinessObjError.
    std::function<void()> convert;
    // Validates one level; false with a message and a field code (-1: none).
    std::function<bool(std::uint8_t level, std::int32_t& code, std::string& message)> validate;
    // Asks a Yes/No/Cancel question; answers a ModalResult.
    std::function<int(const std::string& question)> ask;
    std::function<void(const std::string& message)> showError;
    std::function<void(std::int32_t code)> focusField;
    std::function<void(const std::vector<std::uint8_t>& levels)> showWarnings;
    // Puts the snapshot taken before the dialog opened back into the object.
    std::function<void()> restoreSnapshot;
};

class TCloseCheck {
public:
    enum class Phase { Idle, Asking, Converting, Validating, Warning };

    explicit TCloseCheck(TCloseCheckSteps steps);

    // Set by OK, or by Yes to the question; cleared by a failed close.
    bool Accepted = false;
    // Set when the snapshot went back into the object.
    bool Restored = false;
    std::string Question = "Billedets data er ændrede. Skal ændringerne gemmes?";

    // Whether the dialog may close. Exceptions other than EBusinessObjError
    // from the conversion, and any from validation, pass on; Where() then
    // tells in which step they arose.
    bool Run(const std::vector<std::uint8_t>& validationLevels = {0, 1},
             const std::vector<std::uint8_t>& warningLevels = {0, 1});
    Phase Where() const { return phase_; }
    // A new showing of the dialog: nothing is accepted or restored yet.
    void Reset();

private:
    TCloseCheckSteps steps_;
    Phase phase_ = Phase::Idle;
    // A failed OK left the fields' values in the object: leaving without OK
    // must not keep them.
    bool objectHoldsRejectedValues_ = false;
};

} // namespace kursvang
