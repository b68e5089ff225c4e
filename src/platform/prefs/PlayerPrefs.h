#pragma once
// The per-install preference store: 32-bit integers and texts by key, kept in <dataDir>/prefs.sqlite3.
// Reads are served from memory (loaded at open). Sets stay in memory until flush(), which writes every pending
// change in one committed transaction, so a crash leaves either the previous or the new record on disk.
// When the file cannot be written the store keeps working from memory (holding what it could read of the file)
// and tries the file again at later flushes. Main thread only.
#include <chrono>
#include <cstdint>
#include <functional>  // std::less<>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace rl {

class PlayerPrefs {
public:
    static constexpr const char* fileName = "prefs.sqlite3";

    PlayerPrefs();
    ~PlayerPrefs();  // flushes and closes
    PlayerPrefs(const PlayerPrefs&) = delete;
    PlayerPrefs& operator=(const PlayerPrefs&) = delete;

    // The game's one store: the one given to setInstance, else a built-in one (memory only until opened). The
    // built-in one lives until exit without being destroyed, so the game closes it when it quits.
    static PlayerPrefs& instance();
    static void setInstance(PlayerPrefs* prefs);  // nullptr goes back to the built-in one

    // Creates dataDir (with parents) and loads the file. A corrupt file, or one whose table has another shape, is
    // moved aside as prefs.sqlite3.corrupt-<time> and a fresh one started. False when the file cannot be written:
    // one message says what and where, the store holds what it could read (read-only) or starts empty, and later
    // flushes try the file again. Reopening first flushes and closes the current file.
    bool open(const std::string& dataDir);
    // Reads the file of dataDir without creating or changing anything (no file: an empty store). False (logged)
    // when it cannot be read; flush() never writes to a store opened this way.
    bool openForReading(const std::string& dataDir);
    // Flushes pending changes and lets go of the file; the values stay readable from memory.
    void close();
    bool isOpen() const;      // false: memory only, nothing is saved until a later flush gets the file
    bool isReadOnly() const;  // the values were read from the file, which cannot be written
    // How long flushes of a store without its file wait between attempts to open it again.
    void setReopenInterval(std::chrono::milliseconds interval) { reopenInterval_ = interval; }

    // A key holding the other type reads as the default.
    int getInt(const std::string& key, int defaultValue = 0) const;
    void setInt(const std::string& key, int value);
    std::string getString(const std::string& key, const std::string& defaultValue = "") const;
    void setString(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();

    // Makes every change since the last flush durable in one transaction. False when nothing could be written
    // (memory-only store, disk error, file locked by another process; logged at the first failure of a series);
    // the changes are kept and go with the next flush.
    bool flush();
    bool hasPendingChanges() const;

    // Every key with its value as text (ints as decimal numbers), in key order.
    std::vector<std::pair<std::string, std::string>> allAsText() const;

private:
    using Value = std::variant<std::int32_t, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;
    struct Database;
    enum class Outcome { Ok, Corrupt, Failed };
    struct Attempt {
        Outcome outcome = Outcome::Failed;
        std::string problem;  // what went wrong, for the one message
        std::unique_ptr<Database> db;
        Values values;
    };

    void reset();
    bool resolvePath(const std::string& dataDir, bool create, std::string& problem);
    Attempt openWritable() const;
    Attempt openReadable() const;
    bool tryReopen();

    Values values_;
    std::set<std::string, std::less<>> dirty_;  // keys set or deleted since the last flush
    bool clearAll_ = false;                     // deleteAll since the last flush: wipe the table first
    std::unique_ptr<Database> db_;
    std::string path_;  // the file; empty when there is none to try
    bool readOnly_ = false;
    bool readFromFile_ = false;  // values_ came from path_ (so a later writable open may replace its rows)
    bool readingOnly_ = false;   // opened by openForReading: never written
    bool flushFailing_ = false;  // the last flush failed and said so
    std::chrono::milliseconds reopenInterval_{2000};
    std::chrono::steady_clock::time_point nextReopen_{};
};

}  // namespace rl
