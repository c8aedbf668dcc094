#pragma once
// The spreadsheet export as the windows run it: the save dialog of an
// export and the main window's "&Excel eksport" of a share or bond table.

#include "kursvang/reports/worksheet.h"

#include <QString>

class QWidget;

namespace kursvang {
class TBusinessObjList;
}

namespace kursvang::reports {

/// Asks for the file with the program's save dialog over `owner`.
class QtSpreadsheetUi final : public SpreadsheetUi {
public:
    explicit QtSpreadsheetUi(QWidget* owner)
        : owner_(owner) {}
    std::optional<std::string> AskSaveFileName(const std::string& filter) override;

private:
    QWidget* owner_;
};

/// Installs the Qt export dialog for a scope, the one before it afterwards.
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
/// the file, saves and tells where; a failure is shown, never raised.
void RunPapirExcelEksport(QWidget* owner, const TBusinessObjList& papirer, PapirExport what);

} // namespace kursvang::reports
