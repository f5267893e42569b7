#pragma once
// A disk without room, as SQLite meets it, for the life of the object: SQLite's default file
// layer stands in for itself, but every write into a journal answers SQLITE_FULL, which is what
// its own layer answers a write that the system refuses with ENOSPC. The journal is created as
// on any disk (a new empty file needs no room on most file systems); the database files are
// read and written as ever. Only connections opened while the object lives are reached.

#include <sqlite3.h>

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

}  // namespace dd::test
