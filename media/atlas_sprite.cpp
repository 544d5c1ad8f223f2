/*
 * Loads a sprite sheet once and hands out its pictures as small value copies, which Apply writes
 * onto a node's picture.
 */
#include "media/atlas_sprite.h"

#include "platform/core/log.h"

namespace sixrooms::media {

// `path_` must stay declared before `spriteDic`, whose loading reads it.
AtlasSprite::AtlasSprite(std::string path) : path_(std::move(path)), spriteDic(platform::SpriteAtlas::Load(path_)) {}

// Without a loaded sheet, every name counts as not found.
std::optional<Sprite> AtlasSprite::GetSprite(const std::string& imgName) const {
    const platform::SpriteFrame* frame = spriteDic ? spriteDic->Find(imgName) : nullptr;
    if (!frame) {
        platform::Log::Info("以下のspriteが見つかりません: " + imgName);
        return std::nullopt;
    }
    return Sprite{path_, imgName, spriteDic->NativeSize(*frame)};
}

void AtlasSprite::Apply(platform::Picture& picture, const std::optional<Sprite>& sprite) {
    if (sprite) {
        picture.sheet = sprite->sheet;
        picture.sprite = sprite->name;
        picture.nativeSize = sprite->nativeSize;
    } else {
        // The sheet and native size keep their old values here.
        picture.sprite.clear();
        picture.fill = false;  // an empty image shows nothing
    }
}

size_t AtlasSprite::Count() const { return spriteDic ? spriteDic->sprites.size() : 0; }

}  // namespace sixrooms::media
