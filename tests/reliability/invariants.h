#pragma once
// The checks every reliability test makes on the game's state: the kill test after each kill, the
// monkey after every event, the auto-player before every action.
#include <filesystem>
#include <string>
#include <vector>

namespace sixrooms::reliab {

// SQLite's integrity check of the save file (opened read-only beside the game): "" or the fault.
std::string CheckStoreFile(const std::filesystem::path& saveFile);
// Bag slots, "ItemCount", the full-bag flag, and each item in exactly one place. Empty when sound.
std::vector<std::string> CheckPlayState();
// Every flag of `before` that the game never clears is still set.
std::vector<std::string> CheckFlagsKept(const std::vector<int>& before);
// Scene, room, flags and bag in a few lines, for failure reports.
std::string DescribeState();

}  // namespace sixrooms::reliab
