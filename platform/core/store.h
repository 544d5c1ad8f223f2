#pragma once
// Persistent key-value store of integers and strings, backed by SQLite.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// One stored value as the store holds it: an integer or a text.
struct StoredValue {
    std::string key;
    bool isInt = false;
    std::int64_t intValue = 0;
    std::string textValue;
};

// Integers and strings under string keys. Each write is its own transaction and is on disk
// (WAL journal) before the call returns. A value of the other kind reads as absent.
class Store {
public:
    // Opens (or creates) the store file. A file that cannot be opened or read as a store is moved
    // aside under a new name (never deleted), one log line says so, and a fresh store is created.
    // An empty path opens an in-memory store (tests).
    static std::unique_ptr<Store> Open(const std::filesystem::path& file);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    std::optional<int> GetInt(const std::string& key) const;
    std::optional<std::string> GetString(const std::string& key) const;
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Every stored value, ordered by key (for state dumps).
    std::vector<StoredValue> All() const;
    // How many rows the writes since opening have changed; a device that copies the file elsewhere
    // watches it to know when there is something new to copy.
    std::int64_t ChangeCount() const;
    // Moves the WAL's writes into the main file and empties the WAL, so the main file alone holds every
    // value. False, with a log line, when it could not.
    bool Checkpoint();
    // Called after every write has returned (test tools count writes with it, to end a run between two).
    static std::function<void()> writeObserver;
    // Where a broken file was moved on open, if that happened.
    const std::optional<std::filesystem::path>& MovedAside() const { return movedAside_; }

private:
    struct Impl;
    explicit Store(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    std::optional<std::filesystem::path> movedAside_;
};

}  // namespace platform
