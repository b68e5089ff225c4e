#include "platform/prefs/PlayerPrefs.h"

#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cassert>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"

namespace rl {
namespace fs = std::filesystem;

namespace {

// Long enough to ride out another game instance's flush, short enough not to freeze a frame for long.
constexpr int busyTimeoutMs = 100;

// Constant SQL only; everything that comes from outside is bound as a parameter.
constexpr const char* createTableSql =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID";
constexpr const char* selectAllSql = "SELECT key, value FROM prefs";
constexpr const char* upsertSql =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* deleteSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* deleteAllSql = "DELETE FROM prefs";

PlayerPrefs* gInstance = nullptr;

bool isCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    char buf[32] = "unknown-time";
    if (gmtime_r(&now, &tm)) std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Renames a damaged file (and its write-ahead log, which belongs to it) out of the way for a later look.
bool moveAside(const std::string& path, const std::string& why) {
    std::string base = path + ".corrupt-" + utcStamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n)
        target = base + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) {
        Log::error("prefs: '" + path + "' is damaged (" + why + ") and cannot be moved aside: " + ec.message());
        return false;
    }
    // A leftover log would be replayed into the fresh file, so it goes with its file (or at least goes).
    std::string wal = path + "-wal";
    if (fs::exists(wal, ec)) {
        fs::rename(wal, target + "-wal", ec);
        if (ec) fs::remove(wal, ec);
        if (fs::exists(wal, ec)) {
            Log::error("prefs: '" + path + "' is damaged (" + why + ") and its log '" + wal +
                       "' cannot be moved aside");
            return false;
        }
    }
    fs::remove(path + "-shm", ec);  // an index rebuilt from the log; never holds data of its own
    Log::error("prefs: '" + path + "' is damaged (" + why + "); kept as '" + target +
               "', starting with an empty store");
    return true;
}

}  // namespace

struct PlayerPrefs::Database {
    sqlite3* db = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;

    ~Database() {
        for (sqlite3_stmt* s : {begin, commit, rollback, upsert, remove, removeAll})
            sqlite3_finalize(s);
        if (db && sqlite3_close(db) != SQLITE_OK) Log::error(std::string("prefs: close failed: ") + sqlite3_errmsg(db));
    }

    std::string error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    int prepare(const char* sql, sqlite3_stmt** out) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
    }

    // Runs a statement to completion and makes it reusable; returns the step's result.
    static int run(sqlite3_stmt* stmt) {
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        return rc == SQLITE_ROW ? SQLITE_DONE : rc;
    }

    // The table must be the one this store writes: a view, or a table with other columns, is someone else's.
    int checkShape(bool& exists, std::string& problem) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT type FROM sqlite_master WHERE name = 'prefs'", -1, &stmt, nullptr);
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_step(stmt);
        std::string type;
        if (rc == SQLITE_ROW) type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return rc;
        exists = rc == SQLITE_ROW;
        if (!exists) return SQLITE_OK;
        if (type != "table") {
            problem = "'prefs' is a " + type + ", not the store's table";
            return SQLITE_OK;
        }
        // Exactly a text key that is the primary key and a value, whatever the table's options.
        rc = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid", -1, &stmt, nullptr);
        if (rc != SQLITE_OK) return rc;
        std::string columns;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const unsigned char* name = sqlite3_column_text(stmt, 0);
            columns += std::string(name ? reinterpret_cast<const char*>(name) : "") + ":" +
                       std::to_string(sqlite3_column_int(stmt, 1)) + " ";
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) return rc;
        if (columns != "key:1 value:0 ") problem = "the table 'prefs' has another shape (" + columns + ")";
        return SQLITE_OK;
    }

    // Every row of the table into values; rows of another type or out of range are skipped and reported.
    int readAll(const std::string& path, Values& values) {
        sqlite3_stmt* select = nullptr;
        int rc = sqlite3_prepare_v2(db, selectAllSql, -1, &select, nullptr);
        if (rc != SQLITE_OK) return rc;
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
            const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
            std::string key(keyText ? keyText : "", keyText ? static_cast<size_t>(sqlite3_column_bytes(select, 0)) : 0);
            switch (sqlite3_column_type(select, 1)) {
                case SQLITE_INTEGER: {
                    sqlite3_int64 v = sqlite3_column_int64(select, 1);
                    if (v >= INT32_MIN && v <= INT32_MAX)
                        values.emplace(std::move(key), static_cast<std::int32_t>(v));
                    else
                        Log::warning("prefs: '" + path + "': key '" + key + "' holds an integer out of range; ignored");
                    break;
                }
                case SQLITE_TEXT: {
                    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
                    size_t size = static_cast<size_t>(sqlite3_column_bytes(select, 1));
                    values.emplace(std::move(key), std::string(text ? text : "", text ? size : 0));
                    break;
                }
                default:
                    Log::warning("prefs: '" + path + "': key '" + key +
                                 "' holds neither an integer nor a text; ignored");
            }
        }
        sqlite3_finalize(select);
        return rc;
    }

    // The first column of the first row of a constant query (pragmas).
    int queryText(const char* sql, std::string& out) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(stmt, 0);
                out = text ? reinterpret_cast<const char*>(text) : "";
                rc = SQLITE_OK;
            } else if (rc == SQLITE_DONE) {
                out.clear();
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(stmt);
        return rc;
    }
};

