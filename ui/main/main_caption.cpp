// The main window's title line.

#include "kursvang/ui/main/main_caption.h"

#include "kursvang/model/frr_basis.h"
#include "kursvang/ui/session/path_parts.h"

namespace kursvang {

MainCaption MainCaption::Of(const MainCaptionFacts& facts) {
    MainCaption caption;
    if (facts.file.empty()) {
        caption.front = facts.title + (facts.kundeOpen ? " [NY]" : "");
    } else {
        caption.front = facts.title + "    Fil: ";
        const std::string namePart = facts.personName.empty() ? std::string() : " (" + facts.personName + ")";
        // The list's users know a customer by its number; others see where the file lies.
        caption.fitted = !facts.kundelisteUsed;
        caption.file = (facts.kundelisteUsed ? ui_paths::fileNameOf(facts.file) : facts.file) + namePart;
    }
    if (facts.testMode)
        caption.tail = " .. Filversion: " + std::to_string(facts.lastOpenedFileVersion) +
                       " (Aktuel program filversion: " + std::to_string(kNyesteFilVersion) + ")";
    return caption;
}

} // namespace kursvang
