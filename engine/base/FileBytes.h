// Reading a whole file for the loaders (images, atlases, fonts, recordings). A path that
// is not a regular file (a folder, a device, a pipe), cannot be read, or is larger than
// the caller's bound is refused with a reason; nothing throws and nothing reads without end.
// Writing a whole file for the program's outputs, with every failure reported.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// More than any image, atlas or font the game ships.
inline constexpr std::size_t kMaxResourceFileBytes = std::size_t(256) << 20;

bool readFileBytes(const std::filesystem::path& path, std::string& out, std::string& error,
                   std::size_t maxBytes = kMaxResourceFileBytes);
bool readFileBytes(const std::filesystem::path& path, std::vector<std::uint8_t>& out, std::string& error,
                   std::size_t maxBytes = kMaxResourceFileBytes);

// Writes `bytes` as the whole of `path` (created or truncated). False with a reason when
// any of it did not reach the file (a full disk, a read-only folder, /dev/full).
bool writeFileBytes(const std::filesystem::path& path, std::string_view bytes, std::string& error);

} // namespace engine
