/*
 * Drives the game as a player would, one short script at a time. Finish checks the state, asks
 * NextAction for a script and hands it to the host, until the clear screen is reached or a limit
 * stops it. NextAction deals with overlays and scenes, GameAction closes what is open in the room
 * view, and StepAction picks the first unfinished step and plays it or walks one door towards it.
 * Progress is read from the game's own flags, bag and room on each turn, so play can start from a
 * save at any stage.
 */
#include "tests/reliability/auto_player.h"

#include <cstdlib>
#include <deque>
#include <iostream>
#include <functional>
#include <map>
#include <vector>

#include "frame/script_commands.h"
#include "platform/core/engine.h"
#include "platform/headless/engine_commands.h"
#include "state/flag_model.h"
#include "state/item_bag.h"
#include "state/user_data.h"
#include "tests/reliability/invariants.h"

namespace sixrooms::reliab {
namespace {
using state::FlagModel;
using state::UserData;
using Key = FlagModel::Key;

bool Flag(Key k) { return FlagModel::GetFlag(k); }
bool Shown(const std::string& name) { return platform::TopmostShown(name) != nullptr; }
// Goes by a button's operation, the text a script writes after the @ in a tap, while Shown goes by
// an object's name.
bool ButtonShown(const std::string& operation) { return platform::TopmostButton(operation) != nullptr; }

// Slots count from 1, which leaves 0 free to mean that the item is not in the bag. With duplicates
// the lowest slot is taken.
int SlotOf(int item) {
    for (int slot = 1; slot <= state::ItemBag::kSlots; ++slot)
        if (UserData::GetItemNumber(slot) == item) return slot;
    return 0;
}

// Selects the item in the bag (a second tap on a selected item would open its popup).
std::string Select(int item) {
    if (UserData::selectedItem == item) return "";
    int slot = SlotOf(item);
    // A missing item adds no line, so the step's next tap still goes out with whatever is selected
    // at that point.
    return slot == 0 ? "" : "bag " + std::to_string(slot) + "\n";
}

// The settle lets the view come to rest before the next tap is aimed at something in it.
std::string View(const std::string& spot) { return "tap " + spot + "\nsettle\n"; }

// Taps each panel from its stored entry round its symbol cycle to the solution.
struct Lock {
    // A prefix: the panel's number, from 1, is added to it, and likewise to the button's name, so
    // WallDoorQuestNumber2 goes with Panel2.
    const char* storeKey;
    const char* button;
    // The lowest and highest symbol value, both included; one tap moves a panel one value on, and
    // after last comes first.
    int first, last;
    std::vector<int> solution;
    // Whether the code has to be confirmed with ButtonOK after the last panel.
    bool ok;
};

// Reads the stored entries when called, so a lock left half entered by an earlier try is carried
// on from where it stands. A panel that already shows its solution gets no tap.
std::string EnterCode(const Lock& lock) {
    std::string out;
    int length = lock.last - lock.first + 1;
    for (size_t i = 0; i < lock.solution.size(); ++i) {
        int n = static_cast<int>(i) + 1;
        int value = UserData::GetInt(lock.storeKey + std::to_string(n));
        // A stored value outside the range is counted from first, which keeps the tap count below
        // within one round.
        if (value < lock.first || value > lock.last) value = lock.first;
        // Panels only turn forwards, and the C++ remainder keeps the sign of a negative
        // difference, hence the added length. With values 1 to 5, going from 4 to 2 gives -2, then
        // 3: the taps show 5, 1, 2.
        int taps = ((lock.solution[i] - value) % length + length) % length;
        // The frames after each tap let the game take it in before the same panel is tapped again.
        for (int t = 0; t < taps; ++t) out += std::string("tap ") + lock.button + std::to_string(n) + "\nframes 4\n";
    }
    if (lock.ok) out += "tap ButtonOK\n";
    return out + "settle\n";
}

// The solutions are listed from panel 1 on. Only the clock counts from 0, so its length is 10, and
// only the rabbit box and the clock need the OK button.
const Lock kWitch{"WitchQuestNumber", "Button", 1, 3, {3, 1, 2, 3}, false};
const Lock kWallDoor{"WallDoorQuestNumber", "Panel", 1, 5, {2, 5, 4}, false};
const Lock kWoodBox{"WoodBoxQuestNumber", "Panel", 1, 8, {3, 5, 4, 6}, false};
const Lock kPalette{"PaletteQuestNumber", "Panel", 1, 6, {3, 6, 5, 2, 4}, false};
const Lock kRabbit{"RabbitBoxQuestNumber", "Panel", 1, 8, {5, 8, 6, 2}, true};
const Lock kClock{"ClockQuestNumber", "Panel", 0, 9, {0, 3, 0, 0}, true};
const Lock kMirror{"MirrorNumber", "Button", 1, 5, {2, 4, 3, 4}, false};

// One step of the adventure: the room it is played in (0: anywhere), when it is done, and its taps.
// Whatever a step leaves open (a text, a popup, a close-up) the player closes before the next.
struct Step {
    // Also sent as the script's first line, after "# ", where Finish uses it to count the failures
    // of this step.
    const char* name;
    int room;
    // Asked again on every turn, so it has to read the live state and not a copy.
    std::function<bool()> done;
    // Called only when the step is about to be played, because bag slots and lock entries are
    // known only then.
    std::function<std::string()> taps;
};

// The order is the order of play: StepAction takes the first step that is not done, so a step must
// come after the ones that supply its item or open its way. The hammer is fetched in room 5 before
// the barrel in room 3 asks for item 11, for instance.
const std::vector<Step>& Steps() {
    // Wraps the key in a function, so that the flag is read at each check and not once while the
    // table is built.
    auto flag = [](Key k) { return [k] { return Flag(k); }; };
    static const std::vector<Step> steps = {
        {"the book", 2, flag(Key::BookMoveEnd), [] { return View("Book"); }},
        {"the thumbtack", 2, flag(Key::GetItemThumbtack), [] { return View("PictureCollider") + "tap Thumbtack\n"; }},
        {"the thumbtack in the knob", 2, flag(Key::UseItemThumbtack),
         [] { return View("SmallDoorCollider") + Select(1) + "tap DoorKnob1\nsettle\n"; }},
        {"the small door", 2, flag(Key::SmollDoorOpen), [] { return View("SmallDoorCollider") + "tap DoorKnob2\nsettle\n"; }},
        {"the witch doll", 2, flag(Key::GetItemWitchDoll), [] { return View("SmallDoorCollider") + "tap DollOpen\n"; }},
        {"the mouse comes out", 2, flag(Key::MouseMove), [] { return View("SmallDoorCollider") + "wait 3\nsettle\n"; }},
        {"the apple on the table", 2, flag(Key::OnClickApple), [] { return View("Fruit") + "tap Apple1\nsettle\n"; }},
        {"the rod", 3, flag(Key::GetItemFishingRod), [] { return std::string("tap FishingRod\n"); }},
        {"the wall window", 3, flag(Key::WallDoorQuestClear), [] { return View("WallDoorQuest1") + EnterCode(kWallDoor); }},
        {"the rose leaf", 3, flag(Key::GetItemLeaf), [] { return View("WallDoorQuest2") + "tap Leaf\n"; }},
        {"the leaf for the creature", 2, flag(Key::GetItemLeaf2),
         [] { return View("Fruit") + Select(3) + "tap Apple3\n"; }},
        {"the red doll", 1, flag(Key::UseItemWitchDoll),
         [] { return View("AppleBoxCollider") + View("DollCollider") + Select(2) + "tap RedCollider\nsettle\n"; }},
        {"the gnawed leaf on the bird", 1, flag(Key::UseItemLeaf2),
         [] { return View("PictureBird") + View("BirdCollider") + Select(4) + "tap BirdCollider\nsettle\n"; }},
        {"the witch lock", 1, flag(Key::WitchQuestClear), [] { return View("DoorClose") + EnterCode(kWitch); }},
        {"the palette", 4, flag(Key::PaletteQuestClear),
         [] { return View("PictureBase") + View("PaletteCollider") + EnterCode(kPalette); }},
        {"the easel", 4, flag(Key::ShowPicture), [] { return View("PictureBase") + View("EaselCollider"); }},
        {"the plate", 4, flag(Key::GetItemApplePlate), [] { return View("PictureBase") + "tap Apple1\n"; }},
        {"the wooden box", 4, flag(Key::WoodBoxQuestClear), [] { return View("WoodBoxQuest1") + EnterCode(kWoodBox); }},
        {"the plate in the hollow", 1, flag(Key::UseItemApplePlate),
         [] { return View("AppleBoxCollider") + Select(5) + "tap DoorApple1\nsettle\n"; }},
        {"the cheese", 1, flag(Key::GetItemCheese),
         [] { return View("AppleBoxCollider") + "tap DoorApple2\nsettle\ntap Cheese\n"; }},
        {"the cheese for the mouse", 2, flag(Key::UseItemCheese),
         [] { return View("SmallDoorCollider") + Select(6) + "tap MouseBase\nsettle\n"; }},
        {"the hook", 2, flag(Key::GetItemNeedle), [] { return View("SmallDoorCollider") + "settle\ntap MouseNeedle\n"; }},
        {"the fishing rod", 0, flag(Key::SynthesisItemFishingRod),
         [] {
             // Items 7 and 8 are joined in the bag, which is why this step can be played in any
             // room.
             int hook = SlotOf(7), rod = SlotOf(8);
             // With a part missing it only lets a frame pass, and the next turn looks again.
             if (hook == 0 || rod == 0) return std::string("frames 1\n");
             // The hook must be selected before the second tap on it can open its popup; if it is
             // selected already, this first tap would be one too many.
             std::string first = UserData::selectedItem == 7 ? "" : "bag " + std::to_string(hook) + "\n";
             // With the hook in slot 3 and the rod in slot 5 this gives bag 3, bag 3, bag 5, tap
             // Item: select, open the popup, choose the rod, join them.
             return first + "bag " + std::to_string(hook) + "\nbag " + std::to_string(rod) + "\ntap Item\n";
         }},
        {"the key from the floor", 1, flag(Key::GetItemKey), [] { return View("FloorHole") + Select(9) + "tap Key\n"; }},
        {"the key in the door", 3, flag(Key::UseItemKey), [] { return Select(10) + "tap DoorClose\nsettle\n"; }},
        {"into room 6", 3, flag(Key::FirstVisitRoom6), [] { return View("DoorOpen"); }},
        {"the rug turned", 6, flag(Key::ChangeCarpet), [] { return View("Carpet1"); }},
        {"the rug", 6, flag(Key::GetItemCarpet), [] { return std::string("tap Carpet2\n"); }},
        {"the cupboard", 5, flag(Key::RabbitBoxQuestClear), [] { return View("RabbitBox1") + EnterCode(kRabbit); }},
        {"the cupboard door", 5, flag(Key::RabbitBoxOpen), [] { return View("RabbitBox2"); }},
        {"the hammer", 5, flag(Key::GetItemHammer), [] { return std::string("tap RabbitBox3\n"); }},
        {"the clock", 5, flag(Key::ClockQuestClear),
         [] { return View("ClockBase") + View("CloseDoor") + EnterCode(kClock); }},
        {"the screwdriver", 5, flag(Key::GetItemDriver), [] { return View("ClockBase") + "tap Driver\n"; }},
        {"the board", 1, flag(Key::UseItemDriver),
         [] { return View("AppleBoxCollider") + "tap DoorApple2\nsettle\n" + Select(13) + "tap InDoor\nsettle\n"; }},
        {"the perfume", 1, flag(Key::GetItemPerfume),
         [] { return View("AppleBoxCollider") + "tap DoorApple2\nsettle\ntap Perfume\n"; }},
        {"the barrel", 3, flag(Key::UseItemHammer), [] { return View("Barrel") + Select(11) + "tap Door\nsettle\n"; }},
        {"the heart ball", 3, flag(Key::GetItemHeartBall), [] { return View("Barrel") + "tap Ball\n"; }},
        {"the rug on the mushroom", 4, flag(Key::UseItemCarpet), [] { return Select(15) + "tap Mushroom1\nsettle\n"; }},
        {"the perfume on the mushroom", 4, flag(Key::UseItemPerfume),
         [] { return Select(14) + "tap Mushroom2\nwait 3.5\nsettle\n"; }},
        {"the apple ball", 4, flag(Key::GetItemAppleBall), [] { return std::string("tap Ball\n"); }},
        {"the heart ball in the mirror", 6, flag(Key::UseItemHeartBall),
         [] { return View("MirrorFlameCollider") + Select(12) + "tap HeartBallCollider\nsettle\n"; }},
        {"the apple ball in the mirror", 6, flag(Key::UseItemAppleBall),
         [] { return View("MirrorFlameCollider") + Select(16) + "tap AppleBallCollider\nsettle\n"; }},
        {"the mirror changes", 6, flag(Key::ChangeMirror), [] { return View("MirrorFlameCollider") + "wait 2\nsettle\n"; }},
        {"the mirror's colours", 6, flag(Key::MirrorClear), [] { return View("MirrorFlameCollider") + EnterCode(kMirror); }},
        // The room plays the final sequence when it is next shown.
        {"the final sequence", 6, flag(Key::BossMove),
         [] { return std::string("wait 0.2\ntap DownButton\nsettle\ntap DoorOpen\nsettle\n"); }},
        {"the door", 6, [] { return false; }, [] { return std::string("tap Door\nsettle\n"); }},
    };
    return steps;
}

// The house's doors: the taps from one room to a neighbour, and whether they are open.
struct Passage {
    // One direction only; the way back is an entry of its own, with its own taps and condition.
    int from, to;
    const char* taps;
    // Asked during each search, so a door counts as soon as its flag is set.
    std::function<bool()> open;
};

// Rooms 1, 2 and 3 form one row and 4 and 5 another. Room 4 is entered from 1 once the witch lock
// is solved, and room 6 from 3 once the key is used; the ways back down have no condition.
const std::vector<Passage>& Passages() {
    auto always = [] { return true; };
    static const std::vector<Passage> passages = {
        {1, 2, "wait 0.2\ntap RightButton\nsettle\n", always},
        {2, 3, "wait 0.2\ntap RightButton\nsettle\n", always},
        {2, 1, "wait 0.2\ntap LeftButton\nsettle\n", always},
        {3, 2, "wait 0.2\ntap LeftButton\nsettle\n", always},
        {4, 5, "wait 0.2\ntap RightButton\nsettle\n", always},
        {5, 4, "wait 0.2\ntap LeftButton\nsettle\n", always},
        {4, 1, "wait 0.2\ntap DownButton\nsettle\n", always},
        {6, 3, "wait 0.2\ntap DownButton\nsettle\n", always},
        {1, 4, "tap DoorOpen\nsettle\nwait 2.5\nsettle\n", [] { return Flag(Key::WitchQuestClear); }},
        {3, 6, "tap DoorOpen\nsettle\n", [] { return Flag(Key::UseItemKey); }},
    };
    return passages;
}

// The first passage on a shortest way from `from` to `to`, or null.
const Passage* FirstPassage(int from, int to) {
    // Holds, for each room reached, the passage to take out of the starting room; having an entry
    // also marks the room as visited.
    std::map<int, const Passage*> firstOf;
    std::deque<int> queue{from};
    // The start is marked as visited with no passage. Asking for the room one is already in
    // therefore gives null, just like an unreachable room, so StepAction compares the rooms first.
    firstOf[from] = nullptr;
    while (!queue.empty()) {
        int room = queue.front();
        queue.pop_front();
        // The search goes breadth first, so the first time a room leaves the queue it was reached
        // through the fewest doors.
        if (room == to) return firstOf[room];
        for (const auto& p : Passages()) {
            if (p.from != room || firstOf.count(p.to) || !p.open()) continue;
            // Rooms next to the start record their own passage and all later ones inherit it. From
            // 1 to 6, room 2 stores the passage 1 to 2, rooms 3 and 6 take it over, and that
            // passage is returned.
            firstOf[p.to] = firstOf[room] ? firstOf[room] : &p;
            queue.push_back(p.to);
        }
    }
    return nullptr;
}

}  // namespace

// Returns at the first broken invariant, dead end or exhausted limit, with a description of the
// state in each case. An empty result means the story was cleared.
std::string AutoPlayer::Finish(int maxActions) {
    std::string lastFailure;
    int failuresInARow = 0;
    // Counts by the step's "# " line over the whole run. A step is given up at its sixth failure,
    // even when other actions succeeded in between.
    std::map<std::string, int> stepFailures;
    // The counter is a public member, so the caller can read afterwards how many actions were
    // completed; each call starts it from 0.
    for (actions = 0; actions < maxActions; ++actions) {
        // Checked before each action, so damage done by one action is reported before another can
        // cover it up.
        if (auto faults = CheckPlayState(); !faults.empty()) return "broken state: " + faults.front() + "\n" + DescribeState();
        const auto& scene = platform::Engine::Get().SceneName();
        // The scene alone is not enough: the clear flag must be set and the game at rest as well.
        if (scene == "ClearScene" && Flag(Key::GameClear) && frame::GameSettled()) return "";
        std::string action = NextAction();
        if (action.empty()) return "no way on from here\n" + DescribeState();
        // The environment is read once per process.
        static const bool trace = std::getenv("SIXROOMS_AUTOPLAY_TRACE") != nullptr;
        if (trace) std::cerr << "[" << host_.frames << "] " << action;
        std::string failure = host_.Run(action);
        if (trace && !failure.empty()) std::cerr << "  -> " << failure;
        if (failure.empty()) {
            // Clears only the row of failures; the counts per step stay.
            failuresInARow = 0;
            continue;
        }
        lastFailure = failure;
        // The same step failing again and again is a step the game no longer lets happen.
        if (action.rfind("# ", 0) == 0 && ++stepFailures[action.substr(0, action.find('\n'))] >= 6)
            return "a step keeps failing: " + failure + DescribeState();
        // A tap that found its target gone (a text that closed, a popup still fading) is tried again
        // from the state it left; many in a row mean the game cannot go on.
        if (++failuresInARow >= 12) return "stuck: " + lastFailure + DescribeState();
    }
    return "not finished after " + std::to_string(maxActions) + " actions (last failure: " + lastFailure + ")\n" +
           DescribeState();
}

// The order of the checks matters: whatever lies in front is dealt with first, since a tap meant
// for something below it would not reach its target. It returns a script for one turn only, and
// the next turn looks at the screen afresh.
std::string AutoPlayer::NextAction() {
    // A full-screen ad or share sheet stands in front of everything.
    if (Shown("HouseAdClose")) return "tap HouseAdClose\n";
    // These are waited out and not tapped; the next turn sees whether they have gone.
    for (const char* overlay : {"VideoAd", "InterstitialAd", "ShareSheet"})
        if (Shown(overlay)) return "wait 1\n";
    // Time-up plays the game-over animation over everything before the extension screen.
    if (Shown("GameOverObject")) return "wait 1\n";
    // Comes after the overlays and before the scenes, so that every scene's taps start from a
    // screen at rest.
    if (!frame::GameSettled()) return "settle\n";
    const std::string scene = platform::Engine::Get().SceneName();
    if (scene == "GameScene") return GameAction();
    if (scene == "TitleScene") {
        // An open dialog is closed before the scene's own button is tried, here and in the scenes
        // below. The title is left by continuing, which keeps the progress of the save under test.
        if (ButtonShown("Hide")) return "tap @Hide\nsettle\n";
        if (ButtonShown("OnClickButtonNo")) return "tap @OnClickButtonNo\nsettle\n";
        return "tap @OnClickContinue\nsettle\n";
    }
    if (scene == "MangaScene") {
        if (ButtonShown("Hide")) return "tap @Hide\nsettle\n";
        return "frames 3\ntap ButtonNext\nwait 0.6\nsettle\n";
    }
    if (scene == "HintScene") {
        if (ButtonShown("Hide")) return "tap @Hide\nsettle\n";
        return "tap @OnClickButtonBack\nsettle\n";
    }
    if (scene == "MovieAdBeforeScene") {
        // A refused video (no ad to show) leaves its popup over the offer: close it, then ask again.
        if (ButtonShown("Hide")) return "tap @Hide\nsettle\n";
        // The ad line has to come ahead of the tap that asks for the video, and the wait gives the
        // video time to play.
        return "ads reward\ntap @OnClickButtonExtension\nwait 7\nsettle\n";
    }
    if (scene == "GameOverScene") return "tap @OnClickButtonContinue\nsettle\n";
    if (scene == "ClearScene" || scene == "MiniGameClearScene") {
        // Finish has already returned for a settled ClearScene with GameClear set, so what arrives
        // here is that scene without the flag, or the mini-game's own.
        if (ButtonShown("Finish")) return "tap @Finish\nsettle\n";
        if (ButtonShown("Hide")) return "tap @Hide\nsettle\n";
        return "tap @OnClickButtonTop\nsettle\n";
    }
    // A scene not named above is given time to move on; the limit on actions ends this if it never
    // does.
    return "frames 30\n";
}

std::string AutoPlayer::GameAction() {
    // The mini-game is not played: an empty action makes Finish stop and report that there is no
    // way on.
    if (UserData::isMiniGame) return "";
    if (ButtonShown("OnClickTutorial")) return "tap @OnClickTutorial\nframes 3\n";
    // Texts first: tapping the text area also closes the item popup under it.
    if (Shown("TextArea") && ButtonShown("HideTapText")) return "frames 3\ntap TextArea\nsettle\n";
    if (Shown("Popup_GetItem(Clone)") || Shown("Popup_ItemMax(Clone)")) {
        if (Shown("ButtonBatsu")) return "tap ButtonBatsu\nsettle\n";
        return "tap @Hide\nsettle\n";
    }
    // Every step's taps begin from the plain room view, so a close-up left open by the last step
    // is closed first.
    if (UserData::isDetail && Shown("ButtonBatsu")) return "tap ButtonBatsu\nsettle\n";
    return StepAction();
}

std::string AutoPlayer::StepAction() {
    // Starts from the top on each turn, which skips whatever the save has already achieved. The
    // last step never reports itself done: the door is tapped until the scene changes.
    for (const auto& step : Steps()) {
        if (step.done()) continue;
        int room = UserData::nowRoomNumber;
        if (step.room != 0 && step.room != room) {
            const Passage* p = FirstPassage(room, step.room);
            if (!p) return "";
            // Walks one door only. The next turn searches again from the room really reached, so a
            // failed or diverted move corrects itself.
            return p->taps;
        }
        return "# " + std::string(step.name) + "\n" + step.taps();
    }
    return "";
}

}  // namespace sixrooms::reliab
