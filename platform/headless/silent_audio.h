#pragma once
// The headless audio device: no sound, but clips have their real lengths and channels play for that
// long in game time, so registries and auto-removal behave as they would with speakers.
#include <map>

#include "platform/core/audio.h"

namespace platform {

class SilentAudioDevice : public AudioDevice {
public:
    std::shared_ptr<AudioClip> Load(const std::string& path) override;
    std::unique_ptr<AudioChannel> CreateChannel() override;
    void SetOutputVolume(float volume) override { volume_ = volume; }
    float OutputVolume() const override { return volume_; }

private:
    float volume_ = 1;
    std::map<std::string, std::shared_ptr<AudioClip>> cache_;
};

}  // namespace platform
