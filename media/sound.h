#pragma once
// The sound service: music, effects and voices by clip name, each on a player node of its own under the
// long-lived "Sound" node, with the sound switch remembered under "Sound_enable".
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/audio.h"
#include "platform/core/behaviour.h"
#include "platform/core/node.h"

namespace sixrooms::media {

// One playing clip. A one-shot player removes its node once the clip has ended.
class SoundPlayer : public platform::Behaviour {
public:
    std::string ClassName() const override { return "SoundPlayer"; }
    void Play(std::shared_ptr<platform::AudioClip> clip, float volume, bool isLoop);
    // Removes the player at once; its channel fades over `fadeTime` where the device can (music).
    void FadeOut(float fadeTime);
    void Stop();
    bool IsPlaying() const { return audioSource && audioSource->IsPlaying(); }

    std::unique_ptr<platform::AudioChannel> audioSource;
    static constexpr double autoDestroyWait = 0.5;

private:
    platform::Sequence AutoDestroy();
};

class Sound {
public:
    // Registries of what plays: music and effects by clip name, voices by character name. Entries are
    // weak: one whose player removed itself reads as null and is skipped.
    using Registry = std::map<std::string, platform::NodeRef>;

    static void Initialize();
    static void PlayBGM(const std::string& fileName, float volume = 1);
    static void StopBGM(float fadeTime);
    static void PlaySE(const std::string& fileName, float volume = 1);
    static void StopSE(const std::string& fileName);
    static void StopAllSE();
    static void PlayVoice(const std::string& characterName, const std::string& fileName, float volume = 1);
    static void StopVoice(const std::string& characterName);
    static void StopAllVoice();
    static void StopAllSound();
    static void SetSoundEnable();
    static void SetSoundDisable();
    static bool isEnable() { return isEnable_; }
    static bool IsInitialized() { return isInitialized; }

    static constexpr float masterVolume = 1.0f;
    static platform::NodeRef parent;
    static Registry BGM, SE, Voice;

    // What a player would hear, for scripts: the music whose player still plays ("" for none), and the
    // effects started since the last call (the latest `kStartedEffectsKept` of them, oldest first; in
    // normal play nobody takes them, so only that many are kept).
    static std::string CurrentMusic();
    static std::vector<std::string> TakeStartedEffects();
    static constexpr std::size_t kStartedEffectsKept = 256;
    // Back to a fresh process (tests).
    static void ResetForTests();

private:
    static SoundPlayer* PlayerOf(const platform::NodeRef& ref);
    static void StopAll(Registry& registry, float fadeTime);
    // Stops the entry's player if it still exists, and drops the entry.
    static void StopOne(Registry& registry, const std::string& key, float fadeTime);
    static SoundPlayer* CreatePlayer(const std::string& nodeName);
    static bool isInitialized;
    static bool isEnable_;
    static std::deque<std::string> startedEffects;
};

}  // namespace sixrooms::media
