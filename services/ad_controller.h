#pragma once
// The ad placement controller on the long-lived "AdController" node. Placements arrive with the
// outside-services work; for now it only exists so that start-up creates it.
#include "platform/core/behaviour.h"

namespace sixrooms::services {

class AdController : public platform::Behaviour {
public:
    std::string ClassName() const override { return "AdController"; }
    // Set when a rewarded video has been watched to its reward.
    static bool watchMovie;
};

}  // namespace sixrooms::services
