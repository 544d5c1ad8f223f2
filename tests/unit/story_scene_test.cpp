// The story scene: which strip shows, the page turns and their slide, the way out of each strip, the
// game-in-progress mark, and the synopsis popup's texts and picture.
#include "frame/black_out_controller.h"
#include "media/sound.h"
#include "platform/core/line_breaker.h"
#include "platform/core/sprite_atlas.h"
#include "screens/manga_scene_manager.h"
#include "test_support.h"

namespace sixrooms::test {
namespace {
using media::Sound;
using screens::MangaSceneManager;
using screens::SynopsisController;
using state::FlagModel;
using state::UserData;

// Characters (code points) of a UTF-8 text.
size_t CodePoints(const std::string& text) {
    size_t n = 0;
    // A UTF-8 continuation byte has the form 10xxxxxx, so masking with 0xC0 gives 0x80 for it and
    // it is not counted. A three-byte kana therefore adds 1, through its lead byte alone.
    for (unsigned char c : text) n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// Works on the whole scene as loaded from the resources. ScreenTest supplies the fade layer that
// the strips' exits use and sets the language to Japanese; a test that wants another language sets
// it before calling Open.
class StorySceneTest : public ScreenTest {
protected:
    // The four frames let the loaded scene come up before its root is looked for. The result is
    // null if the root is missing, so callers assert on it first. Flags and saved values that
    // decide the strip must be set before the call.
    MangaSceneManager* Open() {
        platform::Engine::Get().LoadScene("MangaScene");
        Frames(4);
        auto* node = platform::Engine::Get().FindActive("CanvasManga");
        return node ? node->GetBehaviour<MangaSceneManager>() : nullptr;
    }
    static float StripX(MangaSceneManager* manga) { return manga->moveTF->position.x; }
    static bool ReturnShown(MangaSceneManager* manga) { return manga->GO->Get("ButtonReturn")->ActiveSelf(); }
};

TEST_F(StorySceneTest, PagesSlideOnePageWidthInHalfASecond) {
    auto* manga = Open();
    ASSERT_NE(manga, nullptr);
    EXPECT_EQ(manga->status, "Opening");
    EXPECT_EQ(Sound::CurrentMusic(), "manga");
    EXPECT_EQ(manga->moveTF.get(), manga->GO->Get("Opening"));
    EXPECT_FALSE(manga->GO->Get("Ending")->ActiveSelf());
    EXPECT_TRUE(ReturnShown(manga));  // shown on the first page until the first turn

    // Return on the first page: the tap sound and nothing else.
    Sound::TakeStartedEffects();
    manga->OnClickButtonReturn();
    // The list was emptied just before the tap, so an exact match proves that this one tap started
    // one sound and no other.
    EXPECT_EQ(Sound::TakeStartedEffects(), std::vector<std::string>{"pyoko"});
    EXPECT_EQ(manga->clickCount, 0);
    EXPECT_EQ(platform::Engine::Get().Tweens().PlayingCount(), 0);
    EXPECT_TRUE(ReturnShown(manga));

    manga->OnClickButtonNext();
    EXPECT_EQ(manga->clickCount, 1);
    // movePosition is the slide's target, one page of 1000 units to the left for each turn; the
    // strip itself has not moved yet.
    EXPECT_FLOAT_EQ(manga->movePosition, -1000);
    Frames(15);  // 0.25 s: out-quad is three quarters of the way
    EXPECT_NEAR(StripX(manga), -750, 2);
    Frames(15);
    EXPECT_FLOAT_EQ(StripX(manga), -1000);
    EXPECT_TRUE(ReturnShown(manga));

    // A turn tapped during the slide takes over from where the strip is.
    manga->OnClickButtonNext();
    // After 0.1 s of the 0.5 s slide the strip stands near -1360 on its way to -2000. The next
    // turn must still end at -3000, so the target comes from the page count and not from where the
    // strip happens to be.
    Frames(6);
    manga->OnClickButtonNext();
    // One frame more than the 30 of a slide, so the last one has surely ended.
    Frames(31);
    EXPECT_FLOAT_EQ(StripX(manga), -3000);
    // Three turns back in the same frame: each counts at once, without waiting for the slide
    // before it.
    manga->OnClickButtonReturn();
    manga->OnClickButtonReturn();
    manga->OnClickButtonReturn();
    Frames(31);
    EXPECT_EQ(manga->clickCount, 0);
    EXPECT_FLOAT_EQ(StripX(manga), 0);
    EXPECT_FALSE(ReturnShown(manga));  // back on the first page after a turn
}

TEST_F(StorySceneTest, EachStripLeavesAfterItsLastPage) {
    struct Case {
        bool gameClear;
        int turns;
        const char* strip;
        const char* next;
        int gameStartAfter;
    };
    // The number of turns is one less than the strip's pages: four for the five opening pages, one
    // for the two ending pages.
    for (auto c : {Case{false, 4, "Opening", "GameScene", 1}, Case{true, 1, "Ending", "ClearScene", 0}}) {
        FlagModel::AllDelete();
        if (c.gameClear) FlagModel::SetFlag(FlagModel::Key::GameClear, true);
        // GameStart begins at the opposite of the value expected afterwards, so the check fails if
        // leaving the strip does not write it: 0 becomes 1 after the opening, 1 becomes 0 after
        // the ending.
        UserData::SetInt("GameStart", c.gameClear ? 1 : 0);
        auto* manga = Open();
        ASSERT_NE(manga, nullptr);
        EXPECT_EQ(manga->status, c.strip);
        EXPECT_EQ(manga->moveTF.get(), manga->GO->Get(c.strip));
        for (int i = 0; i < c.turns; ++i) manga->OnClickButtonNext();
        EXPECT_EQ(manga->clickCount, c.turns);
        EXPECT_FALSE(frame::BlackOutController::isBlackOuting) << c.strip;
        // The tap beyond the last page leaves the page count alone and starts the fade instead.
        manga->OnClickButtonNext();
        EXPECT_EQ(manga->clickCount, c.turns);
        EXPECT_TRUE(frame::BlackOutController::isBlackOuting) << c.strip;
        EXPECT_EQ(UserData::GetInt("GameStart"), c.gameStartAfter) << c.strip;
        Frames(16);
        EXPECT_EQ(platform::Engine::Get().SceneName(), c.next);
        // Lets the fade run out, since the next case expects no fade until its own last tap.
        Frames(20);
    }
}

TEST_F(StorySceneTest, SynopsisTextsHaveTheirLengthsAndTwoParagraphs) {
    for (const std::string text : {SynopsisController::kJapaneseText, SynopsisController::kEnglishText}) {
        size_t gap = text.find("\n\n");
        ASSERT_NE(gap, std::string::npos) << text;
        // Searching from just after the gap finds a third newline in a row as well as a later
        // paragraph break, so the second paragraph has to be one unbroken line.
        EXPECT_EQ(text.find('\n', gap + 2), std::string::npos) << text;
        EXPECT_NE(gap, 0u);
        EXPECT_LT(gap + 2, text.size());
    }
    // The Japanese text is counted as LineBreaker::Unmarked returns it, the English one as it is
    // stored. The two newlines between the English paragraphs are part of its 190.
    EXPECT_EQ(CodePoints(platform::LineBreaker::Unmarked(SynopsisController::kJapaneseText)), 76u);
    EXPECT_EQ(CodePoints(SynopsisController::kEnglishText), 190u);
}

TEST_F(StorySceneTest, SynopsisPopupByLanguage) {
    struct Case {
        const char* language;
        const char* sheet;
        const char* sprite;
        const char* text;
    };
    for (auto c : {Case{"Japanese", "Images/Manga_Texture", "SynopsisImage",
                        SynopsisController::kJapaneseText},
                   Case{"English", "Images/Overseas/Other2_Texture_Overseas", "PreviousImage",
                        SynopsisController::kEnglishText}}) {
        frame::Initializer::language = c.language;
        auto* manga = Open();
        ASSERT_NE(manga, nullptr);
        manga->OpenPopupSynopsis();
        Frames(3);
        auto* popup = platform::Engine::Get().FindActive("Popup_Synopsis(Clone)");
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->GetBehaviour<SynopsisController>(), nullptr);
        auto& go = *popup->GetBehaviour<SynopsisController>()->popupGO;
        EXPECT_EQ(go.Get("Text")->text->text, c.text);
        auto* image = go.Get("Image");
        EXPECT_EQ(image->picture->sheet, c.sheet);
        EXPECT_EQ(image->picture->sprite, c.sprite);
        EXPECT_FLOAT_EQ(image->size.x, 520);  // the overseas picture at its native size
        EXPECT_FLOAT_EQ(image->size.y, 320);
        popup->GetBehaviour<SynopsisController>()->Hide();
        Frames(1);
        // One frame after Hide the popup must be gone; otherwise the next language's search by
        // name could find this one again.
        EXPECT_EQ(platform::Engine::Get().FindActive("Popup_Synopsis(Clone)"), nullptr);
    }
}

// Every page of both strips is lettered in the player's language: the English sheet outside Japanese,
// each page a real picture of that sheet.
TEST_F(StorySceneTest, StoryPagesByLanguage) {
    // Node name and sprite name of each page. The sprite names are the same in both languages;
    // only the sheet differs.
    const char* pages[][2] = {{"OpeningPage1", "Opening1"}, {"OpeningPage2", "Opening2"}, {"OpeningPage3", "Opening3"},
                              {"OpeningPage4", "Opening4"}, {"OpeningPage5", "Opening5"}, {"EndingPage1", "Ending1"},
                              {"EndingPage2", "Ending2"}};
    for (auto [language, sheet] : {std::pair{"Japanese", "Images/Manga_Texture"},
                                   std::pair{"English", "Images/Overseas/Manga_Texture_Overseas"}}) {
        frame::Initializer::language = language;
        ASSERT_NE(Open(), nullptr);
        auto atlas = platform::SpriteAtlas::Load(sheet);
        ASSERT_NE(atlas, nullptr) << sheet;
        for (auto [node, sprite] : pages) {
            platform::Node* found = nullptr;
            // The ending strip is switched off while the opening shows, so its pages are looked
            // for from the roots down instead of among active nodes. The first match is kept.
            for (auto& root : platform::Engine::Get().Roots())
                if (!found) found = root->FindDescendant(node);
            ASSERT_NE(found, nullptr) << node;
            ASSERT_TRUE(found->picture.has_value()) << node;
            EXPECT_EQ(found->picture->sheet, sheet) << language << " " << node;
            EXPECT_EQ(found->picture->sprite, sprite) << language << " " << node;
            // The node would carry the expected name even if the sheet had no such sprite, so the
            // name is looked up in the atlas too.
            EXPECT_NE(atlas->Find(sprite), nullptr) << sheet << " has no " << sprite;
        }
    }
}

}  // namespace
}  // namespace sixrooms::test
