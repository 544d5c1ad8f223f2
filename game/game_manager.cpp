// The game screen's activation, per-frame work, room navigation, close-up layers and popups.
#include "game/game_manager.h"

#include "frame/black_out_controller.h"
#include "frame/click_event.h"
#include "media/sound.h"
#include "platform/core/animator.h"
#include "platform/core/button.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "services/ad_controller.h"
#include "state/item_bag.h"
#include "state/user_data.h"

namespace sixrooms::game {

using frame::BlackOutController;
using media::Sound;
using state::UserData;

// Set by an accepted navigation click and cleared by Update once pastTime runs out, so quick
// repeated clicks are refused in between.
bool GameManager::isPushReload = false;
// While true, NavigationRefused turns away every navigation click; activation clears it, and so
// does the destruction of the current screen.
bool GameManager::timeUpLock = false;
// Shared by the class and rebuilt at each activation. Assigning the new atlas destroys the
// previous one, so a plain pointer to it must not be kept across visits.
std::unique_ptr<media::AtlasSprite> GameManager::atlasSprite0, GameManager::atlasSprite1, GameManager::atlasSprite2,
    GameManager::atlasSprite3, GameManager::atlasSprite4, GameManager::iconAtlasSprite, GameManager::uiAtlasSprite;

namespace {
GameManager* gCurrent = nullptr;
}

GameManager::GameManager() {
    // Each operation captures this object, so it may be run only while the object lives.
    RegisterOperation("OnClickLeftButton", [this] { OnClickLeftButton(); });
    RegisterOperation("OnClickRightButton", [this] { OnClickRightButton(); });
    RegisterOperation("OnClickDownButton", [this] { OnClickDownButton(); });
    RegisterOperation("OnClickHintButton", [this] { OnClickHintButton(); });
    RegisterOperation("HideTapText", [this] { HideTapText(); });
}

GameManager* GameManager::Current() { return gCurrent; }

void GameManager::OnDestroy() {
    // A new screen may have become current before the old one is destroyed; the old one must then
    // leave the pointer and the lock alone.
    if (gCurrent != this) return;
    gCurrent = nullptr;
    timeUpLock = false;
}

// Gives null before activation has built the table, and for a name the table lacks, so callers
// test the result.
platform::Node* GameManager::Named(const std::string& name) const { return GO ? GO->Get(name) : nullptr; }

void GameManager::DestroyChildren(platform::Node* node) {
    if (!node) return;
    for (auto& child : node->Children()) platform::Engine::Get().Destroy(child.get());
}

// Sets the screen up in one go: the single suspension point is at the end, so once started no
// frame passes between the steps. Many steps depend on earlier ones, as noted below, so they
// should not be reordered freely.
platform::Sequence GameManager::OnActiveLayout() {
    gCurrent = this;
    timeUpLock = false;
    frame::ClickEvent::SetInputLock(&GameManager::InputLocked);
    Sound::StopAllSound();
    Sound::PlayBGM("game", 1);

    auto& engine = platform::Engine::Get();
    platform::Node* canvas = GetNode()->FindDescendant("CanvasUI");
    if (!canvas) canvas = engine.FindActive("CanvasUI");
    // Every Named call reads this table, so it is built before the first lookup.
    GO = frame::ObjectController::Collect(canvas);
    room = Named("Room");
    detail = Named("Detail");
    detail2 = Named("Detail2");
    popup = Named("Popup");
    if (auto* n = engine.FindActive("ItemSetting")) itemSetting = n->GetBehaviour<ItemSetting>();
    if (auto* n = engine.FindActive("TapTextSetting")) tapTextSetting = n->GetBehaviour<TapTextSetting>();

    atlasSprite0 = std::make_unique<media::AtlasSprite>("Images/Common_Texture");
    atlasSprite1 = std::make_unique<media::AtlasSprite>("Images/Room_Texture1");
    atlasSprite2 = std::make_unique<media::AtlasSprite>("Images/Room_Texture2");
    atlasSprite3 = std::make_unique<media::AtlasSprite>("Images/Room_Texture3");
    atlasSprite4 = std::make_unique<media::AtlasSprite>("Images/Room_Texture4");
    iconAtlasSprite = std::make_unique<media::AtlasSprite>("Images/Item_Texture");
    uiAtlasSprite = std::make_unique<media::AtlasSprite>("Images/GameUI_Texture");

    normalTapTM = Named("NText");
    iconTapTM = Named("IText");
    UserData::isAnimation = false;
    for (int n = 1; n <= maxItemCount; ++n) {
        platform::Node* node = Named("ItemButton" + std::to_string(n));
        // Buttons are stored under their item number, from 1 up, so index 0 is not filled here. A
        // missing button leaves a null entry.
        itemButton[static_cast<size_t>(n)] = node ? node->GetBehaviour<platform::Button>() : nullptr;
        AddButtonEvent(itemButton[static_cast<size_t>(n)], n);
    }
    // A popup left open by the last visit (one open at time-up) is gone with its screen.
    UserData::showPopup = false;
    // Comes after showPopup is reset, because opening a popup sets it to true and a later reset
    // would lose that. The tutorial appears only outside the mini game, until TutorialFinish is 1.
    if (UserData::isMiniGame) {
        OpenPopupMiniGame();
    } else if (UserData::GetInt("TutorialFinish") != 1) {
        OpenPopupTutorial();
    }
    // Chooses the room number that SetRoom then turns into a view.
    FirstRoom();
    SetRoom();
    // The bag is repaired before its pictures are set, so they show the repaired contents.
    state::ItemBag::Repair();
    SetItemBagImage();
    // The third count is the first to pass this test; the counter then starts again from 0.
    if (UserData::GetInt("showHintCount") > 2) {
        services::AdController::ShowInterstitial();
        UserData::SetInt("showHintCount", 0);
    }
    if (UserData::isMiniGame) {
        SetUpAppleCounter();
    } else {
        SetUpCountdown();
    }
    services::AdController::ShowBottomBanner();
    services::AdController::HideRectangleBanner();
    services::AdController::HideCompanyBanner();
    // Update does nothing until this is set, so it cannot work on a half-built screen.
    isRead = true;
    co_await platform::NextFrame{};
}

void GameManager::Update() {
    if (!isRead) return;
    if (isPushReload) {
        // Counts the click block down and refills it for the next click. With 0.7 to go and 0.05
        // passing each frame, the block lasts about 14 frames.
        pastTime -= platform::Engine::Get().DeltaTime();
        if (pastTime < 0) {
            pastTime = 0.7f;
            isPushReload = false;
        }
    }
    // The pause mark is used up here, so one pause is handled once. The interstitial appears when
    // PausedCount has reached 3 or more, and the count then restarts.
    if (UserData::GetInt("pause") == 1) {
        if (UserData::GetInt("PausedCount") > 2) {
            services::AdController::ShowInterstitial();
            UserData::SetInt("PausedCount", 0);
        }
        UserData::SetInt("pause", 0);
    }
    CountDown();
}

// Coming back from a hint or continuing after game over keeps the room number; any other entry
// starts in room 1. Each flag is cleared as it is used, so the next ordinary entry does not take
// it for a return.
void GameManager::FirstRoom() {
    if (UserData::GetInt("IsHint") == 1) {
        UserData::SetInt("IsHint", 0);
    } else if (UserData::GetInt("GameOverContinue") == 1) {
        UserData::SetInt("GameOverContinue", 0);
    } else {
        UserData::nowRoomNumber = 1;
    }
}

void GameManager::SetRoom() {
    // Also catches a step past either end: right from room 6 gives 7 and left from room 1 gives 0,
    // and both show room 1.
    if (UserData::nowRoomNumber < 1 || UserData::nowRoomNumber > 6) {
        // A room kept from a screen that never ran in this process (a stale return flag) is no room.
        platform::Log::Warning("room " + std::to_string(UserData::nowRoomNumber) +
                               " is no room: room 1 is shown");
        UserData::nowRoomNumber = 1;
    }
    std::string n = std::to_string(UserData::nowRoomNumber);
    // Room 3 loads "Prefabs/Room3/Room3". On failure the number stays and the room node gets no
    // view, with an error in the log.
    if (!platform::Engine::Get().Instantiate("Prefabs/Room" + n + "/Room" + n, room.get())) {
        platform::Log::Error("room " + n + " has no view");
    }
}

void GameManager::WhileBlack(std::function<void()> change) {
    // The screen may be gone by the time it is black (a scene change that started alongside): then only
    // the fade is finished.
    platform::NodeRef self(GetNode());
    // The change usually holds a plain pointer to this screen, so it runs only while the node
    // reference is still alive. FromBlack is called in both cases, or the picture would stay
    // black. It follows the change directly, so the change must finish its work before returning.
    BlackOutController::ToBlack([self, change = std::move(change)] {
        if (self) change();
        BlackOutController::FromBlack();
    });
}

// The old view goes and the new one comes while the screen is black, so the swap is not seen.
// Clearing isAnimation keeps an animation cut off with the old room from blocking navigation.
void GameManager::ChangeRoom(int _roomNumber) {
    WhileBlack([this, _roomNumber] {
        DestroyChildren(room.get());
        UserData::nowRoomNumber = _roomNumber;
        UserData::isAnimation = false;
        SetRoom();
    });
}

void GameManager::PlaceDetail(const std::string& path, platform::Node* parent) {
    if (!platform::Engine::Get().Instantiate(path, parent)) platform::Log::Error("no close-up view " + path);
}

// The path is put together once the screen is black, from the room number at that moment: in room
// 2 the name "Desk" gives "Prefabs/Room2/Detail_Desk". An earlier close-up is removed first.
void GameManager::ShowDetail(const std::string& _detailName) {
    WhileBlack([this, _detailName] {
        DestroyChildren(detail.get());
        PlaceDetail("Prefabs/Room" + std::to_string(UserData::nowRoomNumber) + "/Detail_" + _detailName, detail.get());
    });
}

// Goes into the second layer and leaves the first close-up in place beneath it, for HideDetail2 to
// return to.
void GameManager::ShowDetailPop(const std::string& _detailName) {
    WhileBlack([this, _detailName] {
        PlaceDetail("Prefabs/Room" + std::to_string(UserData::nowRoomNumber) + "/Detail_" + _detailName,
                    detail2.get());
    });
}

// The room is rebuilt and not just uncovered, so its view starts afresh from the state left by the
// close-up.
void GameManager::HideDetail() {
    WhileBlack([this] {
        DestroyChildren(detail.get());
        DestroyChildren(room.get());
        SetRoom();
        UserData::isDetail = false;
        HideTapText();
    });
}

void GameManager::HideDetail2() {
    WhileBlack([this] {
        DestroyChildren(detail2.get());
        // Null when the first layer is empty; then there is nothing to rebuild, and the second
        // layer is simply closed.
        platform::Node* view = detail ? detail->Child(0) : nullptr;
        if (view) {
            // The instance is "<template>(Clone)": rebuild a fresh close-up from the template name.
            std::string name = view->Name().substr(0, view->Name().find('('));
            // The name was copied out beforehand, as the view it came from goes here.
            // "Detail_Desk(Clone)" gives "Detail_Desk", and a name without a bracket is used
            // whole.
            DestroyChildren(detail.get());
            PlaceDetail("Prefabs/Room" + std::to_string(UserData::nowRoomNumber) + "/" + name, detail.get());
        }
        UserData::isDetail2 = false;
        HideTapText();
    });
}

void GameManager::SetArrow(const std::string& _arrow) {
    platform::Node* left = Named("LeftButton");
    platform::Node* right = Named("RightButton");
    platform::Node* down = Named("DownButton");
    auto set = [&](bool l, bool r, bool d) {
        if (left) left->SetActive(l);
        if (right) right->SetActive(r);
        if (down) down->SetActive(d);
    };
    // In a close-up the only way is back, so every code but "N" shows the down button alone.
    // Elsewhere the code picks the buttons: "BR" shows right and down. An unknown code leaves the
    // three buttons as they were.
    if (UserData::isDetail) {
        if (_arrow == "N") set(false, false, false);
        else set(false, false, true);
    } else if (_arrow == "L") set(true, false, false);
    else if (_arrow == "R") set(false, true, false);
    else if (_arrow == "LR") set(true, true, false);
    else if (_arrow == "BL") set(true, false, true);
    else if (_arrow == "BR") set(false, true, true);
    else if (_arrow == "A") set(true, true, true);
    else if (_arrow == "B") set(false, false, true);
    else if (_arrow == "N") set(false, false, false);
    if (auto* arrows = Named("ArrowButton")) arrows->SetActive(true);
}

// Marks a popup as shown only once it exists, because showPopup blocks navigation and a popup that
// failed to open could not be closed to lift it.
platform::Node* GameManager::PlacePopup(const std::string& path) {
    platform::Node* placed = platform::Engine::Get().Instantiate(path, popup.get());
    if (placed) {
        UserData::showPopup = true;
    } else {
        platform::Log::Error("the popup " + path + " could not be opened");
    }
    return placed;
}

// A popup already marked for destruction counts as closed. Item popups are not counted, since
// OpenPopup does not record them here.
bool GameManager::CoveringPopupOpen() const {
    return coveringPopup && !coveringPopup->DestroyPending();
}

void GameManager::OpenPopup() {
    if (notShowPopup) return;
    // Must come before PlacePopup: it empties the popup layer and clears showPopup, which the new
    // popup then sets again.
    HidePopup();
    PlacePopup("Prefabs/Popup/Popup_GetItem");
}

void GameManager::OpenPopupTutorial() {
    coveringPopup = platform::NodeRef(PlacePopup("Prefabs/Popup/Popup_Tutorial1"));
}

void GameManager::OpenPopupMiniGame() {
    coveringPopup = platform::NodeRef(PlacePopup("Prefabs/Popup/Popup_MiniGame"));
}

// Removes whatever is in the popup layer, the tutorial and mini game popups included.
void GameManager::HidePopup() {
    DestroyChildren(popup.get());
    UserData::showPopup = false;
}

bool GameManager::NavigationRefused() const {
    return UserData::showPopup || isPushReload || UserData::isAnimation ||
           BlackOutController::isBlackOuting || timeUpLock;
}

void GameManager::OnClickLeftButton() {
    // Tested before isPushReload is set, or the click would refuse itself.
    if (NavigationRefused()) return;
    isPushReload = true;
    Sound::PlaySE("pyoko", 1);
    // The number changes at once, while the view follows when the screen is black.
    UserData::nowRoomNumber -= 1;
    ChangeRoom(UserData::nowRoomNumber);
}

void GameManager::OnClickRightButton() {
    if (NavigationRefused()) return;
    isPushReload = true;
    Sound::PlaySE("pyoko", 1);
    UserData::nowRoomNumber += 1;
    ChangeRoom(UserData::nowRoomNumber);
}

void GameManager::OnClickDownButton() {
    if (NavigationRefused()) return;
    isPushReload = true;
    Sound::PlaySE("pyoko", 1);
    // Closes the topmost layer first: the second close-up, then the first, and only then leaves
    // the room. Down leads from room 4 to 1 and from 6 to 3; in other rooms it changes nothing but
    // still plays the sound and starts the click block.
    if (UserData::isDetail && !UserData::isDetail2) {
        HideDetail();
        // Runs right away, while the close-up itself goes only when the screen is black.
        HidePopup();
    } else if (UserData::isDetail2) {
        HideDetail2();
    } else if (UserData::nowRoomNumber == 4) {
        UserData::nowRoomNumber = 1;
        ChangeRoom(1);
    } else if (UserData::nowRoomNumber == 6) {
        UserData::nowRoomNumber = 3;
        ChangeRoom(3);
    }
}

void GameManager::OnClickHintButton() {
    // The mini game has no countdown and no body animation to come back to.
    if (UserData::isMiniGame || UserData::totalTime <= 5 || NavigationRefused()) return;
    isPushReload = true;
    // Saves which animation state the body is in and how far it has run, before the scene change
    // takes the animator away.
    if (bodyImageAM) {
        UserData::animHash = bodyImageAM->CurrentStateHash();
        UserData::animTime = bodyImageAM->CurrentNormalizedTime();
    }
    Sound::PlaySE("pyoko", 1);
    LayoutController::ChangeScene("HintScene");
}

}  // namespace sixrooms::game
