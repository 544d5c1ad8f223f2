/*
 * Stands in for real sound by comparing the engine's clock with clip lengths. The device reads
 * each length from the Ogg file and caches the clip by path, and channels share those clips. A
 * channel only notes when it started and works out whether it is still playing when asked, so
 * nothing has to be updated per frame.
 */
#include "platform/headless/silent_audio.h"

#include "platform/core/engine.h"

namespace platform {
namespace {
class SilentClip : public AudioClip {
public:
    explicit SilentClip(double length) : length_(length) {}
    bool Empty() const override { return length_ <= 0; }
    double Length() const override { return length_; }

private:
    double length_;
};

class SilentChannel : public AudioChannel {
public:
    void Play(std::shared_ptr<AudioClip> clip, float, bool loop) override {
        clip_ = std::move(clip);
        loop_ = loop;
        startTime_ = Engine::Get().Time();
        // A null or empty clip never counts as playing, even when looped; IsPlaying relies on this
        // before it uses clip_.
        playing_ = clip_ && !clip_->Empty();
    }
    void SetLoop(bool loop) override { loop_ = loop; }
    void Stop() override { playing_ = false; }
    bool IsPlaying() const override {
        if (!playing_) return false;
        // The start time does not move on with each loop: a 2 second clip looped for 5 seconds
        // ends at once when looping is turned off.
        return loop_ || Engine::Get().Time() - startTime_ < clip_->Length();
    }

private:
    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    bool playing_ = false;
    double startTime_ = 0;
};
}  // namespace

std::shared_ptr<AudioClip> SilentAudioDevice::Load(const std::string& path) {
    auto it = cache_.find(path);
    if (it != cache_.end()) return it->second;
    auto clip = std::make_shared<SilentClip>(OggVorbisLength(Engine::Get().ResourceDir() / (path + ".ogg")));
    cache_[path] = clip;
    return clip;
}

std::unique_ptr<AudioChannel> SilentAudioDevice::CreateChannel() { return std::make_unique<SilentChannel>(); }

}  // namespace platform
