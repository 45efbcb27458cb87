/*
 * Exercises a settings store backed by a SQLite file through its public calls, and checks the file
 * itself with plain SQLite connections and byte reads. The fixture gives each test an empty
 * temporary folder, and most scenarios open a store, write, let it go, then open the same path
 * again to see what reached the disk. Only one store at a time may hold a path, so a test has to
 * destroy the first before it reopens. Crashes, full disks and missing permissions are played out
 * in forked children, whose exit status and stderr carry the result back to the parent.
 */
#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::SettingsStore;

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters inside the buffer it is given, so the pattern has
        // to be a writable string, and afterwards that same string holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "fizz-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ / "settings.sqlite";
    }
    void TearDown() override
    {
        // With an error_code, remove_all reports a failure instead of throwing, so a leftover that
        // cannot be deleted does not fail a finished test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    static void writeBytes(const fs::path& p, const std::string& bytes)
    {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static std::string readBytes(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    // Names in the folder that mark a store moved aside.
    std::vector<std::string> namesAside() const
    {
        // Directory order is unspecified, hence the sort. The search matches ".corrupt" anywhere
        // in a name, so journals moved aside along with a database count too.
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().find(".corrupt") != std::string::npos)
                names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
    fs::path file_;
};

TEST_F(SettingsStoreTest, KeysNeverWrittenReadAsTheCallersDefault)
{
    auto store = SettingsStore::open(file_);
    EXPECT_EQ(store->getIntegerForKey("coin"), 0);
    EXPECT_EQ(store->getIntegerForKey("coin", 150), 150);
    EXPECT_FALSE(store->getBoolForKey("music"));
    EXPECT_TRUE(store->getBoolForKey("music", true));
    EXPECT_EQ(store->getDoubleForKey("volume"), 0.0);
    EXPECT_EQ(store->getDoubleForKey("volume", 0.75), 0.75);
    // Writing one key leaves the others at their defaults.
    store->setIntegerForKey("coin", 3);
    // "coins" differs from the written "coin" by one letter, so this would catch a lookup by
    // prefix.
    EXPECT_EQ(store->getIntegerForKey("coins", -1), -1);
}

TEST_F(SettingsStoreTest, EveryTypeRoundTripsBeforeAndAfterFlushAndReopening)
{
    // The ends of the int range catch narrowing or overflow, and the doubles include values that a
    // short decimal text form would lose. As -0.0 == 0.0, the comparison does not check the sign
    // of the last double.
    const int ints[] = {0, 1, -1, 999999, INT_MAX, INT_MIN};
    const double doubles[] = {0.0, 0.1, -2.5, 1e-300, DBL_MAX, -0.0};
    {
        auto store = SettingsStore::open(file_);
        for (int i = 0; i < 6; ++i) {
            store->setIntegerForKey("int" + std::to_string(i), ints[i]);
            store->setDoubleForKey("double" + std::to_string(i), doubles[i]);
            store->setBoolForKey("bool" + std::to_string(i), i % 2 == 0);
        }
        store->setIntegerForKey("overwritten", 1);
        store->setIntegerForKey("overwritten", 2);
        for (int i = 0; i < 6; ++i) { // visible before any flush
            // The defaults are chosen to be wrong: 7 is in neither list, and the bool default is
            // the opposite of the stored value. A key that was lost therefore fails instead of
            // passing through its default.
            EXPECT_EQ(store->getIntegerForKey("int" + std::to_string(i), 7), ints[i]);
            EXPECT_EQ(store->getDoubleForKey("double" + std::to_string(i), 7), doubles[i]);
            EXPECT_EQ(store->getBoolForKey("bool" + std::to_string(i), i % 2 != 0), i % 2 == 0);
        }
        store->flush();
    }
    auto store = SettingsStore::open(file_);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(store->getIntegerForKey("int" + std::to_string(i), 7), ints[i]);
        EXPECT_EQ(store->getDoubleForKey("double" + std::to_string(i), 7), doubles[i]);
        EXPECT_EQ(store->getBoolForKey("bool" + std::to_string(i), i % 2 != 0), i % 2 == 0);
    }
    EXPECT_EQ(store->getIntegerForKey("overwritten"), 2);
}

TEST_F(SettingsStoreTest, ReadsRememberedFromTheFileFollowEveryLaterWrite)
{
    // Values a script put in the file, as text and as a real, read as SQLite converts them.
    SettingsStore::open(file_)->flush();
    {
        // The store in the statement above was a temporary, destroyed at its semicolon, so this
        // connection has the file to itself. The INSERT names no columns and so relies on the
        // table having exactly two, key then value.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "INSERT INTO settings VALUES('coin', '30'), ('volume', 2.75)", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    auto store = SettingsStore::open(file_);
    for (int pass = 0; pass < 2; ++pass) { // from the file, then remembered
        SCOPED_TRACE(pass);
        EXPECT_EQ(store->getIntegerForKey("coin"), 30);
        EXPECT_EQ(store->getDoubleForKey("coin"), 30.0);
        // Reading a real as an integer drops the fraction, so 2.75 gives 2. The bool read of the
        // same value is true because it is not zero.
        EXPECT_EQ(store->getIntegerForKey("volume"), 2);
        EXPECT_EQ(store->getDoubleForKey("volume"), 2.75);
        EXPECT_TRUE(store->getBoolForKey("volume"));
        // Reading an absent key twice matters for what follows: if its absence is remembered, the
        // later write of 7 has to replace that memory.
        EXPECT_EQ(store->getIntegerForKey("level", -1), -1);
    }
    // Keys read (present or not) and then written read the write, before and after its
    // commit, and after a second write committed.
    store->setIntegerForKey("coin", 45);
    store->setIntegerForKey("level", 7);
    EXPECT_EQ(store->getIntegerForKey("coin"), 45);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(store->getIntegerForKey("coin"), 45);
    EXPECT_EQ(store->getIntegerForKey("level", -1), 7);
    // The key changes type here, from the integer 45 to the real 0.5. The integer read after the
    // commit must give 0, so neither the old 45 nor a rounded 1 will do.
    store->setDoubleForKey("coin", 0.5);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(store->getDoubleForKey("coin"), 0.5);
    EXPECT_EQ(store->getIntegerForKey("coin"), 0);
    // The file has to be released first, since a second store opened beside a live one runs in
    // memory and would not show an ordinary reopening.
    store.reset();
    EXPECT_EQ(SettingsStore::open(file_)->getIntegerForKey("level"), 7);
}

TEST_F(SettingsStoreTest, FlushedWritesSurviveReopeningAndTheFileIsInWalMode)
{
    {
        auto store = SettingsStore::open(file_);
        store->setIntegerForKey("highscore1", 1234);
        store->flush();
        store->setIntegerForKey("highscore1", 5678);
        store->flush();
        store->flush(); // nothing pending: harmless
    }
    EXPECT_EQ(SettingsStore::open(file_)->getIntegerForKey("highscore1"), 5678);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// Flushes only append to the WAL; copying it into the database file (with the disk
// syncs) happens on the store's own thread while the game keeps running.
TEST_F(SettingsStoreTest, TheWalIsCopiedIntoTheDatabaseInTheBackground)
{
    auto store = SettingsStore::open(file_);
    // Each round is a commit of its own, so the WAL gets 300 separate additions and grows enough
    // to call for a checkpoint while the store is still open.
    for (int i = 1; i <= 300; ++i) {
        store->setIntegerForKey("level_score", i);
        store->flush();
    }
    // Read the database file alone, ignoring the WAL, until a checkpoint has landed.
    std::string uri = "file:" + file_.string() + "?immutable=1";
    int inFile = 0;
    // Polls up to 200 times with 10 ms pauses, about two seconds in all. Because the value written
    // rises with each flush, reading 100 or more proves that at least the first 100 commits were
    // copied into the database file.
    for (int attempt = 0; attempt < 200 && inFile < 100; ++attempt) {
        sqlite3* db = nullptr;
        // A new connection is needed on each attempt: immutable tells SQLite the file cannot
        // change, so an old one could go on answering from cached pages.
        ASSERT_EQ(sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr),
                  SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        // Before the first checkpoint the database file alone may not have the table yet, so a
        // failed prepare counts as "not there yet" and not as an error. The statement is then
        // null, which sqlite3_finalize accepts.
        if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = 'level_score'", -1, &st,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            inFile = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(db);
        if (inFile < 100) usleep(10000);
    }
    EXPECT_GE(inFile, 100) << "no checkpoint ran while the store was open";
    // The file on its own may lag behind, but the open store must still answer with the last
    // write.
    EXPECT_EQ(store->getIntegerForKey("level_score"), 300);
}

TEST_F(SettingsStoreTest, OpenCreatesMissingFolders)
{
    fs::path nested = dir_ / "a" / "b" / "settings.sqlite";
    {
        auto store = SettingsStore::open(nested);
        EXPECT_EQ(store->file(), nested);
        store->setBoolForKey("music", true);
        store->flush();
    }
    EXPECT_TRUE(SettingsStore::open(nested)->getBoolForKey("music"));
}

// The game dies between flushes: only what was flushed is there afterwards.
TEST_F(SettingsStoreTest, AGameKilledBetweenFlushesKeepsExactlyTheFlushedWrites)
{
    enum class Death { Exit, Kill, Abort };
    for (Death death : {Death::Exit, Death::Kill, Death::Abort}) {
        SCOPED_TRACE(static_cast<int>(death));
        fs::remove(file_);
        // The parent has no store open at this point, since the one from the previous round died
        // with the loop body. SQLite connections must not be carried across a fork.
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            auto store = SettingsStore::open(file_);
            store->setIntegerForKey("coin", 100);
            store->setBoolForKey("sound", true);
            store->flush();
            store->setIntegerForKey("coin", 50); // spent, not flushed
            store->setIntegerForKey("level", 9); // new, not flushed
            switch (death) {
            // _exit runs no destructors. A normal return would destroy the store, which commits
            // pending writes, and the test would no longer show a sudden death.
            case Death::Exit: _exit(0);
            case Death::Kill: raise(SIGKILL); break;
            // The default action is restored so that no inherited SIGABRT handler runs in the
            // child before it dies.
            case Death::Abort: std::signal(SIGABRT, SIG_DFL); abort();
            }
            // Neither signal case should get this far. The line keeps a child that somehow
            // survived from running on into the parent's checks.
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);

        testing::internal::CaptureStderr();
        auto store = SettingsStore::open(file_);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), ""); // not taken for a broken file
        EXPECT_EQ(store->getIntegerForKey("coin"), 100);
        EXPECT_TRUE(store->getBoolForKey("sound"));
        EXPECT_EQ(store->getIntegerForKey("level", -1), -1);
    }
}

