// SettingsStore: the player's persistent key-value settings, kept in one SQLite file.
// Called from the main thread only. Writes are batched in one open transaction until
// flush(); a broken file is moved aside and replaced by a fresh store, so opening never
// fails. Internally a helper thread copies the WAL into the file (the only disk syncs),
// so a flush never waits for the disk.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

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
    // Opens (or creates, with any missing folders) the store at `file`. A file that is
    // corrupt, unreadable or not one of ours is renamed to "<name>.corrupt-<n>" with one
    // log line and a fresh store is started. If even that cannot be written, the store
    // lives in memory for this run (logged). Never returns null.
    static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file);

    // Commits what is pending (a clean shutdown keeps its writes) and closes the file.
    ~SettingsStore();

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A key never written reads as the caller's default.
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    double getDoubleForKey(const std::string& key, double defaultValue = 0);

    // Held in the open transaction until the next flush().
    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);
    void setDoubleForKey(const std::string& key, double value);

    // Commits every write since the last flush. Cheap enough to call every frame.
    void flush();

    // Where the store lives; empty when it fell back to memory.
    const std::filesystem::path& file() const { return file_; }
    bool inMemory() const { return file_.empty(); }

private:
    class Checkpointer;

    SettingsStore();

    bool openFile(const std::filesystem::path& file, std::string& whyBroken, bool& moveAside);
    bool openInMemory();
    void closeDb();
    bool prepareStatements(std::string& error);
    bool beginIfNeeded();
    sqlite3_stmt* selectValue(const std::string& key);
    void writeValue(const std::string& key, int type, long long i, double d);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    bool inTransaction_ = false;
    std::filesystem::path file_;
    std::unique_ptr<Checkpointer> checkpointer_;
};

} // namespace engine
