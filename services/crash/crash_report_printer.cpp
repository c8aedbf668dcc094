#include "kursvang/services/crash/crash_report_printer.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <memory>

namespace kursvang::crash {
namespace {

// Prints straight on a Qt printer: one line below the other, a new page when
// the page is full.
class QtCrashReportPrinter final : public CrashReportPrinter {
public:
    bool JobRunning() const override { return false; }
    void EndJob() override {}
    // The printer lives from the dialog to the end of the job only, so none
    // outlives the application object.
    bool ChoosePrinter(QWidget* parent) override {
        printer_ = std::make_unique<QPrinter>();
        QPrintDialog dialog(printer_.get(), parent);
        if (dialog.exec() == QDialog::Accepted)
            return true;
        printer_.reset();
        return false;
    }
    void PrintLines(const QStringList& lines, const QFont& font) override {
        if (!printer_)
            return;
        QPainter painter;
        if (painter.begin(printer_.get())) {
            painter.setFont(QFont(font, printer_.get()));
            QFontMetrics metrics(painter.font(), printer_.get());
            const int pageHeight = printer_->pageLayout().paintRectPixels(printer_->resolution()).height();
            int y = metrics.ascent();
            for (const QString& line : lines) {
                if (y > pageHeight) {
                    printer_->newPage();
                    y = metrics.ascent();
                }
                painter.drawText(0, y, line);
                y += metrics.lineSpacing();
            }
            painter.end();
        }
        printer_.reset();
    }

private:
    std::unique_ptr<QPrinter> printer_;
};

CrashReportPrinter* g_printer = nullptr;

} // namespace

CrashReportPrinter& CurrentCrashReportPrinter() {
    static QtCrashReportPrinter plain;
    return g_printer ? *g_printer : plain;
}

void SetCrashReportPrinter(CrashReportPrinter* printer) {
    g_printer = printer;
}

} // namespace kursvang::crash
