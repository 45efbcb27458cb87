#include "engine/store/SettingsStore.h"

#include "engine/base/Log.h"

#include <sqlite3.h>

#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

// "FZPW": marks a file as ours, so a SQLite file of another program is not taken for one.
constexpr int kApplicationId = 0x465A5057;

enum ValueType { kInteger, kReal };

bool absoluteEnv(const char* name, fs::path& out)
{
    const char* v = std::getenv(name);
    if (v == nullptr || *v == '\0') return false;
    fs::path p(v);
    if (!p.is_absolute()) return false;
    out = p;
    return true;
}

fs::path homeFolder()
{
    fs::path home;
    if (absoluteEnv("HOME", home)) return home;
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
    return fs::current_path();
}

// Runs a one-row query such as a pragma; returns the first column as text.
bool queryText(sqlite3* db, const char* sql, std::string& out, int& rc)
{
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return false;
    rc = sqlite3_step(st);
    bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        out = t != nullptr ? reinterpret_cast<const char*>(t) : "";
    } else {
        out.clear();
    }
    int frc = sqlite3_finalize(st);
    if (ok && frc != SQLITE_OK) {
        rc = frc;
        ok = false;
    }
    if (ok) rc = SQLITE_OK;
    return ok;
}

// Errors that say nothing about the file itself: another process holds it, or we ran
// out of memory. Such a file is left where it is.
bool transientError(int rc)
{
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM;
}

fs::path withSuffix(const fs::path& file, const std::string& suffix)
{
    fs::path p = file;
    p += suffix;
    return p;
}

} // namespace

// Copies the WAL back into the database file (with its fsyncs) on a thread of its own,
// through a second connection, so that no flush on the main thread waits for a disk
// sync. A passive checkpoint never blocks the writer; the writer then restarts the WAL
// from its beginning by itself once everything is copied, so the WAL stays small.
class SettingsStore::Checkpointer {
public:
    static std::unique_ptr<Checkpointer> start(const fs::path& file, sqlite3* mainDb)
    {
        sqlite3* db = nullptr;
        // The connection opens the file lazily; a first read makes it see the WAL (a
        // checkpoint on a connection that has read nothing does nothing).
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(db);
            return nullptr; // SQLite's own in-commit checkpoints stay on
        }
        auto c = std::unique_ptr<Checkpointer>(new Checkpointer(db, mainDb));
        // Replaces SQLite's automatic checkpoint on the main connection.
        sqlite3_wal_hook(mainDb, &Checkpointer::onCommit, c.get());
        c->thread_ = std::thread([p = c.get()] { p->run(); });
        return c;
    }

    ~Checkpointer()
    {
        sqlite3_wal_hook(mainDb_, nullptr, nullptr);
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
        sqlite3_close_v2(db_);
    }

private:
    // WAL pages after which a checkpoint is asked for (about 400 KB).
    static constexpr int kPagesBeforeCheckpoint = 100;
    // WAL pages (about 40 MB) after which the committing thread checkpoints itself.
    static constexpr int kPagesForInlineCheckpoint = 10000;

    Checkpointer(sqlite3* db, sqlite3* mainDb)
        : db_(db)
        , mainDb_(mainDb)
    {}

    static int onCommit(void* self, sqlite3* db, const char*, int walPages)
    {
        if (walPages >= kPagesForInlineCheckpoint) {
            // The background copy can only restart the WAL when it catches up between two
            // commits; a writer that never pauses would grow it without end. Such a writer
            // pays for one checkpoint here (never reached at the game's pace).
            sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        } else if (walPages >= kPagesBeforeCheckpoint) {
            auto* c = static_cast<Checkpointer*>(self);
            {
                std::lock_guard lock(c->mutex_);
                c->requested_ = true;
            }
            c->wake_.notify_one();
        }
        return SQLITE_OK;
    }

    void run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return requested_ || stopping_; });
            if (stopping_) return;
            requested_ = false;
            lock.unlock();
            sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            lock.lock();
        }
    }

    sqlite3* db_;
    sqlite3* mainDb_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool stopping_ = false;
};

fs::path defaultSettingsPath()
{
    fs::path dataHome;
    if (!absoluteEnv("XDG_DATA_HOME", dataHome)) dataHome = homeFolder() / ".local" / "share";
    return settingsPathInFolder(dataHome / "fizzpaw-land");
}

