#include "platform/prefs/PlayerPrefs.h"

#include <sqlite3.h>

#include <cassert>
#include <climits>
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

// Renames a corrupt file (and its write-ahead log, which belongs to it) out of the way for a later look.
bool moveAside(const std::string& path) {
    std::string base = path + ".corrupt-" + utcStamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n)
        target = base + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) {
        Log::error("prefs: cannot move corrupt file '" + path + "' aside: " + ec.message());
        return false;
    }
    // A leftover log would be replayed into the fresh file, so it goes with its file (or at least goes).
    std::string wal = path + "-wal";
    if (fs::exists(wal, ec)) {
        fs::rename(wal, target + "-wal", ec);
        if (ec) fs::remove(wal, ec);
        if (fs::exists(wal, ec)) {
            Log::error("prefs: cannot move the log of the corrupt file '" + wal + "' aside");
            return false;
        }
    }
    fs::remove(path + "-shm", ec);  // an index rebuilt from the log; never holds data of its own
    Log::warning("prefs: corrupt file kept as '" + target + "'; starting with an empty store");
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

bool PlayerPrefs::open(const std::string& dataDir) {
    close();
    values_.clear();
    dirty_.clear();
    clearAll_ = false;
    path_.clear();

    if (dataDir.empty()) {
        Log::error("prefs: no data dir given; settings will not be saved this run");
        return false;
    }
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec || !fs::is_directory(dataDir, ec)) {
        Log::error("prefs: cannot create data dir '" + dataDir + "': " + (ec ? ec.message() : "not a directory") +
                   "; settings will not be saved this run");
        return false;
    }
    // Absolute, so a name starting with "file:" is never read as an SQLite URI.
    fs::path file = fs::absolute(fs::path(dataDir) / fileName, ec);
    if (ec) {
        Log::error("prefs: cannot resolve '" + dataDir + "': " + ec.message() +
                   "; settings will not be saved this run");
        return false;
    }
    path_ = file.string();

    bool corrupt = false;
    if (openFile(path_, corrupt)) return true;
    if (corrupt && moveAside(path_) && openFile(path_, corrupt)) return true;
    Log::error("prefs: settings will not be saved this run");
    return false;
}

bool PlayerPrefs::openFile(const std::string& path, bool& corrupt) {
    corrupt = false;
    values_.clear();
    auto d = std::make_unique<Database>();
    auto fail = [&](int rc, const std::string& what) {
        corrupt = isCorruption(rc);
        Log::error("prefs: '" + path + "': " + what + ": " + d->error() + (corrupt ? " (corrupt)" : ""));
        values_.clear();
        return false;
    };

    int rc = sqlite3_open_v2(path.c_str(), &d->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot open");
    sqlite3_extended_result_codes(d->db, 1);
    sqlite3_busy_timeout(d->db, busyTimeoutMs);
    if (sqlite3_db_readonly(d->db, "main") == 1) return fail(SQLITE_READONLY, "file is read-only");

    std::string result;
    rc = d->queryText("PRAGMA quick_check", result);
    if (rc != SQLITE_OK) return fail(rc, "cannot read");
    if (result != "ok") {
        corrupt = true;
        Log::error("prefs: '" + path + "': integrity check failed (corrupt)");
        return false;
    }
    // WAL: a commit appends to the log and is atomic across a kill at any point.
    rc = d->queryText("PRAGMA journal_mode = WAL", result);
    if (rc != SQLITE_OK) return fail(rc, "cannot set the journal mode");
    if (result != "wal")
        Log::warning("prefs: '" + path + "': write-ahead log unavailable, using journal mode " + result);
    // FULL: the log is synced at each commit, so a flushed record also survives a power cut, not only a crash.
    // A flush happens at checkpoints of play, never per frame, and one sync stays within the save budget.
    rc = sqlite3_exec(d->db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot set synchronous mode");
    rc = sqlite3_exec(d->db, createTableSql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot create the table");

    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(d->db, selectAllSql, -1, &select, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot read the table");
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(keyText ? keyText : "", keyText ? static_cast<size_t>(sqlite3_column_bytes(select, 0)) : 0);
        switch (sqlite3_column_type(select, 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 v = sqlite3_column_int64(select, 1);
                if (v >= INT32_MIN && v <= INT32_MAX)
                    values_.emplace(std::move(key), static_cast<std::int32_t>(v));
                else
                    Log::warning("prefs: '" + path + "': key '" + key + "' holds an integer out of range; ignored");
                break;
            }
            case SQLITE_TEXT: {
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
                size_t size = static_cast<size_t>(sqlite3_column_bytes(select, 1));
                values_.emplace(std::move(key), std::string(text ? text : "", text ? size : 0));
                break;
            }
            default:
                Log::warning("prefs: '" + path + "': key '" + key + "' holds neither an integer nor a text; ignored");
        }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return fail(rc, "cannot read the table");

    if ((rc = d->prepare("BEGIN IMMEDIATE", &d->begin)) != SQLITE_OK ||
        (rc = d->prepare("COMMIT", &d->commit)) != SQLITE_OK ||
        (rc = d->prepare("ROLLBACK", &d->rollback)) != SQLITE_OK ||
        (rc = d->prepare(upsertSql, &d->upsert)) != SQLITE_OK ||
        (rc = d->prepare(deleteSql, &d->remove)) != SQLITE_OK ||
        (rc = d->prepare(deleteAllSql, &d->removeAll)) != SQLITE_OK)
        return fail(rc, "cannot prepare statements");

    db_ = std::move(d);
    return true;
}

void PlayerPrefs::close() {
    if (!db_) return;
    if (hasPendingChanges() && !flush()) Log::error("prefs: '" + path_ + "': last changes lost at close");
    db_.reset();
}

bool PlayerPrefs::isOpen() const {
    return db_ != nullptr;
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
    if (!db_) return false;
    if (!hasPendingChanges()) return true;
    Database& d = *db_;

    auto fail = [&](int rc, const char* what) {
        Log::error("prefs: '" + path_ + "': flush failed (" + what + "): " + d.error() + " [" + std::to_string(rc) +
                   "]; changes kept for the next flush");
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
