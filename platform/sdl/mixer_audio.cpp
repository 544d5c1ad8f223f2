#include "platform/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace platform {
namespace {
int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME));
}

// A track that starts after a fade comes in over this long, so it does not start with a click.
constexpr int kFadeInMs = 50;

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

// A streamed track: only the decoder's state is in memory, never the whole decoded sound.
class MusicClip : public AudioClip {
public:
    explicit MusicClip(Mix_Music* music) : music_(music), length_(music ? Mix_MusicDuration(music) : 0) {}
    ~MusicClip() override {
        if (music_) Mix_FreeMusic(music_);
    }
    bool Empty() const override { return music_ == nullptr; }
    double Length() const override { return std::max(0.0, length_); }
    Mix_Music* Music() const { return music_; }

private:
    Mix_Music* music_;
    double length_;
};
}  // namespace

// The mixer has one music stream. The channel that owns it is the one whose track plays; a track asked
// for while the previous one still fades out waits here until the fade has ended (starting it at once
// would cut the fade short, and the mixer would block until it ended).
struct MusicStream {
    const void* owner = nullptr;
    const void* waiting = nullptr;
    std::shared_ptr<MusicClip> waitingClip;
    int waitingLoops = 0;
    float trackVolume = 1;
    float outputVolume = 1;

    void ApplyVolume() const { Mix_VolumeMusic(MixVolume(trackVolume * outputVolume)); }
    bool Busy() const { return Mix_PlayingMusic() != 0; }
    void Start(const void* channel, const std::shared_ptr<MusicClip>& clip, float volume, int loops) {
        waiting = nullptr;
        waitingClip.reset();
        trackVolume = volume;
        if (Busy() && Mix_FadingMusic() == MIX_FADING_OUT) {
            waiting = channel;
            waitingClip = clip;
            waitingLoops = loops;
            owner = nullptr;
            return;
        }
        Mix_HaltMusic();
        ApplyVolume();
        owner = Mix_FadeInMusic(clip->Music(), loops, kFadeInMs) == 0 ? channel : nullptr;
    }
    void StartWaiting() {
        if (!waiting || Busy()) return;
        const void* channel = waiting;
        auto clip = std::move(waitingClip);
        Start(channel, clip, trackVolume, waitingLoops);
    }
    void Release(const void* channel, double fadeSeconds) {
        if (waiting == channel) {
            waiting = nullptr;
            waitingClip.reset();
        }
        if (owner != channel) return;
        owner = nullptr;
        int ms = static_cast<int>(std::lround(fadeSeconds * 1000));
        if (ms <= 0 || Mix_FadeOutMusic(ms) == 0) Mix_HaltMusic();
    }
};

namespace {
class ChunkChannel : public AudioChannel {
public:
    ~ChunkChannel() override { Stop(); }
    void Play(std::shared_ptr<AudioClip> clip, float volume, bool loop) override {
        Stop();
        clip_ = std::dynamic_pointer_cast<MixerClip>(clip);
        if (!clip_ || clip_->Empty()) return;
        channel_ = Mix_PlayChannel(-1, clip_->Chunk(), loop ? -1 : 0);
        if (channel_ >= 0) Mix_Volume(channel_, MixVolume(volume));
    }
    void SetLoop(bool) override {}  // a stop follows every loop change in the game
    // An effect restarted under its own name cuts the old one off, so stopping is always at once.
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

// Plays a streamed track on the music stream, or a chunk when it was handed one.
class MixerChannel : public AudioChannel {
public:
    explicit MixerChannel(std::shared_ptr<MusicStream> stream) : stream_(std::move(stream)) {}
    ~MixerChannel() override { Stop(); }
    void Play(std::shared_ptr<AudioClip> clip, float volume, bool loop) override {
        Stop();
        if (auto music = std::dynamic_pointer_cast<MusicClip>(clip)) {
            if (!music->Empty()) stream_->Start(this, music, volume, loop ? -1 : 1);
            return;
        }
        chunk_.Play(std::move(clip), volume, loop);
    }
    void SetLoop(bool) override {}
    void Stop() override { FadeOut(0); }
    void FadeOut(double seconds) override {
        stream_->Release(this, seconds);  // the fade runs on after this channel is gone
        chunk_.Stop();
    }
    bool IsPlaying() const override {
        return stream_->waiting == this || (stream_->owner == this && stream_->Busy()) || chunk_.IsPlaying();
    }

private:
    std::shared_ptr<MusicStream> stream_;
    ChunkChannel chunk_;
};
}  // namespace

MixerAudioDevice::MixerAudioDevice() : stream_(std::make_shared<MusicStream>()) {}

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
    Mix_HaltMusic();
    stream_->owner = stream_->waiting = nullptr;
    stream_->waitingClip.reset();
    cache_.clear();
    music_.clear();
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

std::shared_ptr<AudioClip> MixerAudioDevice::LoadMusic(const std::string& path) {
    auto it = music_.find(path);
    if (it != music_.end()) return it->second;
    auto file = Engine::Get().ResourceDir() / (path + ".ogg");
    // A missing track is an empty clip, silent like a missing effect.
    auto clip = std::make_shared<MusicClip>(Mix_LoadMUS(file.c_str()));
    music_[path] = clip;
    return clip;
}

std::unique_ptr<AudioChannel> MixerAudioDevice::CreateChannel() {
    return std::make_unique<MixerChannel>(stream_);
}

void MixerAudioDevice::SetOutputVolume(float volume) {
    volume_ = volume;
    // The master volume reaches chunks only; music is muted on its own.
    Mix_MasterVolume(MixVolume(volume));
    stream_->outputVolume = volume;
    stream_->ApplyVolume();
}

void MixerAudioDevice::Update() {
    stream_->StartWaiting();
}

double MixerAudioDevice::UpdateDueIn() const {
    constexpr double kFadeEndLookedFor = 0.05;
    return stream_->waiting ? kFadeEndLookedFor : std::numeric_limits<double>::infinity();
}

}  // namespace platform
