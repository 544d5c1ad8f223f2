#pragma once
// What the fuzz targets share: a scratch folder of their own per process, files written whole, a quiet
// log, and the check that stops on a broken promise.
#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace sixrooms::fuzz {

// An empty folder under the system's temporary folder, named after the target and the process; the
// same one on every call in this process, emptied each time.
std::filesystem::path FreshScratch(const char* target);
// The scratch folder of `target`, emptied, holding only the input as the file `relative` inside it (the
// log kept quiet from the first call on). Returns the folder.
std::filesystem::path ScratchWithInput(const char* target, const std::filesystem::path& relative,
                                       const std::uint8_t* data, std::size_t size);
// Writes exactly these bytes to the file, replacing it; aborts when it cannot (a broken harness).
void WriteBytes(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size);
// Keeps the game's log lines off standard error, so that the fuzzer's own output stays readable
// (SIXROOMS_FUZZ_LOG=1 lets them through, to see why an input fails).
void QuietLog();
// A broken promise of the code under test: said on standard error, then a crash the fuzzer keeps.
void Require(bool condition, const char* what);

}  // namespace sixrooms::fuzz
