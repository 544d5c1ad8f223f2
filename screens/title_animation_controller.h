#pragma once
// The title's looping picture animation: the potion swelling, the tears and the gloom lines blinking,
// and Marlo trembling; four tween sequences, each played 100 times.
#include <array>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/tween.h"

namespace sixrooms::screens {

class TitleAnimationController : public platform::Behaviour {
public:
    std::string ClassName() const override { return "TitleAnimationController"; }
    // Builds and plays the four sequences on the nodes "Poison", "Tears1"/"Tears2", "Marlo" and
    // "Line1"/"Line2" below this node.
    void Awake() override;

    // How many times each sequence plays.
    static constexpr int kLoops = 100;
    // The four sequences, in the order above (empty handles for nodes that are missing).
    std::array<platform::TweenSequence, 4> sequences;

private:
    platform::TweenSequence PoisonSequence();
    platform::TweenSequence BlinkSequence(const std::string& first, const std::string& second, float fade);
    platform::TweenSequence MarloSequence();
    platform::NodeRef Named(const std::string& name) const;
};

}  // namespace sixrooms::screens
