#pragma once
// The web addresses the game's buttons open: its store page, the maker's page of apps, the store page
// of the series' first title, the maker's social-network page and the privacy policy. Store addresses
// take the iOS form in iOS platform mode and the Android form otherwise. Every part comes from the
// product settings; an address with a missing part is "" (and opening "" does nothing).
#include <string>

#include "frame/initializer.h"

namespace sixrooms::services {

class URL {
public:
    using PlatformMode = frame::Initializer::PlatformMode;

    // The addresses for this build's platform mode.
    static std::string GetStoreURL();
    static std::string OtherAppURL();
    static std::string Orvane1URL();
    static std::string GetTwitterURL();
    static std::string PrivacyPolicyURL();

    // The same for a given platform mode.
    static std::string GetStoreURL(PlatformMode mode);
    static std::string OtherAppURL(PlatformMode mode);
    static std::string Orvane1URL(PlatformMode mode);

    // Opens an address with the platform's facility (the browser or the store app).
    static void Open(const std::string& url);
};

}  // namespace sixrooms::services
