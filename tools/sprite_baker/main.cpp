// sprite_baker: bakes one folder of SVG pictures into texture pages and index files for the game.
//   sprite_baker --sheet <dir> --name <SheetName> --out <dir> [--scales 1,2] [--page-format zpage|png]
#include <exception>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "tools/sprite_baker/baker.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SPRITE_BAKER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(SPRITE_BAKER_ASAN)
// Fontconfig, which librsvg draws text through, keeps its caches until the process ends on purpose;
// sanitizer builds are not to count them as leaks, nor to list them after every bake.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif

int main(int argc, char** argv) {
    sprite_baker::BakeOptions options;
    std::vector<int> scales;
    CLI::App app{"Bakes a folder of SVG pictures into texture pages and index files."};
    app.add_option("--sheet", options.sheetDir, "The sheet's folder (holding sheet.json)")->required();
    app.add_option("--name", options.name, "The sheet's name, used for every file written")->required();
    app.add_option("--out", options.outDir, "The folder the pages and index files go to")->required();
    app.add_option("--scales", scales, "Scales to bake, e.g. 1,2 (default: sheet.json's)")->delimiter(',');
    app.add_option("--max-page", options.maxPage, "The largest page side in pixels")->capture_default_str();
    const std::map<std::string, sprite_baker::PageFormat> formats = {
        {"zpage", sprite_baker::PageFormat::Zpage}, {"png", sprite_baker::PageFormat::Png}};
    app.add_option("--page-format", options.pageFormat, "The pages' file format: zpage or png")
        ->transform(CLI::CheckedTransformer(formats, CLI::ignore_case))
        ->default_str("zpage");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::ParseError& e) {
        std::cerr << "sprite_baker: " << e.what() << " (see --help)\n";
        return 2;
    }
    if (!scales.empty()) options.scales = scales;
    try {
        for (const std::string& note : sprite_baker::BakeSheet(options))
            std::cout << "sprite_baker: note: " << note << "\n";
    } catch (const std::exception& e) {
        std::cerr << "sprite_baker: error: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
