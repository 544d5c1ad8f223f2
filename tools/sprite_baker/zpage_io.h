#pragma once
// Writing the game's own page format: "SRPG", little-endian uint32 version 1, width and height, then one
// zstd frame of the pixels row by row as B,G,R,A bytes with straight alpha (the game's page_file.h reads it).
#include <filesystem>

#include "tools/sprite_baker/image.h"

namespace sprite_baker {

// The zstd level the pages are written at: about as small as the slow levels, still quick to bake.
constexpr int kZpageLevel = 9;

// Writes the picture as a .zpage file. Throws BakeError naming the file on failure.
void WriteZpage(const std::filesystem::path& file, const Image& image, int level = kZpageLevel);

}  // namespace sprite_baker
