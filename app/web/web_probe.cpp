// What the page's automated test reads of the running game: the state as the headless dump gives it,
// and where a node is on the page, so that it can touch it as a finger would.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>

#include "frame/script_commands.h"
#include "platform/core/engine.h"
#include "platform/headless/engine_commands.h"

extern "C" {

// The state as JSON: scene, play values, stored keys.
EMSCRIPTEN_KEEPALIVE const char* sixrooms_state() {
    static std::string text;
    text = sixrooms::frame::DumpState().dump();
    return text.c_str();
}

// The centre of the topmost shown node of that name ("@Operation" for a button's operation) in CSS
// pixels of the page, as "x,y"; "" when none is on the screen.
EMSCRIPTEN_KEEPALIVE const char* sixrooms_where(const char* name) {
    static std::string text;
    std::string wanted(name);
    platform::Node* node = wanted.rfind('@', 0) == 0 ? platform::TopmostButton(wanted.substr(1))
                                                     : platform::TopmostShown(wanted);
    text.clear();
    if (!node) return text.c_str();
    auto& engine = platform::Engine::Get();
    auto& vp = engine.GetViewport();
    platform::Rect screen{0, 0, static_cast<float>(vp.ScreenWidth()), static_cast<float>(vp.ScreenHeight())};
    platform::Rect r = engine.HitRect(*node).Intersect(screen);
    if (r.Empty()) return text.c_str();
    double ratio = emscripten_get_device_pixel_ratio();
    text = std::to_string((r.x + r.w / 2) / ratio) + "," + std::to_string((r.y + r.h / 2) / ratio);
    return text.c_str();
}
}
