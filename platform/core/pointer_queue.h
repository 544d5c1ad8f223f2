#pragma once
// Pointer input waiting for the next frame. Moves only decide what the pointer hovers, so a new move
// replaces the one still waiting; presses and releases are all kept in order, each with its position.
// A long pause (the app in the background) therefore cannot pile up moves.
#include <cstddef>
#include <vector>

namespace platform {

enum class PointerAction { Down, Up, Move };

struct PointerInput {
    PointerAction action;
    float x, y;  // screen pixels
};

class PointerQueue {
public:
    void Push(PointerInput input);
    // Everything waiting, oldest first; the queue is empty afterwards.
    std::vector<PointerInput> Take();
    bool Empty() const { return events_.empty(); }
    std::size_t Size() const { return events_.size(); }

private:
    std::vector<PointerInput> events_;
};

}  // namespace platform