fs::path settingsPathInFolder(const fs::path& dataFolder) { return dataFolder / "settings.sqlite"; }

std::unique_ptr<SettingsStore> SettingsStore::open(const fs::path& file)
{
    std::unique_ptr<SettingsStore> store(new SettingsStore());
    std::string why;
    bool moveAside = false;
    if (store->openFile(file, why, moveAside)) return store;
    store->closeDb();

    if (moveAside) {
        // Keep the broken file for inspection instead of deleting the player's data.
        fs::path aside;
        for (int n = 1;; ++n) {
            aside = withSuffix(file, ".corrupt-" + std::to_string(n));
            std::error_code ec;
            if (!fs::exists(fs::symlink_status(aside, ec))) break;
        }
        std::error_code ec;
        fs::rename(file, aside, ec);
        if (!ec) {
            // Its journal belongs to the old file; a stale WAL must never be replayed
            // into the fresh one.
            std::error_code ignored;
            if (fs::exists(withSuffix(file, "-wal"), ignored))
                fs::rename(withSuffix(file, "-wal"), withSuffix(aside, "-wal"), ignored);
            fs::remove(withSuffix(file, "-shm"), ignored);
            fs::remove(withSuffix(file, "-journal"), ignored);
            log("SettingsStore: \"%s\" is unusable (%s); moved it to \"%s\" and started a fresh store",
                file.c_str(), why.c_str(), aside.c_str());
            std::string why2;
            bool again = false;
            if (store->openFile(file, why2, again)) return store;
            store->closeDb();
            why = why2;
        } else {
            why += "; cannot move it aside: " + ec.message();
        }
    }
    log("SettingsStore: cannot use \"%s\" (%s); settings are kept in memory for this run", file.c_str(),
        why.c_str());
    store->openInMemory();
    return store;
}

SettingsStore::SettingsStore() = default;

SettingsStore::~SettingsStore()
{
    flush();
    closeDb();
}

bool SettingsStore::openFile(const fs::path& file, std::string& why, bool& moveAside)
{
    moveAside = false;
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        why = "cannot create its folder: " + ec.message();
        return false;
    }
    auto status = fs::status(file, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        why = "not a regular file";
        moveAside = true;
        return false;
    }

    auto fail = [&](int rc, const std::string& what) {
        why = what;
        moveAside = !transientError(rc);
        return false;
    };

    int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return fail(rc, msg);
    }
    sqlite3_extended_result_codes(db_, 1);
    if (sqlite3_db_readonly(db_, "main") == 1) return fail(SQLITE_READONLY, "read-only");

    std::string text;
    if (!queryText(db_, "PRAGMA application_id", text, rc)) return fail(rc, sqlite3_errmsg(db_));
    long appId = std::strtol(text.c_str(), nullptr, 10);
    if (!queryText(db_, "SELECT count(*) FROM sqlite_schema", text, rc)) return fail(rc, sqlite3_errmsg(db_));
    long objects = std::strtol(text.c_str(), nullptr, 10);

    if (objects == 0 && appId == 0) {
        // A new (or empty) file: give it our schema.
        char* err = nullptr;
        rc = sqlite3_exec(db_,
                          "PRAGMA application_id = 1180323927;"
                          "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;",
                          nullptr, nullptr, &err);
        static_assert(kApplicationId == 1180323927);
        if (rc != SQLITE_OK) {
            std::string msg = err != nullptr ? err : sqlite3_errstr(rc);
            sqlite3_free(err);
            return fail(rc, msg);
        }
    } else if (appId != kApplicationId) {
        return fail(SQLITE_NOTADB, "a SQLite file of another format");
    } else {
        if (!queryText(db_, "PRAGMA quick_check", text, rc)) return fail(rc, sqlite3_errmsg(db_));
        if (text != "ok") {
            // quick_check lists every problem on its own line; the first says enough.
            return fail(SQLITE_CORRUPT, "corrupt: " + text.substr(0, text.find('\n')));
        }
    }

    // WAL with synchronous=NORMAL: a commit appends to the WAL file with a plain write()
    // and no fsync, so flush() costs microseconds. Once write() returns, the data is in
    // the OS, so a crash of the game loses nothing flushed; only a power cut or OS crash
    // may lose the last few commits, and even then the file stays consistent (WAL frames
    // are checksummed). The fsyncs happen only at checkpoints, which SQLite would run
    // inside a commit every ~1000 pages (a 10 ms stall measured on ext4); the
    // Checkpointer below runs them on its own thread instead.
    if (!queryText(db_, "PRAGMA journal_mode = WAL", text, rc)) return fail(rc, sqlite3_errmsg(db_));
    if (!queryText(db_, "PRAGMA synchronous = NORMAL", text, rc)) return fail(rc, sqlite3_errmsg(db_));

    std::string error;
    if (!prepareStatements(error)) return fail(SQLITE_CORRUPT, "unexpected schema: " + error);
    file_ = file;
    checkpointer_ = Checkpointer::start(file, db_);
    return true;
}

