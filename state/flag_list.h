#pragma once
// The in-memory list of set flags behind both flag sets, and its comma-separated save string.
#include <string>
#include <vector>

namespace sixrooms::state {

class FlagList {
public:
    // Parses a save string: pieces split at ",", empty or non-numeric pieces skipped, unknown numbers
    // and duplicates kept.
    static std::vector<int> Parse(const std::string& saveData);
    // Each number followed by one comma; "" for an empty list.
    static std::string Format(const std::vector<int>& list);

    bool Contains(int key) const;
    // Appends when absent (set) or removes the first occurrence (clear).
    void Set(int key, bool flag);
    void Clear() { list_.clear(); }
    void Assign(std::vector<int> list) { list_ = std::move(list); }
    const std::vector<int>& Values() const { return list_; }

private:
    std::vector<int> list_;
};

// One flag set as saved under one store key: loaded once per run on first use, saved whole on every
// change. Both flag sets are one of these over their own key.
class SavedFlagSet {
public:
    using Read = std::string (*)();
    using Write = void (*)(const std::string&);
    SavedFlagSet(Read read, Write write) : read_(read), write_(write) {}

    bool Get(int key);
    // Sets or clears, then saves (also when nothing changed).
    void Set(int key, bool flag);
    // Empties the list and saves "" without loading first.
    void AllDelete();
    std::vector<int> Raw();
    void Unload();
    bool isInitialized = false;
    FlagList list;

private:
    void Initialize();
    Read read_;
    Write write_;
};

}  // namespace sixrooms::state
