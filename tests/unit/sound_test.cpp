// The sound service's registries, restarts, muting and auto-removal.
#include <sstream>

#include "media/sound.h"
#include "platform/core/audio.h"
#include "test_support.h"

namespace sixrooms::test {
namespace {
using media::Sound;

// Clips of known lengths; channels play for that long in game time, and log their starts and stops.
struct FakeLog {
    // One list is shared by all channels of a test, so it shows the order of events across
    // players, not just within one.
    std::vector<std::string> events;
    bool recordFades = false;  // log fades with their time instead of as plain stops
};

class FakeClip : public platform::AudioClip {
public:
    FakeClip(std::string name, double length) : name(std::move(name)), length(length) {}
    // Zero length stands for a clip that could not be loaded, which is how FakeAudio presents a
    // path containing "missing".
    bool Empty() const override { return length <= 0; }
    double Length() const override { return length; }
    std::string name;
    double length;
};

class FakeChannel : public platform::AudioChannel {
public:
    explicit FakeChannel(FakeLog* log) : log_(log) {}
    // The start is logged even for an empty clip, but playing_ then stays false, so a later Stop
    // or FadeOut adds no event. The cast holds because FakeAudio makes nothing but FakeClip
    // objects.
    void Play(std::shared_ptr<platform::AudioClip> clip, float, bool loop) override {
        clip_ = std::static_pointer_cast<FakeClip>(clip);
        loop_ = loop;
        playing_ = !clip_->Empty();
        start_ = platform::Engine::Get().Time();
        log_->events.push_back("play " + clip_->name);
    }
    void SetLoop(bool loop) override { loop_ = loop; }
    void Stop() override {
        // playing_ is not cleared when the clip runs out, so stopping a channel after its clip
        // ended by itself still logs a stop, once.
        if (playing_) log_->events.push_back("stop " + clip_->name);
        playing_ = false;
    }
    // With recordFades on, the entry reads like "fade Sounds/BGM/game 0.2" and playing_ is cleared
    // first, so the Stop below adds nothing. With it off, the fade shows up as a plain "stop"
    // entry.
    void FadeOut(double seconds) override {
        if (log_->recordFades && playing_) {
            std::ostringstream line;
            line << "fade " << clip_->name << " " << seconds;
            log_->events.push_back(line.str());
            playing_ = false;
        }
        Stop();
    }
    bool IsPlaying() const override {
        // The end is worked out from game time, so it moves only as frames run: a clip of length
        // 1.0 started at time 2.0 reads as playing until 3.0 and as ended from then on. A looping
        // clip plays until it is stopped.
        return playing_ && (loop_ || platform::Engine::Get().Time() - start_ < clip_->Length());
    }

private:
    FakeLog* log_;
    std::shared_ptr<FakeClip> clip_;
    bool loop_ = false, playing_ = false;
    double start_ = 0;
};

class FakeAudio : public platform::AudioDevice {
public:
    explicit FakeAudio(FakeLog* log) : log_(log) {}
    std::shared_ptr<platform::AudioClip> Load(const std::string& path) override {
        return std::make_shared<FakeClip>(path, path.find("missing") != std::string::npos ? 0 : 1.0);
    }
    std::shared_ptr<platform::AudioClip> LoadMusic(const std::string& path) override {
        // Noting the path here, before handing over to Load, is what lets a test tell streamed
        // music from effects, since both get the same kind of clip.
        streamed.push_back(path);
        return Load(path);
    }
    std::unique_ptr<platform::AudioChannel> CreateChannel() override { return std::make_unique<FakeChannel>(log_); }
    std::vector<std::string> streamed;
    void SetOutputVolume(float v) override { volume = v; }
    float OutputVolume() const override { return volume; }
    float volume = 1;

private:
    FakeLog* log_;
};

class SoundTest : public GameTest {
protected:
    // The raw pointer is taken before the device is moved away, because the local unique_ptr is
    // empty afterwards. Tests use it to read the volume and the streamed paths.
    void SetUp() override {
        GameTest::SetUp();
        Sound::ResetForTests();
        auto device = std::make_unique<FakeAudio>(&log);
        audio = device.get();
        platform::AudioDevice::Use(std::move(device));
    }
    void TearDown() override {
        GameTest::TearDown();
        platform::AudioDevice::Use(nullptr);
        Sound::ResetForTests();
    }
    // Returns -1 when there is no holder object, so that a missing holder cannot pass for one
    // without players.
    int Players() const { return Sound::parent ? Sound::parent->ChildCount() : -1; }
    FakeLog log;
    FakeAudio* audio = nullptr;
};

TEST_F(SoundTest, RepeatedEffectRestartsAndAnyEffectCutsTheVoice) {
    Sound::Initialize();
    Sound::PlayVoice("Marlo", "Marlo");
    Sound::PlaySE("pyoko");
    Sound::PlaySE("pyoko");
    // The first effect cuts the voice before it starts, and the second stops the running copy of
    // itself before starting over. Three starts and two stops therefore leave one channel playing.
    EXPECT_EQ(log.events, (std::vector<std::string>{"play Sounds/Voise/Marlo", "stop Sounds/Voise/Marlo",
                                                    "play Sounds/SE/pyoko", "stop Sounds/SE/pyoko",
                                                    "play Sounds/SE/pyoko"}));
    EXPECT_TRUE(Sound::Voice.empty());
    Frames(1);
    EXPECT_EQ(Players(), 1);  // one "pyoko" left playing
}

TEST_F(SoundTest, SameTrackGoesOnAndOtherTracksReplaceIt) {
    Sound::Initialize();
    Sound::PlayBGM("game");
    Frames(30);
    Sound::PlayBGM("game");
    // A single entry shows that asking for the running track again neither stopped nor restarted
    // it.
    EXPECT_EQ(log.events, std::vector<std::string>{"play Sounds/BGM/game"});
    Sound::PlayBGM("game1");
    EXPECT_EQ(log.events.back(), "play Sounds/BGM/game1");
    // Index 1 lies between the two plays, so the old track is stopped before the new one starts.
    EXPECT_EQ(log.events[1], "stop Sounds/BGM/game");
    EXPECT_EQ(Sound::CurrentMusic(), "game1");
    Sound::StopAllSound();
    Sound::PlayBGM("game1");  // the registry was emptied: it starts again from the beginning
    EXPECT_EQ(log.events.back(), "play Sounds/BGM/game1");
    // Two plays prove the restart: if StopAllSound had left the name registered, the second
    // request would have counted as the same track going on.
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "play Sounds/BGM/game1"), 2);
}

