// The ten-minute countdown with its digits and music change, time-up, the body animation, the apple
// glow, and the mini game's apple counter.
#include <algorithm>
#include <cmath>

#include "frame/black_out_controller.h"
#include "game/game_manager.h"
#include "media/sound.h"
#include "platform/core/animator.h"
#include "platform/core/engine.h"
#include "state/flag_model.h"
#include "state/user_data.h"

namespace sixrooms::game {

using state::UserData;

// Digits are counted from 1 at the right. For num 47 and digit 2, p is 100, the remainder 47 is
// divided by 10 and gives 4; digit 1 gives 47 % 10 = 7. The digit must be at least 1, because 0
// would make the divisor p / 10 zero.
int GameManager::GetPointDigit(int num, int digit) {
    int p = 1;
    for (int i = 0; i < digit; ++i) p *= 10;
    int r = num % p;
    return digit == 1 ? r : r / (p / 10);
}

void GameManager::ShowDigit(const std::string& nodeName, int digit) {
    platform::Node* node = Named(nodeName);
    if (!node) return;
    if (!node->picture) node->picture = platform::Picture{};
    std::string picture = (timerRed ? "TimerNumberRed" : "TimerNumber") + std::to_string(digit);
    auto sprite = uiAtlasSprite ? uiAtlasSprite->GetSprite(picture) : std::nullopt;
    media::AtlasSprite::Apply(*node->picture, sprite);
    if (sprite) node->size = sprite->nativeSize;
}

// The body's animator is looked up before BodyImageStart, which plays through that pointer.
void GameManager::SetUpCountdown() {
    platform::Node* body = Named("BodyImage");
    bodyImageAM = body ? body->GetBehaviour<platform::Animator>() : nullptr;
    if (auto* c = Named("CountDown")) c->SetActive(true);
    if (body) body->SetActive(true);
    BodyImageStart();
    minute = state::FlagModel::GetFlag(state::FlagModel::Key::isExtension) ? 3 : 10;
    seconds = 0;
    minuteDigit10 = minute / 10;
    minuteDigit1 = minute % 10;
    secondDigit10 = secondDigit1 = 0;
    ShowDigit("Minute10", minuteDigit10);
    ShowDigit("Minute1", minuteDigit1);
    ShowDigit("Seconds10", 0);
    ShowDigit("Seconds1", 0);
    totalTime = static_cast<float>(minute) * 60 + seconds;
    // UserData::totalTime is the clock that runs down, while the member holds the full length.
    // Zero means no time has been carried over, so a full clock is loaded; another value continues
    // from where it stood, although the digits just drawn show the full length until CountDown
    // redraws them.
    if (UserData::totalTime == 0) UserData::totalTime = totalTime;
    oldSeconds = 0;
    digitsShown = false;
    ShowLastMinute(false);
}

void GameManager::ShowLastMinute(bool lastMinute) {
    platform::Node* plate = Named("CountDown");
    // The colon is swapped just when the colour changes; the plate's scale below is set on every
    // call, so the pulse keeps moving and returns to 1 when the last minute no longer applies.
    if (lastMinute != timerRed) {
        timerRed = lastMinute;
        digitsShown = false;  // the digits are drawn again in their new colour
        if (platform::Node* colon = Named("Colon"); colon && uiAtlasSprite) {
            if (!colon->picture) colon->picture = platform::Picture{};
            media::AtlasSprite::Apply(*colon->picture,
                                      uiAtlasSprite->GetSprite(lastMinute ? "TimerColonRed" : "TimerColon"));
        }
    }
    if (!plate) return;
    // A slow beat of a few percent, once a second, so the time left is felt without shaking the screen.
    float beat = lastMinute ? 0.04f * std::max(0.f, std::sin(UserData::totalTime * 2 * 3.14159265f)) : 0.f;
    // The negative half of the sine is cut off, so the plate swells for half of each second and
    // rests for the other half. With 59.25 seconds left the sine is 1 and the scale 1.04; with
    // 59.75 left it is -1 and the scale stays 1.
    plate->scale = {1 + beat, 1 + beat, plate->scale.z};
}

void GameManager::SetUpAppleCounter() {
    if (auto* m = Named("MiniGame")) m->SetActive(true);
    ShowAppleCount();
}

void GameManager::CountDown() {
    // The clock stands still until the tutorial is finished and during the mini game. Stopping at
    // zero or below also keeps TimeUp from being called again on the following frames.
    if (UserData::GetInt("TutorialFinish") != 1 || UserData::isMiniGame || UserData::totalTime <= 0) return;
    UserData::totalTime -= platform::Engine::Get().DeltaTime();
    int t = static_cast<int>(UserData::totalTime);
    // A long frame can overshoot: 0.2 seconds left minus a 1.5 second frame is -1.3, which would
    // truncate to -1 and spoil the digits.
    if (UserData::totalTime < 0) t = 0;
    minute = t / 60;
    seconds = UserData::totalTime - static_cast<float>(minute) * 60;
    ShowLastMinute(UserData::totalTime < kLastMinute);
    // The first frame that counts always draws: a time carried over from the hint screen shows at once.
    if (!digitsShown || static_cast<int>(seconds) != static_cast<int>(oldSeconds)) {
        digitsShown = true;
        int s = std::max(0, static_cast<int>(seconds));
        // With 125.4 seconds left, t is 125, minute is 2 and seconds is 5.4, so the digits read 0,
        // 2, 0, 5. The whole seconds are compared with the previous frame's, so the pictures
        // change about once a second.
        minuteDigit10 = (t / 600) % 10;
        minuteDigit1 = (t / 60) % 10;
        secondDigit10 = (s / 10) % 10;
        secondDigit1 = s % 10;
        ShowDigit("Minute10", minuteDigit10);
        ShowDigit("Minute1", minuteDigit1);
        ShowDigit("Seconds10", secondDigit10);
        ShowDigit("Seconds1", secondDigit1);
    }
    oldSeconds = seconds;
    if (UserData::totalTime <= 0) {
        TimeUp();
    } else if (UserData::totalTime <= 180) {
        // Reached on every counted frame with 180 seconds or less left, not once at the threshold.
        // The three-minute clock of an extension is in this range from its first frame.
        media::Sound::PlayBGM("game1", 1);
    }
}

void GameManager::TimeUp() {
    // Nothing under the game-over presentation may act; a sequence ending during it does not free input.
    HidePopup();
    // Set before the presentation is looked up, so input is refused even if GameOverObject is
    // absent. The flag is static and outlives this object unless it is cleared.
    timeUpLock = true;
    platform::Node* gameOver = Named("GameOverObject");
    if (!gameOver) return;
    gameOver->SetActive(true);
    if (auto* animator = gameOver->GetBehaviour<platform::Animator>()) animator->SetTrigger("GameOver");
}

// Resumes the body animation from the state and time kept in UserData, so it does not start over
// when the screen is built again.
void GameManager::BodyImageStart() {
    animHash = UserData::animHash;
    animTime = UserData::animTime;
    if (bodyImageAM) bodyImageAM->Play(animHash, animTime);
    AppleFlashing();
}

void GameManager::AppleFlashing() {
    platform::Node* shine = Named("AppleShine");
    if (!shine) return;
    // One loop fades the glow up to 1 and back to 0. It runs for 500 loops, not endlessly.
    appleFlashing = platform::TweenSequence::Create()
                        .Append(platform::Tween::Fade(shine, 1, 1))
                        .Append(platform::Tween::Fade(shine, 0, 1))
                        .SetLoops(500)
                        .OnStart([] {})
                        .OnComplete([] {})
                        .Play();
}

void GameManager::ShowAppleCount() {
    appleCountDigit1 = GetPointDigit(UserData::appleCount, 1);
    appleCountDigit10 = GetPointDigit(UserData::appleCount, 2);
    ShowDigit("Count1", appleCountDigit1);
    ShowDigit("Count10", appleCountDigit10);
}

// The tenth apple opens the clear popup in place of the apple popup. The counter is redrawn on
// both paths, so it reads 10 behind the clear popup.
void GameManager::GetApple(bool _showPopup) {
    UserData::appleCount += 1;
    if (UserData::appleCount == 10) {
        MiniGameClear();
    } else if (_showPopup) {
        OpenPopup();
    }
    ShowAppleCount();
    notShowPopup = false;
}

void GameManager::MiniGameClear() {
    // Remembering the popup lets the bag recognise that it is covered; otherwise a tap on a slot
    // could open an item popup over it.
    coveringPopup = platform::NodeRef(PlacePopup("Prefabs/Clear"));
    UserData::SetInt("MinigameClear", 1);
    media::Sound::PlaySE("fanfare", 1);
}

}  // namespace sixrooms::game
