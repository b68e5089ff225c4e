#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/prefs/KillSwitchVfs.h"
#include "platform/prefs/PlayerPrefs.h"

using namespace rl;
namespace fs = std::filesystem;

namespace {

using Listing = std::vector<std::pair<std::string, std::string>>;

class PrefsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        dir = fs::temp_directory_path() / ("rl-prefs-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(dir);
        fs::create_directories(dir);
        Log::setSink([this](LogLevel level, std::string_view line) { logged.emplace_back(level, std::string(line)); });
    }
    void TearDown() override {
        Log::setSink({});
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    bool loggedAt(LogLevel level, const std::string& part) const {
        for (const auto& [l, line] : logged)
            if (l == level && line.find(part) != std::string::npos) return true;
        return false;
    }

    static Listing reopen(const fs::path& dataDir) {
        PlayerPrefs prefs;
        EXPECT_TRUE(prefs.open(dataDir.string()));
        return prefs.allAsText();
    }

    fs::path dir;
    std::vector<std::pair<LogLevel, std::string>> logged;
};

// Runs body in a forked child and returns the wait status; the child never comes back into the test framework.
int runInChild(const std::function<void()>& body) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

bool killedBySigkill(int status) {
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<fs::path> filesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) out.push_back(entry.path());
    return out;
}

// Record A, then record B over it: B changes every A value, adds keys and deletes one, and is several pages
// long so its commit takes many writes.
void writeRecordA(PlayerPrefs& prefs) {
    for (int i = 0; i < 40; ++i) {
        std::string key = "key" + std::to_string(100 + i);
        if (i % 2)
            prefs.setInt(key, i * 1000);
        else
            prefs.setString(key, "old text " + std::to_string(i));
    }
}

void writeRecordB(PlayerPrefs& prefs) {
    for (int i = 0; i < 60; ++i) {
        std::string key = "key" + std::to_string(100 + i);
        if (i % 2)
            prefs.setInt(key, -i - 7);
        else
            prefs.setString(key,
                            "new text " + std::to_string(i) + " " + std::string(300, static_cast<char>('a' + i % 26)));
    }
    prefs.deleteKey("key105");
}

Listing expectedListing(const std::function<void(PlayerPrefs&)>& write) {
    PlayerPrefs memoryOnly;
    write(memoryOnly);
    return memoryOnly.allAsText();
}

}  // namespace

using PlayerPrefsDurability = PrefsFixture;

TEST_F(PlayerPrefsDurability, ValuesOfBothTypesSurviveReopenExactly) {
    struct IntCase {
        std::string key;
        int value;
    };
    struct TextCase {
        std::string key, value;
    };
    const std::vector<IntCase> ints = {
        {"zero", 0}, {"minus one", -1}, {"min", INT_MIN}, {"max", INT_MAX}, {"key'); DROP TABLE prefs;--", 5}};
    const std::vector<TextCase> texts = {
        {"empty", ""},
        {"digits", "42"},  // stays a text
        {"quotes", "it's \"quoted\" ?1 %s"},
        {"utf8 \xc3\xa9t\xc3\xa9", "\xe2\x82\xac 5 \xf0\x9f\x9a\x81"},
        {std::string("nul\0key", 7), std::string("a\0b", 3)},
        {"sql", "'); DELETE FROM prefs; --"},
    };
    {
        PlayerPrefs prefs;
        ASSERT_TRUE(prefs.open(dir.string()));
        for (const auto& c : ints)
            prefs.setInt(c.key, c.value);
        for (const auto& c : texts)
            prefs.setString(c.key, c.value);
        ASSERT_TRUE(prefs.flush());
    }
    PlayerPrefs prefs;
    ASSERT_TRUE(prefs.open(dir.string()));
    for (const auto& c : ints) {
        EXPECT_EQ(prefs.getInt(c.key, 12345), c.value) << c.key;
        EXPECT_EQ(prefs.getString(c.key, "default"), "default") << c.key;
    }
    for (const auto& c : texts) {
        EXPECT_EQ(prefs.getString(c.key, "default"), c.value) << c.key;
        EXPECT_EQ(prefs.getInt(c.key, 12345), 12345) << c.key;
    }
    Listing listing = prefs.allAsText();
    ASSERT_EQ(listing.size(), ints.size() + texts.size());
    EXPECT_TRUE(std::is_sorted(listing.begin(), listing.end()));
    EXPECT_EQ(listing.front(), (std::pair<std::string, std::string>{"digits", "42"}));
    for (const auto& [key, text] : listing) {
        if (key == "min") {
            EXPECT_EQ(text, "-2147483648");
        }
    }
}

