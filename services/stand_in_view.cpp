#include "services/stand_in_view.h"

#include <utility>

#include "frame/initializer.h"
#include "platform/core/engine.h"
#include "platform/core/system.h"

namespace sixrooms::services {
namespace {
// The stand-ins' own lines as a Japanese player reads them (the templates hold the English ones).
const std::pair<const char*, const char*> kJapaneseLines[] = {
    {"Banner ad placeholder (320 × 50)", "バナー広告の見本（320 × 50）"},
    {"Our games: more escape rooms", "ほかの脱出ゲームもあそんでね"},
    {"More escape games from us", "ほかの脱出ゲームもどうぞ"},
    {"In-house ad placeholder", "自社広告の見本"},
    {"Medium rectangle ad placeholder (300 × 250)", "レクタングル広告の見本（300 × 250）"},
    {"Sponsored", "スポンサー"},
    {"Sample interstitial ad", "インタースティシャル広告の見本"},
    {"Sample video ad", "動画広告の見本"},
    {"Tap × to close", "×をタップで閉じる"},
    {"Watch to the end to earn the reward", "最後まで見るとごほうびがもらえます"},
    {"Share", "シェア"},
    {"No picture", "画像なし"},
    {"Text and link copied to the clipboard", "テキストとリンクをコピーしました"},
    {"Close", "閉じる"},
};

void ShowInPlayersLanguage(platform::Node* root) {
    if (!frame::Initializer::IsJapanese()) return;
    // A label is translated only when its whole text equals a table entry, so a template's line
    // and its entry must be changed together. Labels without a match stay as they are.
    root->Walk([](platform::Node& node) {
        if (!node.text) return;
        for (auto& [english, japanese] : kJapaneseLines)
            if (node.text->text == english) node.text->text = japanese;
    });
}
}  // namespace

std::string InPlayersLanguage(const char* english, const char* japanese) {
    return frame::Initializer::IsJapanese() ? japanese : english;
}

void ScreenAnchor::Apply() {
    platform::Node* node = GetNode();
    const auto& viewport = platform::Engine::Get().GetViewport();
    auto w = static_cast<float>(viewport.ScreenWidth()), h = static_cast<float>(viewport.ScreenHeight());
    platform::Vec2 topLeft = viewport.ScreenToDesign(0, 0), bottomRight = viewport.ScreenToDesign(w, h);
    if (mode_ == Mode::FullScreen) {
        node->position.x = (topLeft.x + bottomRight.x) / 2;
        node->position.y = (topLeft.y + bottomRight.y) / 2;
        // Design y grows upwards, so the height is top minus bottom: edges at 400 and -400 give
        // 800, centred on 0.
        node->size = {bottomRight.x - topLeft.x, topLeft.y - bottomRight.y};
    } else {
        node->position.x = (topLeft.x + bottomRight.x) / 2;
        // The position is the node's centre, so it is raised by half the scaled height: a root 50
        // high at scale 2 is centred 50 above the bottom edge.
        node->position.y = bottomRight.y + node->size.y * node->scale.y / 2;
    }
}

platform::Node* PlaceStandInView(const std::string& templatePath, const std::string& name, int sortOrder,
                                 ScreenAnchor::Mode mode) {
    platform::Node* root = platform::Engine::Get().Instantiate(templatePath, nullptr);
    if (!root) return nullptr;
    root->SetName(name);
    root->survivesSceneLoad = true;
    root->sortOrder = sortOrder;
    root->AddBehaviour<ScreenAnchor>(mode);
    ShowInPlayersLanguage(root);
    return root;
}

void SetLabel(platform::Node* root, const std::string& path, const std::string& text) {
    if (!root) return;
    if (platform::Node* node = root->Find(path); node && node->text) node->text->text = text;
}

platform::Node* TopmostOverlay() {
    // The search runs backwards through the draw order, so the first match is the overlay drawn
    // last.
    auto roots = platform::Engine::Get().RootsInDrawOrder();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        platform::Node* root = *it;
        if (root->ActiveSelf() && !root->DestroyPending() && root->GetBehaviour<StandInOverlay>())
            return root;
    }
    return nullptr;
}

void StandInOverlay::Cover(bool cover) {
    // OnDisable and OnDestroy can both ask to uncover, so a repeated state is ignored. This pairs
    // each hold with one release and one notice.
    if (covering_ == cover) return;
    covering_ = cover;
    auto& engine = platform::Engine::Get();
    if (cover) {
        engine.HoldInFront(GetNode());
    } else {
        engine.ReleaseFront(GetNode());
    }
    platform::System::NotifyCovered(cover);
}

ClosingOverlay::ClosingOverlay(const std::string& closeOperation, std::function<void()> whenGone)
    : whenGone_(std::move(whenGone)) {
    RegisterOperation(closeOperation, [this] { platform::Engine::Get().Destroy(GetNode()); });
}

void ClosingOverlay::OnDestroy() {
    // The base class gives up the front first, so whenGone runs after the overlay has let go of
    // the game. The callback is moved to a local, which owns it while it runs; an empty one is
    // skipped.
    StandInOverlay::OnDestroy();
    if (auto whenGone = std::move(whenGone_)) whenGone();
}

}  // namespace sixrooms::services
