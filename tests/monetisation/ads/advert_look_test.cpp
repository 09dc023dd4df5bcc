// advert_look_test.cpp -- the house advert and the advert message drawn headless at the
// portrait size; BB_UPDATE_SCREENSHOTS=1 writes them to docs/screens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/platform_host.h"
#include "monetisation/ads/rewarded_ad.h"
#include "tests/monetisation/ads/ads_fixture.h"

namespace {

using namespace AdsTest;

class AdvertLook : public ::testing::Test {
protected:
    AdvertLook() {
        engine::PlatformConfig config;
        config.display.headless = true;
        config.display.width = 540;
        config.display.height = 1110;
        config.assetsFolder = BB_ASSETS_DIR;
        host = std::make_unique<engine::PlatformHost>(config);
        host->Attach(a.f.scene);
    }
    ~AdvertLook() override { host->Detach(); }

    // Saved to docs when asked, else to the test's folder; the file must hold a real picture.
    void Shoot(const std::string& name) {
        const bool update = std::getenv("BB_UPDATE_SCREENSHOTS") != nullptr;
        const std::filesystem::path file =
            update ? std::filesystem::path(BB_DOCS_DIR) / (name + ".png")
                   : a.folder / (name + ".png");
        ASSERT_TRUE(host->GetRenderer().SaveScreenshot(file));
        EXPECT_GT(std::filesystem::file_size(file), 10000u) << "more than a blank screen";
    }

    AdsFixture a;
    std::unique_ptr<engine::PlatformHost> host;
};

TEST_F(AdvertLook, HouseAdvertWithItsCountdownAndTheSkipMessage) {
    a.StartAds();
    a.ads->ShowRewarded("DoubleReward", "victory");
    a.f.Frames(20);
    ASSERT_NE(a.Advert(), nullptr);
    Shoot("advert_house_rewarded");

    PopupKit::MessageBox::Show(
        a.f.scene, Ombrel::Controllers::RewardedAd::kTermNotWatched,
        Ombrel::Controllers::RewardedAd::kTextNotWatched,
        {{Ombrel::Controllers::RewardedAd::kTermOk, Ombrel::Controllers::RewardedAd::kTextOk}},
        PopupKit::Look::Android, PopupKit::Theme::Dark, {});
    a.f.Frames(3);
    Shoot("advert_message_not_watched");
}

}  // namespace