TEST_F(PlayerPrefsDurability, ASetReplacesTheTypeAndDeletesReachTheFile) {
    {
        PlayerPrefs prefs;
        ASSERT_TRUE(prefs.open(dir.string()));
        prefs.setString("level", "7");
        EXPECT_EQ(prefs.getInt("level", -1), -1);
        prefs.setInt("level", 7);
        EXPECT_EQ(prefs.getString("level", "none"), "none");
        prefs.setInt("gone", 1);
        prefs.setString("kept", "yes");
        ASSERT_TRUE(prefs.flush());
        prefs.deleteKey("gone");
        EXPECT_FALSE(prefs.hasKey("gone"));
        prefs.deleteKey("never there");
        ASSERT_TRUE(prefs.flush());
    }
    {
        PlayerPrefs prefs;
        ASSERT_TRUE(prefs.open(dir.string()));
        EXPECT_EQ(prefs.getInt("level", -1), 7);
        EXPECT_FALSE(prefs.hasKey("gone"));
        EXPECT_TRUE(prefs.hasKey("kept"));
        prefs.deleteAll();
        prefs.setInt("after wipe", 3);  // set after deleteAll in the same flush survives it
        ASSERT_TRUE(prefs.flush());
    }
    EXPECT_EQ(reopen(dir), (Listing{{"after wipe", "3"}}));
}

TEST_F(PlayerPrefsDurability, ChangesReachTheFileOnlyAtFlush) {
    PlayerPrefs writer;
    ASSERT_TRUE(writer.open(dir.string()));
    writer.setInt("coins", 10);
    writer.setString("name", "first");
    ASSERT_TRUE(writer.flush());

    writer.setInt("coins", 20);
    writer.deleteKey("name");
    EXPECT_TRUE(writer.hasPendingChanges());
    EXPECT_EQ(writer.getInt("coins"), 20);  // reads see the change at once
    EXPECT_EQ(reopen(dir), (Listing{{"coins", "10"}, {"name", "first"}}));

    ASSERT_TRUE(writer.flush());
    EXPECT_FALSE(writer.hasPendingChanges());
    EXPECT_EQ(reopen(dir), (Listing{{"coins", "20"}}));
}

using PlayerPrefsCrash = PrefsFixture;

TEST_F(PlayerPrefsCrash, AKilledProcessLosesOnlyWhatItHadNotFlushed) {
    int status = runInChild([&] {
        PlayerPrefs prefs;
        if (!prefs.open(dir.string())) _exit(3);
        writeRecordA(prefs);
        if (!prefs.flush()) _exit(4);
        writeRecordB(prefs);
        std::raise(SIGKILL);
    });
    ASSERT_TRUE(killedBySigkill(status)) << status;
    EXPECT_EQ(reopen(dir), expectedListing(writeRecordA));
}

TEST_F(PlayerPrefsCrash, AProcessKilledAtAnyWriteOrSyncOfAFlushLeavesExactlyTheOldOrTheNewRecord) {
    const Listing recordA = expectedListing(writeRecordA);
    const Listing recordB = expectedListing([](PlayerPrefs& p) {
        writeRecordA(p);
        writeRecordB(p);
    });
    ASSERT_NE(recordA, recordB);

    for (bool tear : {false, true}) {
        int sawA = 0, sawKilledB = 0;
        bool completed = false;
        for (int killAt = 1; killAt <= 500 && !completed; ++killAt) {
            SCOPED_TRACE("tear " + std::to_string(tear) + ", killed at step " + std::to_string(killAt));
            fs::path dataDir = dir / ("run-" + std::to_string(tear) + "-" + std::to_string(killAt));
            int status = runInChild([&] {
                test::KillSwitchVfs::install();
                PlayerPrefs prefs;
                if (!prefs.open(dataDir.string())) _exit(3);
                writeRecordA(prefs);
                if (!prefs.flush()) _exit(4);
                writeRecordB(prefs);
                test::KillSwitchVfs::arm(killAt, tear);
                _exit(prefs.flush() ? 0 : 5);
            });
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
                completed = true;  // the flush needed fewer steps than killAt
            else
                ASSERT_TRUE(killedBySigkill(status)) << "child status " << status;

            Listing seen = reopen(dataDir);
            if (seen == recordA)
                ++sawA;
            else if (seen == recordB)
                sawKilledB += !completed;
            else
                ADD_FAILURE() << "a mix of both records: " << seen.size() << " keys";
            if (completed) {
                EXPECT_EQ(seen, recordB);
            }
        }
        EXPECT_TRUE(completed);
        // Kills before the commit frame is in the log keep A; a kill at the sync that ends the commit (synchronous
        // FULL) already keeps B.
        EXPECT_GT(sawA, 0);
        EXPECT_GT(sawKilledB, 0);
    }
}

using PlayerPrefsRecovery = PrefsFixture;

