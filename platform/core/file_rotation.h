#pragma once
// Keeps append-only files (the log, the analytics lines) from growing without end: once a file is past
// a size it becomes "<name>.1", replacing the previous one, and a fresh file starts.
#include <cstdint>
#include <filesystem>

namespace platform {

// The size past which start-up rotates a file.
inline constexpr std::uintmax_t kRotateBytes = 1024 * 1024;

// Rotates `file` when it is larger than `maxBytes`; returns whether it did. A missing file, or one that
// cannot be renamed, is left as it is.
bool RotateFile(const std::filesystem::path& file, std::uintmax_t maxBytes = kRotateBytes);

}  // namespace platform
