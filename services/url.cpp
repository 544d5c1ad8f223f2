/*
 * Builds the game's web addresses from the product settings and hands them to the device to open.
 * The overloads without a mode pass on the current platform mode; the others choose the iOS or the
 * Android form, each with its own settings. Every builder ends in Join, which gives "" instead of
 * a partial address when a required setting is empty.
 */
#include "services/url.h"

#include <initializer_list>

#include "platform/services/device.h"
#include "services/product_settings.h"

namespace sixrooms::services {
namespace {

// "" when any part is missing, else the parts joined.
std::string Join(std::initializer_list<std::string> parts,
                 std::initializer_list<const std::string*> required) {
    // The required settings are listed apart from the pieces, so a setting added to an address
    // must go into both lists; otherwise an empty value would leave a gap in the result.
    for (const std::string* r : required)
        if (r->empty()) return "";
    std::string out;
    for (auto& p : parts) out += p;
    return out;
}

// Percent-encodes everything but unreserved characters, so a setting can never add a path or query part.
std::string Encode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Works byte by byte, so one UTF-8 character can become several escapes: é is the bytes C3 A9
    // and turns into %C3%A9. The unsigned type keeps bytes above 127 positive, which the index c
    // >> 4 needs.
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string IosStorePage(const std::string& storeNumber) {
    const auto& s = ProductSettings::Get();
    // The host and the number go in without Encode, so both must already be in the form an address
    // takes.
    return Join({"https://", s.iosStoreHost, "/jp/app/-/id", storeNumber, "?mt=8"},
                {&s.iosStoreHost, &storeNumber});
}

std::string AndroidStorePage(const std::string& packageId) {
    const auto& s = ProductSettings::Get();
    return Join({"https://", s.androidStoreHost, "/store/apps/details?id=", Encode(packageId)},
                {&s.androidStoreHost, &packageId});
}

}  // namespace

std::string URL::GetStoreURL() {
    return GetStoreURL(frame::Initializer::platformMode());
}
std::string URL::OtherAppURL() {
    return OtherAppURL(frame::Initializer::platformMode());
}
std::string URL::Orvane1URL() {
    return Orvane1URL(frame::Initializer::platformMode());
}

std::string URL::GetStoreURL(PlatformMode mode) {
    const auto& s = ProductSettings::Get();
    // Each platform has its own identifier, so one store's address can be "" while the other's is
    // complete.
    return mode == PlatformMode::iOS ? IosStorePage(s.gameStoreNumber) : AndroidStorePage(s.gamePackageId);
}

std::string URL::OtherAppURL(PlatformMode mode) {
    const auto& s = ProductSettings::Get();
    // The iOS form needs the developer's number as well as the name, while the Android form uses
    // the name alone; an empty number therefore blanks only the iOS address.
    if (mode == PlatformMode::iOS) {
        return Join({"https://", s.iosStoreHost, "/jp/developer/", Encode(s.developerName), "/id",
                     s.developerNumber, "?mt=8"},
                    {&s.iosStoreHost, &s.developerName, &s.developerNumber});
    }
    return Join({"https://", s.androidStoreHost, "/store/apps/developer?id=", Encode(s.developerName)},
                {&s.androidStoreHost, &s.developerName});
}

std::string URL::Orvane1URL(PlatformMode mode) {
    const auto& s = ProductSettings::Get();
    return mode == PlatformMode::iOS ? IosStorePage(s.seriesFirstStoreNumber)
                                     : AndroidStorePage(s.seriesFirstPackageId);
}

std::string URL::GetTwitterURL() {
    const auto& s = ProductSettings::Get();
    return Join({"https://", s.socialHost, "/", Encode(s.socialAccount), "?lang=ja"},
                {&s.socialHost, &s.socialAccount});
}

std::string URL::PrivacyPolicyURL() {
    const auto& s = ProductSettings::Get();
    return Join({"https://", s.makerWebHost, "/privacy.html"}, {&s.makerWebHost});
}

void URL::Open(const std::string& url) {
    platform::Device::OpenAddress(url);
}

}  // namespace sixrooms::services
