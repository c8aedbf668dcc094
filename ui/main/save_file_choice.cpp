// Which file a save of the open customer goes to.

#include "kursvang/ui/main/save_file_choice.h"

#include "kursvang/datafiles/kunde_nr.h"
#include "kursvang/ui/session/path_parts.h"

namespace kursvang {

using namespace ui_paths;

SaveFileChoice::SaveFileChoice(SaveFileQuestions questions)
    : questions_(std::move(questions)) {}

std::string SaveFileChoice::Filter(const std::string& product, const std::string& aarCiffer) {
    const std::string& d = aarCiffer;
    return product + " kundefil (*." + d + "D1)|*." + d + "D1|" + product + " kundefil (alle løbenumre) (*." +
           d + "D*)|*." + d + "D*|" + product + " kundefil (alle år & løbenumre) (*.*D*)|*.*D*";
}

SaveFileTarget SaveFileChoice::Choose(const SaveFileFacts& facts) const {
    SaveFileTarget target;
    if (!facts.saveAs && !facts.keptFile.empty()) {
        target.file = facts.keptFile;
        return target;
    }
    std::string folder = facts.kundeSti;
    std::string name;
    if (facts.kundelisteUsed) {
        name = questions_.askKundeNr(facts.aarCiffer, folder);
    } else {
        const std::string chosen = questions_.askFile(folder, {}, Filter(facts.product, facts.aarCiffer));
        if (chosen.empty())
            return target;
        folder = folderOf(chosen);
        target.kundeSti = folder;
        name = fileNameOf(chosen);
        if (name.find('.') == std::string::npos)
            name += "." + facts.aarCiffer + "D1";
    }
    if (name.empty())
        return target;
    std::string file = withSlash(folder) + name;
    // A file whose name differs only in case is the same customer's file: it is the one replaced.
    if (const std::string existing = ResolveKundeFil(file); fileExists(existing)) {
        const std::string start =
            "Kataloget " + folder + " indeholder allerede filen " + fileNameOf(existing) + ".";
        if (facts.kundelisteUsed) {
            questions_.showError(start + " Indtast et andet kundenummer for at gemme.");
            return target;
        }
        // Also the first save of a new customer asks before it replaces a file.
        if (!questions_.confirm(start + " Ønsker du at overskrive filen?"))
            return target;
        file = existing;
    }
    target.file = file;
    return target;
}

} // namespace kursvang
