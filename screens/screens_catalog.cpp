#include "screens/screens_catalog.h"

#include "platform/core/registry.h"
#include "screens/game_popups.h"
#include "screens/manga_scene_manager.h"
#include "screens/review_controller.h"
#include "screens/stand_in_screens.h"
#include "screens/title_animation_controller.h"
#include "screens/title_manager.h"

namespace sixrooms::screens {

void RegisterScreenBehaviours() {
    using platform::BehaviourRegistry;
    BehaviourRegistry::Register<TitleManager>("TitleManager");
    BehaviourRegistry::Register<TitleAnimationController>("TitleAnimationController");
    BehaviourRegistry::Register<LogoAnimationController>("LogoAnimationController");
    BehaviourRegistry::Register<ContinueController>("ContinueController");
    BehaviourRegistry::Register<MangaSceneManager>("MangaSceneManager");
    BehaviourRegistry::Register<SynopsisController>("SynopsisController");
    BehaviourRegistry::Register<ReviewController>("ReviewController");
    BehaviourRegistry::Register<Tutorial1Controller>("Tutorial1Controller");
    BehaviourRegistry::Register<MiniGameController>("MiniGameController");
    BehaviourRegistry::Register<OpenMiniGameController>("OpenMiniGameController");
    BehaviourRegistry::Register<ClearController>("ClearController");
    BehaviourRegistry::Register<GameOverAnimationController>("GameOverAnimationController");
    BehaviourRegistry::Register<HintManager>("HintManager");
    BehaviourRegistry::Register<MovieAdBeforeManager>("MovieAdBeforeManager");
    BehaviourRegistry::Register<ClearManager>("ClearManager");
}

}  // namespace sixrooms::screens
