#include "platform/db/JournalGuard.h"

#include <sqlite3.h>

#include <mutex>

namespace dd::db::detail {
namespace {

sqlite3_vfs guardedLayer{};
// The default layer when the guarded one was registered: the one it stands on should nothing
// else be the default now.
sqlite3_vfs* systemLayer = nullptr;

sqlite3_vfs* Below() {
    sqlite3_vfs* layer = sqlite3_vfs_find(nullptr);
    return layer && layer != &guardedLayer ? layer : systemLayer;
}

int GuardedOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* out) {
    // Only a journal created for a write: a hot journal left by a crash is opened without
    // SQLITE_OPEN_CREATE to be rolled back, a temporary or statement journal is no file beside
    // the database.
    constexpr int kNewJournal = SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_CREATE;
    if (name && (flags & kNewJournal) == kNewJournal) {
        const int judged = JudgeNewJournal(sqlite3_filename_database(name));
        if (judged != SQLITE_OK) {
            file->pMethods = nullptr;
            return judged;
        }
    }
    sqlite3_vfs* below = Below();
    // The file object is sized for the layer the guarded one stood on when it was registered:
    // a default layer registered since that needs more room opens through that one instead.
    if (below->szOsFile > guardedLayer.szOsFile) below = systemLayer;
    return below->xOpen(below, name, file, flags, out);
}

int GuardedDelete(sqlite3_vfs*, const char* name, int syncDir) {
    return Below()->xDelete(Below(), name, syncDir);
}
int GuardedAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return Below()->xAccess(Below(), name, flags, out);
}
int GuardedFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return Below()->xFullPathname(Below(), name, size, out);
}
void* GuardedDlOpen(sqlite3_vfs*, const char* name) {
    return Below()->xDlOpen(Below(), name);
}
void GuardedDlError(sqlite3_vfs*, int size, char* out) {
    Below()->xDlError(Below(), size, out);
}
void (*GuardedDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return Below()->xDlSym(Below(), handle, symbol);
}
void GuardedDlClose(sqlite3_vfs*, void* handle) {
    Below()->xDlClose(Below(), handle);
}
int GuardedRandomness(sqlite3_vfs*, int size, char* out) {
    return Below()->xRandomness(Below(), size, out);
}
int GuardedSleep(sqlite3_vfs*, int microseconds) {
    return Below()->xSleep(Below(), microseconds);
}
int GuardedCurrentTime(sqlite3_vfs*, double* now) {
    return Below()->xCurrentTime(Below(), now);
}
int GuardedGetLastError(sqlite3_vfs*, int size, char* out) {
    return Below()->xGetLastError ? Below()->xGetLastError(Below(), size, out) : 0;
}
int GuardedCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) {
    sqlite3_vfs* below = Below();
    if (below->iVersion >= 2 && below->xCurrentTimeInt64)
        return below->xCurrentTimeInt64(below, now);
    double days = 0;
    const int rc = below->xCurrentTime(below, &days);
    *now = sqlite3_int64(days * 86400000.0);
    return rc;
}
int GuardedSetSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call) {
    sqlite3_vfs* below = Below();
    return below->iVersion >= 3 && below->xSetSystemCall ? below->xSetSystemCall(below, name, call)
                                                         : SQLITE_NOTFOUND;
}
sqlite3_syscall_ptr GuardedGetSystemCall(sqlite3_vfs*, const char* name) {
    sqlite3_vfs* below = Below();
    return below->iVersion >= 3 && below->xGetSystemCall ? below->xGetSystemCall(below, name)
                                                         : nullptr;
}
const char* GuardedNextSystemCall(sqlite3_vfs*, const char* name) {
    sqlite3_vfs* below = Below();
    return below->iVersion >= 3 && below->xNextSystemCall ? below->xNextSystemCall(below, name)
                                                          : nullptr;
}

}  // namespace

const char* GuardedFileLayer() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        sqlite3_initialize();
        systemLayer = sqlite3_vfs_find(nullptr);
        guardedLayer.iVersion = 3;
        // The file object is the default layer's own (the guarded layer hands it the open), and
        // so is the longest path: SQLite sizes its path buffers by the layer a database names.
        guardedLayer.szOsFile = systemLayer->szOsFile;
        guardedLayer.mxPathname = systemLayer->mxPathname;
        guardedLayer.zName = "guarded";
        guardedLayer.xOpen = GuardedOpen;
        guardedLayer.xDelete = GuardedDelete;
        guardedLayer.xAccess = GuardedAccess;
        guardedLayer.xFullPathname = GuardedFullPathname;
        guardedLayer.xDlOpen = GuardedDlOpen;
        guardedLayer.xDlError = GuardedDlError;
        guardedLayer.xDlSym = GuardedDlSym;
        guardedLayer.xDlClose = GuardedDlClose;
        guardedLayer.xRandomness = GuardedRandomness;
        guardedLayer.xSleep = GuardedSleep;
        guardedLayer.xCurrentTime = GuardedCurrentTime;
        guardedLayer.xGetLastError = GuardedGetLastError;
        guardedLayer.xCurrentTimeInt64 = GuardedCurrentTimeInt64;
        guardedLayer.xSetSystemCall = GuardedSetSystemCall;
        guardedLayer.xGetSystemCall = GuardedGetSystemCall;
        guardedLayer.xNextSystemCall = GuardedNextSystemCall;
        sqlite3_vfs_register(&guardedLayer, 0);
    });
    return guardedLayer.zName;
}

}  // namespace dd::db::detail
