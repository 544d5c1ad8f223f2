/*
 * Works out canvas matching and panel anchors from the viewport's size. SafeAreaAdjuster measures
 * in Setup and computes in Apply, in that order, because the screen size starts at 0 and Apply
 * divides by it.
 */
#include "media/screen_fitting.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"

namespace sixrooms::media {

float CanvasSizeAjust::MatchFor(int width, int height) {
    return platform::Viewport::MatchesWidth(width, height) ? 0.f : 1.f;
}

void CanvasSizeAjust::OnEnable() {
    auto& vp = platform::Engine::Get().GetViewport();
    match = MatchFor(vp.ScreenWidth(), vp.ScreenHeight());
}

platform::Rect SafeAreaAdjuster::DeviceSafeArea() {
    auto& vp = platform::Engine::Get().GetViewport();
    return {0, 0, static_cast<float>(vp.ScreenWidth()), static_cast<float>(vp.ScreenHeight())};
}

// A missing field means no scaling.
void SafeAreaAdjuster::Configure(const nlohmann::json& fields) { isAutoScale = fields.value("isAutoScale", false); }

void SafeAreaAdjuster::Awake() {
    Setup();
    Apply();
}

void SafeAreaAdjuster::Setup() {
    safeArea = DeviceSafeArea();
    auto& vp = platform::Engine::Get().GetViewport();
    screenWidth = vp.ScreenWidth();
    screenHeight = vp.ScreenHeight();
}

void SafeAreaAdjuster::Apply() {
    auto w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    anchorMin = {safeArea.x / w, safeArea.y / h};
    anchorMax = {(safeArea.x + safeArea.w) / w, (safeArea.y + safeArea.h) / h};
    if (!isAutoScale) return;
    // The clamp keeps the panel from growing beyond its own size.
    float rate = std::clamp(safeArea.h / h, 0.f, 1.f);
    auto* node = GetNode();
    node->scale = {rate, rate, 1};
    // The size lost by scaling: a 400 by 1000 panel at rate 0.9 gives an offset of 40 by 100.
    sizeDelta = {node->size.x - rate * node->size.x, node->size.y - rate * node->size.y};
}

}  // namespace sixrooms::media
