#pragma once
// The script commands that speak of the game screen: the bag, the selection, tap texts, the remaining
// time and the open popup.

namespace platform {
class ScriptRunner;
struct FrameDriver;
}  // namespace platform

namespace sixrooms::game {
void RegisterGameScreenCommands(platform::ScriptRunner& runner, platform::FrameDriver& driver);
}
