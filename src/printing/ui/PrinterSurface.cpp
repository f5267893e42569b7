#include "printing/ui/PrinterSurface.h"

#include <QDir>
#include <QStandardPaths>

#include "platform/gui/DialogBackend.h"

namespace dd::printing {

PrinterSurface::PrinterSurface(const QString& printerName)
    : name_(printerName),
      pdf_(printerName == kPdfPrinterName),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    if (pdf_) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setPageSize(QPageSize(QPageSize::A4));
        printer_->setPageMargins(QMarginsF(6, 6, 6, 6), QPageLayout::Millimeter);
        return;
    }
    printer_->setPrinterName(printerName);
}

PrinterSurface::~PrinterSurface() {
    if (painter_.isActive()) painter_.end();
}

double PrinterSurface::pixelsPerTwip() const {
    return printer_->resolution() / 1440.0;
}

double PrinterSurface::scaleWidth() const {
    return printer_->pageLayout().paintRectPixels(printer_->resolution()).width() / pixelsPerTwip();
}

double PrinterSurface::scaleHeight() const {
    return printer_->pageLayout().paintRectPixels(printer_->resolution()).height() /
           pixelsPerTwip();
}

void PrinterSurface::fail(const QString& text) {
    if (failed_) return;
    failed_ = true;
    error_ = text;
}

bool PrinterSurface::askForFile() {
    gui::FileRequest request;
    request.title = kPdfPrinterName;
    request.folder = proposedFolder_.isEmpty()
                         ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                         : proposedFolder_;
    request.fileName = proposedName_.isEmpty() ? QStringLiteral("Report.pdf") : proposedName_;
    request.filter = QStringLiteral("PDF files (*.pdf)");
    request.mustExist = false;
    chosenFile_.clear();
    const std::optional<QString> path = gui::dialogs().saveFile(request);
    if (!path || path->trimmed().isEmpty()) return false;
    chosenFile_ = *path;
    printer_->setOutputFileName(*path);
    return true;
}

DocumentStart PrinterSurface::beginDocument() {
    if (painter_.isActive()) painter_.end();
    failed_ = false;
    error_.clear();
    chosenFile_.clear();
    pendingPage_ = false;
    if (pdf_) {
        if (!outputFile_.isEmpty()) {
            printer_->setOutputFileName(outputFile_);
            outputFile_.clear();
        } else if (!askForFile()) {
            return DocumentStart::Cancelled;
        }
    }
    if (!painter_.begin(printer_.get())) {
        fail(pdf_ ? QStringLiteral("The file %1 cannot be written.")
                        .arg(QDir::toNativeSeparators(printer_->outputFileName()))
                  : QStringLiteral("The printer does not accept the document."));
        return DocumentStart::Failed;
    }
    return DocumentStart::Started;
}

void PrinterSurface::newPage() {
    if (!painter_.isActive()) return;
    if (pendingPage_ && !printer_->newPage()) fail(QStringLiteral("A new sheet was refused."));
    pendingPage_ = true;
}

QPainter* PrinterSurface::beginDrawing() {
    if (!painter_.isActive() || failed_) return nullptr;
    if (pendingPage_) {
        pendingPage_ = false;
        if (!printer_->newPage()) {
            fail(QStringLiteral("A new sheet was refused."));
            return nullptr;
        }
    }
    return &painter_;
}

void PrinterSurface::endDocument() {
    pendingPage_ = false;
    if (!painter_.isActive()) return;
    if (!painter_.end()) fail(QStringLiteral("The document could not be finished."));
    if (printer_->printerState() == QPrinter::Error)
        fail(QStringLiteral("The printer reported an error."));
}

}  // namespace dd::printing
