#include "platform/web/web_saves.h"

#include <emscripten.h>

namespace platform::web {
namespace {

Store* watched = nullptr;
std::int64_t copiedChanges = 0;
double firstUncopied = -1;

// clang-format off
EM_JS(void, web_mount_saves, (const char* folder), {
    var path = UTF8ToString(folder);
    Module['sixroomsSavesLoaded'] = false;
    try { FS.mkdir(path); } catch (e) {}
    FS.mount(IDBFS, {}, path);
    FS.syncfs(true, function(err) {
        if (err) console.warn('saves could not be read: ' + err);
        Module['sixroomsSavesLoaded'] = true;
    });
    // One copy at a time; a copy asked for meanwhile follows the one running.
    var running = false, again = false;
    Module['sixroomsCopySaves'] = function() {
        if (running) { again = true; return; }
        running = true;
        FS.syncfs(false, function(err) {
            running = false;
            if (err) console.warn('saves could not be written: ' + err);
            if (again) { again = false; Module['sixroomsCopySaves'](); }
        });
    };
});
// clang-format on

// clang-format off
EM_JS(int, web_saves_loaded, (), { return Module['sixroomsSavesLoaded'] ? 1 : 0; });
// clang-format on

// clang-format off
EM_JS(void, web_copy_saves, (), { Module['sixroomsCopySaves'](); });
// clang-format on

}  // namespace

void WebSaves::MountAndLoad(const std::string& folder) {
    web_mount_saves(folder.c_str());
}

bool WebSaves::Loaded() {
    return web_saves_loaded() != 0;
}

void WebSaves::Watch(Store* store) {
    watched = store;
    copiedChanges = store ? store->ChangeCount() : 0;
    firstUncopied = -1;
}

void WebSaves::Poll(double now) {
    if (!watched || watched->ChangeCount() == copiedChanges) return;
    if (firstUncopied < 0) firstUncopied = now;
    if (now - firstUncopied >= kDelay) Flush();
}

void WebSaves::Flush() {
    if (!watched) return;
    watched->Checkpoint();
    copiedChanges = watched->ChangeCount();
    firstUncopied = -1;
    web_copy_saves();
}

}  // namespace platform::web
