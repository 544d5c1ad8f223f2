#pragma once
// Plays the adventure to its clear screen from whatever state the game is in: it closes what is open,
// walks the room graph to the next unfinished step and plays that step's taps through the real hit test.
#include <string>

#include "tests/reliability/game_host.h"

namespace sixrooms::reliab {

class AutoPlayer {
public:
    explicit AutoPlayer(GameHost& host) : host_(host) {}
    // "" once the clear screen of the story is reached; otherwise why not, with the state.
    std::string Finish(int maxActions = 1500);
    int actions = 0;

private:
    std::string NextAction();
    std::string GameAction();
    std::string StepAction();
    GameHost& host_;
};

}  // namespace sixrooms::reliab
