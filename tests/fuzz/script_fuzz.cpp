// A headless script from arbitrary bytes, read and checked against every command the game registers,
// without running any of it.
#include <cstdint>
#include <sstream>
#include <string>

#include "frame/script_commands.h"
#include "game/game_script_commands.h"
#include "platform/headless/engine_commands.h"
#include "platform/headless/key_command.h"
#include "platform/headless/script_runner.h"
#include "services/services.h"
#include "tests/fuzz/fuzz_scratch.h"

// Check reports what it finds into a local stream that is then dropped, so a rejected script is a
// normal result; only a crash or a sanitizer report counts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::FrameDriver driver;
    // Registered once and reused for every input. The runner is on the heap and never deleted, and
    // the driver its commands were given is static too.
    static platform::ScriptRunner& runner = *[] {
        sixrooms::fuzz::QuietLog();
        auto* r = new platform::ScriptRunner();
        platform::RegisterEngineCommands(*r, driver);
        platform::RegisterKeyCommand(*r, driver);
        sixrooms::frame::RegisterGameCommands(*r);
        sixrooms::services::RegisterServiceCommands(*r);
        sixrooms::game::RegisterGameScreenCommands(*r, driver);
        return r;
    }();
    // Built with an explicit size, so zero bytes inside the input stay in the script.
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream errors;
    runner.Check(script, "fuzz.txt", errors);
    return 0;
}
