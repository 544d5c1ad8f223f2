#include "platform/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace platform {
namespace {
int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)); }

class MixerClip : public AudioClip {
public:
    MixerClip(Mix_Chunk* chunk, double length) : chunk_(chunk), length_(length) {}
    ~MixerClip() override {
        if (chunk_) Mix_FreeChunk(chunk_);
    }
    bool Empty() const override { return chunk_ == nullptr; }
    double Length() const override { return length_; }
    Mix_Chunk* Chunk() const { return chunk_; }

private:
    Mix_Chunk* chunk_;
    double length_;
};

class MixerChannel : public AudioChannel {
public:
    ~MixerChannel() override { Stop(); }
    void Play(std::shared_ptr<AudioClip> clip, float volume, bool loop) override {
        Stop();
        clip_ = std::dynamic_pointer_cast<MixerClip>(clip);
        if (!clip_ || clip_->Empty()) return;
        channel_ = Mix_PlayChannel(-1, clip_->Chunk(), loop ? -1 : 0);
        if (channel_ >= 0) Mix_Volume(channel_, MixVolume(volume));
    }
    void SetLoop(bool) override {}  // a stop follows every loop change in the game
    void Stop() override {
        if (Owns()) Mix_HaltChannel(channel_);
        channel_ = -1;
    }
    bool IsPlaying() const override { return Owns() && Mix_Playing(channel_); }

private:
    // A channel number is reused once its clip ends; it is still ours only while it plays our chunk.
    bool Owns() const { return channel_ >= 0 && clip_ && Mix_GetChunk(channel_) == clip_->Chunk(); }
    std::shared_ptr<MixerClip> clip_;
    int channel_ = -1;
};
}  // namespace

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("no audio: ") + SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("no audio output: ") + Mix_GetError());
        return nullptr;
    }
    Mix_AllocateChannels(32);
    return std::unique_ptr<MixerAudioDevice>(new MixerAudioDevice());
}

MixerAudioDevice::~MixerAudioDevice() {
    Mix_HaltChannel(-1);
    cache_.clear();
    Mix_CloseAudio();
    Mix_Quit();
}

std::shared_ptr<AudioClip> MixerAudioDevice::Load(const std::string& path) {
    auto it = cache_.find(path);
    if (it != cache_.end()) return it->second;
    auto file = Engine::Get().ResourceDir() / (path + ".ogg");
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    auto clip = std::make_shared<MixerClip>(chunk, chunk ? OggVorbisLength(file) : 0);
    cache_[path] = clip;
    return clip;
}

std::unique_ptr<AudioChannel> MixerAudioDevice::CreateChannel() { return std::make_unique<MixerChannel>(); }

void MixerAudioDevice::SetOutputVolume(float volume) {
    volume_ = volume;
    // The master volume reaches chunks only; music is muted on its own.
    Mix_MasterVolume(MixVolume(volume));
    Mix_VolumeMusic(MixVolume(volume));
}

}  // namespace platform