TEST_F(SettingsStoreTest, ClosingCleanlyKeepsPendingWrites)
{
    // The temporary store is destroyed at the end of this statement without a flush, so its
    // destructor has to do the commit.
    SettingsStore::open(file_)->setIntegerForKey("coin", 5);
    EXPECT_EQ(SettingsStore::open(file_)->getIntegerForKey("coin"), 5);
}

TEST_F(SettingsStoreTest, HostileKeysAreStoredLiterally)
{
    // The explicit length 10 keeps the zero byte and what follows it, 3 + 1 + 6 characters. Cut at
    // the zero, that key would become "nul", the next entry. The two are written as 6 and 7, so a
    // store that truncated keys would return 7 for both.
    const std::string keys[] = {
        "'; DROP TABLE settings; --",   "a\"b'c", "x;y",  "%s%n", "",
        std::string("nul\0inside", 10), "nul",    "coin",
    };
    {
        auto store = SettingsStore::open(file_);
        int v = 1;
        for (const auto& k : keys) store->setIntegerForKey(k, v++);
        store->flush();
    }
    auto store = SettingsStore::open(file_);
    int v = 1;
    for (const auto& k : keys) EXPECT_EQ(store->getIntegerForKey(k, -1), v++) << k;
}

// A settings file that is already there but broken in some way.
struct BrokenFile {
    const char* name;
    // A plain function pointer is enough because the lambdas in the tables capture nothing and get
    // the path as their argument.
    void (*make)(const fs::path& file);
};