bool SettingsStore::openInMemory()
{
    file_.clear();
    if (sqlite3_open(":memory:", &db_) != SQLITE_OK) return false;
    if (sqlite3_exec(db_, "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    std::string error;
    return prepareStatements(error);
}

bool SettingsStore::prepareStatements(std::string& error)
{
    struct {
        sqlite3_stmt** st;
        const char* sql;
    } const statements[] = {
        {&select_, "SELECT value FROM settings WHERE key = ?1"},
        {&upsert_, "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&begin_, "BEGIN"},
        {&commit_, "COMMIT"},
    };
    for (const auto& s : statements) {
        if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.st, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

void SettingsStore::closeDb()
{
    checkpointer_.reset(); // joins its thread before the main connection goes
    for (sqlite3_stmt** st : {&select_, &upsert_, &begin_, &commit_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
    inTransaction_ = false;
}

sqlite3_stmt* SettingsStore::selectValue(const std::string& key)
{
    if (select_ == nullptr) return nullptr;
    sqlite3_reset(select_);
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW && sqlite3_column_type(select_, 0) != SQLITE_NULL) return select_;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        log("SettingsStore: reading \"%s\" failed: %s", key.c_str(), sqlite3_errmsg(db_));
    sqlite3_reset(select_);
    return nullptr;
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue)
{
    sqlite3_stmt* st = selectValue(key);
    if (st == nullptr) return defaultValue;
    long long v = sqlite3_column_int64(st, 0);
    sqlite3_reset(st);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue)
{
    sqlite3_stmt* st = selectValue(key);
    if (st == nullptr) return defaultValue;
    bool v = sqlite3_column_int64(st, 0) != 0;
    sqlite3_reset(st);
    return v;
}

double SettingsStore::getDoubleForKey(const std::string& key, double defaultValue)
{
    sqlite3_stmt* st = selectValue(key);
    if (st == nullptr) return defaultValue;
    double v = sqlite3_column_double(st, 0);
    sqlite3_reset(st);
    return v;
}

bool SettingsStore::beginIfNeeded()
{
    if (inTransaction_) return true;
    sqlite3_reset(begin_);
    int rc = sqlite3_step(begin_);
    sqlite3_reset(begin_);
    if (rc != SQLITE_DONE) {
        log("SettingsStore: cannot begin a transaction: %s", sqlite3_errmsg(db_));
        return false;
    }
    inTransaction_ = true;
    return true;
}

void SettingsStore::writeValue(const std::string& key, int type, long long i, double d)
{
    if (upsert_ == nullptr) return;
    beginIfNeeded();
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (type == kInteger) sqlite3_bind_int64(upsert_, 2, i);
    else sqlite3_bind_double(upsert_, 2, d);
    int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    if (rc != SQLITE_DONE) log("SettingsStore: writing \"%s\" failed: %s", key.c_str(), sqlite3_errmsg(db_));
}

void SettingsStore::setIntegerForKey(const std::string& key, int value)
{
    writeValue(key, kInteger, value, 0);
}

void SettingsStore::setBoolForKey(const std::string& key, bool value)
{
    writeValue(key, kInteger, value ? 1 : 0, 0);
}

void SettingsStore::setDoubleForKey(const std::string& key, double value)
{
    writeValue(key, kReal, 0, value);
}

void SettingsStore::flush()
{
    if (!inTransaction_ || commit_ == nullptr) return;
    sqlite3_reset(commit_);
    int rc = sqlite3_step(commit_);
    sqlite3_reset(commit_);
    if (rc != SQLITE_DONE) log("SettingsStore: flush failed: %s", sqlite3_errmsg(db_));
    // A failed COMMIT may have rolled back (then autocommit is on again) or may still be
    // pending (busy); either way follow what SQLite says.
    inTransaction_ = sqlite3_get_autocommit(db_) == 0;
}

} // namespace engine
