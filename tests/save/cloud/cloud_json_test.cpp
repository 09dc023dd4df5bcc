// cloud_json_test.cpp -- the cloud copy's exact form, its round trip and its refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <random>

#include "save/cloud/cloud_json.h"
#include "save/cloud/iso_date_time.h"
#include "save/nrbf/save_codec.h"
#include "tests/save/support/save_cases.h"
#include "tests/save/support/save_dump.h"

namespace {

using namespace Ombrel::Model::SaveFile;

// Local time is two hours east of UTC all year in these tests.
class CloudJson : public ::testing::Test {
protected:
    // Copies TZ into a string before changing it, because the pointer from getenv may not survive
    // setenv.
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        _saved = tz ? tz : "";
        _had = tz != nullptr;
        // POSIX zone strings count westward, so the minus sign puts this zone two hours ahead of
        // UTC.
        UseZone("XYZ-2");
    }
    static void UseZone(const char* zone) {
        // The C library picks up a changed TZ reliably only after tzset, so the two calls belong
        // together.
        setenv("TZ", zone, 1);
        tzset();
    }
    void TearDown() override {
        if (_had) {
            setenv("TZ", _saved.c_str(), 1);
        } else {
            // A variable that was unset must be removed again, since an empty TZ is not the same
            // as none.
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
    // Added so that the exact text below also shows the default form leaving active boosters out.
    save->gameProgress.AddBoosterNamed("GOLD", DateTime{638000000000000000, DateTimeKind::Local});
    // 0.1f has no exact binary value. The text must be the short 0.1 and not the long expansion of
    // the nearest float.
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
    // The booster's time is Local, so it is written with the +02:00 that SetUp's zone gives.
    std::string json = ToSaveJson(*save, JsonForm::Support);
    EXPECT_NE(
        json.find(
            R"("activeBoosters":{"BOOSTER_GOLD":{"TimeOfActivation":"2023-01-22T16:00:00+02:00",)"
            R"("BoosterName":"BOOSTER_GOLD"})"),
        std::string::npos)
        << json;
    // The default form is the cloud copy, which must not contain the member at all.
    EXPECT_EQ(ToSaveJson(*save).find("activeBoosters"), std::string::npos);
}

TEST_F(CloudJson, RoundTripKeepsEveryPublicMember) {
    for (auto& [name, save] : SaveTest::AllCases()) {
        SCOPED_TRACE(name);
        // Writer and reader must be given the same form, because the default reader refuses
        // activeBoosters as an unknown member.
        JsonReadResult back = FromSaveJson(ToSaveJson(*save, JsonForm::Support), JsonForm::Support);
        ASSERT_TRUE(back.data) << back.error;
        // Comparing dumps covers the whole record at once and shows the differing text on failure.
        EXPECT_EQ(SaveTest::Dump(*back.data), SaveTest::Dump(*save));
        JsonReadResult cloud = FromSaveJson(ToSaveJson(*save));
        ASSERT_TRUE(cloud.data) << cloud.error;
        // The cloud form does not carry active boosters, so reading it back must give none, even
        // for cases that had some.
        EXPECT_TRUE(cloud.data->gameProgress.ActiveBoosterIds().empty());
    }
}

TEST_F(CloudJson, DateTimesKeepTheirKind) {
    struct Case {
        DateTime value;
        const char* text;
    };
    // A tick is 100 ns, so seven decimals hold one exactly: 1230000 ticks past the second are
    // 0.123 s, with trailing zeros dropped. The ending carries the kind: Z for Utc, an offset for
    // Local, nothing for Unspecified.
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
        // The same table is read backwards, so text and value must match in both directions, kind
        // included.
        EXPECT_EQ(ParseIso8601(c.text), c.value) << c.text;
    }
    // Another offset is the same instant in local time.
    EXPECT_EQ(ParseIso8601("2022-09-28T20:13:20-00:00"),
              (DateTime{638000000000000000, DateTimeKind::Local}));
    // Among these are a month 13, 29 February in a common year, hour 24, an eighth decimal finer
    // than a tick, a one-digit offset hour, a space instead of the T, the year 0, and text after a
    // complete value.
    for (const char* bad :
         {"", "2022-09-15", "2022-13-01T00:00:00Z", "2023-02-29T00:00:00Z", "2022-09-15T24:00:00Z",
          "2022-09-15T00:00:00.12345678Z", "2022-09-15T00:00:00+2:00", "2022-09-15 00:00:00Z",
          "0000-01-01T00:00:00Z", "2022-09-15T00:00:00Zjunk"}) {
        EXPECT_FALSE(ParseIso8601(bad)) << bad;
    }
    // Another zone's instant before the first tick or after the last is pinned to the range.
    EXPECT_EQ(ParseIso8601("0001-01-01T00:00:00+03:00"), (DateTime{0, DateTimeKind::Local}));
    // 23:00 at -03:00 is 02:00 UTC on the following day, beyond the last tick, so the result stops
    // at the maximum.
    EXPECT_EQ(ParseIso8601("9999-12-31T23:00:00-03:00"),
              (DateTime{DateTime::kMaxTicks, DateTimeKind::Local}));
}

TEST_F(CloudJson, ReaderOverwritesOnlyPresentMembersAndRepairs) {
    // Reading starts from a new record and overwrites what the document holds. A null here counts
    // as missing for Coins and selectedCharacterId, and is then repaired.
    JsonReadResult r = FromSaveJson(
        R"({"gameProgress":{"coins":1234,"Coins":null,"selectedCharacterId":null,"weaponProgress":{"Laser":{"level":0}}}})");
    ASSERT_TRUE(r.data) << r.error;
    const GameProgress& p = r.data->gameProgress;
    EXPECT_EQ(p.Coins.Value(), 1234);  // null observable: repaired from the legacy count
    EXPECT_EQ(p.selectedCharacterId, "Dash");
    EXPECT_EQ(p.selectedGunId, "Submachine Gun");  // absent: the new record's value
    // Level 0 is below the lowest valid level, so the repair raises it to 1.
    EXPECT_EQ(p.weaponProgress.Find("Laser")->level, 1);
    EXPECT_EQ(r.data->preferences, GamePrefs{});
    EXPECT_EQ(r.data->lastSavedTime.kind, DateTimeKind::Utc);

    // A document that is just null means there is no save, not a damaged one: no data, but no
    // error either.
    JsonReadResult nothing = FromSaveJson("null");
    EXPECT_FALSE(nothing.data);
    EXPECT_TRUE(nothing.error.empty());
}

TEST_F(CloudJson, BadDocumentsAreRefused) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // The integer cases sit one step outside the 32-bit range at each end, and 1e39 is above the
    // largest float, about 3.4e38. Unknown members are refused at every depth tried here, and the
    // errors carry a path from $ down to the member.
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
        // Only part of the message is matched, so a case may give the full path or just the
        // reason.
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << c.json << " -> " << r.error;
    }
    // Blanks alone are not valid JSON either, so an error about size shows that the length is
    // checked before parsing.
    JsonReadResult r = FromSaveJson(std::string(kMaxSaveJsonBytes + 1, ' '));
    EXPECT_NE(r.error.find("larger than any save"), std::string::npos) << r.error;
}

