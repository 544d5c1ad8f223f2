#pragma once
// The press look of a tappable object in a close-up: on press and release it either scales down and
// back, or swaps its picture for a pressed one.
#include <string>

#include "platform/core/behaviour.h"

namespace sixrooms::rooms {

class ButtonAction : public platform::Behaviour {
public:
    std::string ClassName() const override { return "ButtonAction"; }
    void Configure(const nlohmann::json& fields) override;
    void Awake() override;

    int actionType = 0;
    float scale = 1;
    std::string buttonName;
    int buttonNumber = 0;

    // 0: scale down with "pyoko" while held.
    void ActionType();
    // 1: the witch lock's button picture.
    void ActionType1();
    // 2: the wooden box's numbered button picture.
    void ActionType2(int _buttonNumber);
    // 3: the picture named by `buttonName`.
    void ActionType3();

private:
    void SetPicture(int atlas, const std::string& name);
};

}  // namespace sixrooms::rooms
