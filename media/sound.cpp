/*
 * Plays music, effects and voices by giving each clip a node of its own with a SoundPlayer, and
 * notes that node in a registry by name. The play functions stop what the new sound replaces,
 * create the player, register it and then start the clip; the stop functions look the player up,
 * fade it and drop the entry. A one-shot player may remove itself without telling the registry,
 * since its entry then reads as null. The sound switch sets the device's output volume and leaves
 * the players running.
 */
#include "media/sound.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/store.h"
#include "state/user_data.h"

namespace sixrooms::media {

platform::NodeRef Sound::parent;
Sound::Registry Sound::BGM;
Sound::Registry Sound::SE;
Sound::Registry Sound::Voice;
bool Sound::isInitialized = false;
bool Sound::isEnable_ = true;
std::deque<std::string> Sound::startedEffects;

void SoundPlayer::Play(std::shared_ptr<platform::AudioClip> clip, float volume, bool isLoop) {
    audioSource = platform::AudioDevice::Get().CreateChannel();
    audioSource->Play(std::move(clip), Sound::masterVolume * volume, isLoop);
    // A looping clip has no end to wait for, so its player stays until FadeOut or Stop.
    if (!isLoop) StartSequence(AutoDestroy());
}

void SoundPlayer::FadeOut(float fadeTime) {
    // The channel fades by itself where it can; the player is gone at once either way.
    if (audioSource) audioSource->FadeOut(fadeTime);
    platform::Engine::Get().Destroy(GetNode());
}

void SoundPlayer::Stop() {
    if (audioSource) {
        audioSource->SetLoop(false);
        audioSource->Stop();
    }
    platform::Engine::Get().Destroy(GetNode());
}

// Polls every half second instead of each frame, so the node can outlive its clip by about that
// long.
platform::Sequence SoundPlayer::AutoDestroy() {
    while (IsPlaying()) co_await platform::Seconds{autoDestroyWait};
    platform::Engine::Get().Destroy(GetNode());
}

SoundPlayer* Sound::PlayerOf(const platform::NodeRef& ref) {
    platform::Node* node = ref.get();
    return node ? node->GetBehaviour<SoundPlayer>() : nullptr;
}

SoundPlayer* Sound::CreatePlayer(const std::string& nodeName) {
    // The flag must be reset before the call, or Initialize would return at once and `parent`
    // would still be null below.
    if (!parent) {
        // Start-up normally made the holder; make it now rather than lose the sound.
        isInitialized = false;
        Initialize();
    }
    platform::Node* node = parent->CreateChild(nodeName);
    return node->AddBehaviour<SoundPlayer>();
}

void Sound::Initialize() {
    if (isInitialized) return;
    auto holder = platform::Node::Create("Sound");
    // Keeps the holder, and with it any running music, across scene changes.
    holder->survivesSceneLoad = true;
    parent = platform::NodeRef(platform::Engine::Get().AddRoot(std::move(holder)));
    // Entries from an earlier holder would point at players that are gone.
    BGM.clear();
    SE.clear();
    Voice.clear();
    int stored = 1;
    // With no store or no saved value the sound is on; a stored value other than 1 means off.
    if (auto* store = state::UserData::GetStore()) stored = store->GetInt("Sound_enable").value_or(1);
    isEnable_ = stored == 1;
    if (!isEnable_) platform::AudioDevice::Get().SetOutputVolume(0);
    isInitialized = true;
}

void Sound::PlayBGM(const std::string& fileName, float volume) {
    if (BGM.count(fileName)) return;  // the running track goes on undisturbed
    // Must come before the new entry is made, as it fades and drops everything in the registry.
    StopBGM(0.2f);
    SoundPlayer* player = CreatePlayer("BGM_" + fileName);
    // Registered after CreatePlayer, which may have to run Initialize, and that empties the
    // registries.
    BGM[fileName] = platform::NodeRef(player->GetNode());
    player->Play(platform::AudioDevice::Get().LoadMusic("Sounds/BGM/" + fileName), volume, true);
}

void Sound::StopAll(Registry& registry, float fadeTime) {
    // Entries whose player already removed itself are skipped, never touched.
    for (auto& [name, ref] : registry)
        if (auto* p = PlayerOf(ref)) p->FadeOut(fadeTime);
    registry = Registry();
}

void Sound::StopBGM(float fadeTime) { StopAll(BGM, fadeTime); }

// Restarts an effect that is already playing under this name; effects with other names go on.
// Voices are cut off.
void Sound::PlaySE(const std::string& fileName, float volume) {
    StopSE(fileName);
    StopAllVoice();
    SoundPlayer* player = CreatePlayer("SE_" + fileName);
    SE[fileName] = platform::NodeRef(player->GetNode());
    startedEffects.push_back(fileName);
    // The 257th name pushes out the oldest.
    if (startedEffects.size() > kStartedEffectsKept) startedEffects.pop_front();
    player->Play(platform::AudioDevice::Get().Load("Sounds/SE/" + fileName), volume, false);
}

// An unknown key does nothing, so callers need not check first.
void Sound::StopOne(Registry& registry, const std::string& key, float fadeTime) {
    auto it = registry.find(key);
    if (it == registry.end()) return;
    if (auto* p = PlayerOf(it->second)) p->FadeOut(fadeTime);
    registry.erase(it);
}

void Sound::StopSE(const std::string& fileName) { StopOne(SE, fileName, 0.5f); }

void Sound::StopAllSE() { StopAll(SE, 0.5f); }

// Stopping all voices first means one voice at a time, whichever character speaks. The entry is
// kept by character, so StopVoice needs no clip name.
void Sound::PlayVoice(const std::string& characterName, const std::string& fileName, float volume) {
    StopAllVoice();
    SoundPlayer* player = CreatePlayer("Voice_" + fileName);
    Voice[characterName] = platform::NodeRef(player->GetNode());
    player->Play(platform::AudioDevice::Get().Load("Sounds/Voise/" + fileName), volume, false);
}

void Sound::StopVoice(const std::string& characterName) { StopOne(Voice, characterName, 0); }

void Sound::StopAllVoice() { StopAll(Voice, 0); }

void Sound::StopAllSound() {
    StopBGM(0.5f);
    StopAllSE();
    StopAllVoice();
}

// Sets the flag, the device and the stored value together, so the choice also holds at the next
// Initialize.
void Sound::SetSoundEnable() {
    isEnable_ = true;
    platform::AudioDevice::Get().SetOutputVolume(1);
    platform::Log::Info("音出る");
    state::UserData::SetInt("Sound_enable", 1);
}

void Sound::SetSoundDisable() {
    isEnable_ = false;
    platform::AudioDevice::Get().SetOutputVolume(0);
    platform::Log::Info("音出ない");
    state::UserData::SetInt("Sound_enable", 0);
}

std::string Sound::CurrentMusic() {
    for (auto& [name, ref] : BGM) {
        auto* p = PlayerOf(ref);
        // A faded player may still resolve while its removal is pending, and it no longer counts
        // as playing.
        if (p && !ref->DestroyPending()) return name;
    }
    return "";
}

std::vector<std::string> Sound::TakeStartedEffects() {
    std::vector<std::string> taken(startedEffects.begin(), startedEffects.end());
    startedEffects.clear();
    return taken;
}

void Sound::ResetForTests() {
    isInitialized = false;
    isEnable_ = true;
    // With no parent, the next player created builds a new holder.
    parent = platform::NodeRef();
    BGM.clear();
    SE.clear();
    Voice.clear();
    startedEffects.clear();
}

}  // namespace sixrooms::media
