#pragma once
// The title comes with the first download; the pictures of the other screens follow in a second pack
// while the title shows. A fade towards a screen whose pages are not all in yet waits at its start (the
// page shows that it is loading), so no picture is ever looked for before it has arrived.
#include <string>

namespace platform::web {

class PagePack {
public:
    // True once the whole pages pack has arrived (its marker file is in the baked folder).
    static bool Arrived();
    // Called after each engine frame: true while the frame loop must hold the game still, which it does
    // while a page that the file of the screen asked for next names is not on disk yet.
    static bool Hold();
};

}  // namespace platform::web
