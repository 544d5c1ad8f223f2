#pragma once
// The tap texts: short lines shown in the text area, with their sound effects and continued chains.
#include <map>
#include <string>

#include "platform/core/behaviour.h"

namespace sixrooms::game {

struct TapTextSettingBase {
    std::string id;
    int roomNumber = 0;
    std::string text;
    std::string iconImage;
    std::string se;
    bool continuation = false;
};

class TapTextSetting : public platform::Behaviour {
public:
    std::string ClassName() const override { return "TapTextSetting"; }
    void Awake() override { Build(); }
    void Build();
    // A copy of the row in the player's language, with `id` filled in. An id the overseas table lacks
    // falls back to the Japanese row; an unknown id gives an empty row.
    TapTextSettingBase GetTapTextData(const std::string& textID) const;

    std::map<std::string, TapTextSettingBase> tapTextSetting;
    std::map<std::string, TapTextSettingBase> tapTextSetting_Overseas;
};

}  // namespace sixrooms::game