namespace {

// Why the path cannot hold the store, or empty when it is a regular file or nothing yet.
std::string notAFileProblem(const std::string& path) {
    std::error_code ec;
    const fs::file_status link = fs::symlink_status(path, ec);
    if (!fs::exists(link)) return "";
    const fs::file_status target = fs::status(path, ec);
    if (fs::is_symlink(link) && !fs::exists(target)) return "it is a link to nothing";
    if (fs::is_directory(target)) return "it is a directory";
    if (!fs::is_regular_file(target)) return "it is not a regular file (a device, pipe or socket)";
    return "";
}

// SQLite's own words for a store it cannot write are vague ("unable to open database file"); the file system's
// answer names the cause.
std::string whyNotWritable(const std::string& dataDir, const std::string& path, const std::string& sqliteProblem) {
    if (::access(dataDir.c_str(), W_OK) != 0)
        return "the data dir is not writable (" + std::string(std::strerror(errno)) + ")";
    if (::access(path.c_str(), W_OK) != 0)
        return "the file is not writable (" + std::string(std::strerror(errno)) + ")";
    struct statvfs disk {};
    if (::statvfs(dataDir.c_str(), &disk) == 0 && disk.f_bavail == 0) return "the disk is full (" + sqliteProblem + ")";
    return sqliteProblem;
}

// file: URI of an absolute path with every byte outside the unreserved set escaped, so no part of the path can
// be read as a query parameter.
std::string immutableUri(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?immutable=1";
}

}  // namespace

PlayerPrefs::PlayerPrefs() = default;
PlayerPrefs::~PlayerPrefs() {
    close();
}

PlayerPrefs& PlayerPrefs::instance() {
    // Never destroyed: a flush from a static destructor could log through an already destroyed logger.
    static PlayerPrefs* builtIn = new PlayerPrefs;
    return gInstance ? *gInstance : *builtIn;
}

void PlayerPrefs::setInstance(PlayerPrefs* prefs) {
    gInstance = prefs;
}

void PlayerPrefs::reset() {
    close();
    values_.clear();
    dirty_.clear();
    clearAll_ = false;
    path_.clear();
    readOnly_ = readFromFile_ = readingOnly_ = flushFailing_ = false;
}

bool PlayerPrefs::resolvePath(const std::string& dataDir, bool create, std::string& problem) {
    std::error_code ec;
    if (create) fs::create_directories(dataDir, ec);
    if (fs::exists(dataDir, ec) && !fs::is_directory(dataDir, ec)) {
        problem = "the data dir '" + dataDir + "' is not a directory";
        return false;
    }
    if (ec) {
        problem = "cannot create the data dir '" + dataDir + "': " + ec.message();
        return false;
    }
    // Absolute, so a name starting with "file:" is never read as an SQLite URI.
    fs::path file = fs::absolute(fs::path(dataDir) / fileName, ec);
    if (ec) {
        problem = "cannot resolve the data dir '" + dataDir + "': " + ec.message();
        return false;
    }
    path_ = file.string();
    return true;
}

