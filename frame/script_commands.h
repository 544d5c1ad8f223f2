#pragma once
// The script commands that speak of the game: store keys, flags, apples, the room, the state dump,
// and what "settled" means for the game.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/headless/engine_commands.h"
#include "platform/headless/script_runner.h"

namespace sixrooms::frame {

void RegisterGameCommands(platform::ScriptRunner& runner);
// No fade, no scripted animation, no pending scene or layout set-up, and every shown hotspot past its
// start-up wait and one-second block.
bool GameSettled();
// The state as the script's dump writes it.
nlohmann::json DumpState();

}  // namespace sixrooms::frame
