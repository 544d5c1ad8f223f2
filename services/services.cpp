#include "services/services.h"

#include "platform/core/registry.h"
#include "platform/headless/script_runner.h"
#include "services/ad_controller.h"
#include "services/video_script.h"

namespace sixrooms::services {
namespace {
std::string& Outcome() {
    static std::string outcome = "reward";
    return outcome;
}
}  // namespace

void RegisterServiceBehaviours() {
    platform::BehaviourRegistry::Register<AdController>("AdController");
    platform::BehaviourRegistry::Register<VideoScript>("VideoScript");
}

void RegisterServiceCommands(platform::ScriptRunner& runner) {
    runner.Register("ads", 1, 1, [](const platform::ScriptRunner::Args& a) {
        SetVideoOutcome(a[0]);
        return platform::CommandResult::Ok();
    }, [](const platform::ScriptRunner::Args& a) {
        return a[0] == "reward" || a[0] == "skip" || a[0] == "none" ? "" : "needs reward, skip or none";
    });
}

void SetVideoOutcome(const std::string& outcome) { Outcome() = outcome; }
const std::string& VideoOutcome() { return Outcome(); }

}  // namespace sixrooms::services
