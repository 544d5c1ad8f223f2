#pragma once
// The fade layer: a full-screen black picture above everything, faded over 14 frames each way.
#include <functional>

#include "platform/core/behaviour.h"
#include "platform/core/components.h"
#include "platform/core/node.h"

namespace sixrooms::frame {

class BlackOutController : public platform::Behaviour {
public:
    std::string ClassName() const override { return "BlackOutController"; }
    void Awake() override;
    void OnDestroy() override;

    static constexpr float fadeFrameCount = 14;
    static platform::NodeRef GO;
    static BlackOutController* blackOutController;
    static platform::SequenceHandle blackOutCoroutine;
    static platform::SequenceHandle blackInCoroutine;
    static bool isBlackOuting;

    // Darkens over 14 frames, then calls finishAction once; the screen stays black.
    static void ToBlack(std::function<void()> finishAction);
    // Holds black 3 frames, clears over 14, hides the layer and ends the fade.
    static void FromBlack();
    static void DirectBlack();
    static void ForceDisable();
    // The fade layer's current alpha (0 when hidden).
    static float Alpha();

private:
    static void SetAlpha(float alpha);
    static platform::Sequence BlackOut(std::function<void()> finishAction);
    static platform::Sequence BlackIn();
};

}  // namespace sixrooms::frame
