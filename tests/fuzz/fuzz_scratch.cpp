/*
 * Gives each fuzz input a clean folder and files written whole. Every failure here ends in abort,
 * which the fuzzer records as a crash, so callers get no error to handle.
 */
#include "tests/fuzz/fuzz_scratch.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/core/log.h"

namespace sixrooms::fuzz {
namespace fs = std::filesystem;

fs::path FreshScratch(const char* target) {
    // Built once, from the first call's target; later calls in the process get this same path
    // whatever target they pass.
    static const fs::path root =
        fs::temp_directory_path() / ("sixrooms-fuzz-" + std::string(target) + "-" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(root, ec);
    if (ec) {
        std::fprintf(stderr, "cannot make the scratch folder %s: %s\n", root.c_str(), ec.message().c_str());
        std::abort();
    }
    return root;
}

fs::path ScratchWithInput(const char* target, const fs::path& relative, const std::uint8_t* data,
                          std::size_t size) {
    // The static initializer runs QuietLog on the first call only.
    static const bool quiet = (QuietLog(), true);
    (void)quiet;
    fs::path dir = FreshScratch(target);
    WriteBytes(dir / relative, data, size);
    return dir;
}

void WriteBytes(const fs::path& file, const std::uint8_t* data, std::size_t size) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closed before the test, so that a failure while flushing the last buffered bytes also shows
    // in the stream's state.
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        std::abort();
    }
}

void QuietLog() {
    platform::Log::SetQuiet(std::getenv("SIXROOMS_FUZZ_LOG") == nullptr);
}

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

}  // namespace sixrooms::fuzz
