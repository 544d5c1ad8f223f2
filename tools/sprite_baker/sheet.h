#pragma once
// A sprite sheet's folder: its sheet.json settings and the SVG pictures it holds.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sprite_baker {

// The drawing canvas of a picture, in design units (one unit is one pixel at scale 1).
struct CanvasSize {
    double w = 0, h = 0;
};

// What sheet.json declares. Every key is optional:
//   {"scales": [1, 2], "canvas": [750, 1334]}
// "canvas" is the size given to pictures whose SVG states neither an absolute size nor a viewBox.
struct SheetConfig {
    std::vector<int> scales{1, 2};
    std::optional<CanvasSize> canvas;
};

// The file name every sheet folder holds.
inline constexpr const char* kSheetFile = "sheet.json";

// Reads <dir>/sheet.json; a folder without one gets the defaults. Throws BakeError naming the file
// when it is malformed or holds an unknown key.
SheetConfig ReadSheetConfig(const std::filesystem::path& dir);

// Throws BakeError (mentioning `where`) unless the scales are distinct whole numbers from 1 to 8.
void CheckScales(const std::vector<int>& scales, const std::string& where);

// One picture of a sheet: its name (the file name without extension) and its file.
struct Picture {
    std::string name;
    std::filesystem::path file;
};

// True for file names ending in .svg, in any letter case.
bool IsSvgFile(const std::filesystem::path& file);

// The sheet's pictures, sorted by name: every .svg file in the folder and its subfolders, except
// subfolders holding their own sheet.json (those are sheets of their own). Throws BakeError naming
// both files when two pictures share a name.
std::vector<Picture> FindPictures(const std::filesystem::path& dir);

}  // namespace sprite_baker
