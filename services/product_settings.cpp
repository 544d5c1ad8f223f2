/*
 * Loads the product's settings once, checks the form of every value and keeps the result for the
 * process. Get reads the file on first use and hands the JSON to FromJson, which passes each value
 * through Read. Callers therefore get a whole struct whose fields are either well formed or empty.
 * A failed load is kept as well, as a struct of empty fields.
 */
#include "services/product_settings.h"

#include <optional>
#include <regex>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/template_loader.h"

namespace sixrooms::services {
namespace {

// Forms of the values. Names and titles are free text but single-line, as they go into links and texts.
const std::regex kAdUnit(R"(\d{16}/\d{10})");
// Read applies these with regex_match, which must cover the whole text, so they need no anchors:
// eight hexadecimal digits pass kAppKey, nine fail.
const std::regex kAppKey(R"([0-9a-fA-F]{8})");
const std::regex kPartner(R"(\d{5})");
const std::regex kMedia(R"(\d{6})");
const std::regex kSpot(R"(\d{7})");
const std::regex kUuid(R"([0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12})");
// At least two labels joined by dots, in lower case, none starting or ending with a hyphen: "a.b"
// passes; "a", "A.b" and "-a.b" fail. A scheme, port or path fails too.
const std::regex kHost(R"([a-z0-9]([a-z0-9-]*[a-z0-9])?(\.[a-z0-9]([a-z0-9-]*[a-z0-9])?)+)");
const std::regex kStoreNumber(R"(\d{6,12})");
// At least two parts, each starting with a letter: "a.b1" passes, "a.1b" fails.
const std::regex kPackage(R"([A-Za-z][A-Za-z0-9_]*(\.[A-Za-z][A-Za-z0-9_]*)+)");
const std::regex kDeveloperName(R"([A-Za-z0-9][A-Za-z0-9._-]{0,63})");
const std::regex kAccount(R"([A-Za-z0-9_]{1,15})");
// Only https, a host as in kHost, and a single path part; a query or a further slash fails.
const std::regex kShortLink(
    R"(https://[a-z0-9]([a-z0-9-]*[a-z0-9])?(\.[a-z0-9]([a-z0-9-]*[a-z0-9])?)+/[A-Za-z0-9_-]+)");

bool IsSingleLineText(const std::string& s) {
    // The limit counts bytes, not characters: at three UTF-8 bytes each, 26 kana fit (78 bytes)
    // and 27 do not.
    if (s.empty() || s.size() > 80) return false;
    // The bytes must be unsigned: where char is signed, UTF-8 bytes from 0x80 up would be negative
    // and fail the test for control characters.
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

// The text at section/key when it has the form; else "" and a warning naming the key.
std::string Read(const nlohmann::json& json, const char* section, const char* key,
                 const std::optional<std::regex>& form) {
    // This stays null when the section or key is absent, which lets the warning tell a missing
    // value from a malformed one. The contains checks come first because operator[] on const JSON
    // must not be given an absent key.
    const nlohmann::json* value = nullptr;
    if (json.is_object() && json.contains(section) && json[section].is_object() &&
        json[section].contains(key))
        value = &json[section][key];
    bool ok = value && value->is_string();
    std::string text = ok ? value->get<std::string>() : "";
    if (ok) ok = form ? std::regex_match(text, *form) : IsSingleLineText(text);
    if (!ok) {
        platform::Log::Warning(std::string("product settings: ") + section + "." + key +
                               (value ? " is not of the right form" : " is missing") +
                               "; what needs it does nothing");
        return "";
    }
    return text;
}

std::optional<ProductSettings>& Loaded() {
    // No value means "not read yet", which differs from a struct of empty fields left by a failed
    // load.
    static std::optional<ProductSettings> settings;
    return settings;
}

}  // namespace

ProductSettings ProductSettings::FromJson(const nlohmann::json& j) {
    ProductSettings s;
    s.standardBannerUnit = Read(j, "bannerNetwork", "standardBannerUnit", kAdUnit);
    s.rectangleBannerUnit = Read(j, "bannerNetwork", "rectangleBannerUnit", kAdUnit);
    s.videoAppKey = Read(j, "videoNetwork", "appKey", kAppKey);
    s.housePartnerId = Read(j, "houseNetwork", "partnerId", kPartner);
    s.houseMediaId = Read(j, "houseNetwork", "mediaId", kMedia);
    s.houseBannerSpotId = Read(j, "houseNetwork", "bannerSpotId", kSpot);
    s.houseFullScreenSpotId = Read(j, "houseNetwork", "fullScreenSpotId", kSpot);
    s.pushAppId = Read(j, "push", "appId", kUuid);
    s.iosStoreHost = Read(j, "store", "iosHost", kHost);
    s.androidStoreHost = Read(j, "store", "androidHost", kHost);
    s.gameStoreNumber = Read(j, "store", "gameStoreNumber", kStoreNumber);
    s.gamePackageId = Read(j, "store", "gamePackageId", kPackage);
    s.seriesFirstStoreNumber = Read(j, "store", "seriesFirstStoreNumber", kStoreNumber);
    s.seriesFirstPackageId = Read(j, "store", "seriesFirstPackageId", kPackage);
    s.developerName = Read(j, "store", "developerName", kDeveloperName);
    s.developerNumber = Read(j, "store", "developerNumber", kStoreNumber);
    s.makerWebHost = Read(j, "maker", "webHost", kHost);
    s.socialHost = Read(j, "maker", "socialHost", kHost);
    s.socialAccount = Read(j, "maker", "socialAccount", kAccount);
    // Without a pattern, Read falls back to the single-line text check.
    s.shareTitle = Read(j, "share", "title", std::nullopt);
    s.shareEdition = Read(j, "share", "edition", std::nullopt);
    s.androidShareLink = Read(j, "share", "androidLink", kShortLink);
    s.iphoneShareLink = Read(j, "share", "iphoneLink", kShortLink);
    return s;
}

const ProductSettings& ProductSettings::Get() {
    auto& loaded = Loaded();
    if (!loaded) {
        // A malformed value only warns in Read; an exception from the load ends here. Storing an
        // empty struct then means the file is not tried again and the error is logged once.
        try {
            loaded = FromJson(
                platform::TemplateLoader::Load(platform::Engine::Get().ResourceDir(), "Settings/product"));
        } catch (const std::exception& e) {
            platform::Log::Error(std::string("product settings cannot be read: ") + e.what() +
                                 "; the outside services do nothing");
            loaded = ProductSettings();
        }
    }
    return *loaded;
}

void ProductSettings::UseForTests(ProductSettings settings) {
    // Get finds a value present and leaves the file unread.
    Loaded() = std::move(settings);
}

void ProductSettings::ResetForTests() {
    // The next Get reads the file again. References obtained from Get before this call are no
    // longer valid.
    Loaded().reset();
}

}  // namespace sixrooms::services