TEST_F(SoundTest, TracksAreStreamedAndFadeOverTheTimeAskedWhileThePlayerGoesAtOnce) {
    log.recordFades = true;
    Sound::Initialize();
    Sound::PlayBGM("game");
    Sound::PlaySE("pyoko");
    EXPECT_EQ(audio->streamed, std::vector<std::string>{"Sounds/BGM/game"});  // effects are not streamed
    Sound::PlayBGM("game1");
    // Entries 0 and 1 are the two plays, 2 is the fade of the replaced track and 3 the start of
    // the new one. Entry 4 is thus the first thing StopAllSound does, with its own longer fade.
    EXPECT_EQ(log.events[2], "fade Sounds/BGM/game 0.2");
    Sound::StopAllSound();
    EXPECT_EQ(log.events[4], "fade Sounds/BGM/game1 0.5");
    EXPECT_EQ(Sound::CurrentMusic(), "");
    Frames(1);
    EXPECT_EQ(Players(), 0);  // the registries never wait for a fade
}

TEST_F(SoundTest, EffectsKeptForChecksAreTheLatestWithinTheBound) {
    Sound::Initialize();
    const std::size_t kept = Sound::kStartedEffectsKept;
    auto name = [](std::size_t i) { return std::to_string(i) + "e"; };
    // Ten effects more than the bound are played, so "0e" to "9e" must drop out. The oldest one
    // kept is "10e" and the newest carries the number kept + 9.
    for (std::size_t i = 0; i < kept + 10; ++i) Sound::PlaySE(name(i));
    auto effects = Sound::TakeStartedEffects();
    ASSERT_EQ(effects.size(), kept);
    EXPECT_EQ(effects.front(), name(10));
    EXPECT_EQ(effects.back(), name(kept + 9));
    // Taking the list also empties it, so a check sees just the effects started since the previous
    // take.
    EXPECT_TRUE(Sound::TakeStartedEffects().empty());
    Sound::PlaySE("pyoko");
    EXPECT_EQ(Sound::TakeStartedEffects(), std::vector<std::string>{"pyoko"});
}

