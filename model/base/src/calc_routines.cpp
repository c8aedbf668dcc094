/*
 * Adds the calculation library's number to the program's version text and reports failed
 * calculations. GetVersionWithDll passes a caught exception to ShowBeregningFejl, which shows it
 * to the user and then records it with the customer file's name.
 */
#include "kursvang/model/calc_routines.h"

#include "kursvang/foundation/exception.h"
#include "kursvang/foundation/number_format.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/model_context.h"

namespace kursvang {

const char* const kSupportSentence = "Kontakt venligst vores hotline på telefon 70 20 16 16, hvis fejlen "
                                     "gentager sig, så hjælper support dig videre.";

std::string FormatDllVersion(double version) {
    std::string text = FormatReal(0, 2, false, version);
    // The text is to have a decimal point: "0,75" becomes "0.75" here and ".75" below.
    for (char& c : text) {
        if (c == ',') {
            c = '.';
        }
    }
    // "#.00": no digit before the point when the whole part is 0.
    if (text.rfind("0.", 0) == 0) {
        text.erase(0, 1);
    } else if (text.rfind("-0.", 0) == 0) {
        // Position 1 keeps the sign: "-0.75" becomes "-.75".
        text.erase(1, 1);
    }
    return text;
}

void GetVersionWithDll(std::string& text, CalcBridgeAccess* b) {
    if (b == nullptr) {
        return;
    }
    try {
        const double v = b->Modtag_VersionsNummer();
        // Assigned only once the number has arrived, so a failure leaves the caller's text as it
        // was.
        text = CurrentModelContext().VersionText() + " (dll: " + FormatDllVersion(v) + ")";
    } catch (const std::exception& e) {
        ShowBeregningFejl(e);
    }
}

void ShowBeregningFejl(const std::exception& e) {
    const std::string message = e.what(); // a stack dump after a NUL is not shown
    ShowMessage("Der er opstået en utilsigtet fejl ved følgende beregningsrutine:\r\n" + message +
                    "\r\n\r\n" + kSupportSentence,
                MsgDlgType::Error, mbOK, 0);
    CurrentModelContext().AddCalcError(CurrentModelContext().KundeFilNavn() + ": " + message);
}

} // namespace kursvang
