#pragma once
// One game per data dir: an exclusive lock on the data dir itself, held for the whole run. The kernel lets go of
// it when the process ends in any way, so a crash never leaves it stuck. Main thread only.
#include <string>

namespace rl {

class DataDirLock {
public:
    enum class Result { Locked, HeldByOther, Unavailable };

    DataDirLock() = default;
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    // Unavailable: the dir cannot be opened (missing, not a directory); the caller goes on without the lock.
    Result acquire(const std::string& dataDir);
    void release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace rl
