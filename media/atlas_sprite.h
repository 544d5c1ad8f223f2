#pragma once
// A named collection of pictures from one sprite sheet, from which screens take pictures by name.
#include <memory>
#include <optional>
#include <string>

#include "platform/core/components.h"
#include "platform/core/sprite_atlas.h"

namespace sixrooms::media {

// A picture of a sheet: what an image needs to show it.
struct Sprite {
    std::string sheet;
    std::string name;
    platform::Vec2 nativeSize;
};

class AtlasSprite {
public:
    // Loads every picture of the sheet at `path` ("Images/Item_Texture").
    explicit AtlasSprite(std::string path);
    // The picture of that name, or none (with the log line "以下のspriteが見つかりません: " + name).
    std::optional<Sprite> GetSprite(const std::string& imgName) const;
    // Puts the picture (or, for none, an empty image) on a node's picture.
    static void Apply(platform::Picture& picture, const std::optional<Sprite>& sprite);
    const std::string& Path() const { return path_; }
    size_t Count() const;

private:
    std::string path_;
    std::shared_ptr<const platform::SpriteSheet> spriteDic;
};

}  // namespace sixrooms::media
