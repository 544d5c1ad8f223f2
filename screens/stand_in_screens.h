#pragma once
// The hint screen and the extension screen as far as the game screen needs them today: the hint screen
// marks the return and goes back to the same room; the extension screen offers the way back to the
// title. Their full screens replace these.
#include "frame/layout_controller.h"

namespace sixrooms::screens {

class HintManager : public frame::LayoutController {
public:
    HintManager();
    std::string ClassName() const override { return "HintManager"; }
    platform::Sequence OnActiveLayout() override;
};

class MovieAdBeforeManager : public frame::LayoutController {
public:
    MovieAdBeforeManager();
    std::string ClassName() const override { return "MovieAdBeforeManager"; }
    platform::Sequence OnActiveLayout() override;
};

// The clear screens' layout as far as the mini game's clear needs it: back to the title.
class ClearManager : public frame::LayoutController {
public:
    ClearManager();
    std::string ClassName() const override { return "ClearManager"; }
};

}  // namespace sixrooms::screens
