/*
 * A file-open dialog with a read-only text pane that follows the highlighted file. The base class
 * sets up the pane, the name filters and the remembered file name, while the derived class fills
 * the pane with the preview lines of a customer file. The year index and filter must be set before
 * PrepareFilter, which Execute calls itself.
 */
#include "kursvang/datafiles_qt/open_preview_dialog.h"

#include "kursvang/datafiles/kunde_preview.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QTextEdit>
#include <QTreeView>

namespace kursvang {

QStringList QtNameFilters(int aarIndex, std::uint8_t filterAar) {
    QStringList filters;
    for (const auto& entry :
         VelkarFilter(VelkarPreviewProgramName(), VelkarPreviewBaseYear(), aarIndex, filterAar)) {
        QString description = QString::fromStdString(entry.description);
        // Every file, with or without a dot in its name.
        if (entry.mask == "*.*") {
            description = "Alle filer (*)";
        }
        filters << description;
    }
    return filters;
}

TVelkarOpenPreviewDialog::TVelkarOpenPreviewDialog(QWidget* owner)
    : QFileDialog(owner) {
    setObjectName("VelkarOpenPreviewDialog");
    // The pane and the column widths below need the layout and child widgets of Qt's own dialog; a
    // native one has none to extend.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    // Customer-file names keep the case they were made with ("abc.6d1").
    setFilter(filter() & ~QDir::CaseSensitive);
    preview_ = new QTextEdit(this);
    preview_->setObjectName("PreviewPane");
    preview_->setReadOnly(true);
    preview_->setMinimumWidth(260);
    preview_->setTabStopDistance(90);
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        // Adds a new rightmost column and spans all existing rows, so the pane is as tall as the
        // dialog's content.
        grid->addWidget(preview_, 0, grid->columnCount(), grid->rowCount(), 1);
    }
    // The file list's size, kind and date take the width their texts need.
    if (auto* files = findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = files->header();
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    connect(this, &QFileDialog::currentChanged, this, [this](const QString& path) {
        try {
            Preview(path);
        } catch (const std::exception&) {
            preview_->clear();
        }
    });
}

// Throws if the preview settings were not initialised, because the program name and base year in
// the filters come from them.
void TVelkarOpenPreviewDialog::PrepareFilter() {
    if (!VelkarPreviewInitialized()) {
        throw EVelkarPreviewNotInitialized();
    }
    setNameFilters(QtNameFilters(aarIndex_, filterAar_));
    setFilter(filter() & ~QDir::CaseSensitive);
}

// Returns true and stores the path when a file was chosen. On cancel the earlier file name is
// kept, and it is preselected next time.
bool TVelkarOpenPreviewDialog::Execute() {
    PrepareFilter();
    if (!fileName_.isEmpty()) {
        selectFile(fileName_);
    }
    if (exec() != QDialog::Accepted || selectedFiles().isEmpty()) {
        return false;
    }
    fileName_ = selectedFiles().front();
    return true;
}

QString TVelkarOpenPreviewDialog::FileName() const {
    return fileName_;
}

// An empty path clears the name but not the folder. A path whose folder does not exist is still
// remembered, while the dialog stays in its present folder.
void TVelkarOpenPreviewDialog::SetFileName(const QString& path) {
    fileName_ = path;
    if (!path.isEmpty()) {
        const QFileInfo info(path);
        if (info.dir().exists()) {
            setDirectory(info.dir());
        }
    }
}

void TVelkarOpenPreviewDialog::SetInitialDir(const QString& folder) {
    setDirectory(folder);
}

void TVelkarOpenPreviewDialog::Preview(const QString&) {
    preview_->clear();
}

TVpOpenPreviewDialog::TVpOpenPreviewDialog(QWidget* owner)
    : TVelkarOpenPreviewDialog(owner) {
    setObjectName("VpOpenPreviewDialog");
}

// Clears the pane first, so a file without preview lines does not leave the previous file's text
// standing.
void TVpOpenPreviewDialog::Preview(const QString& path) {
    QTextEdit* pane = PreviewPane();
    pane->clear();
    const auto lines = KundeFilPreviewLines(path.toStdString());
    if (lines.empty()) {
        return;
    }
    pane->setTextColor(pane->palette().color(QPalette::WindowText));
    for (const auto& line : lines) {
        pane->append(QString::fromStdString(line));
    }
}

} // namespace kursvang