TEST_F(SoundTest, StoredSwitchMutesAtStartAndTheSwitchRemembersOn) {
    // Any of these stored values must read as off: 2 and -1 show that the switch is not a plain
    // test for non-zero.
    for (int stored : {0, 2, -1}) {
        // Each stored value needs a fresh service and device, so the fixture is set up and torn
        // down by hand. The last SetUp, after the loop, is matched by the TearDown the framework
        // runs.
        SetUp();
        // The value has to be stored before Initialize, which applies it to the output volume.
        state::UserData::SetInt("Sound_enable", stored);
        Sound::Initialize();
        EXPECT_FALSE(Sound::isEnable()) << stored;
        EXPECT_EQ(audio->volume, 0.f) << stored;
        Sound::PlayBGM("Title");  // still played, only silent
        EXPECT_EQ(Sound::CurrentMusic(), "Title");
        // Created just before the switch is turned on, so that lines logged during start-up are
        // not counted.
        LogRecorder lines;
        Sound::SetSoundEnable();
        EXPECT_EQ(audio->volume, 1.f);
        EXPECT_EQ(state::UserData::GetInt("Sound_enable"), 1);
        EXPECT_EQ(lines.Count("音出る"), 1);
        TearDown();
    }
    SetUp();
    Sound::Initialize();
    EXPECT_TRUE(Sound::isEnable());  // absent means on
    Sound::SetSoundDisable();
    EXPECT_EQ(state::UserData::GetInt("Sound_enable"), 0);
}

TEST_F(SoundTest, EndedEffectRemovesItselfAndItsDeadEntryIsSkipped) {
    Sound::Initialize();
    Sound::PlaySE("answer");
    Frames(1);
    EXPECT_EQ(Players(), 1);
    Frames(60);  // the one-second clip ends; the next half-second check removes the player
    EXPECT_EQ(Players(), 0);
    // The key is looked up with count() first, because operator[] on the next line would itself
    // insert a missing key and hide its absence.
    ASSERT_EQ(Sound::SE.count("answer"), 1u);
    EXPECT_FALSE(Sound::SE["answer"]);
    size_t before = log.events.size();
    Sound::StopAllSE();
    EXPECT_TRUE(Sound::SE.empty());
    // An unchanged log shows that the dead entry was dropped without a stop reaching any channel.
    EXPECT_EQ(log.events.size(), before);
}

TEST_F(SoundTest, MissingClipIsSilentAndRemovesItselfAtOnce) {
    Sound::Initialize();
    Sound::PlaySE("missing");
    // The clip has length 0, so its channel never reads as playing and one frame is enough for the
    // player to go.
    Frames(1);
    EXPECT_EQ(Players(), 0);
    Sound::PlayBGM("missing");
    Frames(60);
    EXPECT_EQ(Sound::CurrentMusic(), "missing");  // a looping player stays, silent
}

TEST_F(SoundTest, HolderSurvivesSceneChangesAndPlayersAreNamed) {
    Sound::Initialize();
    Sound::PlayBGM("manga");
    Sound::PlaySE("holy");
    // The scene is looked up in the test fixtures, so the directory must be set before LoadScene.
    platform::Engine::Get().SetResourceDir(SIXROOMS_FIXTURE_DIR);
    platform::Engine::Get().LoadScene("TwoRoots");
    Frames(1);
    ASSERT_TRUE(Sound::parent);
    EXPECT_NE(Sound::parent->Find("BGM_manga"), nullptr);
    EXPECT_NE(Sound::parent->Find("SE_holy"), nullptr);
    Sound::Initialize();  // a second call does nothing
    int holders = 0;
    // Counts the root objects named "Sound"; a second Initialize that built another holder would
    // make this 2.
    for (auto& r : platform::Engine::Get().Roots()) holders += r->Name() == "Sound";
    EXPECT_EQ(holders, 1);
}

}  // namespace
}  // namespace sixrooms::test
