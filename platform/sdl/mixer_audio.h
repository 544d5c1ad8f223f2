#pragma once
// The window's audio device on SDL_mixer: every clip is a chunk on a mixer channel of its own.
#include <map>
#include <memory>
#include <string>

#include "platform/core/audio.h"

namespace platform {

class MixerAudioDevice : public AudioDevice {
public:
    // Opens the audio output; null (with a log line) when there is none.
    static std::unique_ptr<MixerAudioDevice> Open();
    ~MixerAudioDevice() override;

    std::shared_ptr<AudioClip> Load(const std::string& path) override;
    std::unique_ptr<AudioChannel> CreateChannel() override;
    void SetOutputVolume(float volume) override;
    float OutputVolume() const override { return volume_; }

private:
    MixerAudioDevice() = default;
    float volume_ = 1;
    std::map<std::string, std::shared_ptr<AudioClip>> cache_;
};

}  // namespace platform
