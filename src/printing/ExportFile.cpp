#include "printing/ExportFile.h"

#include "core/TextHelpers.h"
#include "platform/text/Codepage.h"

namespace dd::printing {

bool ExportFile::open(const QString& path) {
    text_.clear();
    return core::OpenOutputFile(path, file_);
}

void ExportFile::writeLine(const QString& text) {
    text_ += text;
    text_ += QStringLiteral("\r\n");
}

void ExportFile::write(const QString& text) {
    text_ += text;
}

void ExportFile::commit() {
    const QByteArray bytes = text::toCp1250(text_);
    if (file_.write(bytes) != bytes.size() || !file_.commit())
        throw ExportError(QStringLiteral("The file %1 could not be written: %2")
                              .arg(file_.fileName(), file_.errorString())
                              .toStdString());
    text_.clear();
}

}  // namespace dd::printing
