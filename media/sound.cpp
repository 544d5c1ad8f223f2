#include "media/sound.h"

namespace sixrooms::media {
namespace {
bool gInitialized = false;
}
void Sound::Initialize() { gInitialized = true; }
bool Sound::IsInitialized() { return gInitialized; }
}  // namespace sixrooms::media
