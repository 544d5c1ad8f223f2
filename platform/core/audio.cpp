/*
 * Holds the process-wide audio device and measures Ogg Vorbis files from their raw bytes. Get
 * builds a device lazily, so a maker or a device must be set before it is called. The length
 * reader shares none of that state.
 */
#include "platform/core/audio.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include <stdexcept>

namespace platform {
namespace {
std::unique_ptr<AudioDevice>& Current() {
    static std::unique_ptr<AudioDevice> device;
    return device;
}
std::function<std::unique_ptr<AudioDevice>()>& DefaultMaker() {
    static std::function<std::unique_ptr<AudioDevice>()> maker;
    return maker;
}

// Least significant byte first: 44 AC 00 00 gives 0xAC44, or 44100.
std::uint64_t ReadLE(const unsigned char* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}
}  // namespace

AudioDevice& AudioDevice::Get() {
    auto& d = Current();
    if (!d && DefaultMaker()) d = DefaultMaker()();
    if (!d) throw std::logic_error("no audio device is set up");
    return *d;
}

void AudioDevice::SetDefault(std::function<std::unique_ptr<AudioDevice>()> maker) {
    DefaultMaker() = std::move(maker);
}

// Destroys the previous device, ending references from Get; null makes the next Get run the maker
// again.
void AudioDevice::Use(std::unique_ptr<AudioDevice> device) {
    Current() = std::move(device);
}

double AudioDevice::UpdateDueIn() const {
    return std::numeric_limits<double>::infinity();
}

double OggVorbisLength(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return 0;
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const unsigned char kIdent[] = {0x01, 'v', 'o', 'r', 'b', 'i', 's'};
    std::uint32_t rate = 0;
    // The bound keeps the rate, bytes 12 to 15 from the match, inside the data.
    for (size_t i = 0; i + 16 <= data.size() && i < 4096; ++i) {
        if (std::memcmp(&data[i], kIdent, sizeof kIdent) == 0) {
            rate = static_cast<std::uint32_t>(ReadLE(&data[i + 12], 4));
            break;
        }
    }
    if (rate == 0) return 0;
    // The last page header holds the total sample count.
    for (size_t i = data.size() >= 27 ? data.size() - 27 : 0;; --i) {
        if (std::memcmp(&data[i], "OggS", 4) == 0) {
            auto granule = static_cast<std::int64_t>(ReadLE(&data[i + 6], 8));
            // 88200 samples at 44100 give 2 seconds; an all-ones granule reads as -1 and gives 0.
            return granule > 0 ? static_cast<double>(granule) / rate : 0;
        }
        // Tested here because the unsigned index would wrap below zero.
        if (i == 0) break;
    }
    return 0;
}

}  // namespace platform
