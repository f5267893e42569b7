/*
 * Collects an export's text in memory and writes it in one go; open() comes first, since it clears
 * the old text and sets the path and link rule that commit() uses.
 */
#include "printing/ExportFile.h"

#include "core/FileAside.h"
#include "core/TextHelpers.h"
#include "platform/db/DbError.h"
#include "platform/text/Codepage.h"

namespace dd::printing {

bool ExportFile::open(const QString& path, core::LinkUse links) {
    text_.clear();
    path_ = path;
    links_ = links;
    return core::CanWriteOutputFile(path, links);
}

void ExportFile::writeLine(const QString& text) {
    text_ += text;
    text_ += QStringLiteral("\r\n");
}

void ExportFile::write(const QString& text) {
    text_ += text;
}

void ExportFile::commit() {
    try {
        core::WriteFileOver(path_, text::toCp1250(text_), links_);
    } catch (const db::DbError& error) {
        throw ExportError(error);
    }
    // Reached only after a successful write.
    text_.clear();
}

}  // namespace dd::printing