bool PlayerPrefs::open(const std::string& dataDir) {
    reset();
    const char* memoryOnly = "; playing on with the record in memory";
    if (dataDir.empty()) {
        Log::error(std::string("prefs: no data dir given") + memoryOnly + ", nothing will be saved this run");
        return false;
    }
    std::string problem;
    if (!resolvePath(dataDir, true, problem)) {
        Log::error("prefs: " + problem + memoryOnly + ", nothing will be saved this run");
        return false;
    }

    Attempt writable = openWritable();
    if (writable.outcome == Outcome::Corrupt && moveAside(path_, writable.problem)) writable = openWritable();
    if (writable.outcome == Outcome::Ok) {
        db_ = std::move(writable.db);
        values_ = std::move(writable.values);
        readFromFile_ = true;
        return true;
    }
    // Not writable: read what can be read, play on from memory and try the file again at later flushes.
    Attempt readable = writable.outcome == Outcome::Corrupt ? Attempt{} : openReadable();
    if (readable.outcome == Outcome::Ok) {
        values_ = std::move(readable.values);
        readOnly_ = readFromFile_ = true;
        Log::error("prefs: cannot write '" + path_ + "': " + whyNotWritable(dataDir, path_, writable.problem) +
                   "; playing on with the record read from it, kept in memory; saving will be tried again");
    } else {
        Log::error("prefs: cannot use '" + path_ + "': " + writable.problem + memoryOnly +
                   " from a fresh start; saving will be tried again");
    }
    nextReopen_ = std::chrono::steady_clock::now() + reopenInterval_;
    return false;
}

bool PlayerPrefs::openForReading(const std::string& dataDir) {
    reset();
    readingOnly_ = true;
    std::string problem;
    if (dataDir.empty() || !resolvePath(dataDir, false, problem)) {
        Log::error("prefs: " + (dataDir.empty() ? std::string("no data dir given") : problem));
        return false;
    }
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path_, ec))) return true;  // nothing saved yet: an empty store
    Attempt readable = openReadable();
    if (readable.outcome != Outcome::Ok) {
        Log::error("prefs: cannot read '" + path_ + "': " + readable.problem);
        return false;
    }
    values_ = std::move(readable.values);
    readOnly_ = readFromFile_ = true;
    return true;
}

