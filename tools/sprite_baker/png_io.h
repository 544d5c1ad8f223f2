#pragma once
// Reading and writing 8-bit RGBA PNG files with straight alpha.
#include <filesystem>

#include "tools/sprite_baker/image.h"

namespace sprite_baker {

// Writes the picture as an RGBA PNG, pixels as they are. Throws BakeError naming the file on failure.
void WritePng(const std::filesystem::path& file, const Image& image);

// Reads any PNG as straight-alpha RGBA. Throws BakeError naming the file on failure.
Image ReadPng(const std::filesystem::path& file);

}  // namespace sprite_baker
