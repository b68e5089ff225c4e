#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"

using namespace rl;
namespace fs = std::filesystem;

namespace {

using Listing = std::vector<std::pair<std::string, std::string>>;
const Listing kSaved = {{"money", "1234"}, {"name", "gunner"}};

// Sets or clears the immutable flag (root on ext4/tmpfs); false where the file system or the user cannot.
bool setImmutable(const fs::path& path, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

bool runSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    bool ok =
        sqlite3_open(file.c_str(), &db) == SQLITE_OK && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

class PrefsDamagedStore : public ::testing::Test {
public:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("rl-prefs-damaged-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        Log::setSink([this](LogLevel level, std::string_view line) {
            if (level >= LogLevel::Warning) logged.emplace_back(line);
        });
    }
    void TearDown() override {
        Log::setSink({});
        for (const fs::path& p : immutable)
            setImmutable(p, false);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // A data dir holding a sound store with the saved record.
    fs::path savedStore(const std::string& name) {
        fs::path dataDir = dir / name;
        PlayerPrefs prefs;
        EXPECT_TRUE(prefs.open(dataDir.string()));
        prefs.setInt("money", 1234);
        prefs.setString("name", "gunner");
        EXPECT_TRUE(prefs.flush());
        return dataDir;
    }
    bool lock(const fs::path& path) {
        if (!setImmutable(path, true)) return false;
        immutable.push_back(path);
        return true;
    }
    size_t messagesNaming(const std::string& part) const {
        size_t n = 0;
        for (const std::string& line : logged)
            n += line.find(part) != std::string::npos;
        return n;
    }

    fs::path dir;
    std::vector<fs::path> immutable;
    std::vector<std::string> logged;
};

}  // namespace

