// Links, the product settings they are built from, the screenshot share, analytics events and the
// push set-up.
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "platform/core/sprite_atlas.h"
#include "platform/services/device.h"
#include "platform/services/service_slot.h"
#include "services/analytics.h"
#include "services/product_settings.h"
#include "services/push_notifications.h"
#include "services/share_controller.h"
#include "services/stand_in_share_sheet.h"
#include "services/stand_in_view.h"
#include "services/url.h"
#include "test_support.h"

namespace sixrooms::test {
namespace {
using services::ProductSettings;
using services::URL;
using Mode = frame::Initializer::PlatformMode;
using Lines = std::vector<std::string>;

// Every test gets fresh product settings, a fresh device and an empty folder of its own. The
// folder is not handed to the device here, since some tests check what happens without one.
class LinksTest : public GameTest {
protected:
    // The share test calls this again for each of its cases, so it has to work on a fixture that
    // is already set up: it resets the static state and empties the folder instead of expecting
    // either to be new.
    void SetUp() override {
        GameTest::SetUp();
        ProductSettings::ResetForTests();
        platform::Device::ResetForTests();
        dataDir =
            std::filesystem::path(::testing::TempDir()) /
            ("services_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
    }
    void TearDown() override {
        // Settings and device are static, so openers and writers that capture a test's local
        // variables would still be installed after the test without this reset.
        platform::Device::ResetForTests();
        ProductSettings::ResetForTests();
        GameTest::TearDown();
    }
    static const ProductSettings& Settings() { return ProductSettings::Get(); }
    // Presses and releases at the centre of the shown node of that name, and runs that frame.
    static void TapAt(const std::string& name) {
        auto& engine = platform::Engine::Get();
        platform::Node* node = engine.FindActive(name);
        // A failed ASSERT leaves only this helper and not the calling test. It keeps the missing
        // node from being used below.
        ASSERT_NE(node, nullptr) << name;
        platform::Rect r = engine.ScreenRect(*node);
        engine.QueuePointer({platform::PointerAction::Down, r.x + r.w / 2, r.y + r.h / 2});
        engine.QueuePointer({platform::PointerAction::Up, r.x + r.w / 2, r.y + r.h / 2});
        Frames(1);
    }
    std::filesystem::path dataDir;
    LogRecorder log;
};

// A PNG header of the given size: all that the share sheet reads of a picture.
void WritePngHeader(const std::string& file, unsigned w, unsigned h) {
    // Binary mode keeps the '\n' bytes as they are. In text mode Windows would write two bytes for
    // each and spoil the header.
    std::ofstream out(file, std::ios::binary);
    const unsigned char head[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                  0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    out.write(reinterpret_cast<const char*>(head), sizeof head);
    // PNG stores both sizes as four bytes with the highest first. A width of 750 is 0x02EE and is
    // written as 00 02 EE after another 00, and a height of 1334 ends in 05 36.
    for (unsigned v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) out.put(static_cast<char>((v >> shift) & 0xff));
    const unsigned char rest[] = {8, 6, 0, 0, 0, 0, 0, 0, 0};
    out.write(reinterpret_cast<const char*>(rest), sizeof rest);
}

TEST_F(LinksTest, StoreAddressesTakeTheFormOfThePlatformMode) {
    const auto& s = Settings();
    struct Case {
        std::string name;
        std::function<std::string(Mode)> link;
        std::string ios, android;
    };
    // Each expected address is built from the loaded settings and not written out, so the test
    // holds the shape of the links and survives a change of the values. The social and privacy
    // links ignore the mode and have the same text in both columns.
    const Case cases[] = {
        {"GetStoreURL", [](Mode m) { return URL::GetStoreURL(m); },
         "https://" + s.iosStoreHost + "/jp/app/-/id" + s.gameStoreNumber + "?mt=8",
         "https://" + s.androidStoreHost + "/store/apps/details?id=" + s.gamePackageId},
        {"OtherAppURL", [](Mode m) { return URL::OtherAppURL(m); },
         "https://" + s.iosStoreHost + "/jp/developer/" + s.developerName + "/id" + s.developerNumber +
             "?mt=8",
         "https://" + s.androidStoreHost + "/store/apps/developer?id=" + s.developerName},
        {"Orvane1URL", [](Mode m) { return URL::Orvane1URL(m); },
         "https://" + s.iosStoreHost + "/jp/app/-/id" + s.seriesFirstStoreNumber + "?mt=8",
         "https://" + s.androidStoreHost + "/store/apps/details?id=" + s.seriesFirstPackageId},
        {"GetTwitterURL", [](Mode) { return URL::GetTwitterURL(); },
         "https://" + s.socialHost + "/" + s.socialAccount + "?lang=ja",
         "https://" + s.socialHost + "/" + s.socialAccount + "?lang=ja"},
        {"PrivacyPolicyURL", [](Mode) { return URL::PrivacyPolicyURL(); },
         "https://" + s.makerWebHost + "/privacy.html", "https://" + s.makerWebHost + "/privacy.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.link(Mode::iOS), c.ios);
        // Only iOS has a form of its own: Auto and Editor give the Android address too.
        for (Mode other : {Mode::Android, Mode::Auto, Mode::Editor}) EXPECT_EQ(c.link(other), c.android);
        EXPECT_TRUE(platform::Device::IsOpenableAddress(c.ios));
    }
    // This build reports Android.
    EXPECT_EQ(URL::GetStoreURL(), URL::GetStoreURL(Mode::Android));
    EXPECT_EQ(URL::OtherAppURL(), URL::OtherAppURL(Mode::Android));
    EXPECT_EQ(URL::Orvane1URL(), URL::Orvane1URL(Mode::Android));
}

TEST_F(LinksTest, AddressesOpenThroughTheDeviceAndNothingElseIsOpened) {
    Lines opened;
    platform::Device::SetAddressOpener([&opened](const std::string& url) { opened.push_back(url); });
    URL::Open(URL::PrivacyPolicyURL());
    EXPECT_EQ(opened, Lines{URL::PrivacyPolicyURL()});
    EXPECT_EQ(platform::Device::LastOpenedAddress(), URL::PrivacyPolicyURL());
    // Each entry breaks one rule: nothing at all, no host, a scheme other than https, white space
    // or a line break inside, or a dash in front. The opener must not see any of them, so the list
    // stays at the one address opened before.
    for (const std::string bad :
         {"", "https://", "file:///etc/passwd", "javascript:alert(1)", "https://a b.example",
          "https://x.example/\n--flag", "https://x.example/\t", "-https://x.example"}) {
        URL::Open(bad);
        EXPECT_EQ(opened.size(), 1u) << bad;
    }
    // One refusal for each of the eight entries. A refused address does not replace the last
    // opened one either.
    EXPECT_EQ(log.Count("refused to open an address that is not a plain web address"), 8);
    EXPECT_EQ(platform::Device::LastOpenedAddress(), URL::PrivacyPolicyURL());
}

TEST_F(LinksTest, ProductSettingsKeepOnlyValuesOfTheRightForm) {
    const auto& real = Settings();
    // Pointers to the fields avoid copying each string. An empty field would mean that the shipped
    // settings file lacks the value or has it in the wrong form.
    for (const std::string* value : {&real.standardBannerUnit,
                                     &real.rectangleBannerUnit,
                                     &real.videoAppKey,
                                     &real.housePartnerId,
                                     &real.houseMediaId,
                                     &real.houseBannerSpotId,
                                     &real.houseFullScreenSpotId,
                                     &real.pushAppId,
                                     &real.iosStoreHost,
                                     &real.androidStoreHost,
                                     &real.gameStoreNumber,
                                     &real.gamePackageId,
                                     &real.seriesFirstStoreNumber,
                                     &real.seriesFirstPackageId,
                                     &real.developerName,
                                     &real.developerNumber,
                                     &real.makerWebHost,
                                     &real.socialHost,
                                     &real.socialAccount,
                                     &real.shareTitle,
                                     &real.shareEdition,
                                     &real.androidShareLink,
                                     &real.iphoneShareLink})
        EXPECT_FALSE(value->empty());
    // The message after << is evaluated only when the check fails, which is when there is a first
    // line to print.
    EXPECT_EQ(log.lines.size(), 0u) << log.lines.front();

    const nlohmann::json file = platform::TemplateLoader::Load(SIXROOMS_RESOURCE_DIR, "Settings/product");
    struct Case {
        const char* section;
        const char* key;
        nlohmann::json value;
        // A pointer to a member lets each case name the field its JSON key ends up in, so a single
        // loop can check them all.
        std::string ProductSettings::*field;
    };
    // Each case spoils one value in its own way: a number in place of a string, a path behind a
    // host name, an "&" or "?" that would add to a query, a line break in a title, http in place
    // of https. The null in the last case stands for a key that is absent.
    const Case cases[] = {
        {"bannerNetwork", "standardBannerUnit", "1234/5678", &ProductSettings::standardBannerUnit},
        {"bannerNetwork", "rectangleBannerUnit", 12345, &ProductSettings::rectangleBannerUnit},
        {"videoNetwork", "appKey", "0a1b2c3", &ProductSettings::videoAppKey},
        {"videoNetwork", "appKey", "0a1b2c3g", &ProductSettings::videoAppKey},
        {"houseNetwork", "partnerId", "1234", &ProductSettings::housePartnerId},
        {"houseNetwork", "fullScreenSpotId", "12345678", &ProductSettings::houseFullScreenSpotId},
        {"push", "appId", "00000000-0000-0000-0000-00000000000", &ProductSettings::pushAppId},
        {"store", "iosHost", "apps.example.com/evil", &ProductSettings::iosStoreHost},
        {"store", "androidHost", "localhost", &ProductSettings::androidStoreHost},
        {"store", "gamePackageId", "com.example.x&id=y", &ProductSettings::gamePackageId},
        {"store", "gameStoreNumber", "12a456789", &ProductSettings::gameStoreNumber},
        {"store", "developerName", "../../admin", &ProductSettings::developerName},
        {"maker", "socialAccount", "name?x=1", &ProductSettings::socialAccount},
        {"share", "title", "two\nlines", &ProductSettings::shareTitle},
        {"share", "androidLink", "http://go.example.com/x", &ProductSettings::androidShareLink},
        {"share", "iphoneLink", "https://go.example.com/x?y=1", &ProductSettings::iphoneShareLink},
        {"share", "edition", nullptr, &ProductSettings::shareEdition},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "." + c.key + " = " + c.value.dump());
        nlohmann::json changed = file;
        if (c.value.is_null()) {
            // Null marks a missing key, so the key is removed. Storing the null would test a key
            // that is present with a wrong type.
            changed[c.section].erase(c.key);
        } else {
            changed[c.section][c.key] = c.value;
        }
        // Cleared for each case, so that the one line expected below belongs to this value.
        log.lines.clear();
        ProductSettings s = ProductSettings::FromJson(changed);
        // A value of the wrong form becomes "" and does not make the load fail. The rest of the
        // file is still used, as the check of makerWebHost shows.
        EXPECT_EQ(s.*(c.field), "");
        EXPECT_EQ(s.makerWebHost, real.makerWebHost);  // the others stay
        // An ASSERT because the next line reads the first entry. That entry has to name section
        // and key, so the wrong value can be found in the file.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(std::string(c.section) + "." + c.key), std::string::npos);
    }
}

TEST_F(LinksTest, AddressWithAPartMissingIsEmptyAndOpensNothing) {
    nlohmann::json changed = platform::TemplateLoader::Load(SIXROOMS_RESOURCE_DIR, "Settings/product");
    changed["store"]["androidHost"] = "not a host";
    // Replaces the settings in use until the next reset, so the URL functions below work with the
    // broken host.
    ProductSettings::UseForTests(ProductSettings::FromJson(changed));
    EXPECT_EQ(URL::GetStoreURL(Mode::Android), "");
    EXPECT_NE(URL::GetStoreURL(Mode::iOS), "");
    // With no mode given the Android form is used, whose host is missing, so the address is "".
    // Opening that is refused, and the last opened address is still empty since the reset in
    // SetUp.
    URL::Open(URL::GetStoreURL());
    EXPECT_EQ(platform::Device::LastOpenedAddress(), "");
}

TEST_F(LinksTest, ShareWritesTheScreenshotIntoTheDataFolderAndHandsItToTheSheet) {
    struct Case {
        std::string name;
        bool dataFolder, screenshotWorks;
    };
    // The picture is shared only when both flags hold. In the other two cases the share still goes
    // through, with text and link alone.
    const Case cases[] = {{"screenshot written", true, true},
                          {"screenshot failed", true, false},
                          {"no data folder", false, true}};
    const std::string expectedPath = dataDir.string() + "/ZorereOrvane5Image.png";
    const std::string expectedText =
        Settings().shareTitle + " -" + Settings().shareEdition + "-\n#脱出ゲーム #Talvio\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case its own scene, device and empty folder. Without it the data folder of
        // the first two cases would still be set in the third, which needs a device that has none.
        SetUp();
        if (c.dataFolder) platform::Device::SetDataDir(dataDir);
        Lines shots, clipboard;
        // An empty result means success and any text is the error. In the failing case no file is
        // written, just as with a device that cannot draw.
        platform::Device::SetScreenshotter([&shots, &c](const std::string& file) -> std::string {
            shots.push_back(file);
            if (!c.screenshotWorks) return "no renderer";
            WritePngHeader(file, 750, 1334);
            return "";
        });
        platform::Device::SetClipboardWriter([&clipboard](const std::string& t) { clipboard.push_back(t); });
        auto sheet = std::make_shared<services::StandInShareSheet>();
        platform::ServiceSlot<platform::ShareService>::Use(sheet);
        auto* share = Root("ButtonTwitter")->AddBehaviour<services::ShareController>();

        share->OnClickShare();
        share->OnClickShare();  // a second tap while sharing changes nothing
        // Two taps give one screenshot, and without a data folder none is even asked for, as there
        // is nowhere to put it.
        EXPECT_EQ(shots, c.dataFolder ? Lines{expectedPath} : Lines{});
        // The wait is one second, or 60 frames, counted from the frame after the screenshot. After
        // 60 frames the sheet is therefore still closed, and two more are enough to open it.
        Frames(60);
        EXPECT_EQ(sheet->Count(), 0);  // a second after the frame of the screenshot
        Frames(2);
        ASSERT_EQ(sheet->Count(), 1);
        EXPECT_EQ(sheet->Last().text, expectedText);
        EXPECT_EQ(sheet->Last().link, Settings().androidShareLink);
        bool withPicture = c.dataFolder && c.screenshotWorks;
        EXPECT_EQ(sheet->Last().image.string(), withPicture ? expectedPath : "");
        // The clipboard gets the text with the link directly behind it, once in spite of the
        // second tap, and also when there is no picture.
        EXPECT_EQ(clipboard, Lines{expectedText + Settings().androidShareLink});

        platform::Node* overlay = services::TopmostOverlay();
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->Name(), "ShareSheet");
        platform::Node* picture = overlay->Find("SharePanel/SharePicture");
        EXPECT_EQ(picture->picture.has_value(), withPicture);
        if (withPicture) {
            // The picture may be scaled to fit the panel but must keep its shape: 750 / 1334 is
            // about 0.562.
            EXPECT_NEAR(picture->size.x / picture->size.y, 750.0 / 1334.0, 0.01);
        }
        EXPECT_EQ(overlay->Find("SharePanel/ShareText")->text->text,
                  expectedText + Settings().androidShareLink);
        EXPECT_FALSE(share->Sharing());
    }
}

TEST_F(LinksTest, TheShareSheetFreesItsPictureWhenItGoes) {
    platform::Device::SetDataDir(dataDir);
    const auto image = dataDir / "ZorereOrvane5Image.png";
    WritePngHeader(image.string(), 750, 1334);
    auto sheet = std::make_shared<services::StandInShareSheet>();
    platform::ServiceSlot<platform::ShareService>::Use(sheet);
    // What a drawing device is told to free.
    std::vector<std::filesystem::path> freed;
    // The listener writes into the local vector through a reference, so it is removed at the end
    // of the test, before the vector goes.
    int listener = platform::SpriteAtlas::AddUnloadListener(
        [&freed](const auto& pages) { freed.insert(freed.end(), pages.begin(), pages.end()); });
    // Shows the picture as a drawing device would load it; returns its sheet's folder.
    auto share = [&] {
        sheet->Share("text", "link", image);
        platform::Node* picture = services::TopmostOverlay()->Find("SharePanel/SharePicture");
        auto loaded = platform::SpriteAtlas::Load(picture->picture->sheet);
        // Both paths are resolved first, so a symbolic link on the way to the temporary folder
        // does not make the same file look different.
        EXPECT_EQ(std::filesystem::weakly_canonical(loaded->pages.at(0)),
                  std::filesystem::weakly_canonical(image));
        return std::filesystem::path(picture->picture->sheet);
    };
    auto first = share();
    Frames(1);
    EXPECT_TRUE(freed.empty());
    // The first sheet is still open here. Its picture is freed once and its own folder removed,
    // while the second, made from the same image, stays loaded.
    auto second = share();  // a new share replaces the sheet still up, and its picture
    Frames(1);
    EXPECT_EQ(freed.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(first));
    TapAt("ShareClose");
    EXPECT_EQ(services::TopmostOverlay(), nullptr);
    // The second entry comes from closing the sheet. It is the same image file as the first entry,
    // since each share loads the picture anew and frees it again.
    ASSERT_EQ(freed.size(), 2u);
    EXPECT_EQ(std::filesystem::weakly_canonical(freed[1]), std::filesystem::weakly_canonical(image));
    EXPECT_FALSE(std::filesystem::exists(second));
    EXPECT_TRUE(std::filesystem::exists(image));  // the shared file itself stays
    platform::SpriteAtlas::RemoveUnloadListener(listener);
}

TEST_F(LinksTest, AnalyticsEventsGoToTheDataFolderOneJsonLineEach) {
    services::Analytics::LogEvent("Clear");  // no data folder yet: dropped
    EXPECT_EQ(log.Count("analytics: no data folder, event \"Clear\" dropped"), 1);
    platform::Device::SetDataDir(dataDir);
    services::Analytics::LogEvent("Clear");
    services::Analytics::LogEvent("HintFirst", "HintFirst", 3);
    // The quote, the line break and the braces have to be escaped. Written as they are, they would
    // split the event over two lines, and parsing either of them would throw below.
    services::Analytics::LogEvent("Answer\"\n{}", "Answer", -1);

    std::ifstream in(dataDir / "analytics.jsonl");
    std::vector<nlohmann::json> events;
    for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
    // Four events were logged but only three are in the file: the one sent before the folder was
    // set is not written later.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["event"], "Clear");
    EXPECT_FALSE(events[0].contains("parameter"));
    EXPECT_EQ(events[1]["event"], "HintFirst");
    // nlohmann::json reads a list of string and value pairs as an object, so this is {"HintFirst":
    // 3} and not an array.
    EXPECT_EQ(events[1]["parameter"], nlohmann::json({{"HintFirst", 3}}));
    EXPECT_EQ(events[2]["event"], "Answer\"\n{}");
    EXPECT_EQ(events[2]["parameter"]["Answer"], -1);
}

TEST_F(LinksTest, PushSetUpUsesTheApplicationIdAndDeliversOpenedNotifications) {
    auto push = std::make_shared<services::StandInPushService>();
    // Has to be in the slot before Setup, which works on whatever service it finds there.
    platform::ServiceSlot<platform::PushService>::Use(push);
    Lines opened;
    services::PushNotifications::Setup([&opened](const std::string& result) { opened.push_back(result); });
    EXPECT_TRUE(push->Initialized());
    EXPECT_EQ(push->AppId(), Settings().pushAppId);
    EXPECT_EQ(push->InFocus(), platform::InFocusDisplay::Notification);
    EXPECT_EQ(log.Count("push notifications: set up"), 1);
    // The application id goes to the service but must not show up in any log line.
    for (auto& line : log.lines) EXPECT_EQ(line.find(Settings().pushAppId), std::string::npos);
    // Open stands for the player opening a notification. The text reaches the callback given to
    // Setup unchanged, without being parsed.
    services::PushNotifications::Open("{\"id\":1}");
    EXPECT_EQ(opened, Lines{"{\"id\":1}"});
}

}  // namespace
}  // namespace sixrooms::test
