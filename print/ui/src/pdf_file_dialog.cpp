#include "kursvang/print/ui/pdf_file_dialog.h"

#include "kursvang/foundation/sys_regi.h"
#include "kursvang/print/printer.h"
#include "kursvang/print/qt_printers.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace kursvang::print {

namespace {
constexpr const char* kFolderValue = "PdfMappe";

std::string lastFolder() {
    const std::string stored = ReadStrFromRegDB(0, GetRegDBPath("Print"), kFolderValue, std::string());
    if (!stored.empty() && QFileInfo(QString::fromStdString(stored)).isDir())
        return stored;
    return QDir::homePath().toStdString();
}

// The dialog needs the arrow while a print shows the busy cursor.
class ArrowCursor {
public:
    ArrowCursor() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~ArrowCursor() { QApplication::restoreOverrideCursor(); }
    ArrowCursor(const ArrowCursor&) = delete;
    ArrowCursor& operator=(const ArrowCursor&) = delete;
};
} // namespace

QString ProposedPdfFileName(const std::string& jobTitle) {
    QString name = QString::fromStdString(jobTitle);
    name.replace(QStringLiteral(": "), QStringLiteral(" - "));
    for (const QChar c :
         {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':'), QLatin1Char('*'), QLatin1Char('?'),
          QLatin1Char('"'), QLatin1Char('<'), QLatin1Char('>'), QLatin1Char('|')})
        name.replace(c, QLatin1Char('-'));
    name = name.simplified();
    // A name of dots alone would name no file.
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    return (name.isEmpty() ? QStringLiteral("Udskrift") : name) + QStringLiteral(".pdf");
}

std::optional<std::string> AskPdfFileName(QWidget* owner) {
    const ArrowCursor arrow;
    QFileDialog dialog(owner ? owner : QApplication::activeWindow(), QString::fromUtf8(kPdfFileDialogTitle),
                       QString::fromStdString(lastFolder()), QStringLiteral("PDF-filer (*.pdf)"));
    dialog.setObjectName(QStringLiteral("PdfFileDialog"));
    // The same dialog on every desktop, so that it can be driven by its keys.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(ProposedPdfFileName(QwPrinter().JobTitle()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().first();
    try {
        WriteStrToRegDB(0, GetRegDBPath("Print"), kFolderValue,
                        QFileInfo(chosen).absolutePath().toStdString());
    } catch (...) {
        // The folder is only remembered for the next print; the print goes on.
    }
    return chosen.toStdString();
}

void InstallPdfFileDialog() {
    SetPdfFileQuestion([] { return AskPdfFileName(); });
}

} // namespace kursvang::print
