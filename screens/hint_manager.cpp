#include "screens/hint_manager.h"

#include <array>
#include <nlohmann/json.hpp>

#include "frame/initializer.h"
#include "media/sound.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "screens/screen_text.h"
#include "services/ad_controller.h"
#include "services/analytics.h"
#include "state/flag_model.h"
#include "state/user_data.h"

namespace sixrooms::screens {

using media::Sound;
using services::AdController;
using state::FlagModel;
using state::UserData;

namespace {
// The steps of the adventure in order: the hint number is the place of the first one not yet done.
constexpr std::array<FlagModel::Key, 10> kHintSteps = {
    FlagModel::Key::UseItemWitchDoll,   FlagModel::Key::WitchQuestClear,     FlagModel::Key::WallDoorQuestClear,
    FlagModel::Key::WoodBoxQuestClear,  FlagModel::Key::PaletteQuestClear,   FlagModel::Key::FirstVisitRoom6,
    FlagModel::Key::RabbitBoxQuestClear, FlagModel::Key::ClockQuestClear,    FlagModel::Key::GetItemHeartBall,
    FlagModel::Key::GetItemAppleBall};
}  // namespace

HintManager::HintManager() {
    RegisterOperation("ShowHintMenu", [this] { ShowHintMenu(); });
    RegisterOperation("ShowHintFirst", [this] { ShowHintFirst(); });
    RegisterOperation("ShowHintSecond", [this] { ShowHintSecond(); });
    RegisterOperation("ShowAnswer", [this] { ShowAnswer(); });
    RegisterOperation("OpenPopupTutorial", [this] { OpenPopupTutorial(); });
    RegisterOperation("OnClickButtonBack", [this] { OnClickButtonBack(); });
}

void HintManager::Configure(const nlohmann::json& fields) { popupPath = fields.value("popup", popupPath); }

void HintManager::Awake() {
    platform::Node* node = popupPath.empty() ? nullptr : Find(popupPath);
    if (!node) platform::Log::Error("HintManager: no popup parent \"" + popupPath + "\"");
    popup = platform::NodeRef(node);
    platform::Node* root = GetNode();
    SetCaption(root, "BackText", "ゲームへ", "Game");
    SetCaption(root, "HelpText", "あそびかた", "How to Play");
    SetCaption(root, "MenuFirstText", "ヒント1", "Hint 1");
    SetCaption(root, "MenuSecondText", "ヒント2", "Hint 2");
    SetCaption(root, "MenuAnswerText", "こたえ", "Answer");
    SetCaption(root, "MenuNote", "カギつきの\u200Bヒントは\n動画を\u200B見ると\u200Bひらきます",
               "Locked hints open\nafter a short video");
    SetCaption(root, "FirstTitle", "ヒント1", "Hint 1");
    SetCaption(root, "SecondTitle", "ヒント2", "Hint 2");
    SetCaption(root, "AnswerTitle", "こたえ", "Answer");
    for (const char* label : {"MenuText1", "MenuText2", "MenuText3"})
        SetCaption(root, label, "メニューへ", "Back to Menu");
    UseOverseasPictures(root, "Images/Overseas/Other_Texture_Overseas", {{"Title", "HintTitle"}});
}

platform::Sequence HintManager::OnActiveLayout() {
    platform::Node* canvas = GetNode()->Name() == "Canvas" ? GetNode() : GetNode()->FindDescendant("Canvas");
    // A table of the screen's own, so that names left from the game screen never answer here.
    GO = frame::ObjectController::Collect(canvas);
    UserData::SetInt("IsHint", 1);
    atlasSprite = std::make_unique<media::AtlasSprite>("Images/GameUI_Texture");
    UserData::Increment("showHintCount");
    platform::Node* settingNode = platform::Engine::Get().FindActive("HintSetting");
    hintSettingNode = platform::NodeRef(settingNode);
    hintSetting = settingNode ? settingNode->GetBehaviour<HintSetting>() : nullptr;
    if (!hintSetting) platform::Log::Error("HintManager: no HintSetting in the scene");
    isReady = true;
    SetHintMenu();
    AdController::HideCompanyBanner();
    co_await platform::NextFrame{};
}

void HintManager::Update() {
    if (isReady && AdController::watchMovie) MovieFinishAction();
}

int HintManager::showHintNumber() {
    for (size_t i = 0; i < kHintSteps.size(); ++i)
        if (!FlagModel::GetFlag(kHintSteps[i])) return static_cast<int>(i) + 1;
    return static_cast<int>(kHintSteps.size()) + 1;
}

void HintManager::ShowOnly(const std::string& pane) const {
    for (const char* name : {"HintMenu", "HintFirst", "HintSecond", "Answer"}) {
        platform::Node* node = GO ? GO->Get(name) : nullptr;
        if (node) node->SetActive(pane == name);
    }
}

void HintManager::ShowHintMenu() {
    ShowOnly("HintMenu");
    SetHintMenu();
}

void HintManager::ShowHintFirst() {
    ShowOnly("HintFirst");
    SetHintFirst();
}

void HintManager::ShowHintSecond() {
    if (UserData::GetInt(SecondOpenKey(showHintNumber())) == 1) {
        ShowOnly("HintSecond");
        SetHintSecond();
        return;
    }
    buttonName = "Hint";
    OpenPopupShowMovie();
}

void HintManager::ShowAnswer() {
    if (UserData::GetInt(AnswerOpenKey(showHintNumber())) == 1) {
        ShowOnly("Answer");
        SetAnswer();
        return;
    }
    buttonName = "Answer";
    OpenPopupShowMovie();
}

void HintManager::SetLockPicture(const std::string& child, const std::string& picture) const {
    platform::Node* node = GO ? GO->Get(child) : nullptr;
    if (!node || !atlasSprite) return;
    if (!node->picture) node->picture = platform::Picture{};
    media::AtlasSprite::Apply(*node->picture, atlasSprite->GetSprite(picture));
}

void HintManager::SetHintMenu() {
    int n = showHintNumber();
    hintData = HintSetting::GetHintData(n);
    bool second = UserData::GetInt(SecondOpenKey(n)) == 1;
    bool answer = UserData::GetInt(AnswerOpenKey(n)) == 1;
    SetLockPicture("ButtonHintSecond", second ? "HintMenuBaseAfter" : "HintMenuBaseBefore");
    SetLockPicture("KeyHint", second ? "HintMenuKeyAfter" : "HintMenuKeyBefore");
    SetLockPicture("ButtonAnswer", answer ? "HintMenuBaseAfter" : "HintMenuBaseBefore");
    SetLockPicture("KeyAnswer", answer ? "HintMenuKeyAfter" : "HintMenuKeyBefore");
    AdController::ShowRectangleBanner();
    AdController::HideBottomBanner();
}

void HintManager::SetPaneText(const std::string& label, const std::string& text) const {
    platform::Node* node = GO ? GO->Get(label) : nullptr;
    if (node && node->text) node->text->text = text;
}

void HintManager::FillPane(const std::string& label, const std::string& text, const std::string& event) {
    SetPaneText(label, text);
    AdController::HideRectangleBanner();
    AdController::ShowBottomBanner();
    services::Analytics::LogEvent(event, event, showHintNumber());
}

void HintManager::SetHintFirst() {
    hintData = HintSetting::GetHintData(showHintNumber());
    FillPane("TextFirst", hintData.hintFirst, "HintFirst");
}

void HintManager::SetHintSecond() {
    hintData = HintSetting::GetHintData(showHintNumber());
    FillPane("TextSecond", hintData.hintSecond, "HintSecond");
}

void HintManager::SetAnswer() {
    hintData = HintSetting::GetHintData(showHintNumber());
    FillPane("TextAnswer", hintData.answer, "Answer");
}

void HintManager::Place(const std::string& templatePath) {
    if (!platform::Engine::Get().Instantiate(templatePath, popup.get()))
        platform::Log::Error("HintManager: no view " + templatePath);
}

void HintManager::OpenPopupShowMovie() { Place("Prefabs/Popup/Popup_ShowMovie"); }
void HintManager::OpenPopupNoMovie() { Place("Prefabs/Popup/Popup_NoMovie"); }
void HintManager::OpenPopupTutorial() { Place("Prefabs/Popup/Popup_Tutorial1"); }

void HintManager::OnClickButtonBack() {
    Sound::PlaySE("pyoko", 1);
    LayoutController::ChangeScene("GameScene");
}

void HintManager::MovieFinishAction() {
    int n = showHintNumber();
    if (buttonName == "Hint") {
        UserData::SetInt(SecondOpenKey(n), 1);
        SetHintSecond();
    } else if (buttonName == "Answer") {
        UserData::SetInt(AnswerOpenKey(n), 1);
        SetAnswer();
    }
    SetHintMenu();
    AdController::watchMovie = false;
}

std::shared_ptr<frame::NameTable> ShowMovieController::popupGO;
std::shared_ptr<frame::NameTable> NoMovieController::popupGO;

ShowMovieController::ShowMovieController() {
    RegisterOperation("OnClickShow", [this] { OnClickShow(); });
    RegisterOperation("Hide", [this] { Hide(); });
}

platform::Sequence ShowMovieController::OnActiveLayout() {
    popupGO = frame::ObjectController::Collect(GetNode());
    SetCaption(GetNode(), "Text", "動画を\u200B視聴して\nヒントを\u200B見ますか？",
               "Read the video and read the tips");
    SetCaption(GetNode(), "ShowText", "動画を\u200B見る", "Watch");
    SetCaption(GetNode(), "HideText", "やめる", "Not now");
    co_await platform::NextFrame{};
}

void ShowMovieController::OnClickShow() {
    HintManager* hints = GetNode()->GetBehaviourInParents<HintManager>();
    platform::Engine::Get().Destroy(GetNode());
    if (!AdController::IsMovieAvailable()) {
        // Nothing to watch: say so, and leave the music and the locks as they are.
        if (hints) hints->OpenPopupNoMovie();
        return;
    }
    platform::Log::Info("Tester OnClickShow");
    Sound::StopAllSE();
    Sound::StopBGM(0.5f);
    AdController::ShowMovieAd();
}

void ShowMovieController::Hide() { platform::Engine::Get().Destroy(GetNode()); }

NoMovieController::NoMovieController() { RegisterOperation("Hide", [this] { Hide(); }); }

platform::Sequence NoMovieController::OnActiveLayout() {
    popupGO = frame::ObjectController::Collect(GetNode());
    SetCaption(
        GetNode(), "Text",
        "ただいま\u200B見れる\u200B動画は\u200Bありません\n時間を\u200Bおいてから\n再度\u200Bお試しください",
        "Please see again later");
    SetCaption(GetNode(), "OKText", "OK", "OK");
    co_await platform::NextFrame{};
}

void NoMovieController::Hide() { platform::Engine::Get().Destroy(GetNode()); }

}  // namespace sixrooms::screens
