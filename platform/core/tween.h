#pragma once
namespace platform {
class TweenManager { public: void Update(float dt); void KillAll(); };
}
