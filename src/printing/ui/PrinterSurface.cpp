#include "printing/ui/PrinterSurface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <utility>

#include "core/FileAside.h"
#include "core/TextHelpers.h"
#include "platform/db/DbError.h"
#include "platform/gui/DialogBackend.h"

namespace dd::printing {

PrinterSurface::PrinterSurface(const QString& printerName)
    : name_(printerName), pdf_(printerName == kPdfPrinterName) {
    renewPrinter();
}

// Qt's PDF engine (which the printers of the system print through too) keeps the state of
// its output stream from one job to the next: once a write of a job has failed (no room on
// the disk), every later job of the same printer writes nothing at all. So a job that fails
// leaves a new printer of the same settings behind it, as the printing was before the job.
void PrinterSurface::renewPrinter() {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (pdf_) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setPageSize(QPageSize(QPageSize::A4));
        printer->setPageMargins(QMarginsF(6, 6, 6, 6), QPageLayout::Millimeter);
    } else {
        printer->setPrinterName(name_);
    }
    if (printer_) printer->setPageLayout(printer_->pageLayout());
    printer_ = std::move(printer);
}

namespace {

// The failure of a write of the PDF at path, as every writer of a file tells it.
QString cannotWrite(const QString& path, core::WriteFault fault) {
    return core::CannotWriteLine(fault).replace('#', QDir::toNativeSeparators(path));
}

// Whether the PDF held ends with its trailer. The printer drops the errors of its own writes, so
// a PDF that found no room on the disk is only told by its end: it stops short of "%%EOF".
bool pdfWhole(const QString& held) {
    QFile file(held);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16) return false;
    if (!file.seek(file.size() - 16)) return false;
    return file.read(16).trimmed().endsWith("%%EOF");
}

}  // namespace

// A job still open here was abandoned: its PDF is not put in place.
PrinterSurface::~PrinterSurface() {
    if (painter_.isActive()) painter_.end();
    pdfBuilt_.reset();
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

bool PrinterSurface::startPdfFile(const QString& target) {
    pdfTarget_ = target;
    targetExisted_ = QFileInfo::exists(target);
    // A link that leads nowhere or round, or a folder under the name, says so; a file the
    // rename could not replace as the planner may (a read-only file, a missing folder) is one
    // that cannot be written.
    const core::WriteCheck check = core::CheckWriteTarget(target);
    if (check.refused()) {
        fail(check.refusal == core::WriteRefusal::WriteProtected
                 ? cannotWrite(target, core::WriteFault::Other)
                 : check.message());
        return false;
    }
    try {
        pdfBuilt_ = std::make_unique<core::BuiltFile>(target, core::kWorkPrinting);
    } catch (const core::WriteRefused& e) {
        // The link changed since it was checked.
        fail(e.check().message());
        return false;
    } catch (const db::DbError& e) {
        fail(cannotWrite(target, core::WriteFaultOf(e)));
        return false;
    }
    // The printer writes into the file as it is, so the file stays locked while it is built.
    // It opens the file by a name of the descriptor held, never by the file's name in the
    // folder: a link a neighbour puts there is not followed.
    printer_->setOutputFileName(pdfBuilt_->heldPath());
    return true;
}

void PrinterSurface::finishPdfFile() {
    const std::unique_ptr<core::BuiltFile> built = std::move(pdfBuilt_);
    if (!built) return;
    if (!failed_ && pdfWhole(built->heldPath())) {
        if (lastLook_) lastLook_();
        try {
            built->putInPlace();
            return;
        } catch (const db::DbError& e) {
            fail(core::CannotWriteText(e, pdfTarget_));
        }
    } else if (core::NoRoomLeftFor(*built)) {
        // Whatever the printer made of it (a sheet refused, a PDF cut short), the cause
        // is the disk's, and the planner is told so.
        failed_ = false;
        fail(cannotWrite(pdfTarget_, core::WriteFault::NoRoom));
    } else {
        fail(cannotWrite(pdfTarget_, core::WriteFault::Other));
    }
    // What became of the file of that name: the PDF is removed with the file built.
    error_ += QStringLiteral("\r\n") + core::KeptFileText(pdfTarget_, targetExisted_);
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
    // The dialog's own question would name a link, not the file written over.
    request.confirmOverwrite = false;
    const std::optional<QString> path = core::ChooseFileToWrite(
        [&request](const QString& folder, const QString& fileName) {
            request.folder = folder;
            request.fileName = fileName;
            return gui::dialogs().saveFile(request);
        },
        request.folder, request.fileName);
    if (!path || path->trimmed().isEmpty()) return false;
    chosenFile_ = *path;
    return true;
}

DocumentStart PrinterSurface::beginDocument() {
    if (painter_.isActive()) painter_.end();
    pdfBuilt_.reset();
    failed_ = false;
    error_.clear();
    chosenFile_.clear();
    pendingPage_ = false;
    if (pdf_) {
        QString target = std::exchange(outputFile_, QString());
        if (target.isEmpty()) {
            if (!askForFile()) return DocumentStart::Cancelled;
            target = chosenFile_;
        }
        if (!startPdfFile(target)) {
            // Refused before anything was written.
            error_ += QStringLiteral("\r\n") + core::KeptFileText(target, targetExisted_);
            renewPrinter();
            return DocumentStart::Failed;
        }
    }
    if (!painter_.begin(printer_.get())) {
        if (!pdf_) fail(QStringLiteral("The printer does not accept the document."));
        finishPdfFile();
        renewPrinter();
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

// The printer drops what it has of the job; a PDF being written is removed, the file of its
// name left as it was.
void PrinterSurface::abortDocument() {
    pendingPage_ = false;
    if (!painter_.isActive() && !pdfBuilt_) return;
    if (painter_.isActive()) {
        printer_->abort();
        painter_.end();
    }
    pdfBuilt_.reset();
    renewPrinter();
}

void PrinterSurface::endDocument() {
    pendingPage_ = false;
    if (!painter_.isActive()) return;
    if (!painter_.end()) fail(QStringLiteral("The document could not be finished."));
    if (printer_->printerState() == QPrinter::Error)
        fail(QStringLiteral("The printer reported an error."));
    finishPdfFile();
    if (failed_) renewPrinter();
}

}  // namespace dd::printing
