#include "platform/core/sprite_atlas.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace platform {
namespace {
struct AtlasState {
    std::filesystem::path bakedDir;
    int preferredScale = 1;
    std::map<std::string, std::shared_ptr<const SpriteSheet>> cache;
};
AtlasState& State() {
    static AtlasState state;
    return state;
}

std::shared_ptr<SpriteSheet> ReadIndex(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return nullptr;
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("sprite index is malformed: " + file.string());
        return nullptr;
    }
    auto sheet = std::make_shared<SpriteSheet>();
    sheet->name = j.value("sheet", "");
    sheet->scale = j.value("scale", 1);
    // Held in locals: iterating the temporaries that value() returns would read freed memory.
    const nlohmann::json pages = j.value("pages", nlohmann::json::array());
    const nlohmann::json sprites = j.value("sprites", nlohmann::json::object());
    for (auto& page : pages) sheet->pages.push_back(file.parent_path() / page.get<std::string>());
    for (auto& [name, s] : sprites.items()) {
        SpriteFrame f;
        f.page = s.value("page", 0);
        f.x = s.value("x", 0);
        f.y = s.value("y", 0);
        f.w = s.value("w", 0);
        f.h = s.value("h", 0);
        f.trimX = s.value("trimX", 0);
        f.trimY = s.value("trimY", 0);
        f.canvasW = s.value("canvasW", 0.f);
        f.canvasH = s.value("canvasH", 0.f);
        sheet->sprites[name] = f;
    }
    return sheet;
}
}  // namespace

const SpriteFrame* SpriteSheet::Find(const std::string& sprite) const {
    auto it = sprites.find(sprite);
    return it == sprites.end() ? nullptr : &it->second;
}

Vec2 SpriteSheet::NativeSize(const SpriteFrame& frame) const {
    // The picture's own size is its drawing canvas; the trimmed part sits inside it.
    if (frame.canvasW > 0 && frame.canvasH > 0) return {frame.canvasW, frame.canvasH};
    return {static_cast<float>(frame.w) / static_cast<float>(scale), static_cast<float>(frame.h) / static_cast<float>(scale)};
}

void SpriteAtlas::SetBakedDir(std::filesystem::path dir) {
    State().bakedDir = std::move(dir);
    State().cache.clear();
}

const std::filesystem::path& SpriteAtlas::BakedDir() { return State().bakedDir; }

void SpriteAtlas::SetPreferredScale(int scale) {
    if (scale < 1) scale = 1;
    if (State().preferredScale == scale) return;
    State().preferredScale = scale;
    State().cache.clear();
}

int SpriteAtlas::PreferredScale() { return State().preferredScale; }

std::shared_ptr<const SpriteSheet> SpriteAtlas::Load(const std::string& sheetPath) {
    auto& s = State();
    auto it = s.cache.find(sheetPath);
    if (it != s.cache.end()) return it->second;
    std::string name = std::filesystem::path(sheetPath).filename().string();
    std::filesystem::path folder = s.bakedDir / sheetPath;
    std::shared_ptr<SpriteSheet> chosen;
    // The largest scale not above the preferred one, else the smallest baked one.
    for (int scale = s.preferredScale; scale >= 1 && !chosen; --scale)
        chosen = ReadIndex(folder / (name + "@" + std::to_string(scale) + "x.json"));
    for (int scale = s.preferredScale + 1; scale <= 4 && !chosen; ++scale)
        chosen = ReadIndex(folder / (name + "@" + std::to_string(scale) + "x.json"));
    if (!chosen) Log::Error("no baked sprite sheet for " + sheetPath + " under " + s.bakedDir.string());
    s.cache[sheetPath] = chosen;
    return chosen;
}

void SpriteAtlas::ClearCache() { State().cache.clear(); }

namespace {
struct UnloadListeners {
    int nextId = 1;
    std::map<int, SpriteAtlas::UnloadListener> listeners;
};
// Kept for the whole process, so devices torn down at exit can still unregister.
UnloadListeners& Listeners() {
    static auto* listeners = new UnloadListeners();
    return *listeners;
}
}  // namespace

void SpriteAtlas::Unload(const std::string& sheetPath) {
    auto& s = State();
    auto it = s.cache.find(sheetPath);
    if (it == s.cache.end()) return;
    auto sheet = it->second;
    s.cache.erase(it);
    if (!sheet) return;
    auto listeners = Listeners().listeners;
    for (auto& [id, fn] : listeners) fn(sheet->pages);
}

int SpriteAtlas::AddUnloadListener(UnloadListener listener) {
    auto& l = Listeners();
    int id = l.nextId++;
    l.listeners[id] = std::move(listener);
    return id;
}

void SpriteAtlas::RemoveUnloadListener(int id) {
    Listeners().listeners.erase(id);
}

}  // namespace platform
