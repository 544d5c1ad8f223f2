#pragma once
// A cache of things made for drawing (rendered labels) that keeps at most `capacity` of them, dropping
// the least recently used first. Entries used in the current frame are never dropped, so a screen that
// shows more than `capacity` at once is not redrawn from scratch every frame; it shrinks back when they go.
#include <cstddef>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace platform {

template <typename Value>
class RecentCache {
public:
    // `release` frees what a value holds when it leaves the cache.
    RecentCache(std::size_t capacity, std::function<void(Value&)> release)
        : capacity_(capacity), release_(std::move(release)) {}
    ~RecentCache() { Clear(); }
    RecentCache(const RecentCache&) = delete;
    RecentCache& operator=(const RecentCache&) = delete;

    // The value under `key`, marked as used in this frame; null when absent.
    Value* Find(const std::string& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        it->second->frame = frame_;
        return &it->second->value;
    }
    // Stores a value made in this frame (replacing one under the same key).
    Value& Insert(const std::string& key, Value value) {
        if (auto it = index_.find(key); it != index_.end()) Erase(it);
        order_.push_front(Entry{key, std::move(value), frame_});
        index_[key] = order_.begin();
        return order_.front().value;
    }
    // Ends a frame: drops least recently used entries until at most `capacity` remain, keeping all those
    // used in the frame that ends.
    void EndFrame() {
        while (order_.size() > capacity_ && order_.back().frame != frame_)
            Erase(index_.find(order_.back().key));
        ++frame_;
    }
    void Clear() {
        while (!order_.empty()) Erase(index_.find(order_.back().key));
    }
    std::size_t Size() const { return order_.size(); }
    std::size_t Capacity() const { return capacity_; }

private:
    struct Entry {
        std::string key;
        Value value;
        std::size_t frame;
    };
    using Iterator = typename std::list<Entry>::iterator;
    void Erase(typename std::unordered_map<std::string, Iterator>::iterator it) {
        if (release_) release_(it->second->value);
        order_.erase(it->second);
        index_.erase(it);
    }

    std::size_t capacity_;
    std::function<void(Value&)> release_;
    std::list<Entry> order_;  // most recently used first
    std::unordered_map<std::string, Iterator> index_;
    std::size_t frame_ = 0;
};

}  // namespace platform
