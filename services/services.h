#pragma once
// The outside services' hooks into the headless script.
#include <string>

namespace platform {
class ScriptRunner;
}

namespace sixrooms::services {

// Adds the script commands that speak of the services:
//   ads reward|skip|none        what the viewer of a requested video does from now on
//   ad OPERATION                runs an AdController placement (ShowMovieAd, ShowInterstitial, ...)
//   share                       shares as the share button does
//   expect overlay NAME         the topmost stand-in overlay (VideoAd, InterstitialAd, HouseAd, ShareSheet)
//   expect no overlay           none is up
//   expect opened LINK          the last address opened is URL's LINK (GetStoreURL, PrivacyPolicyURL, ...)
void RegisterServiceCommands(platform::ScriptRunner& runner);
// From now on a requested video is watched to its reward ("reward"), closed early ("skip"), or there is
// none to show ("none").
void SetVideoOutcome(const std::string& outcome);
const std::string& VideoOutcome();

}  // namespace sixrooms::services
