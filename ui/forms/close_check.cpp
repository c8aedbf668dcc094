/*
 * Decides whether a dialog may close, using steps the dialog supplies as callbacks. Run asks about
 * unsaved changes; yes leads to converting, validating and showing warnings, no restores the
 * snapshot, and any other answer keeps the dialog open. If a check fails, the object is remembered
 * as holding rejected values, so that a later close without acceptance restores it.
 */
#include "kursvang/ui/forms/close_check.h"

#include "kursvang/foundation/business_obj.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/business_forms.h"

namespace kursvang {

TCloseCheck::TCloseCheck(TCloseCheckSteps steps)
    : steps_(std::move(steps)) {}

void TCloseCheck::Reset() {
    Accepted = false;
    Restored = false;
    objectHoldsRejectedValues_ = false;
    phase_ = Phase::Idle;
}

bool TCloseCheck::Run(const std::vector<std::uint8_t>& validationLevels,
                      const std::vector<std::uint8_t>& warningLevels) {
    phase_ = Phase::Idle;
    if (!steps_.hasObject || !steps_.hasObject())
        throw EfBusinessAnc();
    bool canClose = true;
    if (!Accepted && steps_.isModified && steps_.isModified()) {
        phase_ = Phase::Asking;
        // With no ask step the answer counts as cancel, so changes are not dropped silently.
        const int answer = steps_.ask ? steps_.ask(Question) : int(mrCancel);
        if (answer == mrYes) {
            Accepted = true;
        } else if (answer == mrNo) {
            Restored = true;
            objectHoldsRejectedValues_ = false;
            if (steps_.restoreSnapshot)
                steps_.restoreSnapshot();
        } else {
            canClose = false;
        }
    }
    if (canClose && Accepted) {
        std::int32_t code = -1;
        std::string message;
        bool ok = true;
        phase_ = Phase::Converting;
        try {
            if (steps_.convert)
                steps_.convert();
        } catch (const EBusinessObjError& e) {
            message = e.what();
            ok = false;
        }
        // Set even when convert threw, as it may have written some fields before failing.
        objectHoldsRejectedValues_ = true;
        phase_ = Phase::Validating;
        for (std::uint8_t level : validationLevels) {
            if (!ok)
                break;
            // Reset for each level, so a field is focused only if the failing level named one; a
            // conversion error leaves -1 and moves no focus.
            code = -1;
            ok = steps_.validate ? steps_.validate(level, code, message) : true;
        }
        if (!ok) {
            if (steps_.showError)
                steps_.showError(message);
            if (code >= 0 && steps_.focusField)
                steps_.focusField(code);
            canClose = false;
        } else {
            objectHoldsRejectedValues_ = false;
            phase_ = Phase::Warning;
            if (steps_.showWarnings)
                steps_.showWarnings(warningLevels);
        }
    } else if (canClose && objectHoldsRejectedValues_) {
        Restored = true;
        objectHoldsRejectedValues_ = false;
        if (steps_.restoreSnapshot)
            steps_.restoreSnapshot();
    }
    // Clearing the acceptance makes the next attempt ask again if the form is still modified.
    if (!canClose)
        Accepted = false;
    phase_ = Phase::Idle;
    return canClose;
}

} // namespace kursvang
