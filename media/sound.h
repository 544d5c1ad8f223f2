#pragma once
// The sound service: music, effects and voices by name. Playback arrives with the media work; start-up
// already calls Initialize.
#include <string>

namespace sixrooms::media {

class Sound {
public:
    static void Initialize();
    static bool IsInitialized();
};

}  // namespace sixrooms::media
