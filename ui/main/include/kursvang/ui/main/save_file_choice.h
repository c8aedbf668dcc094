#pragma once
// Which file a save of the open customer goes to: the file it was opened from
// or last saved to, or, for "Gem som..." and the first save of a new
// customer, a file the user names: a new customer number with the customer
// list, else through the save dialog. A name that matches an existing file
// apart from case is that file: the customer list refuses it, otherwise the
// user is asked before it is replaced. Plain C++; the questions are handed in.

#include <functional>
#include <optional>
#include <string>

namespace kursvang {

/// What the choice starts from.
struct SaveFileFacts {
    /// The file the customer was opened from or last saved to; empty for a new customer.
    std::string keptFile;
    /// "Gem som...": a file is named even when the customer has one.
    bool saveAs = false;
    bool kundelisteUsed = false;
    /// The year digit of the file names ("6").
    std::string aarCiffer;
    /// The program's product name, which the save dialog's filter names.
    std::string product;
    /// The folder of the customer files.
    std::string kundeSti;
};

/// How the choice asks the user.
struct SaveFileQuestions {
    /// The customer list's new-number dialog: a file name, empty when cancelled.
    std::function<std::string(const std::string& aarCiffer, const std::string& folder)> askKundeNr;
    /// The save dialog: a path, empty when cancelled.
    std::function<std::string(const std::string& folder, const std::string& proposed,
                              const std::string& filter)>
        askFile;
    /// Shows an error.
    std::function<void(const std::string& text)> showError;
    /// A yes-or-no warning; true for yes.
    std::function<bool(const std::string& text)> confirm;
};

/// Where the save goes.
struct SaveFileTarget {
    /// The file to save to; empty when nothing is saved.
    std::string file;
    /// The folder the save dialog went to: the customer folder from now on, even when the save was then
    /// given up.
    std::optional<std::string> kundeSti;
};

class SaveFileChoice {
public:
    explicit SaveFileChoice(SaveFileQuestions questions);

    SaveFileTarget Choose(const SaveFileFacts& facts) const;

    /// The save dialog's filter: this year's first running number, all running numbers, all years.
    static std::string Filter(const std::string& product, const std::string& aarCiffer);

private:
    SaveFileQuestions questions_;
};

} // namespace kursvang
