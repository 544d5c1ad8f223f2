// The content the code names exists: every scene and view template builds (so every behaviour it
// names is registered), every picture a template shows is in its baked sheet, every clip is there.
#include <filesystem>
#include <set>

#include "platform/core/audio.h"
#include "platform/core/sprite_atlas.h"
#include "test_support.h"

namespace sixrooms::test {
namespace {
namespace fs = std::filesystem;

// Walks both folders to any depth and turns each .json file into a name relative to the resource
// folder, without its extension: root/Scenes/A.json becomes "Scenes/A". The generic form keeps
// forward slashes on every platform, which the "Scenes/" prefix check in the test relies on.
std::vector<std::string> TemplatePaths() {
    std::vector<std::string> paths;
    fs::path root = SIXROOMS_RESOURCE_DIR;
    for (const char* folder : {"Scenes", "Prefabs"}) {
        for (auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (entry.path().extension() != ".json") continue;
            auto relative = fs::relative(entry.path(), root).replace_extension("");
            paths.push_back(relative.generic_string());
        }
    }
    return paths;
}

// Recurses depth first through both "children" and "roots", so one call on the top of a scene or a
// prefab reaches every nested node. The set keeps a picture used by several nodes of a template to
// one entry.
void CollectPictures(const nlohmann::json& node, std::set<std::pair<std::string, std::string>>& out) {
    if (node.contains("picture")) {
        // A missing key reads as an empty string instead of throwing; a picture without a sprite
        // is skipped.
        auto sprite = node["picture"].value("sprite", "");
        if (!sprite.empty()) out.insert({node["picture"].value("sheet", ""), sprite});
    }
    for (const char* list : {"children", "roots"})
        if (node.contains(list))
            for (auto& child : node[list]) CollectPictures(child, out);
}

class ContentTest : public GameTest {};

TEST_F(ContentTest, EveryTemplateBuildsAndItsPicturesAreBaked) {
    platform::SpriteAtlas::SetBakedDir(SIXROOMS_BAKED_DIR);
    auto paths = TemplatePaths();
    // With no templates found, the loop below would pass without checking anything.
    ASSERT_FALSE(paths.empty());
    for (auto& path : paths) {
        const nlohmann::json* json = nullptr;
        // ASSERT rather than EXPECT, because the pointer is dereferenced right after. It points at
        // what Load returns by reference, so nothing is copied.
        ASSERT_NO_THROW(json = &platform::TemplateLoader::Load(SIXROOMS_RESOURCE_DIR, path)) << path;
        // A scene file holds a list of roots that are built one by one; a prefab file is itself
        // the single node to build.
        if (path.rfind("Scenes/", 0) == 0) {
            for (auto& root : (*json)["roots"]) EXPECT_NO_THROW(platform::TemplateLoader::Build(root)) << path;
        } else {
            EXPECT_NO_THROW(platform::TemplateLoader::Build(*json)) << path;
        }
        std::set<std::pair<std::string, std::string>> pictures;
        CollectPictures(*json, pictures);
        for (auto& [sheet, sprite] : pictures) {
            auto baked = platform::SpriteAtlas::Load(sheet);
            // Stops the test here, since the next line dereferences the sheet.
            ASSERT_TRUE(baked) << path << ": sheet " << sheet;
            EXPECT_TRUE(baked->Find(sprite)) << path << ": picture " << sheet << "/" << sprite;
        }
    }
}

TEST_F(ContentTest, EverySoundTheGamePlaysIsAnOriginalClip) {
    const char* music[] = {"Title", "manga", "game", "game1"};
    const char* effects[] = {"pyoko", "mono_in", "small_door", "driver", "tonkachi", "holy", "Katudon", "bom",
                             "fanfare", "stupid", "Owari", "Thinking", "answer", "hazure", "item_get", "eat",
                             "key_open", "nuno"};
    fs::path root = SIXROOMS_RESOURCE_DIR;
    for (const char* name : music) {
        double length = platform::OggVorbisLength(root / "Sounds/BGM" / (std::string(name) + ".ogg"));
        // Music must last from 20 to 40 seconds, both ends included; the effects below must fall
        // strictly between 0.05 and 5 seconds.
        EXPECT_GE(length, 20) << name;
        EXPECT_LE(length, 40) << name;
    }
    for (const char* name : effects) {
        double length = platform::OggVorbisLength(root / "Sounds/SE" / (std::string(name) + ".ogg"));
        EXPECT_GT(length, 0.05) << name;
        EXPECT_LT(length, 5) << name;
    }
}

}  // namespace
}  // namespace sixrooms::test
