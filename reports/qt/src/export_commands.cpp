#include "kursvang/reports/qt/export_commands.h"

#include "kursvang/foundation/user_interface.h"

#include <QFileDialog>
#include <exception>

namespace kursvang::reports {

std::optional<std::string> QtSpreadsheetUi::AskSaveFileName(const std::string& filter) {
    const QString chosen = QFileDialog::getSaveFileName(owner_, QStringLiteral("Gem regneark"), QString(),
                                                        QString::fromStdString(filter));
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.toStdString();
}

void RunPapirExcelEksport(QWidget* owner, const TBusinessObjList& papirer, PapirExport what) {
    QtSpreadsheetUi ui(owner);
    ScopedSpreadsheetUi scoped(ui);
    try {
        if (what == PapirExport::Bevaegelser)
            ExportPapirBevagelserToExcel(papirer);
        else
            ExportPapirAarligOplToExcel(papirer);
    } catch (const std::exception& e) {
        ShowMessage(std::string("Eksporten til regneark mislykkedes:\n") + e.what(), MsgDlgType::Error);
    }
}

} // namespace kursvang::reports
