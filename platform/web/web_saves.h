#pragma once
// Saves in the browser: the saved folder lives in the page's memory and is copied to the browser's
// IndexedDB (IDBFS). It is read from there before the game reads its first key, and every write is
// copied out within half a second, and at once when the page is hidden or left. The store's WAL is
// checkpointed first: IDBFS copies whole files, and the main file alone then holds every value.
#include <cstdint>
#include <string>

#include "platform/core/store.h"

namespace platform::web {

class WebSaves {
public:
    // Mounts IDBFS at `folder` and starts reading it in; Loaded() turns true once that is done.
    static void MountAndLoad(const std::string& folder);
    static bool Loaded();

    // The store whose writes are copied out.
    static void Watch(Store* store);
    // Called every frame with the time in seconds: copies out writes that are 0.2 s old.
    static void Poll(double now);
    // Copies out now (the page is being hidden or left).
    static void Flush();

    // How long a write may wait before it is copied out, so that a burst of writes goes out together.
    static constexpr double kDelay = 0.2;
};

}  // namespace platform::web
