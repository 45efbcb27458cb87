// SettingsStore: the player's persistent key-value settings, kept in one SQLite file.
// Called from the main thread only. Writes are held in memory until flush() commits them
// in one transaction; a flush that fails keeps them for the next one. Only a file SQLite
// finds corrupt (or that is not ours) is moved aside and replaced by a fresh store; any
// other trouble leaves the file as it is and the run keeps its settings in memory, so
// opening never fails and never costs the player a good store. One game at a time owns
// a store. Internally a helper thread copies the WAL into the file (the only disk
// syncs), so a flush never waits for the disk.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The default location of the settings file:
// $XDG_DATA_HOME/fizzpaw-land/settings.sqlite, or ~/.local/share/fizzpaw-land/settings.sqlite
// when XDG_DATA_HOME is unset, empty or not absolute.
std::filesystem::path defaultSettingsPath();

// The settings file inside a data folder named on the command line.
std::filesystem::path settingsPathInFolder(const std::filesystem::path& dataFolder);

class SettingsStore {
public:
    // Opens (or creates, with any missing folders) the store at `file`. A new store is
    // built under a temporary name and renamed into place, so a kill leaves no file or a
    // whole one. A file SQLite says is corrupt or not a database, or one of another
    // format, is renamed with its journals to "<name>.corrupt-<n>" with one log line and
    // a fresh store is started. Any other failure (read-only or unreadable file, full
    // disk, a store another running game holds, ...) leaves the file untouched: the store
    // lives in memory for this run, starting from the file's values where they can be
    // read, with one log line, and the file is tried again at the next start. Never
    // returns null.
    static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file);

    // Deletes a closed store with its journals and lock file (for a throwaway store).
    static void removeFiles(const std::filesystem::path& file);

    // Commits what is pending (a clean shutdown keeps its writes) and closes the file.
    ~SettingsStore();

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A key never written reads as the caller's default.
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    double getDoubleForKey(const std::string& key, double defaultValue = 0);

    // Held in memory until the next flush() (reads see them at once).
    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);
    void setDoubleForKey(const std::string& key, double value);

    // Commits every write since the last flush in one transaction. Cheap enough to call
    // every frame. If the commit fails (a full disk) the writes stay pending and the next
    // flush tries again; returns whether nothing is left pending.
    bool flush();

    // One value a flush commits, as SQLite stores it (a NaN is stored as NULL).
    struct FlushedValue {
        enum Type { Integer, Real, Null } type;
        std::string key;
        long long i;
        double d;
    };
    // Told about every flush that has writes to commit, numbered from 1: before the
    // commit with what it carries, and after the commit succeeded (a failed one is told
    // again, under a new number, when it is retried). What a killed run had committed
    // is then known from outside (the kill test's journal).
    struct FlushObserver {
        std::function<void(long serial, const std::vector<FlushedValue>& values)> beforeCommit;
        std::function<void(long serial)> committed;
    };
    void setFlushObserver(FlushObserver observer) { observer_ = std::move(observer); }

    // Where the store lives; empty when it fell back to memory.
    const std::filesystem::path& file() const { return file_; }
    bool inMemory() const { return file_.empty(); }

private:
    class Checkpointer;
    class OwnerLock;

    // A written value not yet committed, typed as SQLite would store it.
    struct Pending {
        int type;
        long long i;
        double d;
    };

    SettingsStore();

    bool openFile(const std::filesystem::path& file, std::string& whyBroken, bool& moveAside);
    // `copyFrom`, if not empty, is a store whose values the memory store starts with;
    // returns whether it did (else it starts blank).
    bool openInMemory(const std::filesystem::path& copyFrom);
    void closeDb();
    bool prepareStatements(std::string& error);
    bool commitPending(std::string& error);
    // A committed value as SQLite reads it as an integer and as a real (present false:
    // no such key). Remembered once read: the store has one owner, so what it committed is
    // all that can change the file while it is open.
    struct Committed {
        bool present;
        long long i;
        double d;
    };
    const Committed& committedValue(const std::string& key);
    // The row of `key`, or null when it has none (`failed` set when SQLite could not tell).
    sqlite3_stmt* selectValue(const std::string& key, bool& failed);
    const Pending* pendingValue(const std::string& key) const;
    void writeValue(const std::string& key, int type, long long i, double d);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    std::unordered_map<std::string, Pending> pending_;
    // Read once, then from memory: the map's badge and the timers read keys every frame.
    std::unordered_map<std::string, Committed> committed_;
    bool flushFailing_ = false; // logged once until a flush succeeds again
    std::filesystem::path file_;
    std::unique_ptr<OwnerLock> lock_;
    std::unique_ptr<Checkpointer> checkpointer_;
    FlushObserver observer_;
    long flushSerial_ = 0;
};

} // namespace engine