TEST_F(PlayerPrefsRecovery, ACorruptFileIsMovedAsideAndAFreshStoreStarts) {
    // A real store file with enough rows for a second page, to scribble over.
    fs::path sample = dir / "sample";
    {
        PlayerPrefs prefs;
        ASSERT_TRUE(prefs.open(sample.string()));
        writeRecordA(prefs);
        writeRecordB(prefs);
    }
    const std::string good = readFile(sample / PlayerPrefs::fileName);
    ASSERT_GT(good.size(), 3 * 4096u);
    std::string scribbled = good;
    for (size_t i = 4096; i < 8192; ++i)
        scribbled[i] = static_cast<char>(i * 7);

    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not a database", "this is not an SQLite file at all, just some text that happens to be here\n"},
        {"header only", good.substr(0, 100)},
        {"a page overwritten", scribbled},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& [name, bytes] = cases[i];
        SCOPED_TRACE(name);
        fs::path dataDir = dir / ("case-" + std::to_string(i));
        fs::create_directories(dataDir);
        writeFile(dataDir / PlayerPrefs::fileName, bytes);
        logged.clear();
        {
            PlayerPrefs prefs;
            ASSERT_TRUE(prefs.open(dataDir.string()));
            EXPECT_TRUE(prefs.allAsText().empty());
            EXPECT_TRUE(loggedAt(LogLevel::Error, "corrupt"));
            prefs.setInt("fresh", 1);
            ASSERT_TRUE(prefs.flush());
        }
        auto aside = filesStartingWith(dataDir, std::string(PlayerPrefs::fileName) + ".corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readFile(aside[0]), bytes);
        logged.clear();
        EXPECT_EQ(reopen(dataDir), (Listing{{"fresh", "1"}}));
        EXPECT_FALSE(loggedAt(LogLevel::Error, "corrupt"));
    }
}

TEST_F(PlayerPrefsRecovery, AnUnusableDataDirKeepsTheGameRunningFromMemory) {
    writeFile(dir / "plain-file", "x");
    for (const fs::path& dataDir : {dir / "plain-file", dir / "plain-file" / "below"}) {
        SCOPED_TRACE(dataDir.string());
        logged.clear();
        PlayerPrefs prefs;
        EXPECT_FALSE(prefs.open(dataDir.string()));
        EXPECT_FALSE(prefs.isOpen());
        EXPECT_TRUE(loggedAt(LogLevel::Error, "prefs:"));
        prefs.setInt("coins", 5);
        EXPECT_EQ(prefs.getInt("coins"), 5);
        EXPECT_FALSE(prefs.flush());  // nothing was saved, and the caller is told so
        EXPECT_TRUE(prefs.hasPendingChanges());
    }
    EXPECT_EQ(readFile(dir / "plain-file"), "x");
}

TEST_F(PlayerPrefsRecovery, AFlushBlockedByAnotherWriterFailsAndKeepsItsChanges) {
    PlayerPrefs prefs;
    ASSERT_TRUE(prefs.open(dir.string()));
    prefs.setInt("coins", 1);
    ASSERT_TRUE(prefs.flush());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / PlayerPrefs::fileName).c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    prefs.setInt("coins", 2);
    EXPECT_FALSE(prefs.flush());
    EXPECT_TRUE(loggedAt(LogLevel::Error, "flush failed"));
    EXPECT_TRUE(prefs.hasPendingChanges());
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    EXPECT_TRUE(prefs.flush());
    EXPECT_EQ(reopen(dir), (Listing{{"coins", "2"}}));
}

TEST_F(PlayerPrefsRecovery, RowsOfAnotherTypeInTheFileAreSkippedAndReported) {
    {
        PlayerPrefs prefs;
        ASSERT_TRUE(prefs.open(dir.string()));
        prefs.setInt("good", 1);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / PlayerPrefs::fileName).c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES ('real', 3.5), ('huge', 1099511627776), ('blob', x'00ff')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);

    EXPECT_EQ(reopen(dir), (Listing{{"good", "1"}}));
    for (const char* key : {"'real'", "'huge'", "'blob'"})
        EXPECT_TRUE(loggedAt(LogLevel::Warning, key)) << key;
}

TEST_F(PlayerPrefsRecovery, ADataDirNamedLikeAnSqliteUriIsAnOrdinaryDirectory) {
    fs::path previous = fs::current_path();
    fs::current_path(dir);
    {
        PlayerPrefs prefs;
        EXPECT_TRUE(prefs.open("file:saved?mode=memory"));
        prefs.setInt("coins", 9);
        EXPECT_TRUE(prefs.flush());
    }
    fs::current_path(previous);
    EXPECT_TRUE(fs::is_regular_file(dir / "file:saved?mode=memory" / PlayerPrefs::fileName));
    EXPECT_EQ(reopen(dir / "file:saved?mode=memory"), (Listing{{"coins", "9"}}));
}