TEST_F(CloudJson, DocumentWithOnlyTheOldCoinsMigratesThem) {
    JsonReadResult r = FromSaveJson(R"({"gameProgress":{"coins":1234,"currentStage":5}})");
    ASSERT_TRUE(r.data) << r.error;
    // coins and Coins are different members. With only the older coins present, its 1234 becomes
    // the value of Coins.
    EXPECT_EQ(r.data->gameProgress.Coins.Value(), 1234);
    EXPECT_EQ(r.data->gameProgress.Orbs.Value(), 0);
    JsonReadResult both = FromSaveJson(R"({"gameProgress":{"coins":1234,"Coins":{"Value":7}}})");
    ASSERT_TRUE(both.data) << both.error;
    // When both are present Coins wins, so the result is 7 and the old count does not overwrite
    // it.
    EXPECT_EQ(both.data->gameProgress.Coins.Value(), 7);
}

TEST_F(CloudJson, CloudCopyCarriesNoBoosterEffect) {
    // The copy has no active boosters, so nothing would ever expire these.
    JsonReadResult r =
        FromSaveJson(R"({"gameProgress":{"boosterModifiers":{"PowerMultiplier":2.0,"ExtraShots":3,)"
                     R"("GoldMultiplier":2.0,"LaserSight":true}}})");
    ASSERT_TRUE(r.data) << r.error;
    // The modifiers in the document are dropped and the defaults put back, whatever values it
    // gave.
    EXPECT_EQ(r.data->gameProgress.boosterModifiers, BoosterModifiers{});
    // The support form has the record, and the modifiers go with it.
    auto save = SaveTest::RichCase();
    // This form lists the active boosters, so their modifiers can be kept through the round trip.
    JsonReadResult support = FromSaveJson(ToSaveJson(*save, JsonForm::Support), JsonForm::Support);
    ASSERT_TRUE(support.data) << support.error;
    EXPECT_EQ(support.data->gameProgress.boosterModifiers, save->gameProgress.boosterModifiers);
}

// What the local reader takes, the cloud copy writes and reads back.

// NaNs of every payload read back as the one NaN JSON can say.
std::string DumpWithOneNaN(PersistentData save) {
    // save is a copy, so the caller's record keeps its own NaNs. A further float member that can
    // hold a NaN has to join this list, or its payload could make equal records look different.
    for (float* f : {&save.preferences.SFXVolume, &save.preferences.MusicVolume,
                     &save.gameProgress.boosterModifiers.PowerMultiplier,
                     &save.gameProgress.boosterModifiers.GoldMultiplier}) {
        if (std::isnan(*f))
            *f = std::numeric_limits<float>::quiet_NaN();
    }
    return SaveTest::Dump(save);
}

