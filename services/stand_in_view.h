#pragma once
// What the stand-in services draw: banners at the bottom edge of the screen and full-screen overlays
// (ads, the share sheet), placed from the view templates under "Prefabs/Services" as roots that survive
// scene loads. An overlay's root covers the whole screen with a hit area, so the game below gets no taps
// while it is up.
#include <functional>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/node.h"

namespace sixrooms::services {

// Drawing orders: banners above the game and its fade layer, overlays above everything.
inline constexpr int kBannerSortOrder = 1500;
inline constexpr int kOverlaySortOrder = 2000;

// Keeps a stand-in's root at the bottom edge of the screen, centred, or covering the whole screen,
// whatever the window's shape.
class ScreenAnchor : public platform::Behaviour {
public:
    enum class Mode { Bottom, FullScreen };
    explicit ScreenAnchor(Mode mode) : mode_(mode) {}
    std::string ClassName() const override { return "ScreenAnchor"; }
    // Anchors at once and again every frame (the window may change its shape).
    void Awake() override { Apply(); }
    void Update() override { Apply(); }
    // Moves (and for a full-screen root, sizes) the node to the screen now.
    void Apply();

private:
    Mode mode_;
};

// The behaviour of every stand-in overlay root; `expect overlay NAME` finds overlays by it. An overlay
// stands for another app in front of the game, as on a phone: while it is shown the game stands still
// (only the overlay runs), and its coming and going are a departure from the app and a return to it.
class StandInOverlay : public platform::Behaviour {
public:
    void OnEnable() override { Cover(true); }
    void OnDisable() override { Cover(false); }
    void OnDestroy() override { Cover(false); }

private:
    void Cover(bool cover);
    bool covering_ = false;
};

// An overlay that takes itself down when the view's button bound to `closeOperation` is tapped;
// `whenGone` runs once it is gone, however that came about.
class ClosingOverlay : public StandInOverlay {
public:
    explicit ClosingOverlay(const std::string& closeOperation, std::function<void()> whenGone = {});
    std::string ClassName() const override { return "ClosingOverlay"; }
    void OnDestroy() override;

private:
    std::function<void()> whenGone_;
};

// Places the view template as a root named `name` that survives scene loads, at that drawing order,
// anchored to the screen. Null (logged by the engine) when the template cannot be placed.
platform::Node* PlaceStandInView(const std::string& templatePath, const std::string& name, int sortOrder,
                                 ScreenAnchor::Mode mode);

// Sets the text of the label on the child at `path` below `root` (nothing when it is missing).
// The English or the Japanese line of a stand-in, by the player's language.
std::string InPlayersLanguage(const char* english, const char* japanese);

void SetLabel(platform::Node* root, const std::string& path, const std::string& text);

// The topmost stand-in overlay now shown (not being closed), or null.
platform::Node* TopmostOverlay();

}  // namespace sixrooms::services
