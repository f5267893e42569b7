#pragma once
// A printer as the report engine's drawing surface: a QPrinter with a QPainter that lives
// for one print job. The printable area is the printer's paint rectangle; the painter's
// origin is its top-left corner.
//
// A sheet begun by newPage is only started on the device when something is drawn on it or
// another newPage follows, so the job's last newPage leaves no blank sheet. Device errors
// are kept (failed, errorText) for the engine to report; nothing is swallowed here.
//
// The PDF printer writes a file: it asks for the file name when a job begins, unless one was
// given beforehand, and before a file that exists is written over (core::ChooseFileToWrite);
// cancelling that question cancels the job. The question proposes the
// folder and name the printing window gave (setProposedFile; "Report.pdf" in the documents
// folder without one) and keeps the path chosen (ChosenFile).
//
// The PDF is written into a file beside the chosen one ("<name>.printing-XXXXXX") and renamed
// over it only when the job ends without an error, so the chosen name holds the file it held
// before or the whole new PDF whenever the program stops; a job that fails or is abandoned
// removes its file, and the next job for the name removes one a stopped program left. The
// printer opens that file through the descriptor that holds it, and the file takes the chosen
// name only while its own name still holds it: what a neighbour puts under that name in a
// shared folder is neither written nor put in place, and the job fails naming the file. A
// chosen name that is another user's link in a shared folder fails the job before anything
// is written (core::CheckWriteTarget), naming the link.

#include <QPainter>
#include <QPrinter>
#include <functional>
#include <memory>

#include "printing/ui/PainterSurface.h"

namespace dd::core {
class BuiltFile;
}

namespace dd::printing {

// The name of the printer that is always there.
inline const QString kPdfPrinterName = QStringLiteral("Print to PDF");

class PrinterSurface : public PainterSurface {
  public:
    // An installed printer by its name, or the PDF printer for kPdfPrinterName.
    explicit PrinterSurface(const QString& printerName);
    ~PrinterSurface() override;

    QPrinter& printer() { return *printer_; }
    bool isPdf() const { return pdf_; }
    // The file the PDF printer writes next, without asking (empty: ask).
    void setOutputFile(const QString& path) { outputFile_ = path; }
    // What the next question for the PDF file proposes: a folder (empty: the documents
    // folder) and a file name (empty: "Report.pdf"). Forgets the file chosen before.
    void setProposedFile(const QString& folder, const QString& fileName) {
        proposedFolder_ = folder;
        proposedName_ = fileName;
        chosenFile_.clear();
    }
    // The path the planner chose at the last question (empty when none was asked or it was
    // cancelled).
    QString ChosenFile() const { return chosenFile_; }

    // Called once a PDF has been written whole, just before it is put in place; a look that
    // throws (a print stopped by Esc) keeps it from its place, and the file built is removed,
    // the file of its name left as it was. Writing a long PDF is the longest stretch of a
    // print, and a stop asked for meanwhile is heard here.
    void setLastLook(std::function<void()> look) { lastLook_ = std::move(look); }

    double scaleWidth() const override;
    double scaleHeight() const override;
    QString deviceName() const override { return name_; }
    void clear() override {}

    DocumentStart beginDocument() override;
    void newPage() override;
    void endDocument() override;
    void abortDocument() override;
    bool failed() const override { return failed_; }
    QString errorText() const override { return error_; }

  protected:
    QPaintDevice* device() override { return printer_.get(); }
    double pixelsPerTwip() const override;
    QPainter* beginDrawing() override;

  private:
    void fail(const QString& text);
    bool askForFile();
    // Starts the PDF beside target; false (the failure kept) when it cannot be written.
    bool startPdfFile(const QString& target);
    // Puts a PDF that was written whole in place of its target, or removes it.
    void finishPdfFile();
    // Puts a new printer of the same settings in place of the one whose job failed.
    void renewPrinter();

    QString name_;
    bool pdf_ = false;
    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    QString outputFile_;
    QString proposedFolder_;
    QString proposedName_;
    QString chosenFile_;
    QString pdfTarget_;                          // the file the job's PDF replaces
    bool targetExisted_ = false;                 // whether a file of that name was there
    std::unique_ptr<core::BuiltFile> pdfBuilt_;  // the file the job writes, beside it
    bool pendingPage_ = false;
    std::function<void()> lastLook_;
    bool failed_ = false;
    QString error_;
};

}  // namespace dd::printing