PlayerPrefs::Attempt PlayerPrefs::openWritable() const {
    Attempt a;
    if (std::string why = notAFileProblem(path_); !why.empty()) {
        a.problem = why;
        return a;
    }
    auto d = std::make_unique<Database>();
    auto fail = [&](int rc, const std::string& what) {
        a.outcome = isCorruption(rc) ? Outcome::Corrupt : Outcome::Failed;
        a.problem = what + ": " + d->error();
        a.values.clear();
        return std::move(a);
    };
    int rc = sqlite3_open_v2(path_.c_str(), &d->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot open");
    sqlite3_extended_result_codes(d->db, 1);
    sqlite3_busy_timeout(d->db, busyTimeoutMs);
    if (sqlite3_db_readonly(d->db, "main") == 1) {
        a.problem = "the file is read-only";
        return a;
    }
    std::string result;
    rc = d->queryText("PRAGMA quick_check", result);
    if (rc != SQLITE_OK) return fail(rc, "cannot read");
    if (result != "ok") {
        a.outcome = Outcome::Corrupt;
        a.problem = "integrity check failed";
        return a;
    }
    bool exists = false;
    rc = d->checkShape(exists, a.problem);
    if (rc != SQLITE_OK) return fail(rc, "cannot read the schema");
    if (!a.problem.empty()) {
        a.outcome = Outcome::Corrupt;
        return a;
    }
    // WAL: a commit appends to the log and is atomic across a kill at any point.
    rc = d->queryText("PRAGMA journal_mode = WAL", result);
    if (rc != SQLITE_OK) return fail(rc, "cannot set the journal mode");
    if (result != "wal")
        Log::warning("prefs: '" + path_ + "': write-ahead log unavailable, using journal mode " + result);
    // FULL: the log is synced at each commit, so a flushed record also survives a power cut, not only a crash.
    // A flush happens at checkpoints of play, never per frame, and one sync stays within the save budget.
    rc = sqlite3_exec(d->db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot set synchronous mode");
    if (!exists && (rc = sqlite3_exec(d->db, createTableSql, nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc, "cannot create the table");
    if ((rc = d->readAll(path_, a.values)) != SQLITE_DONE) return fail(rc, "cannot read the table");
    if ((rc = d->prepare("BEGIN IMMEDIATE", &d->begin)) != SQLITE_OK ||
        (rc = d->prepare("COMMIT", &d->commit)) != SQLITE_OK ||
        (rc = d->prepare("ROLLBACK", &d->rollback)) != SQLITE_OK ||
        (rc = d->prepare(upsertSql, &d->upsert)) != SQLITE_OK ||
        (rc = d->prepare(deleteSql, &d->remove)) != SQLITE_OK ||
        (rc = d->prepare(deleteAllSql, &d->removeAll)) != SQLITE_OK)
        return fail(rc, "cannot prepare statements");
    a.outcome = Outcome::Ok;
    a.db = std::move(d);
    return a;
}

PlayerPrefs::Attempt PlayerPrefs::openReadable() const {
    Attempt a;
    if (std::string why = notAFileProblem(path_); !why.empty()) {
        a.problem = why;
        return a;
    }
    // Plain read-only first (it sees the write-ahead log); where even that needs a write (a read-only dir without
    // the log's index, a full disk), the file alone as it stands.
    for (bool immutable : {false, true}) {
        Database d;
        const std::string name = immutable ? immutableUri(path_) : path_;
        const int flags = SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0);
        int rc = sqlite3_open_v2(name.c_str(), &d.db, flags, nullptr);
        bool exists = false;
        std::string shape;
        std::string result;
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(d.db, 1);
            rc = d.queryText("PRAGMA quick_check", result);
            if (rc == SQLITE_OK && result != "ok") {
                a.outcome = Outcome::Corrupt;
                a.problem = "integrity check failed";
                return a;
            }
        }
        if (rc == SQLITE_OK) rc = d.checkShape(exists, shape);
        if (rc == SQLITE_OK && !shape.empty()) {
            a.outcome = Outcome::Corrupt;
            a.problem = shape;
            return a;
        }
        a.values.clear();
        if (rc == SQLITE_OK && (!exists || (rc = d.readAll(path_, a.values)) == SQLITE_DONE)) {
            a.outcome = Outcome::Ok;
            return a;
        }
        a.outcome = isCorruption(rc) ? Outcome::Corrupt : Outcome::Failed;
        a.problem = "cannot read: " + d.error();
        if (a.outcome == Outcome::Corrupt) return a;
    }
    return a;
}

void PlayerPrefs::close() {
    if (!db_) return;
    if (hasPendingChanges() && !flush()) Log::error("prefs: '" + path_ + "': last changes lost at close");
    db_.reset();
}

bool PlayerPrefs::isOpen() const {
    return db_ != nullptr;
}

bool PlayerPrefs::isReadOnly() const {
    return !db_ && readOnly_;
}

// A store playing from memory takes its file as soon as it can be written. The file is replaced by the record
// in memory only when that record was read from it or the file holds nothing: a record this run never read
// (the file came back after a fresh start) is left alone.
bool PlayerPrefs::tryReopen() {
    if (db_ || readingOnly_ || path_.empty()) return db_ != nullptr;
    const auto now = std::chrono::steady_clock::now();
    if (now < nextReopen_) return false;
    nextReopen_ = now + reopenInterval_;
    Attempt writable = openWritable();
    if (writable.outcome != Outcome::Ok) return false;
    if (!readFromFile_ && !writable.values.empty()) {
        Log::error("prefs: '" + path_ +
                   "' can be written again but holds a record this run did not read; left "
                   "alone, this run's progress stays in memory");
        path_.clear();
        return false;
    }
    db_ = std::move(writable.db);
    readOnly_ = false;
    readFromFile_ = true;
    clearAll_ = true;
    for (const auto& entry : values_)
        dirty_.insert(entry.first);
    Log::info("prefs: '" + path_ + "' can be written again; saving the record");
    return true;
}

int PlayerPrefs::getInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const std::int32_t* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : defaultValue;
}

std::string PlayerPrefs::getString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

bool PlayerPrefs::hasKey(const std::string& key) const {
    return values_.find(key) != values_.end();
}

void PlayerPrefs::setInt(const std::string& key, int value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(key, static_cast<std::int32_t>(value));
    } else {
        const std::int32_t* old = std::get_if<std::int32_t>(&it->second);
        if (old && *old == value) return;  // unchanged: nothing to write
        it->second = static_cast<std::int32_t>(value);
    }
    if (dirty_.find(key) == dirty_.end()) dirty_.insert(key);
}

