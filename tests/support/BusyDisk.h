#pragma once
// A disk kept busy: writers that sync every block they write (as a backup or an indexer does
// beside the program), each a shell loop of dd into a file of its own in folder, for at most
// maxSeconds, ended with their files when the object goes.
//
//   test::BusyDisk disk(4, tempDir.path());   // four writers until disk goes

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <string>
#include <vector>

namespace dd::test {

class BusyDisk {
  public:
    BusyDisk(int writers, const QString& folder, int maxSeconds = 120) : folder_(folder) {
        QDir().mkpath(folder_);
        for (int i = 0; i < writers; ++i) {
            const std::string file = QDir(folder_).filePath(QStringLiteral("busy%1").arg(i)).toStdString();
            const std::string loop = "end=$(($(date +%s) + " + std::to_string(maxSeconds) +
                                     ")); while [ $(date +%s) -lt $end ]; do dd if=/dev/zero of='" +
                                     file + "' bs=4k count=256 oflag=dsync 2>/dev/null; done";
            const pid_t pid = fork();
            if (pid == 0) {
                setpgid(0, 0);  // the loop and its dd end together
                execl("/bin/sh", "sh", "-c", loop.c_str(), static_cast<char*>(nullptr));
                _exit(127);
            }
            if (pid > 0) {
                setpgid(pid, pid);
                writers_.push_back(pid);
            }
        }
    }
    ~BusyDisk() {
        for (const pid_t pid : writers_) {
            kill(-pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        for (int i = 0; i < int(writers_.size()); ++i)
            QFile::remove(QDir(folder_).filePath(QStringLiteral("busy%1").arg(i)));
    }
    BusyDisk(const BusyDisk&) = delete;
    BusyDisk& operator=(const BusyDisk&) = delete;

  private:
    QString folder_;
    std::vector<pid_t> writers_;
};

}  // namespace dd::test
