// Layout activation, the registry of named nodes, scenes and start-up.
#include "frame/layout_controller.h"
#include "frame/object_controller.h"
#include "platform/core/registry.h"
#include "test_support.h"

namespace sixrooms::test {
namespace {
using frame::ObjectController;

// Records the frame of each set-up.
class ProbeLayout : public frame::LayoutController {
public:
    std::string ClassName() const override { return "ProbeLayout"; }
    // The frame is noted before the first wait, so it is the frame in which the set-up begins. The
    // co_await makes this a coroutine and keeps the set-up unfinished for one more frame.
    platform::Sequence OnActiveLayout() override {
        setupFrames.push_back(platform::Engine::Get().FrameCount());
        co_await platform::NextFrame{};
    }
    // One entry per set-up, so the length tells how often it ran and the values tell when.
    std::vector<std::int64_t> setupFrames;
};

class LayoutTest : public GameTest {};

TEST_F(LayoutTest, SetUpRunsOneFrameAfterEveryActivation) {
    auto* node = Root("View");
    auto* layout = node->AddBehaviour<ProbeLayout>();
    // The set-up is already counted as pending in the frame of the activation, before any of it
    // has run.
    EXPECT_EQ(frame::LayoutController::PendingSetups(), 1);
    Frames(1);
    ASSERT_EQ(layout->setupFrames, std::vector<std::int64_t>{1});
    Frames(3);
    EXPECT_EQ(frame::LayoutController::PendingSetups(), 0);
    node->SetActive(false);
    node->SetActive(true);
    Frames(1);
    // Frame 1 ran the first set-up and three more frames led to frame 4. Switching the node off
    // and on there starts a second one, which runs in frame 5.
    EXPECT_EQ(layout->setupFrames, (std::vector<std::int64_t>{1, 5}));
}

TEST_F(LayoutTest, DeactivatedBeforeItsFrameSkipsTheSetUp) {
    auto* node = Root("View");
    auto* layout = node->AddBehaviour<ProbeLayout>();
    // Still in the frame of the activation, so the set-up has not begun. It must be dropped from
    // the pending count too, not just skipped.
    node->SetActive(false);
    Frames(3);
    EXPECT_TRUE(layout->setupFrames.empty());
    EXPECT_EQ(frame::LayoutController::PendingSetups(), 0);
}

TEST_F(LayoutTest, TwoOpenViewsWithSameNamedChildrenEachFindTheirOwn) {
    // Two popups built from one template, and a close-up: each has its own "Text" and "Button".
    auto* first = Root("Popup(Clone)");
    auto* firstText = first->CreateChild("Text");
    auto* second = Root("Popup(Clone)");
    auto* secondText = second->CreateChild("Text");
    auto* view = Root("Detail_AppleBox(Clone)");
    auto* viewButton = view->CreateChild("Panel")->CreateChild("Button");
    // Collect() returns a separate table for each root. In one shared table the second popup's
    // "Text" would replace the first's.
    auto firstTable = ObjectController::Collect(first);
    auto secondTable = ObjectController::Collect(second);
    auto viewTable = ObjectController::Collect(view);
    EXPECT_EQ(firstTable->Get("Text"), firstText);
    EXPECT_EQ(secondTable->Get("Text"), secondText);
    // The button sits two levels down, under "Panel": a table holds all descendants by bare name,
    // not just direct children.
    EXPECT_EQ(viewTable->Get("Button"), viewButton);
    EXPECT_FALSE(viewTable->Contains("Text"));
    EXPECT_FALSE(firstTable->Contains("Button"));
}

TEST_F(LayoutTest, RegistryCollectsDescendantsDepthFirstLaterWins) {
    auto* root = Root("Root");
    auto* a = root->CreateChild("A");
    auto* dupFirst = a->CreateChild("Dup");
    auto* b = root->CreateChild("B");
    b->SetActive(false);  // inactive nodes are collected too
    auto* dupLater = b->CreateChild("Dup");
    // Fills the shared table that ObjectGO() hands out. The walk goes A, A's Dup, B, B's Dup, so
    // the last Dup replaces the earlier one.
    ObjectController::GetAllGameObject(root);
    auto table = ObjectController::ObjectGO();
    EXPECT_EQ(table->Get("A"), a);
    EXPECT_EQ(table->Get("B"), b);
    EXPECT_EQ(table->Get("Dup"), dupLater);
    EXPECT_NE(table->Get("Dup"), dupFirst);
    // The root is the starting point and is not itself entered.
    EXPECT_FALSE(table->Contains("Root"));

    // Gives ObjectGO() a new empty table instead of emptying the old one, so code that took a
    // table earlier can go on using it.
    ObjectController::HideDictionary();
    EXPECT_EQ(ObjectController::ObjectGO()->Size(), 0u);
    EXPECT_EQ(table->Get("A"), a);  // a held table is kept

    platform::Engine::Get().Destroy(a);
    Frames(1);
    // The name outlives the node, so Contains() does not prove that a node is still there. Test
    // the result of Get() for null.
    EXPECT_TRUE(table->Contains("A"));
    EXPECT_EQ(table->Get("A"), nullptr);  // destroyed nodes read as null, never dangle
}

TEST_F(LayoutTest, FindShowAndHideByChildPath) {
    auto* node = Root("View");
    auto* layout = node->AddBehaviour<frame::LayoutController>();
    auto* inner = node->CreateChild("Panel")->CreateChild("Door");
    EXPECT_EQ(layout->Find("Panel/Door"), inner);
    // A path starts at the layout's own node and must name each level. "Door" is a grandchild, so
    // its bare name finds nothing.
    EXPECT_EQ(layout->Find("Door"), nullptr);
    EXPECT_EQ(layout->Find("Panel/Nope"), nullptr);
    layout->Hide("Panel/Door");
    EXPECT_FALSE(inner->ActiveSelf());
    // The path must also lead to a node that is inactive, or Show() could not undo Hide().
    layout->Show("Panel/Door");
    EXPECT_TRUE(inner->ActiveSelf());
}

TEST_F(LayoutTest, InstancesAreNamedAsClones) {
    auto* parent = Root("Parent");
    auto* clone = platform::Engine::Get().Instantiate("Prefabs/BlackOut", parent);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->Name(), "BlackOut(Clone)");
    EXPECT_EQ(clone->Parent(), parent);
    LogRecorder log;
    // An unknown prefab gives null and one log line instead of stopping the program, so callers
    // have to check the result.
    EXPECT_EQ(platform::Engine::Get().Instantiate("Prefabs/Nope", parent), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(LayoutTest, StartUpReachesTheTitleWithoutAFadeInTheFrameItIsReady) {
    platform::Engine::Get().LoadSceneNow("Boot");
    Frames(1);  // Initializer starts; BootManager sees it next frame
    EXPECT_TRUE(frame::Initializer::isInitialized);
    // Second frame: BootManager has seen isInitialized and moved on to the title, with no fade
    // running that would hold back taps.
    Frames(1);
    EXPECT_EQ(platform::Engine::Get().SceneName(), "TitleScene");
    EXPECT_FALSE(frame::BlackOutController::isBlackOuting);
    auto& engine = platform::Engine::Get();
    // These three outlive the change from Boot to the title, while the two start-up nodes checked
    // below go away with their scene.
    for (const char* name : {"AdController", "VideoScript", "BlackOut(Clone)"})
        EXPECT_NE(engine.FindActive(name), nullptr) << name;
    EXPECT_EQ(engine.FindActive("BootManager"), nullptr);
    EXPECT_EQ(engine.FindActive("Initializer"), nullptr);
    // A second start-up scene finds the work done and creates nothing more.
    engine.LoadSceneNow("Boot");
    Frames(3);
    int blackOuts = 0;
    // Each comparison adds 0 or 1. The total must stay 1, since a second start-up would otherwise
    // put another black-out node among the roots.
    for (auto& r : engine.Roots()) blackOuts += r->Name() == "BlackOut(Clone)";
    EXPECT_EQ(blackOuts, 1);
}

TEST_F(LayoutTest, LanguageRule) {
    struct Case {
        const char* locale;
        const char* language;
    };
    // The language part decides, with or without an encoding after it. An empty or unknown locale
    // falls back to English.
    for (auto c : {Case{"ja_JP.UTF-8", "Japanese"}, Case{"en_US.UTF-8", "English"}, Case{"fr_FR", "French"},
                   Case{"", "English"}, Case{"xx", "English"}}) {
        EXPECT_EQ(platform::System::LanguageFromLocale(c.locale), c.language) << c.locale;
    }
    // The match is exact: lower-case "japanese" and an empty language both count as not Japanese.
    for (auto [language, japanese] : {std::pair{"Japanese", true}, {"English", false}, {"", false},
                                      {"japanese", false}}) {
        frame::Initializer::language = language;
        EXPECT_EQ(frame::Initializer::IsJapanese(), japanese) << language;
    }
}

}  // namespace
}  // namespace sixrooms::test
