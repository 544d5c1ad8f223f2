#pragma once
// The product's own settings: the ad networks' identifiers, the push application id, the store
// numbers and package ids, the maker's names and hosts, the share title and short links. They live in
// "Settings/product.json" under the resources and nowhere in code. Each value is checked for its form
// when read; a value of the wrong form is left empty (with a warning naming its key), and whatever
// needs it then does nothing.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace sixrooms::services {

struct ProductSettings {
    // Banner network: ad unit ids, a 16-digit publisher number and a 10-digit unit number "P/U".
    std::string standardBannerUnit;
    std::string rectangleBannerUnit;
    // Rewarded-video and interstitial network: the application key, 8 hexadecimal digits.
    std::string videoAppKey;
    // In-house network: partner id (5 digits), media id (6 digits), spot ids (7 digits each).
    std::string housePartnerId;
    std::string houseMediaId;
    std::string houseBannerSpotId;
    std::string houseFullScreenSpotId;
    // Push notifications: the application id, a UUID (8-4-4-4-12 hexadecimal digits).
    std::string pushAppId;
    // Stores: hosts, the game's and the series' first title's store numbers and package ids, and the
    // maker's developer name and number.
    std::string iosStoreHost;
    std::string androidStoreHost;
    std::string gameStoreNumber;
    std::string gamePackageId;
    std::string seriesFirstStoreNumber;
    std::string seriesFirstPackageId;
    std::string developerName;
    std::string developerNumber;
    // The maker's web site host, social-network host and account.
    std::string makerWebHost;
    std::string socialHost;
    std::string socialAccount;
    // Share: the game's title and edition name, and the short links for Android and iPhone.
    std::string shareTitle;
    std::string shareEdition;
    std::string androidShareLink;
    std::string iphoneShareLink;

    // The settings of this product, read on first use from the engine's resource folder.
    static const ProductSettings& Get();
    // Reads settings from parsed JSON, checking every value's form.
    static ProductSettings FromJson(const nlohmann::json& json);
    // Uses these settings instead of the file's (tests).
    static void UseForTests(ProductSettings settings);
    // Forgets the settings read (tests).
    static void ResetForTests();
};

}  // namespace sixrooms::services
