#pragma once
// Audio playback: clips loaded by resource path, one channel per clip, looping, volume, whether a channel
// still plays, and a global output volume. The window uses the mixer device; headless runs a silent device
// that keeps the same timing, so what would be heard can be checked. Devices live beside the core; the
// program chooses one.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace platform {

// A loaded clip; an empty clip (missing or unreadable file) plays nothing.
class AudioClip {
public:
    virtual ~AudioClip() = default;
    virtual bool Empty() const = 0;
    // Length in seconds (0 for an empty clip).
    virtual double Length() const = 0;
};

class AudioChannel {
public:
    virtual ~AudioChannel() = default;
    virtual void Play(std::shared_ptr<AudioClip> clip, float volume, bool loop) = 0;
    virtual void SetLoop(bool loop) = 0;
    virtual void Stop() = 0;
    // Stops over `seconds` where the device can ramp the volume down (music), else at once.
    virtual void FadeOut(double seconds) {
        (void)seconds;
        Stop();
    }
    virtual bool IsPlaying() const = 0;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // The current device: the one set by Use, else one made by the default maker (the program sets it;
    // without either, Get throws std::logic_error).
    static AudioDevice& Get();
    static void Use(std::unique_ptr<AudioDevice> device);
    static void SetDefault(std::function<std::unique_ptr<AudioDevice>()> maker);

    // Loads "<resources>/<path>.ogg" (cached); an empty clip when there is none.
    virtual std::shared_ptr<AudioClip> Load(const std::string& path) = 0;
    // A long looping track: the device may stream it rather than decode it whole.
    virtual std::shared_ptr<AudioClip> LoadMusic(const std::string& path) { return Load(path); }
    virtual std::unique_ptr<AudioChannel> CreateChannel() = 0;
    virtual void SetOutputVolume(float volume) = 0;
    virtual float OutputVolume() const = 0;
    // Called once a frame on the main thread, for work the device does over time.
    virtual void Update() {}
    // Real seconds until Update has work again (infinity: none), so that a still window may sleep.
    virtual double UpdateDueIn() const;
};

// Reads the length of an Ogg Vorbis file from its headers: the last page's granule position over the
// sample rate. Returns 0 for anything else.
double OggVorbisLength(const std::filesystem::path& file);

}  // namespace platform
