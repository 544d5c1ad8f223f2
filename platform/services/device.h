#pragma once
// The device's facilities beyond the scene: the app's persistent data folder, a screenshot file of the
// current frame, opening an address with the system's handler, and the clipboard. The app sets them at
// start-up (the window's or the headless run's); one left unset does nothing but write a log line, so
// headless runs and tests can see what would have happened.
#include <filesystem>
#include <functional>
#include <string>

namespace platform {

class Device {
public:
    // Writes the current frame as a PNG to the file; returns "" or an error text.
    using Screenshotter = std::function<std::string(const std::string& file)>;
    // Takes one text (an address, a clipboard content).
    using TextHandler = std::function<void(const std::string& text)>;

    // The app's persistent data folder; empty until the app sets it.
    static void SetDataDir(std::filesystem::path dir);
    static const std::filesystem::path& DataDir();

    // How the current frame is written to a file.
    static void SetScreenshotter(Screenshotter screenshotter);
    // Writes the current frame to `file`; false, with a log line, when it could not.
    static bool Screenshot(const std::filesystem::path& file);

    // The system's handler for web addresses (the desktop's browser).
    static void SetAddressOpener(TextHandler opener);
    // Opens an http(s) address with no blanks or control characters in it; anything else is refused
    // with a warning. With no opener set, only a log line says so. The log never shows the address.
    static void OpenAddress(const std::string& url);
    // The last address OpenAddress accepted ("" for none), for scripts and tests.
    static const std::string& LastOpenedAddress();
    // True for the addresses OpenAddress accepts.
    static bool IsOpenableAddress(const std::string& url);

    // The system clipboard.
    static void SetClipboardWriter(TextHandler writer);
    static void SetClipboard(const std::string& text);

    // Back to nothing set (tests).
    static void ResetForTests();
};

}  // namespace platform
