#pragma once
// The window's audio device on SDL_mixer: effects and voices are chunks, each on a mixer channel of its
// own; music tracks are streamed from their files on the mixer's one music stream, with real fades.
#include <map>
#include <memory>
#include <string>

#include "platform/core/audio.h"

namespace platform {

struct MusicStream;

class MixerAudioDevice : public AudioDevice {
public:
    // Opens the audio output; null (with a log line) when there is none.
    static std::unique_ptr<MixerAudioDevice> Open();
    ~MixerAudioDevice() override;

    std::shared_ptr<AudioClip> Load(const std::string& path) override;
    std::shared_ptr<AudioClip> LoadMusic(const std::string& path) override;
    std::unique_ptr<AudioChannel> CreateChannel() override;
    void SetOutputVolume(float volume) override;
    float OutputVolume() const override { return volume_; }
    // Starts a track that waited for the previous one's fade to end.
    void Update() override;
    // While a track waits for a fade to end, Update looks for that end this often.
    double UpdateDueIn() const override;

private:
    MixerAudioDevice();
    float volume_ = 1;
    std::map<std::string, std::shared_ptr<AudioClip>> cache_;
    std::map<std::string, std::shared_ptr<AudioClip>> music_;
    std::shared_ptr<MusicStream> stream_;
};

}  // namespace platform
