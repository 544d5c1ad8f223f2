#pragma once
// The game screen: the current room, the close-up layers and the popups; navigation between the six
// rooms; the bag; tap texts; the countdown and the apple counter.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "frame/layout_controller.h"
#include "frame/object_controller.h"
#include "game/item_setting.h"
#include "game/tap_text_setting.h"
#include "media/atlas_sprite.h"
#include "platform/core/node.h"
#include "platform/core/tween.h"

namespace platform {
class Animator;
class Button;
}

namespace sixrooms::game {

class GameManager : public frame::LayoutController {
public:
    GameManager();
    std::string ClassName() const override { return "GameManager"; }
    platform::Sequence OnActiveLayout() override;
    void Update() override;
    void OnDestroy() override;

    // --- Containers and navigation ---
    platform::NodeRef room, detail, detail2, popup;
    std::shared_ptr<frame::NameTable> GO;
    static bool isPushReload;
    static std::unique_ptr<media::AtlasSprite> atlasSprite0, atlasSprite1, atlasSprite2, atlasSprite3,
        atlasSprite4, iconAtlasSprite, uiAtlasSprite;

    void ChangeRoom(int _roomNumber);
    void ShowDetail(const std::string& _detailName);
    void ShowDetailPop(const std::string& _detailName);
    void HideDetail();
    void HideDetail2();
    void SetArrow(const std::string& _arrow);
    void OpenPopup();
    void OpenPopupTutorial();
    void OpenPopupMiniGame();
    void HidePopup();
    void OnClickLeftButton();
    void OnClickRightButton();
    void OnClickDownButton();
    void OnClickHintButton();

    // --- Bag ---
    static constexpr int maxItemCount = 6;
    ItemSetting* itemSetting = nullptr;
    ItemSettingBase itemData;
    int popItemNumber = 0;
    bool notShowPopup = false;
    // Whether the item entered the bag (false when all six slots are taken, whatever ItemMax says).
    bool GetItem(int _itemNumber, bool _showPopup);
    void IsItemMax();
    // Whether the selected item was used; only an item a slot really holds is.
    bool UseItem(bool lostItem);
    void LostItem(int itemNumber);

    // --- Tap texts ---
    TapTextSetting* tapTextSetting = nullptr;
    TapTextSettingBase tapTextData;
    std::string baseId;
    int tapTextCount = 0;
    void ShowTapText(const std::string& _textId);
    void HideTapText();
    void ChangeTapText(const std::string& _baseId);
    // The text shown now, or none when the text area is hidden (for scripts).
    std::optional<std::string> ShownTapText() const;

    // --- Countdown and apples ---
    void TimeUp();
    void GetApple(bool _showPopup);
    void ShowAppleCount();
    void MiniGameClear();
    static int GetPointDigit(int num, int digit);
    // From time-up until the screen is left, every input of the game screen is refused: the arrows, the
    // hint button, the bag and the guarded taps of rooms and close-ups.
    static bool InputLocked() { return timeUpLock; }

    // The game screen of the current scene, or null.
    static GameManager* Current();

private:
    // Fades to black, makes the change while black (if this screen still exists), fades back.
    void WhileBlack(std::function<void()> change);
    void FirstRoom();
    void SetRoom();
    void PlaceDetail(const std::string& path, platform::Node* parent);
    void SetItemBagImage();
    void AddButtonEvent(platform::Button* _button, int _buttonNumber);
    void OnClickItemBag(int _buttonNumber);
    void PutTapText(const TapTextSettingBase& row);
    bool NavigationRefused() const;
    // Places a popup template under `popup` and marks a popup open, only when the popup was built.
    platform::Node* PlacePopup(const std::string& path);
    // The tutorial, the mini game's introduction or its clear popup is open: the bag opens nothing.
    bool CoveringPopupOpen() const;
    void CountDown();
    void BodyImageStart();
    void AppleFlashing();
    void ShowDigit(const std::string& nodeName, int digit);
    // The last minute: the countdown's digits and colon in red, the plate pulsing gently; back to the
    // plain look otherwise.
    void ShowLastMinute(bool lastMinute);
    void SetUpCountdown();
    void SetUpAppleCounter();
    static void DestroyChildren(platform::Node* node);
    platform::Node* Named(const std::string& name) const;

    static bool timeUpLock;
    platform::NodeRef coveringPopup;
    float pastTime = 0.7f;
    bool isRead = false;
    platform::NodeRef normalTapTM, iconTapTM;
    std::array<platform::Button*, 7> itemButton{};
    // Countdown.
    float totalTime = 0;
    int minute = 0;
    float seconds = 0;
    float oldSeconds = 0;
    bool digitsShown = false;
    bool timerRed = false;
    // The countdown's digits turn red below this many seconds left.
    static constexpr float kLastMinute = 60;
    int minuteDigit10 = 0, minuteDigit1 = 0, secondDigit10 = 0, secondDigit1 = 0;
    platform::Animator* bodyImageAM = nullptr;
    int animHash = 0;
    float animTime = 0;
    int appleCountDigit1 = 0, appleCountDigit10 = 0;
    platform::TweenHandle appleFlashing;
};

}  // namespace sixrooms::game
