#pragma once
// Where the program finds its resources and baked sprite sheets: an installed binary
// (<prefix>/bin/sixrooms) reads them from <prefix>/share/sixrooms beside it, wherever the prefix was
// moved; a binary in the build tree reads the source tree's resources and the build's baked sheets.
#include <filesystem>

namespace sixrooms::app {

struct DataPaths {
    std::filesystem::path resources;
    std::filesystem::path baked;
};

// The paths for the binary at `executable`: the installed layout beside it when it holds the start-up
// scene, else the build tree's.
DataPaths FindDataPaths(const std::filesystem::path& executable);

// The running binary's own file (empty when the system does not tell).
std::filesystem::path RunningExecutable();

}  // namespace sixrooms::app
