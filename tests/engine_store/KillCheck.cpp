// store_kill_check: after the game was killed, checks its settings store against the
// flush journal the run wrote (--flush-log) and against what earlier runs left:
//
//   store_kill_check <settings.sqlite> <journal> <model>
//
// The file, if there is one, passes SQLite's integrity check and opens as the game opens
// it (not moved aside, not in memory); every value the journal says was committed (or, for
// the last begun flush, either its value or the one before) and every value earlier runs
// committed and this one left alone is in it. The model file (the same "<key> i|r|n value"
// lines as the journal) carries those values from run to run and is rewritten with the
// store's values. Prints one line; exit status 0 when everything holds, 1 otherwise.
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "engine/store/SettingsStore.h"

namespace fs = std::filesystem;

namespace {

struct Value {
    char type = 'n'; // i, r or n (NULL)
    long long i = 0;
    double d = 0;
    bool operator==(const Value& o) const
    {
        return type == o.type && (type != 'i' || i == o.i) &&
               (type != 'r' || d == o.d || (std::isnan(d) && std::isnan(o.d)));
    }
    std::string text() const
    {
        if (type == 'i') return "i " + std::to_string(i);
        if (type == 'r') {
            char b[64];
            std::snprintf(b, sizeof b, "r %.17g", d);
            return b;
        }
        return "n";
    }
};
using Values = std::map<std::string, Value>;

bool parseValue(std::istringstream& in, Value& v)
{
    std::string type;
    if (!(in >> type) || type.size() != 1) return false;
    v.type = type[0];
    if (v.type == 'i') return bool(in >> v.i);
    if (v.type == 'r') {
        std::string s;
        if (!(in >> s)) return false;
        v.d = std::strtod(s.c_str(), nullptr);
        return true;
    }
    return v.type == 'n';
}

Values readModel(const fs::path& path)
{
    Values out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream ls(line);
        std::string key;
        Value v;
        if (ls >> key && parseValue(ls, v)) out[key] = v;
    }
    return out;
}

int fail(const std::string& why)
{
    std::printf("kill check: FAILED: %s\n", why.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: store_kill_check <settings.sqlite> <journal> <model>\n");
        return 2;
    }
    const fs::path store = argv[1], journal = argv[2], modelPath = argv[3];

    // The journal: the values committed up to the last "done", and the last flush begun
    // after it (its commit may or may not have reached the file before the kill).
    Values committed = readModel(modelPath);
    Values inDoubt;
    long done = 0, begun = 0;
    {
        std::ifstream in(journal);
        std::map<long, Values> blocks;
        long current = 0;
        for (std::string line; std::getline(in, line);) {
            std::istringstream ls(line);
            std::string word;
            ls >> word;
            if (word == "begin") {
                ls >> current;
                begun = current;
                blocks[current];
            } else if (word == "done") {
                long n = 0;
                ls >> n;
                for (const auto& [k, v] : blocks[n]) committed[k] = v;
                blocks.erase(n);
                done = n;
            } else if (current) {
                Value v;
                std::istringstream rest(line.substr(word.size()));
                if (parseValue(rest, v)) blocks[current][word] = v;
            }
        }
        if (begun > done) inDoubt = blocks[begun];
    }

    std::error_code ec;
    if (!fs::exists(store, ec)) {
        if (!committed.empty())
            return fail("no store, yet " + std::to_string(committed.size()) + " values were committed");
        std::printf("kill check: no store yet (killed before the first one was made)\n");
        return 0;
    }
    Values actual;
    {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return fail("SQLite cannot open the store");
        }
        std::string integrity;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            integrity = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        if (integrity != "ok") {
            sqlite3_close(db);
            return fail("integrity_check says " + integrity);
        }
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return fail("no settings table");
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            Value v;
            const int type = sqlite3_column_type(st, 1);
            if (type == SQLITE_INTEGER) {
                v.type = 'i';
                v.i = sqlite3_column_int64(st, 1);
            } else if (type == SQLITE_FLOAT) {
                v.type = 'r';
                v.d = sqlite3_column_double(st, 1);
            }
            actual[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = v;
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    for (const auto& [key, want] : committed) {
        auto it = actual.find(key);
        auto doubt = inDoubt.find(key);
        const bool ok = it != actual.end() &&
                        (it->second == want || (doubt != inDoubt.end() && it->second == doubt->second));
        if (!ok)
            return fail(key + " is " + (it == actual.end() ? std::string("missing") : it->second.text()) +
                        ", committed " + want.text());
    }
    // A key the flush in doubt writes for the first time is either absent or that value.
    for (const auto& [key, v] : inDoubt) {
        auto it = actual.find(key);
        if (!committed.count(key) && it != actual.end() && !(it->second == v))
            return fail(key + " is " + it->second.text() + ", which no flush wrote");
    }
    {
        auto opened = engine::SettingsStore::open(store);
        if (opened->inMemory()) return fail("the game would not open the store (it ran in memory)");
    }
    for (const auto& e : fs::directory_iterator(store.parent_path(), ec))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos)
            return fail("the store was moved aside as " + e.path().filename().string());

    // What this run left is what the next one must keep.
    std::ofstream out(modelPath, std::ios::trunc);
    for (const auto& [key, v] : actual) out << key << ' ' << v.text() << '\n';
    std::printf("kill check: ok, %zu values, %ld flushes committed%s\n", actual.size(), done,
                begun > done ? ", the last one begun in doubt" : "");
    return 0;
}
