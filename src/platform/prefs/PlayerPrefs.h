#pragma once
// The per-install preference store: 32-bit integers and texts by key, kept in <dataDir>/prefs.sqlite3.
// Reads are served from memory (loaded at open). Sets stay in memory until flush(), which writes every pending
// change in one committed transaction, so a crash leaves either the previous or the new record on disk.
// When the file cannot be opened the store keeps working from memory for the rest of the run.
// Main thread only.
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

    // Creates dataDir (with parents) and loads the file. A corrupt file is moved aside as
    // prefs.sqlite3.corrupt-<time> and a fresh one started. False (logged) when no file could be used; the store
    // then starts empty and lives in memory only. Reopening first flushes and closes the current file.
    bool open(const std::string& dataDir);
    // Flushes pending changes and lets go of the file; the values stay readable from memory.
    void close();
    bool isOpen() const;  // false: memory only, nothing will be saved

    // A key holding the other type reads as the default.
    int getInt(const std::string& key, int defaultValue = 0) const;
    void setInt(const std::string& key, int value);
    std::string getString(const std::string& key, const std::string& defaultValue = "") const;
    void setString(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();

    // Makes every change since the last flush durable in one transaction. False (logged) when nothing could be
    // written (memory-only store, disk error, file locked by another process); the changes are kept and go with
    // the next flush.
    bool flush();
    bool hasPendingChanges() const;

    // Every key with its value as text (ints as decimal numbers), in key order.
    std::vector<std::pair<std::string, std::string>> allAsText() const;

private:
    using Value = std::variant<std::int32_t, std::string>;
    struct Database;

    bool openFile(const std::string& path, bool& corrupt);

    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;  // keys set or deleted since the last flush
    bool clearAll_ = false;                     // deleteAll since the last flush: wipe the table first
    std::unique_ptr<Database> db_;
    std::string path_;
};

}  // namespace rl
