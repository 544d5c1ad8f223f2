#pragma once
// The game running in this process as the headless binary runs it: the data folder's save (with the
// start-up repair), the title, and the script commands, driven a few lines at a time.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/store.h"
#include "platform/headless/engine_commands.h"
#include "platform/headless/script_runner.h"

namespace sixrooms::reliab {

class GameHost {
public:
    // Opens the save in dataDir and boots the game; false when the save cannot be opened.
    bool Start(const std::filesystem::path& dataDir, const std::string& language = "Japanese");
    // Runs script lines in the running game: "" when they passed, else the runner's message.
    std::string Run(const std::string& script);

    // Called after every frame (the kill runs end the process from here).
    std::function<void()> afterFrame;
    long frames = 0;
    double slowestFrame = 0;  // seconds of the slowest frame's work
    std::filesystem::path dataDir;

private:
    std::unique_ptr<platform::Store> store_;
    platform::FrameDriver driver_;
    platform::ScriptRunner runner_;
};

}  // namespace sixrooms::reliab
