#include "engine/store/SettingsStore.h"

#include "engine/base/Log.h"

#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <pwd.h>
#include <sys/file.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

// "FZPW": marks a file as ours, so a SQLite file of another program is not taken for one.
constexpr int kApplicationId = 0x465A5057;

enum ValueType { kInteger, kReal, kNull };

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

// Only SQLite's own verdict that a file is damaged or not a database justifies moving it
// aside. Every other error (busy, read-only, unreadable, a full disk, an I/O error, a
// journal it cannot open) says nothing against the player's data.
bool damagedFile(int rc)
{
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// How long a connection waits for a lock another connection holds.
constexpr int kBusyTimeoutMs = 1000;

constexpr const char* kCreateTable =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";

fs::path withSuffix(const fs::path& file, const std::string& suffix)
{
    fs::path p = file;
    p += suffix;
    return p;
}

// The files SQLite keeps beside a database; they belong to it and move with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

bool anyOfSetExists(const fs::path& file)
{
    std::error_code ec;
    if (fs::exists(fs::symlink_status(file, ec))) return true;
    for (const char* c : kCompanions)
        if (fs::exists(fs::symlink_status(withSuffix(file, c), ec))) return true;
    return false;
}

void removeSet(const fs::path& file)
{
    std::error_code ec;
    fs::remove(file, ec);
    for (const char* c : kCompanions) fs::remove(withSuffix(file, c), ec);
}

// Renames `from` to `to` unless `to` exists. Returns 0 or the errno.
int renameNoReplace(const fs::path& from, const fs::path& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the flag: a hard link never replaces either.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}

// Where a new store is built before it is renamed into place.
fs::path buildingName(const fs::path& file) { return withSuffix(file, ".new"); }

// Builds a whole new store (our id, the table, WAL mode) under a temporary name and renames
// it to `file`, so that a game killed on its first run leaves either no store or a whole
// one. Returns false with `why` when the folder cannot hold it.
bool createStore(const fs::path& file, std::string& why)
{
    const fs::path tmp = buildingName(file);
    removeSet(tmp);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        static_assert(kApplicationId == 1180323927);
        rc = sqlite3_exec(db,
                          "BEGIN;"
                          "PRAGMA application_id = 1180323927;"
                          "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                          "COMMIT;"
                          "PRAGMA journal_mode = WAL;",
                          nullptr, nullptr, nullptr);
    }
    why = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (sqlite3_close(db) != SQLITE_OK && rc == SQLITE_OK) rc = SQLITE_ERROR;
    if (rc != SQLITE_OK) {
        removeSet(tmp);
        return false;
    }
    int err = renameNoReplace(tmp, file);
    if (err == EEXIST) {
        removeSet(tmp); // another game made it first: use that one
        return true;
    }
    if (err != 0) {
        removeSet(tmp);
        why = std::string("cannot rename the new store into place: ") + std::strerror(err);
        return false;
    }
    return true;
}

// "file:" URI of a path, for SQLite's URI parameters.
std::string fileUri(const fs::path& file)
{
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) || std::strchr("/-_.~", c) != nullptr) {
            uri += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        }
    }
    return uri;
}

// Copies the store at `file` into `to`, reading only. A store whose WAL is empty or gone
// holds everything in the file itself, so where the usual read fails (it needs the -shm)
// the file is read as it is on disk.
bool copyStore(const fs::path& file, sqlite3* to)
{
    std::error_code ec;
    const auto walSize = fs::file_size(withSuffix(file, "-wal"), ec);
    const bool walEmpty = ec ? !fs::exists(fs::symlink_status(withSuffix(file, "-wal"), ec)) : walSize == 0;
    const std::string plain = file.string();
    const std::string immutable = fileUri(file) + "?immutable=1";
    for (const std::string* name : {&plain, &immutable}) {
        if (name == &immutable && !walEmpty) break;
        sqlite3* from = nullptr;
        bool done = false;
        if (sqlite3_open_v2(name->c_str(), &from, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
            SQLITE_OK) {
            sqlite3_busy_timeout(from, kBusyTimeoutMs);
            std::string text;
            int rc = 0;
            if (queryText(from, "PRAGMA application_id", text, rc) &&
                std::strtol(text.c_str(), nullptr, 10) == kApplicationId) {
                if (sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main")) {
                    done = sqlite3_backup_step(b, -1) == SQLITE_DONE;
                    done = sqlite3_backup_finish(b) == SQLITE_OK && done;
                }
            }
        }
        sqlite3_close(from);
        if (done) return true;
    }
    return false;
}

} // namespace

