/*
 * Looks for an installed layout relative to the executable's folder and otherwise falls back to
 * the two folders compiled into the binary.
 */
#include "app/data_paths.h"

#include <system_error>

#ifndef SIXROOMS_DATA_FROM_BIN
#define SIXROOMS_DATA_FROM_BIN "../share/sixrooms"
#endif

namespace sixrooms::app {

DataPaths FindDataPaths(const std::filesystem::path& executable) {
    if (!executable.empty()) {
        // For /opt/x/bin/sixrooms the default suffix gives /opt/x/bin/../share/sixrooms, which
        // normalizes to /opt/x/share/sixrooms.
        std::filesystem::path share = (executable.parent_path() / SIXROOMS_DATA_FROM_BIN).lexically_normal();
        std::error_code ec;
        // With the error_code overload a failed lookup counts as "not installed" instead of
        // throwing.
        if (std::filesystem::is_regular_file(share / "resources" / "Scenes" / "Boot.json", ec)) {
            return {share / "resources", share / "baked"};
        }
    }
    return {SIXROOMS_RESOURCE_DIR, SIXROOMS_BAKED_DIR};
}

std::filesystem::path RunningExecutable() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self;
}

}  // namespace sixrooms::app
