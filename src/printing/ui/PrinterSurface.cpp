#include "printing/ui/PrinterSurface.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <utility>

#include "core/FileAside.h"
#include "core/MGlavni.h"
#include "core/TextHelpers.h"
#include "platform/db/DbError.h"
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

namespace {

QString cannotWrite(const QString& path) {
    return QStringLiteral("The file %1 cannot be written.").arg(QDir::toNativeSeparators(path));
}

QString diskFull(const QString& path) {
    return core::SubstituteHash(QString::fromLatin1(core::kDiskFullText),
                                QDir::toNativeSeparators(path), false);
}

// A failure of the files layer, told as a full disk where it was one.
QString cannotWrite(const QString& path, const db::DbError& error) {
    return error.isDiskFull() ? diskFull(path) : cannotWrite(path);
}

// Whether the PDF held ends with its trailer. The printer drops the errors of its own writes, so
// a PDF that found no room on the disk is only told by its end: it stops short of "%%EOF".
bool pdfWhole(const QString& held) {
    QFile file(held);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16) return false;
    if (!file.seek(file.size() - 16)) return false;
    return file.read(16).trimmed().endsWith("%%EOF");
}

// Whether the disk of the file held has no room: a block more is refused as such. What the
// probe adds goes with the file, which is not put in place.
bool noRoomFor(const QString& held) {
    const int fd = ::open(QFile::encodeName(held).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return false;
    const QByteArray block(64 * 1024, '\n');
    // A write cut short by the end of the room says so only when tried again.
    ssize_t written = ::write(fd, block.constData(), size_t(block.size()));
    if (written >= 0 && written < block.size())
        written = ::write(fd, block.constData(), size_t(block.size() - written));
    const bool full = written < 0 && (errno == ENOSPC || errno == EDQUOT);
    ::close(fd);
    return full;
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
    // A link that leads nowhere or round, or a folder under the name, says so; a file the
    // rename could not replace as the planner may (a read-only file, a missing folder) is one
    // that cannot be written.
    const core::WriteCheck check = core::CheckWriteTarget(target);
    if (check.refused()) {
        fail(check.refusal == core::WriteRefusal::WriteProtected ? cannotWrite(target)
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
        fail(cannotWrite(target, e));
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
    if (!built || failed_) return;
    if (!pdfWhole(built->heldPath())) {
        fail(noRoomFor(built->heldPath()) ? diskFull(pdfTarget_) : cannotWrite(pdfTarget_));
        return;
    }
    try {
        built->putInPlace();
    } catch (const core::TakenWhileBuilt& e) {
        fail(e.message());
    } catch (const db::DbError& e) {
        fail(cannotWrite(pdfTarget_, e));
    }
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
        if (!startPdfFile(target)) return DocumentStart::Failed;
    }
    if (!painter_.begin(printer_.get())) {
        fail(pdf_ ? cannotWrite(pdfTarget_)
                  : QStringLiteral("The printer does not accept the document."));
        finishPdfFile();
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
    if (!painter_.isActive()) return;
    printer_->abort();
    painter_.end();
    pdfBuilt_.reset();
}

void PrinterSurface::endDocument() {
    pendingPage_ = false;
    if (!painter_.isActive()) return;
    if (!painter_.end()) fail(QStringLiteral("The document could not be finished."));
    if (printer_->printerState() == QPrinter::Error)
        fail(QStringLiteral("The printer reported an error."));
    finishPdfFile();
}

}  // namespace dd::printing
