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

    // The app leaves the front (paused = true) or is back in front; listeners are called in order.
    static int AddPauseListener(std::function<void(bool paused)> listener);
    static void RemovePauseListener(int id);
    // The device sends the app to the background or brings it back. While paused the device runs no frames.
    static void NotifyPause(bool paused);
    static bool Paused();
    // Another app drawn inside this one (a stand-in full-screen ad or share sheet) starts or stops
    // covering it; covers may overlap. For the game this is a departure and a return as to the background,
    // but the device keeps running frames for the cover. The listeners hear one pause when the app stops
    // being in front, for either reason, and one resume when it is in front again.
    static void NotifyCovered(bool covered);
    static bool InFront();
};

}  // namespace platform
