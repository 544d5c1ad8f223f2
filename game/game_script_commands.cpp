/*
 * Lets scripts operate the game screen and check what it shows. Each command is registered with
 * its smallest and largest argument count, a handler and, where arguments have a range, a checker
 * that returns a problem text or an empty string. Handlers that act on the screen fetch the
 * current GameManager when they run and report a failed expectation if there is none; bag
 * contents, selection and time are read straight from UserData. A failed check returns the wanted
 * and the found value together, so the script's report explains itself.
 */
#include "game/game_script_commands.h"

#include <cmath>
#include <sstream>

#include "game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/headless/engine_commands.h"
#include "platform/headless/script_number.h"
#include "platform/headless/script_runner.h"
#include "state/user_data.h"

namespace sixrooms::game {
namespace {
using platform::CommandResult;
using Args = platform::ScriptRunner::Args;
using state::UserData;

// Puts the arguments back together with single spaces, so a text of several words can be compared
// as a whole.
std::string Joined(const Args& a, size_t from = 0) {
    std::string s;
    for (size_t i = from; i < a.size(); ++i) s += (i > from ? " " : "") + a[i];
    return s;
}

// The upper bound matches the last item number in the item table and has to grow with it.
constexpr platform::ScriptNumber<int> kItem{1, 16, "an item number"};
// Zero is allowed in expectations because an empty slot and an absent selection are both stored as
// 0; "give" needs a real item and uses the stricter range.
constexpr platform::ScriptNumber<int> kItemOrNone{0, 16, "an item number (0: none)"};
// Has to agree with GameManager::maxItemCount, as do the six arguments and the loop of "expect
// bag".
constexpr platform::ScriptNumber<int> kSlot{1, 6, "a bag slot"};
constexpr platform::ScriptNumber<int> kRoom{1, 6, "a room"};
constexpr platform::ScriptNumber<double> kSeconds{0, 60 * 60 * 24, "seconds"};

// Returns the first problem found among the arguments, so it serves the single selection as well
// as the six slots.
std::string CheckItemsOrNone(const Args& a) {
    for (auto& s : a)
        if (auto problem = kItemOrNone.Check(s); !problem.empty()) return problem;
    return "";
}

// The topmost open popup of the scene (a shown "Popup_…" or "Clear" instance): its template name, or "".
std::string OpenPopupName() {
    auto nodes = platform::Engine::Get().ActiveNodesInDrawOrder();
    // The list is in draw order, so walking it backwards meets the topmost node first.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        const std::string& name = (*it)->Name();
        // Instances carry the seven-character suffix "(Clone)": "Popup_ItemMax(Clone)" is reported
        // as "Popup_ItemMax". A popup already waiting to be destroyed is skipped, so it counts as
        // closed at once.
        if ((*it)->DestroyPending() || name.size() < 7 || name.compare(name.size() - 7, 7, "(Clone)") != 0) continue;
        std::string base = name.substr(0, name.size() - 7);
        if (base.rfind("Popup_", 0) == 0 || base == "Clear") return base;
    }
    return "";
}
}  // namespace

// The driver is captured by reference in the "bag" command and must outlive the registered
// commands.
void RegisterGameScreenCommands(platform::ScriptRunner& runner, platform::FrameDriver& driver) {
    runner.Register("give", 1, 1, [](const Args& a) {
        auto* gm = GameManager::Current();
        if (!gm) return CommandResult::Expected("the game screen", "scene " + platform::Engine::Get().SceneName());
        // The result is not passed on, so the command succeeds with a full bag too; a script
        // confirms the outcome with "expect bag".
        gm->GetItem(kItem.Get(a[0]), true);
        return CommandResult::Ok();
    }, [](const Args& a) { return kItem.Check(a[0]); });
    runner.Register("bag", 1, 1, [&driver](const Args& a) {
        platform::Node* slot = platform::TopmostShown("ItemButton" + std::to_string(kSlot.Get(a[0])));
        if (!slot) return CommandResult::Expected("bag slot " + a[0] + " shown", "none");
        // Taps the slot's node and does not write the selection itself, so the rules of
        // OnClickItemBag apply: giving the command twice for a filled slot selects the item and
        // then opens its popup.
        return platform::TapNode(*slot, driver);
    }, [](const Args& a) { return kSlot.Check(a[0]); });
    runner.Register("expect bag", 6, 6, [](const Args& a) {
        std::ostringstream got;
        bool same = true;
        for (int n = 1; n <= 6; ++n) {
            int item = UserData::GetItemNumber(n);
            got << (n > 1 ? " " : "") << item;
            // The loop goes on after a mismatch so that the message lists the whole bag.
            same = same && item == kItemOrNone.Get(a[static_cast<size_t>(n - 1)]);
        }
        return same ? CommandResult::Ok() : CommandResult::Expected("bag " + Joined(a), got.str());
    }, CheckItemsOrNone);
    runner.Register("expect selected", 1, 1, [](const Args& a) {
        return UserData::selectedItem == kItemOrNone.Get(a[0])
                   ? CommandResult::Ok()
                   : CommandResult::Expected("selected " + a[0], std::to_string(UserData::selectedItem));
    }, CheckItemsOrNone);
    // The maximum of -1 leaves the number of words open.
    runner.Register("expect text", 1, -1, [](const Args& a) {
        auto* gm = GameManager::Current();
        auto shown = gm ? gm->ShownTapText() : std::nullopt;
        std::string want = Joined(a);
        // A hidden text area fails here even if the wanted text is the one it last held.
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
        // Places the template directly, without PlacePopup, so the manager's record of an open
        // popup is not updated by this command.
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
        // Changes just the stored number. ChangeRoom is not called, so this does not fade or
        // rebuild a room already on screen.
        UserData::nowRoomNumber = kRoom.Get(a[0]);
        return CommandResult::Ok();
    }, [](const Args& a) { return kRoom.Check(a[0]); });
    runner.Register("set time", 1, 1, [](const Args& a) {
        // Setting 0 does not trigger time-up, since CountDown returns early at zero; a small
        // positive value lets the next counted frames run it out.
        UserData::totalTime = static_cast<float>(kSeconds.Get(a[0]));
        return CommandResult::Ok();
    }, [](const Args& a) { return kSeconds.Check(a[0]); });
    runner.Register("expect time", 1, 1, [](const Args& a) {
        double want = kSeconds.Get(a[0]);
        // Frame times are subtracted as floats, so an exact match cannot be expected: for 59, a
        // clock at 58.96 passes and one at 58.9 fails.
        if (std::fabs(UserData::totalTime - want) <= 0.05) return CommandResult::Ok();
        std::ostringstream got;
        got << UserData::totalTime;
        return CommandResult::Expected("time " + a[0], got.str());
    }, [](const Args& a) { return kSeconds.Check(a[0]); });
    runner.Register("expect popup", 1, 1, [](const Args& a) {
        std::string open = OpenPopupName();
        // The argument is the template name without path or suffix, such as "Popup_ItemMax".
        return open == a[0] ? CommandResult::Ok() : CommandResult::Expected("popup " + a[0], open.empty() ? "none" : open);
    });
    runner.Register("expect no popup", 0, 0, [](const Args&) {
        std::string open = OpenPopupName();
        return open.empty() ? CommandResult::Ok() : CommandResult::Expected("no popup", open);
    });
}

}  // namespace sixrooms::game
