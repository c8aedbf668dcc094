#pragma once
// The spreadsheet export as the windows run it: the program's save dialog
// "Gem regneark", installed once for every export, and the main window's
// "&Excel eksport" of a share or bond table.

#include "kursvang/reports/worksheet.h"

#include <QString>

class QWidget;

namespace kursvang {
class TBusinessObjList;
}

namespace kursvang::reports {

/// The title and object name of the save dialog, for the scripts that answer it.
inline constexpr const char* kGemRegnearkTitel = "Gem regneark";
inline constexpr const char* kGemRegnearkNavn = "GemRegneark";

/// Asks for the file with the program's own save dialog "Gem regneark" over
/// the window the user works in (the top modal window, else the active one).
/// The dialog is Qt's own, never the desktop's, so that it looks and answers
/// alike everywhere: it opens in the folder of the run's last export (at
/// first the user's home folder) with the file name field focused; a typed
/// name and Enter save there, Escape cancels; ".xlsx" is added to a name
/// without an extension.
class QtSpreadsheetUi final : public SpreadsheetUi {
public:
    std::optional<std::string> AskSaveFileName(const std::string& filter) override;
};

/// Installs the save dialog of every export (the report choice, the report
/// list and the table exports). The main window does it once as it is built.
void InstallSpreadsheetSaveDialog();

/// Installs another export dialog for a scope, the one before it afterwards.
class ScopedSpreadsheetUi {
public:
    explicit ScopedSpreadsheetUi(SpreadsheetUi& ui)
        : previous_(GetSpreadsheetUi()) {
        SetSpreadsheetUi(&ui);
    }
    ~ScopedSpreadsheetUi() { SetSpreadsheetUi(previous_); }
    ScopedSpreadsheetUi(const ScopedSpreadsheetUi&) = delete;
    ScopedSpreadsheetUi& operator=(const ScopedSpreadsheetUi&) = delete;

private:
    SpreadsheetUi* previous_;
};

/// What a table export writes.
enum class PapirExport { Bevaegelser, AarligOpl };

/// The main window's "&Excel eksport" of a table node: the movements or the
/// annual statements of `papirer` (the customer's shares or bonds). Asks for
/// the file with the installed dialog, saves and tells where; a failure is
/// shown, never raised.
void RunPapirExcelEksport(const TBusinessObjList& papirer, PapirExport what);

} // namespace kursvang::reports
