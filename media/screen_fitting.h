#pragma once
// Fitting screens to the device: the canvas's scale mode by aspect ratio, and panels fitted to the safe
// area (on the desktop, the whole window).
#include "platform/core/behaviour.h"
#include "platform/core/types.h"

namespace sixrooms::media {

// On each activation, makes the canvas match the width on tall screens (width/height <= 0.55) and the
// height on all others.
class CanvasSizeAjust : public platform::Behaviour {
public:
    std::string ClassName() const override { return "CanvasSizeAjust"; }
    void OnEnable() override;
    // 0 = match width, 1 = match height, for a screen of that size.
    static float MatchFor(int width, int height);
    float match = 0;
};

// Fits its panel to the safe area; with isAutoScale also shrinks it to the safe area's height.
class SafeAreaAdjuster : public platform::Behaviour {
public:
    std::string ClassName() const override { return "SafeAreaAdjuster"; }
    void Configure(const nlohmann::json& fields) override;
    void Awake() override;
    void Setup();
    void Apply();

    bool isAutoScale = false;
    platform::Rect safeArea;
    int screenWidth = 0, screenHeight = 0;
    // The panel's anchors (0..1 of the screen) and size offset after Apply.
    platform::Vec2 anchorMin, anchorMax{1, 1}, sizeDelta;

    // The device's safe area in pixels; the desktop has no notches.
    static platform::Rect DeviceSafeArea();
};

}  // namespace sixrooms::media
