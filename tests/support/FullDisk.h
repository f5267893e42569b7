#pragma once
// A disk without room, as SQLite meets it, for the life of the object: SQLite's default file
// layer stands in for itself, but every write into a journal answers SQLITE_FULL, which is what
// its own layer answers a write that the system refuses with ENOSPC. The journal is created as
// on any disk (a new empty file needs no room on most file systems); the database files are
// read and written as ever. Only connections opened while the object lives are reached.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <cerrno>
#include <cstddef>
#include <filesystem>

namespace dd::test {

class FullDisk {
  public:
    FullDisk() : real_(sqlite3_vfs_find(nullptr)) {
        vfs_ = *real_;
        vfs_.zName = "full-disk";
        vfs_.pNext = nullptr;
        vfs_.xOpen = &Open;
        current_ = this;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FullDisk() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
        current_ = nullptr;
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // How many writes found no room: none means SQLite never tried to write a journal.
    int refusedWrites() const { return refused_; }

  private:
    static int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* out) {
        const int rc = current_->real_->xOpen(current_->real_, name, file, flags, out);
        if (rc != SQLITE_OK || !(flags & SQLITE_OPEN_MAIN_JOURNAL) || !file->pMethods) return rc;
        current_->journal_ = *file->pMethods;
        current_->journal_.xWrite = &Write;
        file->pMethods = &current_->journal_;
        return rc;
    }
    static int Write(sqlite3_file*, const void*, int, sqlite3_int64) {
        ++current_->refused_;
        return SQLITE_FULL;
    }

    static inline FullDisk* current_ = nullptr;
    sqlite3_vfs* real_;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods journal_{};
    int refused_ = 0;
};

// A disk that is full indeed: a small file system of the test's own, mounted where no other
// process sees it (a mount namespace of its own). The running test runs itself again in that
// namespace, with the file system on folder; there, mounted names it. Outside, the outcome of
// that run is checked here, and mounted stays empty; where nothing can be mounted so, skipped
// says why.
struct OwnFileSystem {
    QString mounted;
    QString skipped;
};

inline OwnFileSystem RunInOwnFileSystem(const QString& folder) {
    OwnFileSystem fs;
    fs.mounted = qEnvironmentVariable("DADA_FULL_DISK");
    if (!fs.mounted.isEmpty()) return fs;
    const QString unshare = QStandardPaths::findExecutable("unshare");
    if (unshare.isEmpty()) {
        fs.skipped = "no unshare to mount a file system of its own";
        return fs;
    }
    if (!QDir().mkpath(folder)) {
        ADD_FAILURE() << "no folder " << folder.toStdString();
        return fs;
    }
    const ::testing::TestInfo* self = ::testing::UnitTest::GetInstance()->current_test_info();
    QStringList args = ::geteuid() == 0 ? QStringList{"-m"} : QStringList{"-r", "-m"};
    args << "sh"
         << "-c"
         << "mount -t tmpfs -o size=4m tmpfs \"$1\" || exit 77; "
            "DADA_FULL_DISK=\"$1\" exec \"$2\" --gtest_filter=\"$3\""
         << "sh" << folder
         << QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string())
         << QString("%1.%2").arg(self->test_suite_name(), self->name());
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(unshare, args);
    if (!run.waitForFinished(120000)) {
        ADD_FAILURE() << "the run in a file system of its own did not end";
        return fs;
    }
    const QString output = QString::fromLocal8Bit(run.readAll());
    if (run.exitCode() == 77 || output.contains("unshare failed")) {
        fs.skipped = "no file system of its own can be mounted here: " + output.trimmed();
        return fs;
    }
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    return fs;
}

// A quota that is spent, as the system answers a write past it (EDQUOT): the running test runs
// itself again in a process where every positioned write (pwrite, which the files layer and
// SQLite write files with) and every fallocate fails so, by a seccomp filter on all its
// threads. There, spent is true; outside, the outcome of that run is checked here. Where no
// filter can be set, skipped says why.
struct SpentQuota {
    bool spent = false;
    QString skipped;
};

inline bool RefuseWritesAsOverQuota() {
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
    sock_filter code[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_pwrite64, 4, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_pwritev, 3, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_pwritev2, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fallocate, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EDQUOT & SECCOMP_RET_DATA)),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof code / sizeof code[0]), code};
    return ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_TSYNC, &program) ==
           0;
}

inline SpentQuota RunWithSpentQuota() {
    SpentQuota quota;
#if !defined(__x86_64__)
    quota.skipped = "no filter of the system's calls is set up for this machine";
    return quota;
#endif
    if (qEnvironmentVariableIsSet("DADA_SPENT_QUOTA")) {
        quota.spent = RefuseWritesAsOverQuota();
        if (!quota.spent) ::_exit(77);
        return quota;
    }
    const ::testing::TestInfo* self = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DADA_SPENT_QUOTA", "1");
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string()),
              {QString("--gtest_filter=%1.%2").arg(self->test_suite_name(), self->name())});
    if (!run.waitForFinished(120000)) {
        ADD_FAILURE() << "the run with a spent quota did not end";
        return quota;
    }
    const QString output = QString::fromLocal8Bit(run.readAll());
    if (run.exitCode() == 77) {
        quota.skipped = "no filter of the system's calls can be set here";
        return quota;
    }
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    return quota;
}

// Fills the file system of folder up, but for about room bytes.
inline void FillDisk(const QString& folder, qint64 room = 0) {
    const QString spare = folder + "/spare";
    if (room > 0) {
        QFile kept(spare);
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
        ASSERT_EQ(kept.write(QByteArray(int(room), 's')), room);
    }
    const int fd = ::open(QFile::encodeName(folder + "/filler").constData(),
                          O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    const QByteArray block(4096, 'x');
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    ASSERT_EQ(errno, ENOSPC);
    ::close(fd);
    if (room > 0) ASSERT_TRUE(QFile::remove(spare));
}

}  // namespace dd::test