// Every way the store's file can be unusable: the game gets a store either way, reads what can be read, and one
// message names the file or dir and what is wrong with it.
TEST_F(PrefsDamagedStore, EveryUnusableStoreLeavesAPlayableRecordAndOneMessageNamingIt) {
    enum class Expect { Writable, ReadOnly, MemoryOnly };
    struct Case {
        const char* name;
        std::function<bool(PrefsDamagedStore&, const fs::path& dataDir)> damage;  // false: not possible here
        Expect expect;
        Listing read;       // what the store holds after open
        const char* words;  // part of the one message
        bool movedAside = false;
    };
    const auto file = [](const fs::path& d) { return d / PlayerPrefs::fileName; };
    const std::vector<Case> cases = {
        {"immutable file", [&](auto& t, auto& d) { return t.lock(file(d)); }, Expect::ReadOnly, kSaved, "cannot write"},
        {"immutable data dir", [&](auto& t, auto& d) { return t.lock(d); }, Expect::ReadOnly, kSaved,
         "data dir is not writable"},
        {"the file is a directory",
         [&](auto&, auto& d) {
             fs::remove(file(d));
             return fs::create_directory(file(d));
         },
         Expect::MemoryOnly,
         {},
         "it is a directory"},
        {"a dangling link",
         [&](auto&, auto& d) {
             fs::remove(file(d));
             fs::create_symlink(d / "gone" / "prefs", file(d));
             return true;
         },
         Expect::MemoryOnly,
         {},
         "link to nothing"},
        {"a link to /dev/null",
         [&](auto&, auto& d) {
             fs::remove(file(d));
             fs::create_symlink("/dev/null", file(d));
             return true;
         },
         Expect::MemoryOnly,
         {},
         "not a regular file"},
        {"the data dir is a file",
         [&](auto&, auto& d) {
             fs::remove_all(d);
             std::ofstream(d) << "x";
             return true;
         },
         Expect::MemoryOnly,
         {},
         "is not a directory"},
        {"a prefs table of another shape",
         [&](auto&, auto& d) {
             fs::remove(file(d));
             return runSql(file(d), "CREATE TABLE prefs (a, b, c); INSERT INTO prefs VALUES (1, 2, 3)");
         },
         Expect::Writable,
         {},
         "another shape",
         true},
        {"a prefs table keyed on nothing",
         [&](auto&, auto& d) {
             fs::remove(file(d));
             return runSql(file(d), "CREATE TABLE prefs (key TEXT, value)");
         },
         Expect::Writable,
         {},
         "another shape",
         true},
        {"prefs is a view",
         [&](auto&, auto& d) {
             fs::remove(file(d));
             return runSql(file(d), "CREATE TABLE t (key, value); CREATE VIEW prefs AS SELECT * FROM t");
         },
         Expect::Writable,
         {},
         "is a view",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dataDir = savedStore(std::string("case-") + std::to_string(&c - cases.data()));
        if (!c.damage(*this, dataDir)) {
            std::printf("skipped \"%s\": not possible on this file system or for this user\n", c.name);
            continue;
        }
        logged.clear();
        PlayerPrefs prefs;
        EXPECT_EQ(prefs.open(dataDir.string()), c.expect == Expect::Writable);
        EXPECT_EQ(prefs.isReadOnly(), c.expect == Expect::ReadOnly);
        EXPECT_EQ(prefs.allAsText(), c.read);
        ASSERT_EQ(logged.size(), 1u) << (logged.size() > 1 ? logged[1] : "");
        EXPECT_NE(logged[0].find(c.words), std::string::npos) << logged[0];
        EXPECT_NE(logged[0].find(dataDir.string()), std::string::npos) << logged[0];
        // The game plays on: changes are taken and kept, and a store that cannot save says so once.
        prefs.setInt("money", 99);
        EXPECT_EQ(prefs.getInt("money"), 99);
        EXPECT_EQ(prefs.flush(), c.expect == Expect::Writable);
        EXPECT_EQ(prefs.flush(), c.expect == Expect::Writable);
        EXPECT_EQ(logged.size(), 1u);
        std::error_code ec;
        bool aside = false;
        if (fs::is_directory(dataDir, ec))
            for (const auto& entry : fs::directory_iterator(dataDir))
                aside |= entry.path().filename().string().starts_with(std::string(PlayerPrefs::fileName) + ".corrupt-");
        EXPECT_EQ(aside, c.movedAside);
    }
}

TEST_F(PrefsDamagedStore, AStoreThatBecomesWritableAgainGetsTheRecordAtTheNextFlush) {
    const fs::path dataDir = savedStore("comes-back");
    if (!lock(dataDir / PlayerPrefs::fileName)) GTEST_SKIP() << "cannot make a file immutable here";
    PlayerPrefs prefs;
    prefs.setReopenInterval(std::chrono::milliseconds(0));
    EXPECT_FALSE(prefs.open(dataDir.string()));
    prefs.setInt("money", 1300);
    EXPECT_FALSE(prefs.flush());
    ASSERT_TRUE(setImmutable(dataDir / PlayerPrefs::fileName, false));
    EXPECT_TRUE(prefs.flush());
    EXPECT_TRUE(prefs.isOpen());

    PlayerPrefs reread;
    ASSERT_TRUE(reread.openForReading(dataDir.string()));
    EXPECT_EQ(reread.allAsText(), (Listing{{"money", "1300"}, {"name", "gunner"}}));
}

TEST_F(PrefsDamagedStore, AFreshRecordNeverOverwritesAStoreThatCameBackWithItsOwnRecord) {
    const fs::path dataDir = savedStore("came-back-full");
    const fs::path file = dataDir / PlayerPrefs::fileName;
    fs::rename(file, dataDir / "away");
    fs::create_directory(file);  // the store is out of reach at start: a fresh record in memory
    PlayerPrefs prefs;
    prefs.setReopenInterval(std::chrono::milliseconds(0));
    EXPECT_FALSE(prefs.open(dataDir.string()));
    prefs.setInt("money", 50);
    fs::remove(file);
    fs::rename(dataDir / "away", file);
    EXPECT_FALSE(prefs.flush());

    PlayerPrefs reread;
    ASSERT_TRUE(reread.openForReading(dataDir.string()));
    EXPECT_EQ(reread.allAsText(), kSaved);
}

TEST_F(PrefsDamagedStore, ReadingAStoreChangesNothingAndAMissingStoreReadsEmpty) {
    const fs::path dataDir = savedStore("read");
    PlayerPrefs prefs;
    ASSERT_TRUE(prefs.openForReading(dataDir.string()));
    EXPECT_EQ(prefs.allAsText(), kSaved);
    prefs.setInt("money", 1);
    EXPECT_FALSE(prefs.flush());
    prefs.close();

    PlayerPrefs missing;
    EXPECT_TRUE(missing.openForReading((dir / "never-played").string()));
    EXPECT_TRUE(missing.allAsText().empty());
    EXPECT_FALSE(fs::exists(dir / "never-played"));

    PlayerPrefs reread;
    ASSERT_TRUE(reread.openForReading(dataDir.string()));
    EXPECT_EQ(reread.allAsText(), kSaved);
}
