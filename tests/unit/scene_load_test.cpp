// Scene loads are all or nothing: a broken scene file leaves the current scene running.
#include "test_support.h"

namespace sixrooms::test {
namespace {
using platform::Engine;
using platform::NodeRef;

// Loads a sound two-root scene and holds on to three of its nodes, so that a test can tell after a
// further load whether those very nodes are still there.
class SceneLoadTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Engine::Get().SetResourceDir(SIXROOMS_FIXTURE_DIR);
        Engine::Get().LoadSceneNow("TwoRoots");
        first_ = Engine::Get().FindActive("First");
        inner_ = Engine::Get().FindActive("Inner");
        second_ = Engine::Get().FindActive("Second");
        // A fatal failure here skips the test body. With null references, the comparisons in
        // ExpectCurrentSceneKept would pass on a scene that has no such nodes.
        ASSERT_TRUE(first_ && inner_ && second_);
    }
    // The scene loaded in SetUp is whole, shown and still called by its name.
    void ExpectCurrentSceneKept(const std::string& what) {
        EXPECT_EQ(Engine::Get().SceneName(), "TwoRoots") << what;
        // Compared by address: a reload of the same scene would bring back the names, but on other
        // nodes.
        EXPECT_EQ(Engine::Get().FindActive("First"), first_.get()) << what;
        EXPECT_EQ(Engine::Get().FindActive("Inner"), inner_.get()) << what;
        EXPECT_EQ(Engine::Get().FindActive("Second"), second_.get()) << what;
        EXPECT_EQ(Engine::Get().Roots().size(), 2u) << what;
        // "Lost" is a node of a broken scene (see ChildrenNotAList), so finding it means a
        // half-built scene got in.
        EXPECT_EQ(Engine::Get().FindActive("Lost"), nullptr) << what;
    }
    // These don't keep their nodes alive: a reference turns false once its node is gone, which the
    // last test relies on.
    NodeRef first_, inner_, second_;
};

struct BrokenScene {
    const char* file;
    const char* fault;  // part of the log line that names what is wrong
};

const BrokenScene kBrokenScenes[] = {
    {"NoRoots", "no \"roots\" list"},
    {"RootsNotAList", "no \"roots\" list"},
    {"NotAnObject", "no \"roots\" list"},
    {"BadColour", "bad colour \"#zzzzzz\""},
    {"ShortColour", "bad colour \"#12345\""},
    {"ColourListOfText", "bad colour [1,\"red\",0]"},
    {"NodeNotAnObject", "a node is not an object: 42"},
    {"BadNodeField", "node \"Deep\""},
    {"ChildrenNotAList", "node \"Lost\": children are not a list"},
    {"UnknownBehaviour", "unknown behaviour \"NoSuchBehaviour\""},
    {"Malformed", "malformed JSON"},
    {"NoSuchScene", "cannot open"},
};

TEST_F(SceneLoadTest, BrokenSceneKeepsTheCurrentOneAndLogsOneLine) {
    for (const auto& broken : kBrokenScenes) {
        LogRecorder log;
        Engine::Get().LoadScene(broken.file);
        // One frame is enough to carry out a queued load; a request tried again in the second
        // would log a second line.
        Frames(2);
        ExpectCurrentSceneKept(broken.file);
        // Stops the test here, since the checks below read lines[0].
        ASSERT_EQ(log.lines.size(), 1u) << broken.file;
        EXPECT_NE(log.lines[0].find(std::string(broken.file) + ".json"), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(broken.fault), std::string::npos) << log.lines[0];
    }
}

TEST_F(SceneLoadTest, BrokenSceneAtOnceKeepsTheCurrentOne) {
    for (const auto& broken : kBrokenScenes) {
        LogRecorder log;
        Engine::Get().LoadSceneNow(broken.file);
        // No frames are run, as LoadSceneNow does its work within the call.
        ExpectCurrentSceneKept(broken.file);
        EXPECT_EQ(log.lines.size(), 1u) << broken.file;
    }
}

TEST_F(SceneLoadTest, SoundSceneStillLoadsAfterABrokenOne) {
    Engine::Get().LoadScene("BadColour");
    Frames(1);
    Engine::Get().LoadScene("TwoRoots");
    Frames(1);
    // The scene name is the same before and after, so only the dead reference proves that a load
    // took place.
    EXPECT_FALSE(first_);  // the old roots made way for fresh ones
    EXPECT_NE(Engine::Get().FindActive("Inner"), nullptr);
    EXPECT_EQ(Engine::Get().Roots().size(), 2u);
    EXPECT_EQ(Engine::Get().SceneName(), "TwoRoots");
}

}  // namespace
}  // namespace sixrooms::test
