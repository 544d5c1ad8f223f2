#include "frame/key_taps.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/core/button.h"
#include "platform/core/keyboard.h"
#include "platform/core/tap_reach.h"

namespace sixrooms::frame {
namespace {

bool BoundTo(platform::Node& node, const std::string& operation) {
    auto* button = node.GetBehaviour<platform::Button>();
    return button && button->operation == operation;
}

platform::Keyboard::Target Button(std::string operation) {
    return [operation] {
        return platform::TopmostShownWhere([&](platform::Node& n) { return BoundTo(n, operation); });
    };
}

platform::Keyboard::Target Named(std::string name) {
    return
        [name] { return platform::TopmostShownWhere([&](platform::Node& n) { return n.Name() == name; }); };
}

// What going back closes, topmost first: a popup above a close-up, a close-up above its room.
platform::Node* BackTarget() {
    static const std::array<const char*, 7> operations = {"Hide",
                                                          "OnClickButtonNo",
                                                          "OnClickTutorial",
                                                          "Finish",
                                                          "OnClickShareClose",
                                                          "OnClickBackButton",
                                                          "OnClickHouseAdClose"};
    return platform::TopmostShownWhere([](platform::Node& n) {
        if (n.Name() == "ButtonBatsu") return true;
        return std::any_of(operations.begin(), operations.end(),
                           [&](const char* op) { return BoundTo(n, op); });
    });
}

}  // namespace

void BindKeys() {
    using platform::Keyboard;
    Keyboard::UnbindAll();
    Keyboard::Bind("Escape", BackTarget);
    Keyboard::Bind("Left", Button("OnClickLeftButton"));
    Keyboard::Bind("Right", Button("OnClickRightButton"));
    Keyboard::Bind("Down", Button("OnClickDownButton"));
    for (int slot = 1; slot <= 6; ++slot)
        Keyboard::Bind(std::to_string(slot), Named("ItemButton" + std::to_string(slot)));
    Keyboard::Bind("Space", Button("HideTapText"));
    Keyboard::Bind("Return", Button("HideTapText"));
    Keyboard::Bind("M", Button("SoundSwitchChange"));
}

}  // namespace sixrooms::frame
