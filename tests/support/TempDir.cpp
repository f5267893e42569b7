/*
 * Creates a uniquely named folder under the system's temporary one, through QTemporaryDir.
 */
#include "support/TempDir.h"

#include <QDir>

namespace dd::test {

TempDir::TempDir() : dir_(QDir::tempPath() + "/dada-test-XXXXXX") {}

QString TempDir::file(const QString& name) const { return QDir(dir_.path()).filePath(name); }

}  // namespace dd::test
