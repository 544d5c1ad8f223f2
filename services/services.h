#pragma once
// The outside services' hooks into start-up and the headless script.
#include <string>

namespace platform {
class ScriptRunner;
}

namespace sixrooms::services {

// Registers the behaviours of the outside services under their class names.
void RegisterServiceBehaviours();
// Adds the script commands that speak of the services ("ads reward|skip|none", ...).
void RegisterServiceCommands(platform::ScriptRunner& runner);
// From now on a requested video is watched to its reward ("reward"), closed early ("skip"), or there is
// none to show ("none").
void SetVideoOutcome(const std::string& outcome);
const std::string& VideoOutcome();

}  // namespace sixrooms::services
