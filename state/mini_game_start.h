#pragma once
// Starting the apple mini game, from the title or a clear screen.
namespace sixrooms::state {

// Mini-game mode on, with one wipe of everything the story had: its flags, the apples, the bag and the
// selection. There is no escape game left to continue afterwards.
void StartMiniGame();

}  // namespace sixrooms::state
