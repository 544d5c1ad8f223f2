#pragma once
// The title comes with the first download; the pictures of the other screens follow in a second pack
// while the title shows. Until that pack is in, a fade towards another screen waits at its start (the
// page shows that it is loading), so no picture is ever looked for before it has arrived.
#include <string>

namespace platform::web {

class PagePack {
public:
    // True once the pages pack has arrived (its marker file is in the file system).
    static bool Arrived();
    // Called after each engine frame: true while the frame loop must hold the game still.
    static bool Hold();
};

}  // namespace platform::web
