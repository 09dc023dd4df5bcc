// cloud_json_test.cpp -- the cloud copy's exact form, its round trip and its refusals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "save/cloud/cloud_json.h"
#include "save/cloud/iso_date_time.h"
#include "tests/save/support/save_cases.h"
#include "tests/save/support/save_dump.h"

namespace {

using namespace Ombrel::Model::SaveFile;

// Local time is two hours east of UTC all year in these tests.
class CloudJson : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        _saved = tz ? tz : "";
        _had = tz != nullptr;
        setenv("TZ", "XYZ-2", 1);
        tzset();
    }
    void TearDown() override {
        if (_had) {
            setenv("TZ", _saved.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    std::string _saved;
    bool _had = false;
};

TEST_F(CloudJson, FreshRecordHasTheExactOneLineForm) {
    auto save = SaveTest::FreshCase();
    save->gameProgress.GetWeaponProgress("Submachine Gun").Unlocked = true;
    save->gameProgress.AddBoosterNamed("GOLD", DateTime{638000000000000000, DateTimeKind::Local});
    save->preferences.MusicVolume = 0.1f;
    save->stats.stats.Set("wins", 3);
    EXPECT_EQ(
        ToSaveJson(*save),
        R"({"lastSavedTime":"2022-09-28T22:13:20Z","gameProgress":{"levelCurrentTry":0,)"
        R"("selectedGunId":"Submachine Gun","coins":900,"currentStage":-1,"wallLevel":0,"disableAds":false,)"
        R"("Orbs":{"Value":0},"Coins":{"Value":0},"boosterModifiers":{"PowerMultiplier":1.0,"ExtraShots":0,)"
        R"("GoldMultiplier":1.0,"LaserSight":false},"bulletsLevel":0,"selectedCharacterId":"Dash",)"
        R"("lastDayPlay":"0001-01-01T00:00:00","consecutiveDaysPlayed":0,"currentGameMode":0,)"
        R"("availableGunUnlocks":0,"availableBulletUpgrades":0,"maxChallengeStage":0,"lastChallengeStage":0,)"
        R"("weaponProgress":{"Submachine Gun":{"Unlocked":true,"HasBeenUsed":false,"powerLevel":0,)"
        R"("extraShots":0,"level":1}},"tutorialProgress":{"BasicGameplay":false,"LoseCondition":false,)"
        R"("FasterBalls":false,"SpendMoney":false,"UpgradeWeapon":false,"PlayAgain":false,"UpgradeWall":false,)"
        R"("UseRocketBackup":false,"UseBomberBackup":false,"Shield":false},"characterProgress":{}},)"
        R"("preferences":{"SFXVolume":1.0,"MusicVolume":0.1},"stats":{"stats":{"wins":3}}})");
}

TEST_F(CloudJson, SupportFormAddsActiveBoostersWithLocalOffsets) {
    auto save = SaveTest::RichCase();
    std::string json = ToSaveJson(*save, JsonForm::Support);
    EXPECT_NE(
        json.find(
            R"("activeBoosters":{"BOOSTER_GOLD":{"TimeOfActivation":"2023-01-22T16:00:00+02:00",)"
            R"("BoosterName":"BOOSTER_GOLD"})"),
        std::string::npos)
        << json;
    EXPECT_EQ(ToSaveJson(*save).find("activeBoosters"), std::string::npos);
}

TEST_F(CloudJson, RoundTripKeepsEveryPublicMember) {
    for (auto& [name, save] : SaveTest::AllCases()) {
        SCOPED_TRACE(name);
        JsonReadResult back = FromSaveJson(ToSaveJson(*save, JsonForm::Support), JsonForm::Support);
        ASSERT_TRUE(back.data) << back.error;
        EXPECT_EQ(SaveTest::Dump(*back.data), SaveTest::Dump(*save));
        JsonReadResult cloud = FromSaveJson(ToSaveJson(*save));
        ASSERT_TRUE(cloud.data) << cloud.error;
        EXPECT_TRUE(cloud.data->gameProgress.ActiveBoosterIds().empty());
    }
}

TEST_F(CloudJson, DateTimesKeepTheirKind) {
    struct Case {
        DateTime value;
        const char* text;
    };
    const Case cases[] = {
        {{0, DateTimeKind::Unspecified}, "0001-01-01T00:00:00"},
        {{DateTime::kMaxTicks, DateTimeKind::Utc}, "9999-12-31T23:59:59.9999999Z"},
        {{638000000001230000, DateTimeKind::Utc}, "2022-09-28T22:13:20.123Z"},
        {{638000000000000000, DateTimeKind::Local}, "2022-09-28T22:13:20+02:00"},
        {{638000000000000001, DateTimeKind::Utc}, "2022-09-28T22:13:20.0000001Z"},
        {{630822816000000000, DateTimeKind::Unspecified}, "2000-01-01T00:00:00"},
        {{630823680000000000, DateTimeKind::Utc}, "2000-01-02T00:00:00Z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatIso8601(c.value), c.text);
        EXPECT_EQ(ParseIso8601(c.text), c.value) << c.text;
    }
    // Another offset is the same instant in local time.
    EXPECT_EQ(ParseIso8601("2022-09-28T20:13:20-00:00"),
              (DateTime{638000000000000000, DateTimeKind::Local}));
    for (const char* bad :
         {"", "2022-09-15", "2022-13-01T00:00:00Z", "2023-02-29T00:00:00Z", "2022-09-15T24:00:00Z",
          "2022-09-15T00:00:00.12345678Z", "2022-09-15T00:00:00+2:00", "2022-09-15 00:00:00Z",
          "0000-01-01T00:00:00Z", "2022-09-15T00:00:00Zjunk", "0001-01-01T00:00:00+01:00"}) {
        EXPECT_FALSE(ParseIso8601(bad)) << bad;
    }
}

TEST_F(CloudJson, ReaderOverwritesOnlyPresentMembersAndRepairs) {
    JsonReadResult r = FromSaveJson(
        R"({"gameProgress":{"coins":1234,"Coins":null,"selectedCharacterId":null,"weaponProgress":{"Laser":{"level":0}}}})");
    ASSERT_TRUE(r.data) << r.error;
    const GameProgress& p = r.data->gameProgress;
    EXPECT_EQ(p.Coins.Value(), 1234);  // null observable: repaired from the legacy count
    EXPECT_EQ(p.selectedCharacterId, "Dash");
    EXPECT_EQ(p.selectedGunId, "Submachine Gun");  // absent: the new record's value
    EXPECT_EQ(p.weaponProgress.Find("Laser")->level, 1);
    EXPECT_EQ(r.data->preferences, GamePrefs{});
    EXPECT_EQ(r.data->lastSavedTime.kind, DateTimeKind::Utc);

    JsonReadResult nothing = FromSaveJson("null");
    EXPECT_FALSE(nothing.data);
    EXPECT_TRUE(nothing.error.empty());
}

TEST_F(CloudJson, BadDocumentsAreRefused) {
    struct Case {
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {"", "not valid JSON"},
        {"{\"gameProgress\":", "not valid JSON"},
        {"[1,2]", "$: expected an object"},
        {"\"text\"", "$: expected an object"},
        {R"({"gameProgress":null})", "$.gameProgress: expected an object"},
        {R"({"gameProgress":{"coins":"9"}})", "$.gameProgress.coins: expected an integer"},
        {R"({"gameProgress":{"coins":2147483648}})", "integer out of range"},
        {R"({"gameProgress":{"coins":-2147483649}})", "integer out of range"},
        {R"({"gameProgress":{"coins":1.5}})", "expected an integer"},
        {R"({"gameProgress":{"disableAds":1}})", "expected true or false"},
        {R"({"gameProgress":{"currentGameMode":9}})", "unknown game mode"},
        {R"({"gameProgress":{"Coins":{"Value":1,"Extra":2}}})", "unknown member 'Extra'"},
        {R"({"gameProgress":{"activeBoosters":{}}})", "unknown member 'activeBoosters'"},
        {R"({"gameProgress":{"lastDayPlay":"yesterday"}})", "expected an ISO 8601 date-time"},
        {R"({"gameProgress":{"weaponProgress":[]}})", "expected an object"},
        {R"({"gameProgress":{"weaponProgress":{"a":{"level":true}}}})",
         "$.gameProgress.weaponProgress[a].level"},
        {R"({"preferences":{"SFXVolume":1e39}})", "number out of range"},
        {R"({"hacked":true})", "$: unknown member 'hacked'"},
        {R"({"stats":{"stats":{"a":"b"}}})", "expected an integer"},
    };
    for (const auto& c : cases) {
        JsonReadResult r = FromSaveJson(c.json);
        EXPECT_FALSE(r.data) << c.json;
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << c.json << " -> " << r.error;
    }
    std::string longName(5000, 'x');
    JsonReadResult r = FromSaveJson(R"({"gameProgress":{"selectedGunId":")" + longName + "\"}}");
    EXPECT_NE(r.error.find("string longer than 4096 bytes"), std::string::npos) << r.error;
}

}  // namespace
