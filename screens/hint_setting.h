#pragma once
// The hint table: for each step of the adventure (hint numbers 1 to 11) a free first hint, a second
// hint and the full answer, in Japanese and in English.
#include <map>
#include <string>

#include "platform/core/behaviour.h"

namespace sixrooms::screens {

// One row of the hint table.
struct HintSettingBase {
    std::string hintFirst;
    std::string hintSecond;
    std::string answer;
};

// On the hint screen's node "HintSetting"; the tables are shared and built once.
class HintSetting : public platform::Behaviour {
public:
    std::string ClassName() const override { return "HintSetting"; }

    // The row of `hintID` in the player's language. A number the English table lacks reads the Japanese
    // row; a number neither table has gives three empty texts.
    static HintSettingBase GetHintData(int hintID);

    // The Japanese rows and the rows for every other language.
    static const std::map<int, HintSettingBase>& hintSetting();
    static const std::map<int, HintSettingBase>& hintSetting_Overseas();
};

}  // namespace sixrooms::screens
