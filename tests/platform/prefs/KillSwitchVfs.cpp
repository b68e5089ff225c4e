#include "platform/prefs/KillSwitchVfs.h"

#include <sqlite3.h>

#include <csignal>
#include <cstdlib>

namespace rl::test {
namespace {

sqlite3_vfs* gBase = nullptr;
sqlite3_vfs gVfs;
int gKillAt = 0;  // 0: not armed
int gSteps = 0;
bool gTear = false;

struct File {
    sqlite3_file base;
    sqlite3_file* real;  // the default layer's file, stored right after this struct
};

sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

bool lastStep() {
    return gKillAt > 0 && ++gSteps == gKillAt;
}

int fileWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    if (lastStep()) {
        if (gTear) real(f)->pMethods->xWrite(real(f), data, amount / 2, offset);
        std::raise(SIGKILL);
    }
    return real(f)->pMethods->xWrite(real(f), data, amount, offset);
}

int fileClose(sqlite3_file* f) {
    return real(f)->pMethods->xClose(real(f));
}
int fileRead(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return real(f)->pMethods->xRead(real(f), data, amount, offset);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return real(f)->pMethods->xTruncate(real(f), size);
}
int fileSync(sqlite3_file* f, int flags) {
    if (lastStep()) std::raise(SIGKILL);
    return real(f)->pMethods->xSync(real(f), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    return real(f)->pMethods->xFileSize(real(f), size);
}
int fileLock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xLock(real(f), level);
}
int fileUnlock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xUnlock(real(f), level);
}
int fileCheckReservedLock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int fileSectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int fileDeviceCharacteristics(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int fileShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f) {
    real(f)->pMethods->xShmBarrier(real(f));
}
int fileShmUnmap(sqlite3_file* f, int deleteFlag) {
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}
int fileFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return real(f)->pMethods->xFetch(real(f), offset, amount, out);
}
int fileUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
    return real(f)->pMethods->xUnfetch(real(f), offset, p);
}

const sqlite3_io_methods gMethods = {
    3,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    fileShmMap,
    fileShmLock,
    fileShmBarrier,
    fileShmUnmap,
    fileFetch,
    fileUnfetch,
};

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    int rc = gBase->xOpen(gBase, name, file->real, flags, outFlags);
    file->base.pMethods = file->real->pMethods ? &gMethods : nullptr;
    return rc;
}

}  // namespace

void KillSwitchVfs::install() {
    gBase = sqlite3_vfs_find(nullptr);
    if (!gBase || gBase->iVersion < 3) std::abort();
    gVfs = *gBase;  // the other calls go straight to the default layer
    gVfs.zName = "rl-kill-switch";
    gVfs.szOsFile = static_cast<int>(sizeof(File)) + gBase->szOsFile;
    gVfs.pNext = nullptr;
    gVfs.xOpen = vfsOpen;
    if (sqlite3_vfs_register(&gVfs, 1) != SQLITE_OK) std::abort();
}

void KillSwitchVfs::arm(int killAtStep, bool tear) {
    gSteps = 0;
    gTear = tear;
    gKillAt = killAtStep;
}

}  // namespace rl::test