// A failed ASSERT here returns only from this function, so a caller that must stop has to look at
// HasFailure itself.
void ExpectCloudCopyReadsBack(const PersistentData& save) {
    JsonReadResult support = FromSaveJson(ToSaveJson(save, JsonForm::Support), JsonForm::Support);
    ASSERT_TRUE(support.data) << support.error;
    // Both sides are normalized, because the record from the local file may hold a NaN with
    // another payload than the one read from JSON.
    EXPECT_EQ(DumpWithOneNaN(*support.data), DumpWithOneNaN(save));
    JsonReadResult cloud = FromSaveJson(ToSaveJson(save));
    ASSERT_TRUE(cloud.data) << cloud.error;
    // The cloud form leaves out the boosters and their effects, so whole dumps could not match.
    // One plain member shows that the progress came through.
    EXPECT_EQ(cloud.data->gameProgress.currentStage, save.gameProgress.currentStage);
}

TEST_F(CloudJson, ValuesTheLocalFileHoldsSurviveTheCloudCopy) {
    struct Case {
        const char* what;
        const char* zone;
        // A plain function pointer is enough because none of the lambdas below captures anything.
        void (*edit)(PersistentData&);
    };
    const Case cases[] = {
        {"NaN and infinite floats", "XYZ-2",
         [](PersistentData& s) {
             s.preferences.SFXVolume = std::numeric_limits<float>::quiet_NaN();
             s.preferences.MusicVolume = std::numeric_limits<float>::infinity();
             s.gameProgress.boosterModifiers.PowerMultiplier =
                 -std::numeric_limits<float>::infinity();
             // A second kind of NaN with different bits, which is what makes the normalizing in
             // DumpWithOneNaN necessary.
             s.gameProgress.boosterModifiers.GoldMultiplier =
                 std::numeric_limits<float>::signaling_NaN();
         }},
        {"strings over 4096 bytes", "XYZ-2",
         [](PersistentData& s) {
             // Three strings over the 4096 mark in three places: a value, a weapon key and a stats
             // key, the last just one byte over.
             s.gameProgress.selectedGunId = std::string(5000, 'g');
             s.gameProgress.GetWeaponProgress(std::string(70000, 'w')).Unlocked = true;
             s.stats.stats.Set(std::string(4097, 's'), 1);
         }},
        {"the earliest local time where the offset has seconds", "Europe/Berlin",
         [](PersistentData& s) {
             // Berlin's local mean time was 53 minutes 28 seconds ahead of UTC, which an hh:mm
             // offset cannot express. The first local tick also lies before the first tick in UTC.
             s.gameProgress.lastDayPlay = {0, DateTimeKind::Local};
             s.gameProgress.AddBoosterNamed("GOLD", {0, DateTimeKind::Local});
         }},
        {"the latest local time", "Europe/Berlin",
         [](PersistentData& s) {
             s.gameProgress.lastDayPlay = {DateTime::kMaxTicks, DateTimeKind::Local};
         }},
        {"a local time in the hour a clock change skips", "Europe/Berlin",
         [](PersistentData& s) {
             // 2023-03-26 02:30 does not exist in Berlin.
             s.gameProgress.lastDayPlay = {638153946000000000, DateTimeKind::Local};
         }},
        {"a mode of a newer game", "XYZ-2",
         [](PersistentData& s) { s.gameProgress.currentGameMode = static_cast<GameMode>(99); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the save is encoded, so that every step of the case converts local times in
        // the same zone. TearDown puts the original zone back.
        UseZone(c.zone);
        auto save = SaveTest::RichCase();
        c.edit(*save);
        // Passing through the local codec first means the cloud copy is tested with what the local
        // reader really returns, not with the record as edited.
        DecodedSave local = DecodeSave(EncodeSave(*save));
        ASSERT_TRUE(local.data) << local.error;
        ExpectCloudCopyReadsBack(*local.data);
    }
}

TEST_F(CloudJson, EveryDamagedFileTheLocalReaderTakesHasACloudCopyThatReadsBack) {
    const std::vector<std::uint8_t> good = EncodeSave(*SaveTest::RichCase());
    // The fixed seed makes mt19937 give the same damage in every run, so a failing round can be
    // repeated.
    std::mt19937 random(20261226);
    int taken = 0;
    for (const char* zone : {"XYZ-2", "Europe/Berlin"}) {
        UseZone(zone);
        for (int round = 0; round < 3000; ++round) {
            std::vector<std::uint8_t> b = good;
            // The limit is drawn anew at each check, but it lies between 1 and 3, so a copy gets
            // at least one and at most three byte writes.
            for (int e = 0; e < 1 + static_cast<int>(random() % 3); ++e)
                b[random() % b.size()] = static_cast<std::uint8_t>(random());
            DecodedSave local = DecodeSave(b);
            // Damage the local reader refuses is skipped; the promise covers only files it takes.
            if (!local.data)
                continue;
            ++taken;
            SCOPED_TRACE("round " + std::to_string(round) + " in " + zone);
            ExpectCloudCopyReadsBack(*local.data);
            // Stops at the first failing round, so that one fault does not fill the log with
            // thousands of reports.
            if (HasFailure())
                return;
        }
    }
    // Without a lower bound the test could pass by refusing everything and checking nothing. Two
    // zones of 3000 rounds make 6000 tries, of which more than 200 must be taken.
    EXPECT_GT(taken, 200);  // a fair share of damage still makes a valid save
}

}  // namespace
