/*
 * Lets a script press one key and run one frame at once, while a misspelt key name is already
 * refused when the script is read.
 */
#include "platform/headless/key_command.h"

#include "platform/core/keyboard.h"

namespace platform {

void RegisterKeyCommand(ScriptRunner& runner, FrameDriver& driver) {
    using Args = ScriptRunner::Args;
    // The handler keeps a reference to the driver, so the driver must outlive the runner.
    runner.Register(
        "key", 1, 1,
        [&driver](const Args& a) {
            Keyboard::Press(a[0]);
            driver.runFrame();
            return CommandResult::Ok();
        },
        [](const Args& a) {
            if (Keyboard::Known(a[0])) return std::string();
            std::string names;
            for (const auto& name : Keyboard::Names()) names += (names.empty() ? "" : " ") + name;
            return "needs a key (" + names + "), got " + a[0];
        });
}

}  // namespace platform
