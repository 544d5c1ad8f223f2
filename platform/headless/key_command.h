#pragma once
// The script's `key NAME`: presses a key as the window does (platform::Keyboard) and runs the frame that
// delivers its tap. A key that stands for nothing now, or whose control is covered, does nothing.
#include "platform/headless/engine_commands.h"
#include "platform/headless/script_runner.h"

namespace platform {

void RegisterKeyCommand(ScriptRunner& runner, FrameDriver& driver);

}  // namespace platform