// Keeps a store to one running game: an flock() on "<file>.lock", held while the store is
// open (the kernel drops it when the process dies). A lock file, not the database itself,
// because closing any other descriptor of the database would drop SQLite's own locks.
class SettingsStore::OwnerLock {
public:
    enum class Result { Taken, HeldElsewhere, Unavailable };

    static Result take(const fs::path& file, std::unique_ptr<OwnerLock>& out)
    {
        const fs::path path = withSuffix(file, ".lock");
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return Result::Unavailable; // e.g. a read-only folder: nothing to protect
        // A game that is just closing releases it within moments.
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                out.reset(new OwnerLock(fd));
                return Result::Taken;
            }
            if (errno != EWOULDBLOCK) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held ? Result::HeldElsewhere : Result::Unavailable;
    }

    ~OwnerLock() { ::close(fd_); }

private:
    explicit OwnerLock(int fd)
        : fd_(fd)
    {}
    int fd_;
};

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
            sqlite3_busy_timeout(db, kBusyTimeoutMs) != SQLITE_OK ||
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
    auto inMemory = [&](const fs::path& copyFrom, const std::string& reason) {
        store->closeDb();
        const bool copied = store->openInMemory(copyFrom);
        log("SettingsStore: %s; settings are kept in memory for this run (%s)", reason.c_str(),
            copied ? "starting from its values" : "starting blank");
        return std::move(store);
    };

    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec)
        return inMemory({}, "cannot use \"" + file.string() +
                                "\" (cannot create its folder: " + ec.message() + ")");

    switch (OwnerLock::take(file, store->lock_)) {
    case OwnerLock::Result::HeldElsewhere:
        return inMemory(file, "\"" + file.string() + "\" is in use by another running game");
    case OwnerLock::Result::Taken:
        // Only the owner may clear what a game killed while building a store left behind.
        removeSet(buildingName(file));
        break;
    case OwnerLock::Result::Unavailable: break;
    }

    bool moveAside = false;
    if (store->openFile(file, why, moveAside)) return store;
    if (!moveAside)
        return inMemory(file, "cannot use \"" + file.string() + "\" (" + why + "); it is left as it is");
    store->closeDb();

    // Keep the broken file for inspection instead of deleting the player's data. The name
    // is free only when no journal of an earlier broken file has it either.
    fs::path aside;
    for (int n = 1;; ++n) {
        aside = withSuffix(file, ".corrupt-" + std::to_string(n));
        if (!anyOfSetExists(aside)) break;
    }
    fs::rename(file, aside, ec);
    if (ec) {
        return inMemory({}, "cannot use \"" + file.string() + "\" (" + why +
                                "; cannot move it aside: " + ec.message() + ")");
    }
    // Its journals belong to the old file; a stale WAL must never be replayed into the
    // fresh one, so a fresh store starts only when none is left.
    bool journalsGone = true;
    for (const char* c : {"-wal", "-journal"}) {
        const fs::path from = withSuffix(file, c);
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        fs::rename(from, withSuffix(aside, c), ec);
        if (ec) fs::remove_all(from, ec);
        if (ec) journalsGone = false;
    }
    fs::remove(withSuffix(file, "-shm"), ec); // derived from the WAL, nothing of its own
    if (!journalsGone) {
        return inMemory({}, "cannot use \"" + file.string() + "\" (" + why + "); moved it to \"" +
                                aside.string() + "\" but not its journal");
    }
    std::string why2;
    bool again = false;
    if (store->openFile(file, why2, again)) {
        log("SettingsStore: \"%s\" is unusable (%s); moved it to \"%s\" and started a fresh store",
            file.c_str(), why.c_str(), aside.c_str());
        return store;
    }
    return inMemory({}, "\"" + file.string() + "\" is unusable (" + why + "); moved it to \"" +
                            aside.string() + "\" but cannot start a fresh store (" + why2 + ")");
}

