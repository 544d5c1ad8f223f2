#include "game/game_script_commands.h"

#include <cmath>
#include <sstream>

#include "game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/headless/engine_commands.h"
#include "platform/headless/script_runner.h"
#include "state/user_data.h"

namespace sixrooms::game {
namespace {
using platform::CommandResult;
using Args = platform::ScriptRunner::Args;
using state::UserData;

std::string Joined(const Args& a, size_t from = 0) {
    std::string s;
    for (size_t i = from; i < a.size(); ++i) s += (i > from ? " " : "") + a[i];
    return s;
}

std::string CheckInts(const Args& a) {
    for (auto& s : a)
        if (!platform::ScriptRunner::IsInteger(s)) return "needs whole numbers, got " + s;
    return "";
}

// The topmost open popup of the scene (a shown "Popup_…" or "Clear" instance): its template name, or "".
std::string OpenPopupName() {
    auto nodes = platform::Engine::Get().ActiveNodesInDrawOrder();
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        const std::string& name = (*it)->Name();
        if ((*it)->DestroyPending() || name.size() < 7 || name.compare(name.size() - 7, 7, "(Clone)") != 0) continue;
        std::string base = name.substr(0, name.size() - 7);
        if (base.rfind("Popup_", 0) == 0 || base == "Clear") return base;
    }
    return "";
}
}  // namespace

void RegisterGameScreenCommands(platform::ScriptRunner& runner, platform::FrameDriver& driver) {
    runner.Register("give", 1, 1, [](const Args& a) {
        auto* gm = GameManager::Current();
        if (!gm) return CommandResult::Expected("the game screen", "scene " + platform::Engine::Get().SceneName());
        gm->GetItem(std::stoi(a[0]), true);
        return CommandResult::Ok();
    }, [](const Args& a) {
        return platform::ScriptRunner::IsInteger(a[0]) && std::stoi(a[0]) >= 1 && std::stoi(a[0]) <= 16
                   ? ""
                   : "needs an item number 1..16";
    });
    runner.Register("bag", 1, 1, [&driver](const Args& a) {
        platform::Node* slot = platform::TopmostShown("ItemButton" + a[0]);
        if (!slot) return CommandResult::Expected("bag slot " + a[0] + " shown", "none");
        return platform::TapNode(*slot, driver);
    }, [](const Args& a) {
        return platform::ScriptRunner::IsInteger(a[0]) && std::stoi(a[0]) >= 1 && std::stoi(a[0]) <= 6
                   ? ""
                   : "needs a slot 1..6";
    });
    runner.Register("expect bag", 6, 6, [](const Args& a) {
        std::ostringstream got;
        bool same = true;
        for (int n = 1; n <= 6; ++n) {
            int item = UserData::GetItemNumber(n);
            got << (n > 1 ? " " : "") << item;
            same = same && item == std::stoi(a[static_cast<size_t>(n - 1)]);
        }
        return same ? CommandResult::Ok() : CommandResult::Expected("bag " + Joined(a), got.str());
    }, CheckInts);
    runner.Register("expect selected", 1, 1, [](const Args& a) {
        return UserData::selectedItem == std::stoi(a[0])
                   ? CommandResult::Ok()
                   : CommandResult::Expected("selected " + a[0], std::to_string(UserData::selectedItem));
    }, CheckInts);
    runner.Register("expect text", 1, -1, [](const Args& a) {
        auto* gm = GameManager::Current();
        auto shown = gm ? gm->ShownTapText() : std::nullopt;
        std::string want = Joined(a);
        if (shown && *shown == want) return CommandResult::Ok();
        return CommandResult::Expected("text \"" + want + "\"", shown ? "\"" + *shown + "\"" : "no text");
    });
    runner.Register("expect no text", 0, 0, [](const Args&) {
        auto* gm = GameManager::Current();
        auto shown = gm ? gm->ShownTapText() : std::nullopt;
        return !shown ? CommandResult::Ok() : CommandResult::Expected("no text", "\"" + *shown + "\"");
    });
    runner.Register("show text", 1, 1, [](const Args& a) {
        auto* gm = GameManager::Current();
        if (!gm) return CommandResult::Expected("the game screen", "scene " + platform::Engine::Get().SceneName());
        gm->ShowTapText(a[0]);
        return CommandResult::Ok();
    });
    // Test set-up: place a popup template ("Popup_ItemMax") on the game screen's popup layer.
    runner.Register("open popup", 1, 1, [](const Args& a) {
        auto* gm = GameManager::Current();
        if (!gm) return CommandResult::Expected("the game screen", "scene " + platform::Engine::Get().SceneName());
        if (!platform::Engine::Get().Instantiate("Prefabs/Popup/" + a[0], gm->popup.get()))
            return CommandResult::Expected("a popup template " + a[0], "none");
        return CommandResult::Ok();
    });
    // Test set-up: open a close-up of the current room by its detail name ("AppleBox"), as a hotspot would.
    runner.Register("open detail", 1, 1, [](const Args& a) {
        auto* gm = GameManager::Current();
        if (!gm) return CommandResult::Expected("the game screen", "scene " + platform::Engine::Get().SceneName());
        gm->ShowDetail(a[0]);
        return CommandResult::Ok();
    });
    runner.Register("set room", 1, 1, [](const Args& a) {
        UserData::nowRoomNumber = std::stoi(a[0]);
        return CommandResult::Ok();
    }, [](const Args& a) {
        return platform::ScriptRunner::IsInteger(a[0]) && std::stoi(a[0]) >= 1 && std::stoi(a[0]) <= 6 ? ""
                                                                                                        : "needs a room 1..6";
    });
    runner.Register("set time", 1, 1, [](const Args& a) {
        UserData::totalTime = std::stof(a[0]);
        return CommandResult::Ok();
    }, [](const Args& a) { return platform::ScriptRunner::IsNumber(a[0]) ? "" : "needs seconds"; });
    runner.Register("expect time", 1, 1, [](const Args& a) {
        double want = std::stod(a[0]);
        if (std::fabs(UserData::totalTime - want) <= 0.05) return CommandResult::Ok();
        std::ostringstream got;
        got << UserData::totalTime;
        return CommandResult::Expected("time " + a[0], got.str());
    }, [](const Args& a) { return platform::ScriptRunner::IsNumber(a[0]) ? "" : "needs seconds"; });
    runner.Register("expect popup", 1, 1, [](const Args& a) {
        std::string open = OpenPopupName();
        return open == a[0] ? CommandResult::Ok() : CommandResult::Expected("popup " + a[0], open.empty() ? "none" : open);
    });
    runner.Register("expect no popup", 0, 0, [](const Args&) {
        std::string open = OpenPopupName();
        return open.empty() ? CommandResult::Ok() : CommandResult::Expected("no popup", open);
    });
}

}  // namespace sixrooms::game
