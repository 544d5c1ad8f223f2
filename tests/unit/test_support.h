#pragma once
// Shared set-up for unit tests: a fresh engine over the real resources, an in-memory save store, and
// a recorder of log lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/wiring.h"
#include "frame/black_out_controller.h"
#include "frame/initializer.h"
#include "frame/object_controller.h"
#include "media/sound.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/sprite_atlas.h"
#include "platform/core/store.h"
#include "platform/core/system.h"
#include "platform/core/template_loader.h"
#include "state/flag_model.h"
#include "state/user_data.h"

namespace sixrooms::test {

// Collects log lines while alive.
class LogRecorder {
public:
    LogRecorder() {
        id_ = platform::Log::AddListener([this](platform::LogLevel, const std::string& t) { lines.push_back(t); });
    }
    ~LogRecorder() { platform::Log::RemoveListener(id_); }
    int Count(const std::string& text) const {
        int n = 0;
        for (auto& l : lines) n += l == text ? 1 : 0;
        return n;
    }
    std::vector<std::string> lines;

private:
    int id_;
};

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetQuiet(true);
        platform::Engine::Reset();
        platform::TemplateLoader::ClearCache();
        app::WireGame();
        platform::Engine::Get().SetResourceDir(SIXROOMS_RESOURCE_DIR);
        store_ = platform::Store::Open("");
        state::UserData::UseStore(store_.get());
        state::UserData::ResetPlayState();
        state::FlagModel::Unload();
        state::FlagModelMiniGame::Unload();
        frame::Initializer::ResetForTests();
        frame::ObjectController::HideDictionary();
    }
    void TearDown() override {
        platform::Engine::Reset();
        state::UserData::UseStore(nullptr);
    }
    // Runs n frames of 1/60 s.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) platform::Engine::Get().Tick(1.f / 60.f);
    }
    // A new active root node.
    static platform::Node* Root(const std::string& name) {
        return platform::Engine::Get().AddRoot(platform::Node::Create(name));
    }
    std::unique_ptr<platform::Store> store_;
};

// For tests of whole screens: the baked pictures, Japanese texts, the fade layer, fresh sound registries.
class ScreenTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        media::Sound::ResetForTests();
        platform::SpriteAtlas::SetBakedDir(SIXROOMS_BAKED_DIR);
        frame::Initializer::language = "Japanese";
        auto* layer = platform::Engine::Get().Instantiate("Prefabs/BlackOut", nullptr);
        layer->survivesSceneLoad = true;
    }
    void TearDown() override {
        GameTest::TearDown();
        media::Sound::ResetForTests();
    }
};

}  // namespace sixrooms::test
