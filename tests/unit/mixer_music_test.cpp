// The window's music on the real mixer (with SDL's silent output driver): a track asked for while the
// previous one fades out waits for the fade, then starts; a faded-out track no longer counts as playing.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdlib>

#include "platform/sdl/mixer_audio.h"
#include "test_support.h"

namespace sixrooms::test {
namespace {

class MixerMusicTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        device = platform::MixerAudioDevice::Open();
        if (!device) GTEST_SKIP() << "no audio driver";
    }
    void TearDown() override {
        device.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        GameTest::TearDown();
    }
    // Polls the device as the window's frames do, until `done` or a few seconds have passed.
    template <typename F>
    bool Within(F done) {
        for (int i = 0; i < 300; ++i) {
            device->Update();
            if (done()) return true;
            SDL_Delay(10);
        }
        return false;
    }
    std::unique_ptr<platform::MixerAudioDevice> device;
};

TEST_F(MixerMusicTest, ANewTrackWaitsForTheFadeOutThenStarts) {
    auto title = device->LoadMusic("Sounds/BGM/Title");
    auto manga = device->LoadMusic("Sounds/BGM/manga");
    ASSERT_FALSE(title->Empty());
    ASSERT_FALSE(manga->Empty());
    EXPECT_GT(title->Length(), 1.0);  // the real length, read from the stream
    auto first = device->CreateChannel();
    first->Play(title, 1, true);
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_TRUE(std::isinf(device->UpdateDueIn()));  // nothing to look after: a still window may sleep

    first->FadeOut(0.3);
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_OUT);  // the old track is still heard, fading
    auto second = device->CreateChannel();
    second->Play(manga, 1, true);
    EXPECT_TRUE(second->IsPlaying());       // it will play: it waits for the fade
    EXPECT_LT(device->UpdateDueIn(), 0.1);  // the window wakes to start it when the fade ends
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_OUT);
    first.reset();  // the player of the faded track is gone; the fade goes on
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_OUT);
    ASSERT_TRUE(Within([] { return Mix_PlayingMusic() && Mix_FadingMusic() != MIX_FADING_OUT; }));
    EXPECT_TRUE(second->IsPlaying());
    EXPECT_TRUE(std::isinf(device->UpdateDueIn()));

    second->Stop();
    EXPECT_FALSE(Mix_PlayingMusic());  // a stop without a fade is at once
    EXPECT_FALSE(second->IsPlaying());
}

TEST_F(MixerMusicTest, AWaitingTrackStoppedBeforeItsTurnNeverStarts) {
    auto first = device->CreateChannel();
    first->Play(device->LoadMusic("Sounds/BGM/game"), 1, true);
    first->FadeOut(0.2);
    auto second = device->CreateChannel();
    second->Play(device->LoadMusic("Sounds/BGM/game1"), 1, true);
    second->Stop();
    ASSERT_TRUE(Within([] { return !Mix_PlayingMusic(); }));
    for (int i = 0; i < 10; ++i) device->Update();
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_FALSE(second->IsPlaying());
}

}  // namespace
}  // namespace sixrooms::test
