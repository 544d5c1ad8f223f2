/*
 * Keeps one process-wide record of what the app has installed, and looks it up on every request,
 * so a hook set later counts from the next call. An address passes IsOpenableAddress before it is
 * recorded or handed to the opener. A screenshot's outcome rests on the text its hook returns:
 * empty means success.
 */
#include "platform/services/device.h"

#include <system_error>

#include "platform/core/log.h"

namespace platform {
namespace {
struct DeviceHooks {
    std::filesystem::path dataDir;
    Device::Screenshotter screenshotter;
    Device::TextHandler opener;
    Device::TextHandler clipboard;
    std::string lastOpened;
};
// Built on first use, so a setter may run before main without meeting an unbuilt record.
DeviceHooks& Hooks() {
    static DeviceHooks hooks;
    return hooks;
}
}  // namespace

void Device::SetDataDir(std::filesystem::path dir) {
    Hooks().dataDir = std::move(dir);
}
const std::filesystem::path& Device::DataDir() {
    return Hooks().dataDir;
}

void Device::SetScreenshotter(Screenshotter screenshotter) {
    Hooks().screenshotter = std::move(screenshotter);
}

bool Device::Screenshot(const std::filesystem::path& file) {
    if (!Hooks().screenshotter) {
        Log::Warning("no screenshot can be taken on this device");
        return false;
    }
    // A failed removal is ignored; the screenshotter's own result decides.
    std::error_code ec;
    std::filesystem::remove(file, ec);  // an old picture must not pass for the new one
    std::string error = Hooks().screenshotter(file.string());
    if (!error.empty()) {
        Log::Warning("screenshot " + file.string() + " failed: " + error);
        return false;
    }
    return true;
}

void Device::SetAddressOpener(TextHandler opener) {
    Hooks().opener = std::move(opener);
}

bool Device::IsOpenableAddress(const std::string& url) {
    const bool https = url.rfind("https://", 0) == 0, http = url.rfind("http://", 0) == 0;
    const size_t schemeLength = https ? 8 : http ? 7 : 0;
    if (schemeLength == 0 || url.size() == schemeLength) return false;
    // Unsigned, so UTF-8 bytes from 0x80 up do not turn negative and count as control characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

void Device::OpenAddress(const std::string& url) {
    if (!IsOpenableAddress(url)) {
        Log::Warning("refused to open an address that is not a plain web address");
        return;
    }
    // Recorded even with no opener set; a refused address leaves the previous one.
    Hooks().lastOpened = url;
    if (Hooks().opener) {
        Hooks().opener(url);
    } else {
        Log::Info("open address: no browser on this device, the address is not opened");
    }
}

const std::string& Device::LastOpenedAddress() {
    return Hooks().lastOpened;
}

void Device::SetClipboardWriter(TextHandler writer) {
    Hooks().clipboard = std::move(writer);
}

void Device::SetClipboard(const std::string& text) {
    if (Hooks().clipboard) {
        Hooks().clipboard(text);
    } else {
        Log::Info("clipboard: " + std::to_string(text.size()) + " bytes copied");
    }
}

void Device::ResetForTests() {
    Hooks() = DeviceHooks();
}

}  // namespace platform
