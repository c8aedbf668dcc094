/*
 * Connects the spreadsheet export to the windows: one save dialog object is installed as the
 * interface that answers where an export is saved, and a table export is started with its
 * exceptions turned into an error message. The dialog has to be installed before an export runs;
 * without it the export has nobody to ask and saves nothing.
 */
#include "kursvang/reports/qt/export_commands.h"

#include "kursvang/foundation/user_interface.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <exception>

namespace kursvang::reports {

std::optional<std::string> QtSpreadsheetUi::AskSaveFileName(const std::string& filter) {
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    // The dialog opens where the last export of the run went, at first in the user's home folder.
    static QString folder;
    // The remembered folder can have disappeared since the last export, so it is tested on every
    // call and not only the first time.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    QFileDialog dialog(owner, QString::fromUtf8(kGemRegnearkTitel), folder, QString::fromStdString(filter));
    dialog.setObjectName(QString::fromUtf8(kGemRegnearkNavn));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().first();
    if (chosen.isEmpty())
        return std::nullopt;
    // Reached only after an accepted choice, so a cancelled dialog does not move the folder the
    // next one opens in.
    folder = QFileInfo(chosen).absolutePath();
    return chosen.toStdString();
}

void InstallSpreadsheetSaveDialog() {
    // One dialog for the whole run; it keeps no state between exports.
    static QtSpreadsheetUi dialog;
    // The installed pointer is not owned, which is why the object is static: a local one would
    // dangle as soon as this function returned.
    SetSpreadsheetUi(&dialog);
}

void RunPapirExcelEksport(const TBusinessObjList& papirer, PapirExport what) {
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
