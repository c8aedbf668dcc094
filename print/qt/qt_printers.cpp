/*
 * Prints through QPrinter, either to an installed printer or to a PDF file, and lists both kinds
 * as printers to choose from. A PDF job asks for its file name in BeginJob, writes to a work file
 * and gives that the wanted name in EndJob; AbortJob discards it. The canvas exists as long as the
 * device and can measure at any time, but has a painter only between BeginJob and the end of the
 * job.
 */
#include "kursvang/print/qt_printers.h"

#include "kursvang/print/engine.h"
#include "kursvang/print/printer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace kursvang::print {

void InstallPictureReader();

namespace {
constexpr int kPdfResolution = 600;

// The question lives in a static inside the function, so it is constructed on first use, whichever
// source file's start-up code gets here first.
PdfFileQuestion& pdfFileQuestion() {
    static PdfFileQuestion question;
    return question;
}
} // namespace

void SetPdfFileQuestion(PdfFileQuestion question) {
    pdfFileQuestion() = std::move(question);
}

const PdfFileQuestion& CurrentPdfFileQuestion() {
    return pdfFileQuestion();
}

QtPrinterDevice::QtPrinterDevice() = default;

QtPrinterDevice::QtPrinterDevice(const std::string& printerName) {
    printer_ = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(QString::fromStdString(printerName)),
                                          QPrinter::HighResolution);
    // Coordinates start at the corner of the printable area, and Caps reports that area's size.
    // The PDF device below uses the full sheet with no margins instead.
    printer_->setFullPage(false);
    canvas_ = std::make_unique<QtCanvas>(printer_.get());
}

std::unique_ptr<QtPrinterDevice> QtPrinterDevice::Pdf(PdfFileQuestion askFile) {
    std::unique_ptr<QtPrinterDevice> d(new QtPrinterDevice());
    d->printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    d->printer_->setOutputFormat(QPrinter::PdfFormat);
    d->printer_->setResolution(kPdfResolution);
    d->printer_->setPageSize(QPageSize(QPageSize::A4));
    d->printer_->setFullPage(true);
    d->printer_->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    d->askFile_ = std::move(askFile);
    d->canvas_ = std::make_unique<QtCanvas>(d->printer_.get());
    return d;
}

std::unique_ptr<QtPrinterDevice> QtPrinterDevice::Pdf(const std::string& pdfFile) {
    if (pdfFile.empty()) {
        // Without a file name there is no question either, so BeginJob neither creates a work file
        // nor sets an output name. The virtual printers are opened this way.
        return Pdf(PdfFileQuestion());
    }
    return Pdf([pdfFile]() -> std::optional<std::string> { return pdfFile; });
}

// A device destroyed in the middle of a job aborts it, which also removes the work file.
QtPrinterDevice::~QtPrinterDevice() {
    if (painter_ && painter_->isActive()) {
        AbortJob();
    }
}

DeviceCaps QtPrinterDevice::Caps() {
    DeviceCaps c;
    c.HorzRes = printer_->width();
    c.VertRes = printer_->height();
    c.HorzSize = printer_->widthMM();
    c.VertSize = printer_->heightMM();
    c.LogPixelsX = printer_->logicalDpiX();
    c.LogPixelsY = printer_->logicalDpiY();
    return c;
}

void QtPrinterDevice::SetOrientation(TPrinterOrientation orientation) {
    printer_->setPageOrientation(orientation == TPrinterOrientation::poPortrait ? QPageLayout::Portrait
                                                                                : QPageLayout::Landscape);
}

TPrinterOrientation QtPrinterDevice::Orientation() const {
    return printer_->pageLayout().orientation() == QPageLayout::Portrait ? TPrinterOrientation::poPortrait
                                                                         : TPrinterOrientation::poLandscape;
}

void QtPrinterDevice::SetCopies(int copies) {
    printer_->setCopyCount(std::max(1, copies));
}

// Any other name leaves the paper as it was.
void QtPrinterDevice::SetPaper(const std::string& paperName) {
    if (paperName == "A4") {
        printer_->setPageSize(QPageSize(QPageSize::A4));
    } else if (paperName == "Letter") {
        printer_->setPageSize(QPageSize(QPageSize::Letter));
    }
}

