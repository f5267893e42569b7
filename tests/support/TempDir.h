#pragma once
// A temporary folder for one test; removed with everything in it when the test ends.

#include <QString>
#include <QTemporaryDir>

namespace dd::test {

class TempDir {
public:
    TempDir();
    QString path() const { return dir_.path(); }
    // The path of a file name inside the folder.
    QString file(const QString& name) const;

private:
    QTemporaryDir dir_;
};

}  // namespace dd::test
