#pragma once
// Draws the engine's shown nodes through an SDL renderer: pictures from baked sheets, solid fills and
// text labels, fitted to the screen by the viewport. Used by the window and by headless screenshots.
#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace platform {

class SceneRenderer {
public:
    explicit SceneRenderer(SDL_Renderer* renderer);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears to the letterbox colour and draws every shown node in drawing order.
    void Draw(Engine& engine);
    // The font file used for labels (a Japanese-capable one), or empty when none was found.
    static std::filesystem::path FontFile();

private:
    struct TextLines {
        std::vector<SDL_Texture*> lines;
        std::vector<SDL_Point> sizes;
        int lineSkip = 0;
        bool used = true;
    };
    void DrawPicture(const Node& node, const SDL_FRect& rect, float angle);
    void DrawText(const Node& node, const SDL_FRect& rect, float scale);
    SDL_Texture* PageTexture(const std::filesystem::path& page);
    void FreePages(const std::vector<std::filesystem::path>& pages);
    TTF_Font* Font(int pixelSize);
    TextLines& Lines(const TextLabel& label, int pixelSize, float width);

    SDL_Renderer* renderer_;
    std::map<std::string, SDL_Texture*> pages_;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::string, TextLines> texts_;
    int unloadListener_ = 0;
};

}  // namespace platform
