#pragma once
// The device's facts and app-level notifications: system language, platform, pause and resume.
#include <functional>
#include <string>

namespace platform {

class System {
public:
    // The system language's English name ("Japanese", "English", ...), from the locale environment
    // (LC_ALL, LC_MESSAGES, LANG) unless an override is set.
    static std::string Language();
    static void SetLanguageOverride(const std::string& language);
    // The English name for a locale string such as "ja_JP.UTF-8"; "English" for unknown ones.
    static std::string LanguageFromLocale(const std::string& locale);

    // The app goes to the background (paused = true) or comes back; listeners are called in order.
    static int AddPauseListener(std::function<void(bool paused)> listener);
    static void RemovePauseListener(int id);
    static void NotifyPause(bool paused);
    static bool Paused();
};

}  // namespace platform
