/*
 * Moves an oversized file aside under a second name.
 */
#include "platform/core/file_rotation.h"

#include <system_error>

namespace platform {

bool RotateFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    // A size exactly at the limit, or one that cannot be read, means no rotation.
    if (ec || size <= maxBytes) return false;
    auto previous = file;
    previous += ".1";
    std::filesystem::rename(file, previous, ec);  // replaces the older previous file
    return !ec;
}

}  // namespace platform