void PlayerPrefs::setString(const std::string& key, const std::string& value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(key, value);
    } else {
        const std::string* old = std::get_if<std::string>(&it->second);
        if (old && *old == value) return;
        it->second = value;
    }
    if (dirty_.find(key) == dirty_.end()) dirty_.insert(key);
}

void PlayerPrefs::deleteKey(const std::string& key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    if (dirty_.find(key) == dirty_.end()) dirty_.insert(key);
}

void PlayerPrefs::deleteAll() {
    values_.clear();
    dirty_.clear();
    clearAll_ = true;
}

bool PlayerPrefs::hasPendingChanges() const {
    return clearAll_ || !dirty_.empty();
}

bool PlayerPrefs::flush() {
    if (!db_ && !tryReopen()) return false;
    if (!hasPendingChanges()) return true;
    Database& d = *db_;

    // Said once per series of failures: a full disk must not flood the log with one line per save.
    auto fail = [&](int rc, const char* what) {
        const std::string line = "prefs: '" + path_ + "': flush failed (" + what + "): " + d.error() + " [" +
                                 std::to_string(rc) + "]; changes kept in memory for the next flush";
        Log::write(flushFailing_ ? LogLevel::Debug : LogLevel::Error, line);
        flushFailing_ = true;
        if (!sqlite3_get_autocommit(d.db)) Database::run(d.rollback);
        return false;
    };

    int rc = Database::run(d.begin);
    if (rc != SQLITE_DONE) return fail(rc, "begin");
    if (clearAll_ && (rc = Database::run(d.removeAll)) != SQLITE_DONE) return fail(rc, "delete all");
    for (const std::string& key : dirty_) {
        auto it = values_.find(key);
        sqlite3_stmt* stmt = it == values_.end() ? d.remove : d.upsert;
        rc = sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (rc == SQLITE_OK && it != values_.end()) {
            if (const std::int32_t* v = std::get_if<std::int32_t>(&it->second))
                rc = sqlite3_bind_int(stmt, 2, *v);
            else {
                const std::string& s = std::get<std::string>(it->second);
                rc = sqlite3_bind_text(stmt, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
        }
        if (rc != SQLITE_OK) return fail(rc, "bind");
        if ((rc = Database::run(stmt)) != SQLITE_DONE) return fail(rc, it == values_.end() ? "delete" : "write");
    }
    if ((rc = Database::run(d.commit)) != SQLITE_DONE) return fail(rc, "commit");

    dirty_.clear();
    clearAll_ = false;
    if (flushFailing_) Log::info("prefs: '" + path_ + "': saving works again");
    flushFailing_ = false;
    return true;
}

std::vector<std::pair<std::string, std::string>> PlayerPrefs::allAsText() const {
    std::vector<std::pair<std::string, std::string>> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        if (const std::int32_t* v = std::get_if<std::int32_t>(&value))
            out.emplace_back(key, std::to_string(*v));
        else
            out.emplace_back(key, std::get<std::string>(value));
    }
    return out;
}

}  // namespace rl
