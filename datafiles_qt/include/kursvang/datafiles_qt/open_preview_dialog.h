#pragma once
// The customer-file open dialog: a file dialog of one income year's customer
// files with a preview pane beside the file list. TVelkarOpenPreviewDialog
// chooses the filter from the year; TVpOpenPreviewDialog also fills the pane
// with the master data of the selected customer file.

#include <QFileDialog>
#include <QStringList>
#include <cstdint>
#include <string>

class QTextEdit;

namespace kursvang {

class TVelkarOpenPreviewDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit TVelkarOpenPreviewDialog(QWidget* owner = nullptr);

    /// The year offered is the base year + index - 2 (2 the base year, 1 the year before).
    void SetAarIndex(int index) { aarIndex_ = index; }
    /// The year indexes the filter lists (bit n for index n).
    void SetFilterAar(std::uint8_t set) { filterAar_ = set; }
    int AarIndex() const { return aarIndex_; }

    /// Raises EVelkarPreviewNotInitialized before InitVelkarPreview; else sets
    /// the filter and runs the dialog. True when a file was chosen.
    bool Execute();
    /// Sets the filter of the year without running the dialog.
    void PrepareFilter();

    QString FileName() const;
    void SetFileName(const QString& path);
    void SetInitialDir(const QString& folder);

    /// The pane beside the file list.
    QTextEdit* PreviewPane() const { return preview_; }
    /// Shows the preview of a file (the plain dialog shows none).
    virtual void Preview(const QString& path);

private:
    QTextEdit* preview_;
    int aarIndex_ = 2;
    std::uint8_t filterAar_ = 0x0F;
    QString fileName_;
};

class TVpOpenPreviewDialog : public TVelkarOpenPreviewDialog {
    Q_OBJECT
public:
    explicit TVpOpenPreviewDialog(QWidget* owner = nullptr);
    void Preview(const QString& path) override;
};

/// Qt's form of a filter: one "description (mask)" text per entry, the masks
/// matched without regard to case.
QStringList QtNameFilters(int aarIndex, std::uint8_t filterAar);

} // namespace kursvang
