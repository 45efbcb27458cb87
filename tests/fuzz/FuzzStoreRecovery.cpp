// The settings store opened on any file (and, when the first byte is odd, a write-ahead
// log beside it): never a crash, and whatever it found, the store it gives works: a
// value written and flushed reads back, and after closing and opening again it is still
// there unless the store could only live in memory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/store/SettingsStore.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fs::path dir = fs::temp_directory_path() / ("fizz-fuzz-store-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    const fs::path file = dir / "settings.sqlite";
    const std::size_t split = size > 1 && (data[0] & 1) ? size / 2 : size;
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(split));
    if (split < size)
        std::ofstream(dir / "settings.sqlite-wal", std::ios::binary)
            .write(reinterpret_cast<const char*>(data + split), std::streamsize(size - split));
    bool inMemory = false;
    {
        auto store = engine::SettingsStore::open(file);
        inMemory = store->inMemory();
        store->setIntegerForKey("fuzz_key", 4242);
        if (!store->flush() && !inMemory) std::abort();
        if (store->getIntegerForKey("fuzz_key") != 4242) std::abort();
    }
    if (!inMemory) {
        auto again = engine::SettingsStore::open(file);
        if (again->inMemory() || again->getIntegerForKey("fuzz_key") != 4242) std::abort();
    }
    fs::remove_all(dir, ec);
    return 0;
}
