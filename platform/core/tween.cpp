#include "platform/core/tween.h"
namespace platform { void TweenManager::Update(float) {} void TweenManager::KillAll() {} }
