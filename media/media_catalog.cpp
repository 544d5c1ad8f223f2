/*
 * Makes the sound player and the two screen fitters known to the behaviour registry, under the
 * same names their ClassName methods return.
 */
#include "media/media_catalog.h"

#include "media/screen_fitting.h"
#include "media/sound.h"
#include "platform/core/registry.h"

namespace sixrooms::media {

void RegisterMediaBehaviours() {
    using platform::BehaviourRegistry;
    BehaviourRegistry::Register<SoundPlayer>("SoundPlayer");
    BehaviourRegistry::Register<CanvasSizeAjust>("CanvasSizeAjust");
    BehaviourRegistry::Register<SafeAreaAdjuster>("SafeAreaAdjuster");
}

}  // namespace sixrooms::media