// The ASSERT macros return from the function they stand in, so this helper has to return void, and
// after a failure here the caller still carries on.
void makeSqliteFile(const fs::path& file, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// The cases go from files that are not SQLite at all, through damaged stores, to valid databases
// that are not this store's. Each maker must leave the file closed, because the test opens it
// straight afterwards.
const BrokenFile kBrokenFiles[] = {
    {"garbage bytes",
     [](const fs::path& f) {
         std::string bytes;
         // Makes a fixed byte pattern, the same on every run: 0 for i = 0, then 7919 & 0xff = 239
         // for i = 1. It does not start with SQLite's header text.
         for (int i = 0; i < 8192; ++i) bytes += static_cast<char>((i * 7919) & 0xff);
         std::ofstream(f, std::ios::binary) << bytes;
     }},
    {"plain text", [](const fs::path& f) { std::ofstream(f) << "coin=100\nmusic=true\n"; }},
    {"truncated database",
     [](const fs::path& f) {
         {
             // The inner scope closes the store, which commits the 3000 pending writes, before the
             // file is cut. Resizing it under an open store would test something else.
             auto store = SettingsStore::open(f);
             for (int i = 0; i < 3000; ++i)
                 store->setIntegerForKey("a fairly long key number " + std::to_string(i), i);
         }
         // The first third survives, so the header is intact but describes a database larger than
         // the file.
         fs::resize_file(f, fs::file_size(f) / 3);
     }},
    {"header of a database, body overwritten",
     [](const fs::path& f) {
         {
             auto store = SettingsStore::open(f);
             for (int i = 0; i < 3000; ++i) store->setIntegerForKey("key " + std::to_string(i), i);
         }
         // Opening for both reading and writing keeps the existing content, whereas an output
         // stream alone would truncate the file.
         std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
         // Leaves the first 4096 bytes, header included, as they were and overwrites offsets 4096
         // up to 16384. The file still looks like a database until its later pages are read.
         io.seekp(4096);
         io << std::string(3 * 4096, '\x5a');
     }},
    {"SQLite file of another program",
     [](const fs::path& f) {
         makeSqliteFile(f,
                        "CREATE TABLE songs(title TEXT, artist TEXT); INSERT INTO songs VALUES('a', 'b');");
     }},
    {"our id but no settings table",
     [](const fs::path& f) {
         makeSqliteFile(f, "PRAGMA application_id = 1180323927; CREATE TABLE other(x);");
     }},
    // Looks half made (our id, nothing in it), but a write into it would be lost on the
    // next start, when the check finds the damage.
    {"our id and nothing else, its free-page list pointing past the file",
     [](const fs::path& f) {
         makeSqliteFile(f, "PRAGMA application_id = 1180323927;");
         std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
         io.seekp(32); // the first page of the free-page list
         // SQLite stores header numbers big-endian, so these bytes are page 0x02000000, or
         // 33554432, far past the end of this small file. The explicit length is needed because
         // the zero bytes would end a C string after the first byte.
         io.write("\x02\x00\x00\x00", 4);
     }},
};

TEST_F(SettingsStoreTest, ABrokenFileIsMovedAsideWithOneLogLineAndAFreshStoreStarts)
{
    for (const auto& tc : kBrokenFiles) {
        SCOPED_TRACE(tc.name);
        // Wiping the folder removes what the last case moved aside, so the expected name is
        // corrupt-1 in each round.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        tc.make(file_);

        // Capturing starts after the file is made, because some makers open a store themselves. It
        // ends after the inner scope, so anything logged on closing counts towards the one line
        // allowed.
        testing::internal::CaptureStderr();
        {
            auto store = SettingsStore::open(file_);
            ASSERT_FALSE(store->inMemory());
            // One of the broken files held "key 5" with the value 5 before it was damaged. Getting
            // the default shows that the fresh store salvaged nothing from the old one.
            EXPECT_EQ(store->getIntegerForKey("key 5", -1), -1);
            store->setIntegerForKey("coin", 42);
            store->flush();
        }
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("moved it to \"" + (dir_ / "settings.sqlite.corrupt-1").string() + "\""),
                  std::string::npos)
            << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_TRUE(fs::exists(dir_ / "settings.sqlite.corrupt-1"));

        // The fresh store is a good one: it reopens without complaint.
        testing::internal::CaptureStderr();
        EXPECT_EQ(SettingsStore::open(file_)->getIntegerForKey("coin"), 42);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

TEST_F(SettingsStoreTest, EachBrokenFileGetsItsOwnNameAside)
{
    for (int n = 1; n <= 3; ++n) {
        // From the second round on, this overwrites the fresh store the previous open left behind,
        // so that each open meets a new broken file with its own text.
        writeBytes(file_, "not a database " + std::to_string(n));
        testing::internal::CaptureStderr();
        SettingsStore::open(file_);
        testing::internal::GetCapturedStderr();
        fs::path aside = dir_ / ("settings.sqlite.corrupt-" + std::to_string(n));
        ASSERT_TRUE(fs::exists(aside));
        std::ifstream in(aside);
        std::string content((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(content, "not a database " + std::to_string(n));
    }
}

TEST_F(SettingsStoreTest, MovingAsideSkipsANameAStaleJournalHolds)
{
    // SQLite finds a WAL by adding "-wal" to the database name. Moving the file to corrupt-1 would
    // pair it with a journal from another database, so the number is skipped although corrupt-1
    // itself is free.
    writeBytes(file_, "not a database");
    writeBytes(dir_ / "settings.sqlite.corrupt-1-wal", "left from an earlier broken file");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(SettingsStore::open(file_)->inMemory());
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("moved it to \"" + (dir_ / "settings.sqlite.corrupt-2").string() + "\""),
              std::string::npos)
        << log;
    EXPECT_EQ(readBytes(dir_ / "settings.sqlite.corrupt-2"), "not a database");
    EXPECT_EQ(readBytes(dir_ / "settings.sqlite.corrupt-1-wal"), "left from an earlier broken file");
    EXPECT_FALSE(fs::exists(dir_ / "settings.sqlite.corrupt-1"));
}

// Files that hold nothing of the player's are simply made into a store, without a word.
TEST_F(SettingsStoreTest, AnEmptyOrHalfMadeStoreIsCompletedInPlace)
{
    const BrokenFile cases[] = {
        {"an empty file", [](const fs::path& f) { std::ofstream{f}; }},
        {"our id and nothing else (an older game killed while creating it)",
         [](const fs::path& f) { makeSqliteFile(f, "PRAGMA application_id = 1180323927;"); }},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        tc.make(file_);
        testing::internal::CaptureStderr();
        {
            auto store = SettingsStore::open(file_);
            EXPECT_FALSE(store->inMemory());
            // There is no flush here, so the value read back below also depends on the store
            // committing when its scope ends. The capture spans both opens and both closings.
            store->setIntegerForKey("coin", 7);
        }
        EXPECT_EQ(SettingsStore::open(file_)->getIntegerForKey("coin"), 7);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(namesAside().empty());
    }
}

// Counts SQLite's writes to its files in a child process and ends the child just before
// the n-th, as a kill at that moment would.
namespace killpoint {
int left = 0;
ssize_t (*realWrite)(int, const void*, size_t);
ssize_t (*realPwrite)(int, const void*, size_t, off_t);
int (*realTruncate)(int, off_t);
int (*realUnlink)(const char*);
void countDown()
{
    // With left at 3, two calls go through and the third ends the process before its real call is
    // made. _exit skips destructors, so nothing gets tidied up, and status 9 tells the parent it
    // was this exit.
    if (--left == 0) _exit(9);
}
// The comma operator runs countDown() first, so the n-th write does not happen at all. The other
// replacements work the same way.
ssize_t write(int fd, const void* b, size_t n) { return countDown(), realWrite(fd, b, n); }
ssize_t pwrite(int fd, const void* b, size_t n, off_t o) { return countDown(), realPwrite(fd, b, n, o); }
int truncate(int fd, off_t size) { return countDown(), realTruncate(fd, size); }
int unlink(const char* p) { return countDown(), realUnlink(p); }

// Keeps the current function in real before putting mine in its place, since the replacement has
// to forward to it. SQLite hands system calls over as a generic function pointer, hence the casts
// both ways.
template <typename F> void hook(sqlite3_vfs* vfs, const char* name, F*& real, F* mine)
{
    real = reinterpret_cast<F*>(vfs->xGetSystemCall(vfs, name));
    ASSERT_NE(real, nullptr) << name;
    vfs->xSetSystemCall(vfs, name, reinterpret_cast<sqlite3_syscall_ptr>(mine));
}
// Meant for a forked child, as the replacements stay in place for the rest of the process. The
// initialise call has to come first, because until then SQLite may have no registered default VFS
// to find.
void install(int n)
{
    left = n;
    sqlite3_initialize();
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    hook(vfs, "write", realWrite, &write);
    hook(vfs, "pwrite64", realPwrite, &pwrite);
    hook(vfs, "ftruncate", realTruncate, &truncate);
    hook(vfs, "unlink", realUnlink, &unlink);
}
} // namespace killpoint

TEST_F(SettingsStoreTest, AGameKilledWhileCreatingTheStoreLeavesNoneOrAWholeOne)
{
    int n = 1;
    // The number of writes is not known beforehand, so the loop has no limit. It moves the kill
    // point on by one each round until a child gets through the whole creation and exits with 0.
    for (;; ++n) {
        SCOPED_TRACE(n);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            killpoint::install(n);
            // The temporary is opened and closed in this one statement, so the writes made on
            // closing are also tried as kill points.
            SettingsStore::open(file_);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 0) break; // the creation ran to its end
        ASSERT_EQ(WEXITSTATUS(status), 9);

        testing::internal::CaptureStderr();
        {
            // Whatever the killed child left must open as an ordinary store: not in memory,
            // nothing logged, nothing moved aside, and able to keep a new value.
            auto store = SettingsStore::open(file_);
            EXPECT_FALSE(store->inMemory());
            store->setIntegerForKey("coin", 5);
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(namesAside().empty());
        EXPECT_EQ(SettingsStore::open(file_)->getIntegerForKey("coin"), 5);
        // The next child has to start from an empty folder, or it would open the finished store
        // instead of creating one.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        if (HasFailure()) break;
    }
    // n is the first count that was never reached, so n - 1 kill points were tried and this asks
    // for at least five. It also notices if the hooks stop catching SQLite's writes.
    EXPECT_GT(n, 5) << "too few writes to have tried the moments that matter";
}

TEST_F(SettingsStoreTest, ASecondGameOnTheSameStoreRunsInMemoryFromItsValuesAndSaysSoOnce)
{
    auto first = SettingsStore::open(file_);
    first->setIntegerForKey("coin", 500);
    first->setIntegerForKey("current_level", 3);
    first->flush();
    // Kept pending so that two values exist at once, 500 in the file and 450 in the first store.
    // The second game must read 500.
    first->setIntegerForKey("coin", 450); // not flushed: the second game cannot see it

    testing::internal::CaptureStderr();
    {
        auto second = SettingsStore::open(file_);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(second->inMemory());
        EXPECT_NE(log.find("in use by another running game"), std::string::npos) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_EQ(second->getIntegerForKey("coin"), 500);
        second->setIntegerForKey("current_level", 5);
        // In memory a flush still reports success, so a caller need not treat such a store
        // differently. The 5 written above must not reach the file, as the checks on 3 below
        // confirm.
        EXPECT_TRUE(second->flush());
        EXPECT_EQ(second->getIntegerForKey("current_level"), 5);
    }
    EXPECT_EQ(first->getIntegerForKey("current_level"), 3);
    EXPECT_TRUE(first->flush());
    // Releases the file, so the next open gets the real store again and not another one in memory.
    first.reset();
    auto again = SettingsStore::open(file_);
    EXPECT_FALSE(again->inMemory());
    EXPECT_EQ(again->getIntegerForKey("coin"), 450);
    EXPECT_EQ(again->getIntegerForKey("current_level"), 3);
}

// Collects what is written to stderr in a pipe: unlike gtest's capture (a file), it still
// works while writes to files fail.
class StderrPipe {
public:
    // Flushing first sends text that is already buffered to the old stderr, so it does not end up
    // in the pipe. Nothing reads the pipe until take(), so more output than its buffer holds would
    // block the writer. It suits a few log lines.
    StderrPipe()
    {
        std::fflush(stderr);
        saved_ = dup(2);
        if (pipe(fds_) != 0) std::abort();
        dup2(fds_[1], 2);
    }
    ~StderrPipe() { take(); }
    // Puts stderr back and returns the collected text. Both write ends in this process have to be
    // closed before the loop, because read only reports the end once no writer is left. For the
    // same reason a child that inherited the pipe must have exited first. saved_ becomes -1
    // afterwards, so a later call, including the destructor's, just returns the stored text.
    std::string take()
    {
        if (saved_ < 0) return text_;
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        close(fds_[1]);
        saved_ = -1;
        char buf[4096];
        for (ssize_t n; (n = read(fds_[0], buf, sizeof buf)) > 0;) text_.append(buf, static_cast<size_t>(n));
        close(fds_[0]);
        return text_;
    }

private:
    int fds_[2]{-1, -1};
    int saved_ = -1;
    std::string text_;
};

// Sets the file size limit for a while: every write to a file beyond it fails, as on a
// full disk.
class FileSizeLimit {
public:
    // The limit applies to the whole process, so the object should live briefly. SIGXFSZ would by
    // default kill the process on the first write past the limit, and ignoring it makes the write
    // fail with an error instead. Only the soft limit is lowered, so the destructor can raise it
    // again without special rights.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = saved_;
        r.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~FileSizeLimit()
    {
        // The limit goes back before the signal handler does, so no write can meet the limit while
        // SIGXFSZ is deadly again.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int);
};

TEST_F(SettingsStoreTest, AFlushThatFailsKeepsItsWritesForTheNextFlush)
{
    auto store = SettingsStore::open(file_);
    store->setIntegerForKey("coin", 1);
    ASSERT_TRUE(store->flush());
    StderrPipe err;
    {
        FileSizeLimit full(0);
        store->setIntegerForKey("coin", 2);
        store->setIntegerForKey("level", 7);
        EXPECT_FALSE(store->flush());
        store->setDoubleForKey("volume", 0.5);
        // The second failure must not log again: two lines are expected in total, one for the
        // first failure and one once flushing works.
        EXPECT_FALSE(store->flush());
        // Reads still see what was written.
        EXPECT_EQ(store->getIntegerForKey("coin"), 2);
        EXPECT_EQ(store->getIntegerForKey("level"), 7);
    }
    // With the limit lifted, this one flush has to carry the writes left from both failed ones:
    // coin, level and volume.
    EXPECT_TRUE(store->flush());
    std::string log = err.take();
    EXPECT_NE(log.find("flush failed"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log; // failed once, then works again
    // Assigning directly would open the new store while the old one still held the file, and the
    // new one would then run in memory.
    store.reset();
    store = SettingsStore::open(file_);
    EXPECT_EQ(store->getIntegerForKey("coin"), 2);
    EXPECT_EQ(store->getIntegerForKey("level"), 7);
    EXPECT_EQ(store->getDoubleForKey("volume"), 0.5);
}

// A good store the game cannot use for the moment: the run keeps its settings in memory,
// the file is left exactly as it was, and the next start with the obstacle gone finds it.
struct Obstacle {
    const char* name;
    bool asPlayer;    // needs a user the permissions hold for (tests often run as root)
    rlim_t fileLimit; // RLIM_INFINITY, or a full disk
    bool valuesStay;  // the run starts from the file's values
    void (*put)(const fs::path& file);
    // Undoes put, so that the same file can be compared byte for byte and opened again.
    void (*remove)(const fs::path& file);
};

const Obstacle kObstacles[] = {
    {"a read-only file", true, RLIM_INFINITY, true, [](const fs::path& f) { chmod(f.c_str(), 0444); },
     [](const fs::path& f) { chmod(f.c_str(), 0644); }},
    {"an unreadable file", true, RLIM_INFINITY, false, [](const fs::path& f) { chmod(f.c_str(), 0); },
     [](const fs::path& f) { chmod(f.c_str(), 0644); }},
    {"a -shm the player cannot write", true, RLIM_INFINITY, true,
     [](const fs::path& f) {
         std::ofstream{f.string() + "-shm"};
         // When the test runs as root, this file belongs to root and mode 0600 shuts out the
         // player. Without root, the test's user is also the player and owns the file, so the next
         // line removes all permissions instead.
         chmod((f.string() + "-shm").c_str(), 0600); // the test's own user, not the player
         if (geteuid() != 0) chmod((f.string() + "-shm").c_str(), 0);
     },
     [](const fs::path& f) { fs::remove(f.string() + "-shm"); }},
    {"a full disk", false, 0, true, [](const fs::path&) {}, [](const fs::path&) {}},
    {"a folder named like its WAL", false, RLIM_INFINITY, false,
     [](const fs::path& f) { fs::create_directories(f.string() + "-wal/x"); },
     [](const fs::path& f) { fs::remove_all(f.string() + "-wal"); }},
};

TEST_F(SettingsStoreTest, AGoodStoreThatCannotBeUsedNowIsLeftAsItIsAndTheRunKeepsSettingsInMemory)
{
    // Permission bits do not stop root, so a run as root switches to another user in the child.
    // Otherwise the player is simply the current user.
    const uid_t player = geteuid() == 0 ? 65534 : geteuid(); // root tests as "nobody"
    for (const auto& tc : kObstacles) {
        SCOPED_TRACE(tc.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        {
            auto store = SettingsStore::open(file_);
            store->setIntegerForKey("coin", 321);
        }
        // Removes the lock file left from setting up, so the player's run does not depend on a
        // file that belongs to the test's own user.
        fs::remove(dir_ / "settings.sqlite.lock");
        if (tc.asPlayer && geteuid() == 0) {
            // The player gets the folder as well as the file, so that it can create files there
            // and the obstacle is the only thing in its way.
            chown(dir_.c_str(), player, player);
            chown(file_.c_str(), player, player);
        }
        const std::string before = readBytes(file_);
        tc.put(file_);

        StderrPipe err; // the child's too
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child reports by its exit status: bit 0 in memory, bit 1 the coins seen.
            if (tc.fileLimit != RLIM_INFINITY) {
                std::signal(SIGXFSZ, SIG_IGN);
                // The hard limit is lowered too, as the child never needs it back. The parent's
                // limits are not affected.
                rlimit r{tc.fileLimit, tc.fileLimit};
                setrlimit(RLIMIT_FSIZE, &r);
            }
            // The group has to change first, because after setuid the process no longer has the
            // right to change it.
            if (tc.asPlayer && geteuid() == 0 && (setgid(player) != 0 || setuid(player) != 0)) _exit(101);
            auto store = SettingsStore::open(file_);
            // A run in memory that saw the file's 321 exits with 1 | 2 = 3. One that could not
            // read the values exits with 1.
            int bits = (store->inMemory() ? 1 : 0) | (store->getIntegerForKey("coin") == 321 ? 2 : 0);
            store->setIntegerForKey("coin", 1000); // plays on; never reaches the file
            store->flush();
            // _exit would skip the destructor. The explicit reset makes closing part of the test,
            // since that must leave the file alone as well.
            store.reset();
            std::fflush(stderr);
            _exit(bits);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        const std::string log = err.take();
        EXPECT_EQ(WEXITSTATUS(status) & 1, 1) << "not in memory; " << log;
        EXPECT_EQ((WEXITSTATUS(status) & 2) != 0, tc.valuesStay) << log;
        EXPECT_NE(log.find("kept in memory"), std::string::npos) << log;
        EXPECT_NE(log.find("left as it is"), std::string::npos) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;

        // The obstacle has to go before the comparison, because an unreadable file would come back
        // as an empty string.
        tc.remove(file_);
        EXPECT_TRUE(namesAside().empty());
        EXPECT_EQ(readBytes(file_), before);
        testing::internal::CaptureStderr();
        auto store = SettingsStore::open(file_);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_FALSE(store->inMemory());
        // 321 and not 1000: what the child wrote while in memory is gone.
        EXPECT_EQ(store->getIntegerForKey("coin"), 321);
    }
}

TEST_F(SettingsStoreTest, AFolderWhereTheFileShouldBeIsLeftAlone)
{
    // The subfolder makes the folder non-empty, and finding it afterwards shows that the contents
    // were not touched.
    fs::create_directories(file_ / "inside");
    testing::internal::CaptureStderr();
    auto store = SettingsStore::open(file_);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(store->inMemory());
    EXPECT_NE(log.find("not a regular file"), std::string::npos) << log;
    EXPECT_TRUE(fs::is_directory(file_ / "inside"));
    EXPECT_TRUE(namesAside().empty());
}

TEST_F(SettingsStoreTest, AFolderThatCannotBeCreatedFallsBackToMemory)
{
    // A regular file stands where a parent folder is needed, so creating that folder fails
    // whichever user runs the test.
    writeBytes(dir_ / "blocker", "a file, not a folder");
    testing::internal::CaptureStderr();
    auto store = SettingsStore::open(dir_ / "blocker" / "settings.sqlite");
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(store->inMemory());
    EXPECT_NE(log.find("kept in memory"), std::string::npos) << log;
    store->setIntegerForKey("coin", 9);
    store->flush();
    EXPECT_EQ(store->getIntegerForKey("coin"), 9);
}

struct PathCase {
    // No value means the variable is unset, while an empty string means it is set to nothing. The
    // cases expect the same path for both.
    std::optional<std::string> xdgDataHome;
    std::string home;
    std::string expected;
};

TEST(DefaultSettingsPath, FollowsXdgDataHomeAndFallsBackToHome)
{
    // Only an absolute XDG_DATA_HOME counts. Unset, empty and relative values all fall back to
    // .local/share under HOME.
    const PathCase cases[] = {
        {"/data/xdg", "/home/p", "/data/xdg/fizzpaw-land/settings.sqlite"},
        {std::nullopt, "/home/p", "/home/p/.local/share/fizzpaw-land/settings.sqlite"},
        {"", "/home/p", "/home/p/.local/share/fizzpaw-land/settings.sqlite"},
        {"relative/dir", "/home/p", "/home/p/.local/share/fizzpaw-land/settings.sqlite"},
    };
    // The values are copied because setenv may invalidate the pointer getenv returned. The
    // optionals remember whether each variable was set at all, so an unset one is unset again at
    // the end and not left empty.
    std::optional<std::string> savedXdg, savedHome;
    if (const char* v = getenv("XDG_DATA_HOME")) savedXdg = v;
    if (const char* v = getenv("HOME")) savedHome = v;
    for (const auto& tc : cases) {
        if (tc.xdgDataHome) setenv("XDG_DATA_HOME", tc.xdgDataHome->c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
        setenv("HOME", tc.home.c_str(), 1);
        EXPECT_EQ(engine::defaultSettingsPath(), fs::path(tc.expected));
    }
    if (savedXdg) setenv("XDG_DATA_HOME", savedXdg->c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    if (savedHome) setenv("HOME", savedHome->c_str(), 1);
    else unsetenv("HOME");
    // A folder given explicitly gets just the file name added, without the program's own subfolder
    // that the default path has.
    EXPECT_EQ(engine::settingsPathInFolder("/some/data"), fs::path("/some/data/settings.sqlite"));
}

} // namespace