void QtPrinterDevice::BeginJob() {
    printer_->setDocName(QString());
    if (askFile_) {
        const std::optional<std::string> file = askFile_();
        // No answer and an empty name both count as cancelling. This is settled before any file is
        // touched.
        if (!file || file->empty()) {
            throw EPrintCancelled();
        }
        // A print killed before its work file had the PDF's name left that file behind: no one holds it.
        platform::RemoveOrphanWorkFiles(*file);
        int err = 0;
        platform::WorkFile work = platform::WorkFile::Create(*file, "pdf", err);
        if (!work.IsOpen()) {
            throw EPrinter("PDF-filen kan ikke oprettes: " + *file);
        }
        // The members are set once the work file is open. The printer writes to the work file's
        // path, while pdfTarget_ keeps the name for EndJob and for error messages.
        pdfTarget_ = *file;
        workFile_ = std::move(work);
        printer_->setOutputFileName(QString::fromStdString(workFile_.Path()));
    }
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        painter_.reset();
        // Read before Discard, because the message depends on whether this was a PDF job.
        const bool pdf = workFile_.IsOpen();
        workFile_.Discard();
        throw EPrinter(pdf ? "PDF-filen kan ikke oprettes: " + pdfTarget_ : "Valgte printer er ugyldig");
    }
    canvas_->SetPainter(painter_.get());
}

void QtPrinterDevice::NewPage() {
    if (!printer_->newPage()) {
        throw EPrinter("Valgte printer er ugyldig");
    }
}

void QtPrinterDevice::EndJob() {
    // The canvas must drop its pointer before the painter is destroyed below.
    canvas_->SetPainter(nullptr);
    bool written = true;
    if (painter_) {
        // Ending the painter makes Qt write the rest of the PDF, so it has to happen before the
        // work file takes the target's name. If either step fails, the work file is discarded and
        // the caller gets an exception.
        written = painter_->end();
        painter_.reset();
    }
    if (workFile_.IsOpen()) {
        int err = 0;
        if (!written || !workFile_.Replace(pdfTarget_, false, err)) {
            workFile_.Discard();
            throw EPrinter("PDF-filen kan ikke gemmes: " + pdfTarget_);
        }
    }
}

void QtPrinterDevice::AbortJob() {
    canvas_->SetPainter(nullptr);
    if (painter_) {
        // Called while the painter is still active, so that ending it afterwards closes a job
        // already marked as aborted.
        printer_->abort();
        if (painter_->isActive()) {
            painter_->end();
        }
        painter_.reset();
    }
    // Nothing of an abandoned job stays behind; a file it was to replace stays as it was.
    workFile_.Discard();
}

std::vector<std::string> QtPrinterBackend::PrinterNames() {
    std::vector<std::string> names;
    for (const QString& n : QPrinterInfo::availablePrinterNames()) {
        names.push_back(n.toStdString());
    }
    // The PDF entry is added last and is present even when the system has no printers.
    names.emplace_back(kPdfFilePrinterName);
    return names;
}

std::string QtPrinterBackend::DefaultPrinterName() {
    // Without a system default a print still goes somewhere: to a PDF file.
    const std::string name = QPrinterInfo::defaultPrinterName().toStdString();
    return name.empty() ? std::string(kPdfFilePrinterName) : name;
}

std::unique_ptr<PrinterDevice> QtPrinterBackend::OpenPrinter(const std::string& name) {
    if (name == kPdfFilePrinterName) {
        // The question of the moment, asked when a job starts.
        return QtPrinterDevice::Pdf([]() -> std::optional<std::string> {
            // Looked up when the job begins and not when the printer is opened, so a question set
            // in between is the one asked. With no question set the answer is empty, which
            // BeginJob treats as cancelled.
            const PdfFileQuestion& ask = CurrentPdfFileQuestion();
            return ask ? ask() : std::nullopt;
        });
    }
    QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(name));
    // A name the system does not know gives a null pointer, which the caller must check for.
    if (info.isNull()) {
        return nullptr;
    }
    return std::make_unique<QtPrinterDevice>(name);
}

std::unique_ptr<PrinterDevice> QtPrinterBackend::OpenVirtualPrinter() {
    return QtPrinterDevice::Pdf("");
}

std::unique_ptr<PrinterDevice> PdfFilePrinterBackend::OpenPrinter(const std::string& /*name*/) {
    return QtPrinterDevice::Pdf(pdfFile_);
}

std::unique_ptr<PrinterDevice> PdfFilePrinterBackend::OpenVirtualPrinter() {
    return QtPrinterDevice::Pdf("");
}

void InstallQtPrinters() {
    // The picture size reader is installed along with the printers, so one call at start-up sets
    // up both.
    InstallPictureReader();
    QwPrinter().SetBackend(std::make_unique<QtPrinterBackend>());
}

} // namespace kursvang::print
