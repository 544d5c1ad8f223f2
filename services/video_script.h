#pragma once
// The rewarded-video and interstitial event listener on the long-lived "VideoScript" node. Its
// handlers arrive with the outside-services work; start-up creates it already.
#include "platform/core/behaviour.h"

namespace sixrooms::services {

class VideoScript : public platform::Behaviour {
public:
    std::string ClassName() const override { return "VideoScript"; }
};

}  // namespace sixrooms::services
