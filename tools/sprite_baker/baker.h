#pragma once
// Baking one sprite sheet: every picture drawn at every scale, trimmed, packed onto pages (.zpage or PNG),
// and an index per scale telling the game where each picture lies on the pages and on its canvas.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sprite_baker {

// The file format of the pages: the game's own zstd pages (quick to load) or PNG (for the browser).
enum class PageFormat { Zpage, Png };

// What to bake and where to.
struct BakeOptions {
    std::filesystem::path sheetDir;          // the folder holding sheet.json and the SVG files
    std::string name;                        // the sheet's name, the stem of every file written
    std::filesystem::path outDir;            // where the index files and pages go
    std::optional<std::vector<int>> scales;  // overrides sheet.json's scales when given
    int maxPage = 2048;                      // the largest page side, in pixels
    int padding = 2;                         // pixels around each picture, filled from its edges
    PageFormat pageFormat = PageFormat::Zpage;
};

// "<name>@<scale>x.json": the index of one scale.
std::string IndexFileName(const std::string& name, int scale);
// "<name>@<scale>x_<page>.zpage" (or ".png"): one page of one scale.
std::string PageFileName(const std::string& name, int scale, int page, PageFormat format);

// Bakes the sheet, replacing whatever an earlier bake of it left in outDir (pages and indexes of scales
// no longer baked are deleted). Returns notes worth showing, one line each. On failure throws
// BakeError and deletes the sheet's index files, so the build tries again next time.
std::vector<std::string> BakeSheet(const BakeOptions& options);

}  // namespace sprite_baker