void SettingsStore::removeFiles(const fs::path& file)
{
    removeSet(file);
    std::error_code ec;
    fs::remove(withSuffix(file, ".lock"), ec);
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
    auto fail = [&](int rc, const std::string& what) {
        why = what;
        moveAside = damagedFile(rc);
        return false;
    };

    std::error_code ec;
    auto status = fs::status(file, ec);
    if (!fs::exists(status)) {
        if (!createStore(file, why)) return false;
    } else if (!fs::is_regular_file(status)) {
        why = "not a regular file";
        return false;
    }

    int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return fail(rc, msg);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    if (sqlite3_db_readonly(db_, "main") == 1) return fail(SQLITE_READONLY, "read-only");

    std::string text;
    if (!queryText(db_, "PRAGMA application_id", text, rc)) return fail(rc, sqlite3_errmsg(db_));
    long appId = std::strtol(text.c_str(), nullptr, 10);
    if (!queryText(db_, "SELECT count(*) FROM sqlite_schema", text, rc)) return fail(rc, sqlite3_errmsg(db_));
    long objects = std::strtol(text.c_str(), nullptr, 10);
    if (!queryText(db_, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'settings'", text,
                   rc))
        return fail(rc, sqlite3_errmsg(db_));
    const bool hasTable = text == "1";

    if (objects == 0 && (appId == 0 || appId == kApplicationId)) {
        // An empty file, or one an older game left half made (our id, no table): nothing
        // of the player's is in it, so give it our schema, id and table together. Unless
        // it is damaged: what the player then wrote into it would be moved aside with it
        // on the next start.
        if (!queryText(db_, "PRAGMA quick_check", text, rc)) return fail(rc, sqlite3_errmsg(db_));
        if (text != "ok") return fail(SQLITE_CORRUPT, "corrupt: " + text.substr(0, text.find('\n')));
        char* err = nullptr;
        rc = sqlite3_exec(db_,
                          "BEGIN IMMEDIATE;"
                          "PRAGMA application_id = 1180323927;"
                          "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                          "COMMIT;",
                          nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            std::string msg = err != nullptr ? err : sqlite3_errstr(rc);
            sqlite3_free(err);
            return fail(rc, msg);
        }
    } else if (appId != kApplicationId) {
        return fail(SQLITE_NOTADB, "a SQLite file of another format");
    } else if (!hasTable) {
        return fail(SQLITE_NOTADB, "our file but another schema");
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
    if (!prepareStatements(error)) return fail(sqlite3_extended_errcode(db_), "unexpected schema: " + error);
    file_ = file;
    checkpointer_ = Checkpointer::start(file, db_);
    return true;
}

bool SettingsStore::openInMemory(const fs::path& copyFrom)
{
    file_.clear();
    if (sqlite3_open(":memory:", &db_) != SQLITE_OK) return false;
    bool copied = false;
    if (!copyFrom.empty()) {
        copied = copyStore(copyFrom, db_);
        std::string error;
        if (copied && !prepareStatements(error)) copied = false;
        if (!copied) { // start blank rather than from half a copy
            closeDb();
            if (sqlite3_open(":memory:", &db_) != SQLITE_OK) return false;
        }
    }
    if (copied) return true;
    std::string error;
    if (sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    prepareStatements(error);
    return false;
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
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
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
    for (sqlite3_stmt** st : {&select_, &upsert_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
}

sqlite3_stmt* SettingsStore::selectValue(const std::string& key, bool& failed)
{
    failed = false;
    if (select_ == nullptr) return nullptr;
    sqlite3_reset(select_);
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW && sqlite3_column_type(select_, 0) != SQLITE_NULL) return select_;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        failed = true;
        log("SettingsStore: reading \"%s\" failed: %s", key.c_str(), sqlite3_errmsg(db_));
    }
    sqlite3_reset(select_);
    return nullptr;
}

const SettingsStore::Committed& SettingsStore::committedValue(const std::string& key)
{
    auto it = committed_.find(key);
    if (it != committed_.end()) return it->second;
    bool failed = false;
    Committed value{false, 0, 0.0};
    if (sqlite3_stmt* st = selectValue(key, failed)) {
        // Both conversions SQLite would make of whatever the row holds.
        value = Committed{true, sqlite3_column_int64(st, 0), sqlite3_column_double(st, 0)};
        sqlite3_reset(st);
    }
    static const Committed kAbsent{false, 0, 0.0};
    if (failed) return kAbsent; // asked again next time
    return committed_.emplace(key, value).first->second;
}

const SettingsStore::Pending* SettingsStore::pendingValue(const std::string& key) const
{
    auto it = pending_.find(key);
    return it != pending_.end() ? &it->second : nullptr;
}

namespace {

// A REAL read as an integer, as SQLite converts it: truncated, saturated, NaN as 0.
long long realToInteger(double d)
{
    if (std::isnan(d)) return 0;
    if (d >= 9223372036854775807.0) return LLONG_MAX;
    if (d <= -9223372036854775808.0) return LLONG_MIN;
    return static_cast<long long>(d);
}

} // namespace

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue)
{
    long long v = 0;
    if (const Pending* p = pendingValue(key)) {
        if (p->type == kNull) return defaultValue;
        v = p->type == kInteger ? p->i : realToInteger(p->d);
    } else {
        const Committed& c = committedValue(key);
        if (!c.present) return defaultValue;
        v = c.i;
    }
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue)
{
    if (const Pending* p = pendingValue(key)) {
        if (p->type == kNull) return defaultValue;
        return (p->type == kInteger ? p->i : realToInteger(p->d)) != 0;
    }
    const Committed& c = committedValue(key);
    return c.present ? c.i != 0 : defaultValue;
}

double SettingsStore::getDoubleForKey(const std::string& key, double defaultValue)
{
    if (const Pending* p = pendingValue(key)) {
        if (p->type == kNull) return defaultValue;
        return p->type == kInteger ? static_cast<double>(p->i) : p->d;
    }
    const Committed& c = committedValue(key);
    return c.present ? c.d : defaultValue;
}

void SettingsStore::writeValue(const std::string& key, int type, long long i, double d)
{
    // SQLite stores a NaN as NULL, which reads as the caller's default.
    if (type == kReal && std::isnan(d)) type = kNull;
    pending_[key] = Pending{type, i, d};
    committed_.erase(key); // read from the file again once this is committed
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

bool SettingsStore::commitPending(std::string& error)
{
    auto step = [&](sqlite3_stmt* st) {
        int rc = sqlite3_step(st);
        sqlite3_reset(st);
        if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
        return rc == SQLITE_DONE;
    };
    if (!step(begin_)) return false;
    bool ok = true;
    for (const auto& [key, v] : pending_) {
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (v.type == kInteger) sqlite3_bind_int64(upsert_, 2, v.i);
        else if (v.type == kReal) sqlite3_bind_double(upsert_, 2, v.d);
        else sqlite3_bind_null(upsert_, 2);
        if (!(ok = step(upsert_))) break;
    }
    if (ok) ok = step(commit_);
    // Whatever failed, end the transaction: the writes are still held in pending_.
    if (!ok && sqlite3_get_autocommit(db_) == 0) step(rollback_);
    return ok;
}

bool SettingsStore::flush()
{
    if (pending_.empty()) return true;
    if (upsert_ == nullptr) return false;
    std::string error;
    const long serial = ++flushSerial_;
    if (observer_.beforeCommit) {
        std::vector<FlushedValue> values;
        values.reserve(pending_.size());
        for (const auto& [key, v] : pending_)
            values.push_back({v.type == kInteger ? FlushedValue::Integer
                              : v.type == kReal  ? FlushedValue::Real
                                                 : FlushedValue::Null,
                              key, v.i, v.d});
        observer_.beforeCommit(serial, values);
    }
    if (!commitPending(error)) {
        if (!flushFailing_)
            log("SettingsStore: flush failed (%s); %zu writes are kept for the next flush", error.c_str(),
                pending_.size());
        flushFailing_ = true;
        return false;
    }
    pending_.clear();
    if (observer_.committed) observer_.committed(serial);
    if (flushFailing_) log("SettingsStore: flush succeeded again");
    flushFailing_ = false;
    return true;
}

} // namespace engine
