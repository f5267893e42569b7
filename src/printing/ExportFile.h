#pragma once
// One export file: Windows-1250 text with CR LF at every line end, built aside and renamed
// into place only when the export has written all of it, so a failure or a crash never
// leaves half a file where the planner expects a whole one.
//
// open() asks CanWriteOutputFile, which tells the planner when the file cannot be written;
// the export then writes nothing. commit() writes it through the one helper that puts a
// built file in place (WriteFileOver, core/FileAside.h), also where a link leads. The text is
// gathered in memory and converted to the code page once on commit(). A failure of the disk
// on commit throws ExportError, the files layer's error as it was (a full disk stays a full
// disk, its file named), which the writer says as every writer of a file does (the exports of
// ReportExport.h answer it as their failure, the site names the file among its failures).
// An ExportFile destroyed without commit() leaves the target as it was.

#include <QString>

#include "core/FileAside.h"
#include "platform/db/DbError.h"

namespace dd::printing {

class ExportError : public db::DbError {
  public:
    explicit ExportError(const db::DbError& failure)
        : db::DbError(failure), fault_(core::WriteFaultOf(failure)) {}
    // Why the file was not written, as the failure said it before it was wrapped here (a file
    // taken while it was built is no error of the disk).
    core::WriteFault fault() const { return fault_; }

  private:
    core::WriteFault fault_;
};

class ExportFile {
  public:
    // False (and reported on the status line) when the file cannot be written. A file the
    // program names itself (a page of a site) replaces a link under its name
    // (core::LinkUse::Replace); the one the planner named is written where its link leads.
    bool open(const QString& path, core::LinkUse links = core::LinkUse::Follow);
    // text and a line end.
    void writeLine(const QString& text);
    // text without a line end.
    void write(const QString& text);
    // Writes the file and puts it in place of the target.
    void commit();

  private:
    QString path_;
    core::LinkUse links_ = core::LinkUse::Follow;
    QString text_;
};

}  // namespace dd::printing
