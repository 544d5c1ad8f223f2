#include "services/services.h"

#include <functional>
#include <map>

#include "platform/core/engine.h"
#include "platform/headless/engine_commands.h"
#include "platform/headless/script_runner.h"
#include "platform/services/device.h"
#include "platform/services/service_slot.h"
#include "services/ad_controller.h"
#include "services/share_controller.h"
#include "services/stand_in_video_network.h"
#include "services/stand_in_view.h"
#include "services/url.h"

namespace sixrooms::services {
namespace {
using platform::CommandResult;
using Args = platform::ScriptRunner::Args;

// Built on first use with "reward", so VideoOutcome has an answer before an "ads" command has run.
std::string& Outcome() {
    static std::string outcome = "reward";
    return outcome;
}

// The "ad" action, its argument check and the check's message all read this table, so a new
// placement needs only a new row.
const std::map<std::string, std::function<void()>>& Placements() {
    static const std::map<std::string, std::function<void()>> table = {
        {"ShowMovieAd", &AdController::ShowMovieAd},
        {"ShowInterstitial", &AdController::ShowInterstitial},
        {"ShowBottomBanner", &AdController::ShowBottomBanner},
        {"HideBottomBanner", &AdController::HideBottomBanner},
        {"ShowAdXBottomBanner", &AdController::ShowAdXBottomBanner},
        {"HideAdXBottomBanner", &AdController::HideAdXBottomBanner},
        {"ShowRectangleBanner", &AdController::ShowRectangleBanner},
        {"HideRectangleBanner", &AdController::HideRectangleBanner},
        {"ShowCompanyBanner", &AdController::ShowCompanyBanner},
        {"HideCompanyBanner", &AdController::HideCompanyBanner},
        {"ShowCompanyAd", &AdController::ShowCompanyAd},
    };
    return table;
}

// The links are functions, not stored texts, so each comparison asks URL for the address afresh.
const std::map<std::string, std::function<std::string()>>& Links() {
    static const std::map<std::string, std::function<std::string()>> table = {
        {"GetStoreURL", [] { return URL::GetStoreURL(); }},
        {"OtherAppURL", [] { return URL::OtherAppURL(); }},
        {"Orvane1URL", [] { return URL::Orvane1URL(); }},
        {"GetTwitterURL", [] { return URL::GetTwitterURL(); }},
        {"PrivacyPolicyURL", [] { return URL::PrivacyPolicyURL(); }},
    };
    return table;
}

template <class Table>
std::string Names(const Table& table) {
    std::string out;
    // The separator is left out while the result is still empty: keys A and B give "A, B", and an
    // empty table gives "".
    for (auto& [name, fn] : table) out += (out.empty() ? "" : ", ") + name;
    return out;
}

// The share component the script's "share" uses: the one on a shown node, else one of the script's own.
ShareController* ShareComponent() {
    for (platform::Node* node : platform::Engine::Get().ActiveNodesInDrawOrder())
        if (auto* share = node->GetBehaviour<ShareController>()) return share;
    auto holder = platform::Node::Create("ScriptShareButton");
    // Sharing runs on for over a second after the click, so a scene load in between must not take
    // the holder and its sequence away.
    holder->survivesSceneLoad = true;
    return platform::Engine::Get().AddRoot(std::move(holder))->AddBehaviour<ShareController>();
}

}  // namespace

void RegisterServiceCommands(platform::ScriptRunner& runner) {
    runner.Register(
        "ads", 1, 1,
        [](const Args& a) {
            SetVideoOutcome(a[0]);
            return CommandResult::Ok();
        },
        [](const Args& a) {
            return a[0] == "reward" || a[0] == "skip" || a[0] == "none" ? "" : "needs reward, skip or none";
        });

    runner.Register(
        "ad", 1, 1,
        [](const Args& a) {
            // at() throws for an unknown name; the check below is what turns such a name into a
            // message.
            Placements().at(a[0])();
            return CommandResult::Ok();
        },
        [](const Args& a) { return Placements().count(a[0]) ? "" : "needs one of " + Names(Placements()); });

    runner.Register("share", 0, 0, [](const Args&) {
        // Only starts the sequence and reports Ok at once. The sheet comes a frame and a second
        // later, so a script has to wait before it expects "ShareSheet".
        ShareComponent()->OnClickShare();
        return CommandResult::Ok();
    });

    runner.Register("expect overlay", 1, 1, [](const Args& a) {
        platform::Node* overlay = TopmostOverlay();
        // With nothing up the name reads "none", so "expect overlay none" passes just as "expect
        // no overlay" does.
        std::string got = overlay ? overlay->Name() : "none";
        return got == a[0] ? CommandResult::Ok() : CommandResult::Expected("overlay " + a[0], got);
    });
    runner.Register("expect no overlay", 0, 0, [](const Args&) {
        platform::Node* overlay = TopmostOverlay();
        return !overlay ? CommandResult::Ok() : CommandResult::Expected("no overlay", overlay->Name());
    });

    runner.Register(
        "expect opened", 1, 1,
        [](const Args& a) {
            const std::string& opened = platform::Device::LastOpenedAddress();
            // The empty test comes first so that "nothing opened" cannot match a link whose own
            // address is empty.
            if (!opened.empty() && opened == Links().at(a[0])()) return CommandResult::Ok();
            // Name what was opened by its link, never by the address itself.
            std::string got = opened.empty() ? "nothing opened" : "another address";
            // The loop does not stop at a match: if two links share an address, the later name in
            // alphabetical order is reported.
            for (auto& [name, link] : Links())
                if (!opened.empty() && link() == opened) got = name;
            return CommandResult::Expected(a[0] + " opened", got);
        },
        [](const Args& a) { return Links().count(a[0]) ? "" : "needs one of " + Names(Links()); });
}

void SetVideoOutcome(const std::string& outcome) {
    Outcome() = outcome;
    // The shared pointer keeps the network alive during the call. With another network, or none,
    // the cast gives null and only the stored text changes.
    auto network = platform::ServiceSlot<platform::VideoNetwork>::Shared();
    if (auto* standIn = dynamic_cast<StandInVideoNetwork*>(network.get())) {
        // Any text other than "skip" and "none" counts as a reward; the "ads" check restricts the
        // words, but a direct caller is not checked.
        standIn->SetOutcome(outcome == "skip"   ? WatchOutcome::Skip
                            : outcome == "none" ? WatchOutcome::None
                                                : WatchOutcome::Reward);
    }
}

const std::string& VideoOutcome() {
    return Outcome();
}

}  // namespace sixrooms::services
