/*
 * Keeps a set of integer flags and stores it as comma-separated text. A key in the list means its
 * flag is on, and a missing key means off. SavedFlagSet reads the text on first use, answers from
 * memory after that, and writes the whole list back on each Set.
 */
#include "state/flag_list.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace sixrooms::state {
namespace {
// A signed 32-bit decimal with optional surrounding white space, or false.
bool ParsePiece(const std::string& piece, int& value) {
    size_t begin = 0, end = piece.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(piece[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(piece[end - 1]))) --end;
    if (begin == end) return false;
    const char* first = piece.data() + begin;
    const char* last = piece.data() + end;
    if (*first == '+') ++first;  // from_chars takes no plus sign
    auto [ptr, ec] = std::from_chars(first, last, value);
    // from_chars stops at the first character it cannot use, so ptr must have reached the end:
    // "12a" is refused, and so is a number outside the range of int.
    return ec == std::errc() && ptr == last;
}
}  // namespace

std::vector<int> FlagList::Parse(const std::string& saveData) {
    std::vector<int> list;
    size_t start = 0;
    // With <= the empty piece after a final comma is still visited, then skipped: "3,,x,5," gives
    // 3 and 5, and "" gives an empty list.
    while (start <= saveData.size()) {
        size_t comma = saveData.find(',', start);
        std::string piece = saveData.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int value = 0;
        if (!piece.empty() && ParsePiece(piece, value)) list.push_back(value);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return list;
}

std::string FlagList::Format(const std::vector<int>& list) {
    std::string out;
    // A comma follows the last key too: 3 and 5 become "3,5,", which Parse reads back as the same
    // list.
    for (int key : list) out += std::to_string(key) + ",";
    return out;
}

bool FlagList::Contains(int key) const { return std::find(list_.begin(), list_.end(), key) != list_.end(); }

void FlagList::Set(int key, bool flag) {
    auto it = std::find(list_.begin(), list_.end(), key);
    if (flag) {
        if (it == list_.end()) list_.push_back(key);
    } else if (it != list_.end()) {
        list_.erase(it);
    }
}

void SavedFlagSet::Initialize() {
    if (isInitialized) return;
    list.Assign(FlagList::Parse(read_()));
    isInitialized = true;
}

bool SavedFlagSet::Get(int key) {
    Initialize();
    return list.Contains(key);
}

void SavedFlagSet::Set(int key, bool flag) {
    // Loading comes first because the write below replaces the whole saved text; flags not yet in
    // memory would be lost.
    Initialize();
    list.Set(key, flag);
    write_(FlagList::Format(list.Values()));
}

void SavedFlagSet::AllDelete() {
    list.Clear();
    write_("");
}

std::vector<int> SavedFlagSet::Raw() {
    Initialize();
    return list.Values();
}

void SavedFlagSet::Unload() {
    // Only the copy in memory is dropped; the next Get, Set or Raw reads the saved text again.
    list.Clear();
    isInitialized = false;
}

}  // namespace sixrooms::state
