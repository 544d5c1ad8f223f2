#pragma once
// Start-up: chooses the text language, creates the long-lived nodes and the fade layer, once per process.
#include <string>

#include "platform/core/behaviour.h"

namespace sixrooms::frame {

class Initializer : public platform::Behaviour {
public:
    enum class PlatformMode { Auto = 0, Editor = 1, Android = 2, iOS = 3 };

    std::string ClassName() const override { return "Initializer"; }
    void Start() override;

    static bool isInitialized;
    static std::string language;
    // The platform this build reports; fixed per build.
    static PlatformMode platformMode();
    // True when Japanese texts and pictures are to be used.
    static bool IsJapanese() { return language == "Japanese"; }
    // The handler for tapped notifications; it ignores them.
    static void HandleNotificationOpened(const std::string& result);
    // Back to a fresh process (tests).
    static void ResetForTests();
};

// Waits for the start-up to finish, then opens the title scene without a fade.
class BootManager : public platform::Behaviour {
public:
    std::string ClassName() const override { return "BootManager"; }
    void Start() override;

private:
    platform::Sequence WaitInitialize();
};

}  // namespace sixrooms::frame
