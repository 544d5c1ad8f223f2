// Script names of nodes: "A/B" is a node called B inside one called A, so that a room and the close-up
// open over it can be told apart where both hold a node of the same name.
#include <sstream>

#include "platform/headless/engine_commands.h"
#include "test_support.h"

namespace sixrooms::test {
namespace {

class ScopedNamesTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        platform::Node* shelf = Root("Room")->CreateChild("Shelf");
        shelf->CreateChild("Key");
        platform::Node* closeUp = Root("CloseUp");
        closeUp->CreateChild("Key");
        closeUp->SetActive(false);
        driver_.runFrame = [] {};
        platform::RegisterEngineCommands(runner_, driver_);
    }
    int Run(const std::string& line) {
        std::istringstream script(line + "\n");
        std::ostringstream errors;
        return runner_.Run(script, "t.txt", errors);
    }
    platform::FrameDriver driver_;
    platform::ScriptRunner runner_;
};

TEST_F(ScopedNamesTest, APathNamesANodeInsideTheNodesItNames) {
    struct Case {
        const char* line;
        int rc;
    };
    for (auto c : {Case{"expect shown Key", 0},  // the room's; the close-up's is hidden
                   Case{"expect hidden Key", 1}, Case{"expect shown Room/Key", 0},
                   Case{"expect shown Room/Shelf/Key", 0}, Case{"expect hidden CloseUp/Key", 0},
                   Case{"expect shown CloseUp/Key", 1},
                   Case{"expect absent Shelf/Room/Key", 0},  // the parts are in order, outermost first
                   Case{"expect absent Attic/Key", 0}, Case{"expect absent Room/", 0},
                   Case{"expect absent /Key", 0}, Case{"expect hidden Attic/Key", 1}}) {
        EXPECT_EQ(Run(c.line), c.rc) << c.line;
    }
}

TEST_F(ScopedNamesTest, ANodeWhoseOwnNameHoldsASlashIsFoundByIt) {
    Root("Room")->CreateChild("Door/Open");
    EXPECT_EQ(Run("expect shown Door/Open"), 0);
    EXPECT_EQ(Run("expect shown Room/Door/Open"), 1);  // read as a path: no "Open" inside a "Door"
}

}  // namespace
}  // namespace sixrooms::test
