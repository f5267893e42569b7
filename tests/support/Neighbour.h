#pragma once
// Another user of the machine, for the tests of what a neighbour can do in a folder that both
// may write into: his steps run as the user nobody (uid 65534) through setpriv, in a process
// of their own, so the system treats them as it treats his.

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace dd::test {

inline constexpr uid_t kNeighbourUid = 65534;

// Why no neighbour can act in these tests; empty when one can.
inline QString NoNeighbour() {
    if (::geteuid() != 0) return QStringLiteral("only the superuser can act as another user");
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        return QStringLiteral("no setpriv to act as another user");
    return QString();
}

// Runs script (sh) as the neighbour, with args as "$1", "$2" ...; true when it ended well.
inline bool AsNeighbour(const QString& script, const QStringList& args = {}) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QStringLiteral("setpriv"),
                  QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                              QStringLiteral("--clear-groups"), QStringLiteral("sh"),
                              QStringLiteral("-c"), script, QStringLiteral("sh")} +
                      args);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// A shared folder at folder (world-writable, sticky: /tmp's kind) holding a link of the
// neighbour's named name that leads to target; the link's path, or empty when it cannot be
// made (NoNeighbour says why).
inline QString NeighboursLinkInASharedFolder(const QString& folder, const QString& name,
                                             const QString& target) {
    if (!NoNeighbour().isEmpty() || !QDir().mkpath(folder)) return QString();
    const QByteArray shared = QFile::encodeName(folder);
    const QByteArray link = QFile::encodeName(folder + '/' + name);
    if (::chmod(shared.constData(), 01777) != 0 ||
        ::symlink(QFile::encodeName(target).constData(), link.constData()) != 0 ||
        ::lchown(link.constData(), kNeighbourUid, kNeighbourUid) != 0)
        return QString();
    return folder + '/' + name;
}

}  // namespace dd::test
