// Canvas scale mode, safe area and atlas lookups.
#include "media/atlas_sprite.h"
#include "media/screen_fitting.h"
#include "test_support.h"

namespace sixrooms::test {
namespace {

class ScreenFittingTest : public GameTest {};

TEST_F(ScreenFittingTest, CanvasMatchesWidthOnTallScreensOnly) {
    struct Case {
        int w, h;
        float match;
    };
    // 1 matches the height and 0 the width. The switch lies just above the 750x1334 design ratio
    // of about 1.779: 1920/1080 = 1.778 still gives 1, while 1000/550 = 1.818 gives 0.
    for (auto c : {Case{1080, 1920, 1}, Case{1080, 2340, 0}, Case{550, 1000, 0}, Case{750, 1334, 1}, Case{1920, 1080, 1}}) {
        EXPECT_EQ(media::CanvasSizeAjust::MatchFor(c.w, c.h), c.match) << c.w << "x" << c.h;
    }
    // The engine's own fitting follows the same rule: a tall screen fills its width.
    auto& vp = platform::Engine::Get().GetViewport();
    vp.SetScreenSize(1080, 2340);
    // Width gives 1.44 and height 2340/1334 = 1.754; the smaller scale is used. On 1080x1920 the
    // two are close, 1.44 against 1.4393, and the height wins.
    EXPECT_FLOAT_EQ(vp.Scale(), 1080 / 750.f);
    vp.SetScreenSize(1080, 1920);
    EXPECT_FLOAT_EQ(vp.Scale(), 1920 / 1334.f);
}

TEST_F(ScreenFittingTest, NotchFreeSafeAreaCoversTheScreenWithScaleOne) {
    platform::Engine::Get().GetViewport().SetScreenSize(540, 960);
    auto node = platform::Node::Create("Panel");
    node->size = {750, 1334};
    auto* adjuster = node->AddBehaviour<media::SafeAreaAdjuster>();
    adjuster->isAutoScale = true;
    // The size and isAutoScale are set before this call because it already runs Apply. It also
    // takes the node over, so from here on the node is reached through the adjuster.
    platform::Engine::Get().AddRoot(std::move(node));  // created: Setup then Apply
    EXPECT_FLOAT_EQ(adjuster->anchorMin.x, 0);
    EXPECT_FLOAT_EQ(adjuster->anchorMin.y, 0);
    EXPECT_FLOAT_EQ(adjuster->anchorMax.x, 1);
    EXPECT_FLOAT_EQ(adjuster->anchorMax.y, 1);
    EXPECT_EQ(adjuster->GetNode()->scale, (platform::Vec3{1, 1, 1}));
    EXPECT_FLOAT_EQ(adjuster->sizeDelta.x, 0);
    EXPECT_FLOAT_EQ(adjuster->sizeDelta.y, 0);
    // 768 / 960 = 0.8, with 96 left free at each end. The node shrinks to 0.8 and sizeDelta.y
    // makes up the other fifth, 1334 * 0.2 = 266.8.
    adjuster->safeArea = {0, 96, 540, 768};  // a notched device: 80 % of the height
    adjuster->Apply();
    EXPECT_FLOAT_EQ(adjuster->GetNode()->scale.x, 0.8f);
    EXPECT_FLOAT_EQ(adjuster->sizeDelta.y, 1334 * 0.2f);
}

TEST_F(ScreenFittingTest, MissingPictureLogsItsNameAndGivesAnEmptyImage) {
    media::AtlasSprite atlas("Images/Item_Texture");
    LogRecorder log;
    auto sprite = atlas.GetSprite("NoSuchPicture");
    EXPECT_FALSE(sprite);
    EXPECT_EQ(log.Count("以下のspriteが見つかりません: NoSuchPicture"), 1);
    // Starts with a sprite name and fill set, so the checks below show that Apply clears both.
    platform::Picture picture{"Images/Item_Texture", "Item_1", {1, 1, 1, 1}, {10, 10}, true};
    media::AtlasSprite::Apply(picture, sprite);
    EXPECT_TRUE(picture.sprite.empty());
    EXPECT_FALSE(picture.fill);
}

}  // namespace
}  // namespace sixrooms::test
