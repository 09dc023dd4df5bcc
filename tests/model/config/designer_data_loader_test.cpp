// designer_data_loader_test.cpp -- the shipped data loads; broken data stops with a message that
// names the file and the field.
#include "model/config/loader/designer_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/localisation/localisation.h"
#include "model/gameplay/grid_summary.h"
#include "model/gameplay/rewards/level_rewards.h"
#include "model/gameplay/rules.h"

namespace Ombrel::Model {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Tests the designer data from two sides. The shipped folder is loaded as it stands, and its
// contents, difficulty curve and translated terms are compared with what the game needs. Then
// scratch copies are damaged and the loader's message is compared with the expected file and field
// path. A test changes a BrokenData copy through Edit, Write or Remove, then calls LoadError,
// which runs the loader and turns its exception into text. Each damage gets a fresh copy, so one
// error cannot hide another.
const fs::path kDataDir = BB_DATA_DIR;
const fs::path kLocalisationDir = BB_LOCALISATION_DIR;

// A copy of the shipped data in a scratch folder, with one file changed.
class BrokenData {
public:
    // The counter is raised for each object, so two copies alive in the same process never share a
    // folder.
    BrokenData()
        : _dir(fs::temp_directory_path() /
               ("bb_model_data_" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                std::to_string(++_counter))) {
        // Clears what an earlier run may have left under the same name; copy_file throws when its
        // target already exists.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        for (const auto& entry : fs::directory_iterator(kDataDir)) {
            if (entry.path().extension() == ".json")
                fs::copy_file(entry.path(), _dir / entry.path().filename());
        }
    }
    // Runs also when a fatal assertion returns from the test early, so the scratch folder goes
    // away with the object.
    ~BrokenData() { fs::remove_all(_dir); }

    // Parses the file, lets the callback change the document in memory and writes the whole
    // document back. The result is always well-formed JSON, so damage to the syntax itself has to
    // go through Write.
    void Edit(const std::string& file, const std::function<void(json&)>& change) {
        json doc;
        {
            // The inner scope closes the input stream before the same file is opened for writing
            // below.
            std::ifstream in(_dir / file);
            in >> doc;
        }
        change(doc);
        // The temporary stream is flushed and closed at the end of this statement, so a LoadError
        // call that follows reads the complete file.
        std::ofstream(_dir / file) << doc.dump(2);
    }
    void Remove(const std::string& file) { fs::remove(_dir / file); }
    const fs::path& Folder() const { return _dir; }
    // Replaces the whole file with raw text, which allows content the json type cannot hold or
    // would not produce, such as a truncated object or the number 1e400.
    void Write(const std::string& file, const std::string& text) {
        std::ofstream(_dir / file) << text;
    }

    // Catches DesignerDataError alone. An exception of another type leaves this method and fails
    // the test, which is how an error that was not given a file and field shows up.
    std::string LoadError() const {
        try {
            LoadDesignerData(_dir);
        } catch (const DesignerDataError& e) {
            return e.what();
        }
        // A load that succeeds gives this text, which matches none of the expected messages, so
        // damage that goes unnoticed fails its test.
        return "(loaded)";
    }

private:
    static inline int _counter = 0;
    fs::path _dir;
};

TEST(DesignerData, ShippedDataLoadsAndHoldsWhatTheGameExpects) {
    DesignerData data = LoadDesignerData(kDataDir);
    GameConfig config = data.config;
    // Runs before the lookups below, since GetGun and GetCharacter search by the names it indexes.
    config.Initialize();

    EXPECT_GE(config.Guns.size(), 6u);
    EXPECT_NO_THROW(config.GetGun("Submachine Gun"));
    for (const char* name : {"Dash", "Kripp", "Trix"})
        EXPECT_NO_THROW(config.GetCharacter(name));

    // Every powerup action is used by some character.
    std::set<std::string> actions;
    // The set folds repeated names, so two characters may share an action. Reaching six distinct
    // names with two powerups each takes at least three characters.
    for (const auto& c : config.Characters) {
        actions.insert(c->powerup1.action->name);
        actions.insert(c->powerup2.action->name);
    }
    EXPECT_EQ(actions.size(), 6u);

    // One gun per bullet modifier, and a fan gun.
    std::set<Gameplay::BulletModifierKind> kinds;
    bool fan = false;
    for (const auto& g : config.Guns) {
        for (const auto& b : g->bullets) {
            // Counts only modifiers on templates that a gun fires directly; a template named
            // inside a modifier is not followed.
            for (const auto& m : b.bulletTemplate->modifiers)
                kinds.insert(m->Kind());
            fan = fan || b.angleOffset != 0.0f;
        }
    }
    // An exact count: a sixth kind on a shipped gun fails here until the number is raised.
    EXPECT_EQ(kinds.size(), 5u);
    EXPECT_TRUE(fan);

    // The stage table covers stage 0 and beyond 60; every stage generates.
    const auto& table = config.InGameSettings.SpawnPatterns;
    // Fatal on purpose, as front() and back() below are undefined on an empty vector.
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(table.front().waveNumber, 0);
    EXPECT_GE(table.back().waveNumber, 60);
    for (int stage = 0; stage <= 60; ++stage) {
        const auto& pattern = config.InGameSettings.FindSpawnPattern(stage);
        // Each wave has to yield exactly one entry, so a pattern of 12 waves must return 12, at
        // each of the 61 stages tried.
        EXPECT_EQ(pattern.GetEnemies(stage).size(), static_cast<std::size_t>(pattern.WaveCount()));
    }
    EXPECT_FALSE(config.ChallengesModeConfig.SpawnPattern->GetEnemies(1).empty());
    EXPECT_GT(config.EndlessModeConfig.SpawnPattern->WaveCount(), 0);
    EXPECT_EQ(config.Wall->GetHitPoints(0), 10);
    EXPECT_FALSE(config.OrbPurchases.empty());

    // Boosters of every kind; level rewards naming configured guns; the item list fully known.
    std::set<Gameplay::BoosterKind> boosterKinds;
    for (const auto& b : config.Boosters)
        boosterKinds.insert(b->Kind());
    EXPECT_EQ(boosterKinds.size(), 5u);
    // Stops the test when there are no rewards, because the lines below dereference the pointer.
    ASSERT_TRUE(config.Rewards);
    EXPECT_GE(config.Rewards->Rewards.size(), 20u);
    EXPECT_EQ(config.Rewards->Rewards.front().gun->name, "Submachine Gun");
    config.Rewards->InitRewards();
    EXPECT_GT(config.Rewards->AllRewards().size(), 10u);
    EXPECT_FALSE(config.InAppPurchases.empty());
}

// The shipped stages get harder: every ten stages hold more health, more waves and no fewer
// shields than the ten before (encounters, which differ per play, are left out).
TEST(DesignerData, ShippedStagesRiseInDifficulty) {
    DesignerData data = LoadDesignerData(kDataDir);
    auto stageAt = [&](int stage) {
        // Taken by value, so clearing the encounters changes this copy and leaves the loaded
        // configuration alone.
        Gameplay::EnemySpawnPattern pattern = data.config.InGameSettings.FindSpawnPattern(stage);
        pattern.encounters.clear();
        return Gameplay::Summarize(pattern.GetEnemies(stage), stage);
    };
    Gameplay::GridSummary previous = stageAt(0);
    // Compares stage 10 with 0, 20 with 10 and so on up to 60 with 50. Stages in between are not
    // sampled, so a dip at stage 15 would pass.
    for (int stage = 10; stage <= 60; stage += 10) {
        Gameplay::GridSummary now = stageAt(stage);
        EXPECT_GT(now.totalHealth, previous.totalHealth) << "stage " << stage;
        EXPECT_GT(now.waves, previous.waves) << "stage " << stage;
        // Shields may stay level between two samples, while health and waves have to rise
        // strictly.
        EXPECT_GE(now.shields, previous.shields) << "stage " << stage;
        previous = now;
    }
    // After the loop previous holds stage 60, so bosses and bombs are required there and not at
    // the earlier samples.
    EXPECT_GT(previous.bosses, 0);
    EXPECT_GT(previous.bombs, 0);
}

// Every term the designer data shows the player has a text in every shipped language.
TEST(DesignerData, EveryTermHasATextInEveryLanguage) {
    DesignerData data = LoadDesignerData(kDataDir);
    const GameConfig& c = data.config;
    // A set, so a term used by several entries is looked up once per language.
    std::set<std::string> terms = {Gameplay::ShotReward::PLUS_SHOT_TERM,
                                   Gameplay::ShotReward::NEW_WEAPON_TERM};
    for (const auto& g : c.Guns)
        terms.insert({g->localizableName, g->localizableDescription});
    for (const auto& ch : c.Characters) {
        terms.insert({ch->localizableName, ch->localizableDescription, ch->messageDanger,
                      ch->messageLinesCleared, ch->messageBossArrived});
    }
    for (const auto& b : c.Boosters)
        terms.insert({b->Localized_name, b->Localizable_description});
    for (const auto& r : c.Rewards->AvailableRewards)
        terms.insert(r->message);
    const TutorialsConfig& t = c.TutorialsConfig;
    // These fields are listed by hand; a new tutorial text is covered only once it is added here.
    terms.insert({t.FirstAppOpeningPopup1, t.FirstAppOpeningPopup2, t.FirstAppOpeningPopup3,
                  t.LoseCondition, t.FasterBalls, t.UpgradeScreenPopup1, t.UpgradeScreenPopup2,
                  t.UpgradeScreenPopup3, t.HEALTH_UPGRADE});

    engine::Localisation loc;
    // Fatal, because with no languages loaded the loop below would run zero times and the test
    // would pass without looking up a term.
    ASSERT_GE(loc.LoadFolder(kLocalisationDir), 2);
    for (const std::string& language : loc.Languages()) {
        // Find takes no language argument, so the language has to be switched before the terms are
        // looked up.
        ASSERT_TRUE(loc.SetLanguage(language));
        for (const std::string& term : terms) {
            EXPECT_FALSE(term.empty());
            EXPECT_TRUE(loc.Find(term).has_value()) << language << ": no text for " << term;
        }
    }
}

// One kind of damage and the message it must cause. The label appears only in failure output, and
// message needs to be just a part of the error text.
struct BrokenCase {
    const char* what;
    std::function<void(BrokenData&)> breakIt;
    std::string message;
};

// Many cases address entries by their position in the shipped files and repeat that position in
// the message. Reordering or renaming shipped entries can therefore break a case without any
// change in the loader.
TEST(DesignerData, BrokenDataNamesTheFileAndTheField) {
    const BrokenCase cases[] = {
        {"missing file", [](BrokenData& d) { d.Remove("guns.json"); },
         "guns.json: cannot open the file"},
        {"not JSON", [](BrokenData& d) { d.Write("wall.json", "{ \"wall\": "); },
         "wall.json: (top level): not valid JSON"},
        {"wrong type",
         [](BrokenData& d) {
             // The json type's non-const operator[] creates missing keys and pads arrays with
             // null. A wrong index in an edit like this does not fail here but surfaces as a
             // different loader message.
             d.Edit("guns.json", [](json& j) { j["guns"][1]["firingSpeed"] = "fast"; });
         },
         "guns.json: guns[1].firingSpeed: expected a number, found a text"},
        {"wrong type in a remote value",
         [](BrokenData& d) {
             // 2.5 is a valid JSON number, so this covers the integer check, which is separate
             // from the check for text in the case above.
             d.Edit("enemies.json",
                    [](json& j) { j["enemies"][0]["baseHealth"]["default"] = 2.5; });
         },
         "enemies.json: enemies[0].baseHealth.default: expected an integer, found a decimal "
         "number"},
        {"unknown reference",
         [](BrokenData& d) {
             d.Edit("guns.json",
                    [](json& j) { j["guns"][2]["bullets"][0]["bulletTemplate"] = "laser"; });
         },
         "guns.json: guns[2].bullets[0].bulletTemplate: unknown bullet template \"laser\""},
        {"unknown sound",
         [](BrokenData& d) {
             d.Edit("enemies.json", [](json& j) { j["enemies"][1]["deathSfx"] = "boom"; });
         },
         "enemies.json: enemies[1].deathSfx: unknown audio event \"boom\""},
        {"unknown type",
         [](BrokenData& d) {
             d.Edit("powerups.json", [](json& j) { j["powerups"][0]["type"] = "NukePowerup"; });
         },
         "powerups.json: powerups[0].type: unknown type \"NukePowerup\""},
        {"unknown field",
         [](BrokenData& d) { d.Edit("wall.json", [](json& j) { j["wall"]["helthBase"] = 3; }); },
         "wall.json: wall.helthBase: unknown field"},
        {"repeated gun name",
         [](BrokenData& d) {
             // The repeat is reported at the later entry, index 3, and the quoted name comes from
             // index 1, so guns[1] has to be the Shotgun.
             d.Edit("guns.json", [](json& j) { j["guns"][3]["name"] = j["guns"][1]["name"]; });
         },
         "guns.json: guns[3].name: repeated gun name \"Shotgun\""},
        {"repeated character name",
         [](BrokenData& d) {
             // Relies on Dash standing before index 2, since the later of two equal names is the
             // one reported.
             d.Edit("characters.json", [](json& j) { j["characters"][2]["name"] = "Dash"; });
         },
         "characters.json: characters[2].name: repeated character name \"Dash\""},
        {"starter missing",
         [](BrokenData& d) {
             // The first level reward names this gun too, so the expected message also requires
             // the starter check to come before the reward names are resolved.
             d.Edit("guns.json", [](json& j) { j["guns"][0]["name"] = "Pistol"; });
         },
         "guns.json: guns: the starter gun \"Submachine Gun\" is missing"},
        {"empty spawn table",
         [](BrokenData& d) {
             d.Edit("game_config.json",
                    [](json& j) { j["InGameSettings"]["SpawnPatterns"] = json::array(); });
         },
         "game_config.json: InGameSettings.SpawnPatterns: must hold at least one entry"},
        {"unsorted spawn table",
         [](BrokenData& d) {
             // The "1 after 1" in the message shows that entry 1 already starts at stage 1. Equal
             // numbers are refused as well, so the order has to be strictly ascending.
             d.Edit("game_config.json",
                    [](json& j) { j["InGameSettings"]["SpawnPatterns"][2]["waveNumber"] = 1; });
         },
         "game_config.json: InGameSettings.SpawnPatterns[2].waveNumber: entries must be in "
         "ascending waveNumber (1 after 1)"},
        {"unknown pattern in the table",
         [](BrokenData& d) {
             d.Edit("game_config.json",
                    [](json& j) { j["InGameSettings"]["SpawnPatterns"][0]["pattern"] = "nope"; });
         },
         "game_config.json: InGameSettings.SpawnPatterns[0].pattern: unknown spawn pattern "
         "\"nope\""},
        {"encounters with fewer than four waves",
         [](BrokenData& d) {
             d.Edit("spawn_patterns.json", [](json& j) {
                 // Pattern 2 has to contain encounters in the shipped data, otherwise three waves
                 // would break no rule.
                 auto& p = j["patterns"][2];
                 p["waves"] = json::array({"normal_light", "normal_light", "boss"});
                 // Emptied together with the waves, since old indices pointing past the three
                 // remaining waves could raise a different error first.
                 p["alternativeEnemyWaves"] = json::array();
             });
         },
         "spawn_patterns.json: patterns[2].encounters: a pattern with encounters needs at least 4 "
         "waves (it has 3)"},
        {"fixed wave of five cells",
         [](BrokenData& d) {
             d.Edit("spawn_patterns.json", [](json& j) {
                 // Searches for the first fixed wave instead of naming an index, which is why the
                 // expected message carries no position. Removing one of its six cells leaves
                 // five.
                 for (auto& w : j["waves"]) {
                     if (w["type"] == "FixedEnemyWave") {
                         w["Enemies"].erase(0);
                         // One short wave is enough; the others stay intact.
                         break;
                     }
                 }
             });
         },
         "a fixed wave has exactly 6 cells"},
        {"unknown gun in the level rewards",
         [](BrokenData& d) { d.Edit("rewards.json", [](json& j) { j["Rewards"][4] = "Laser"; }); },
         "rewards.json: Rewards[4]: unknown gun \"Laser\""},
        {"default reward outside the catalogue",
         [](BrokenData& d) {
             d.Edit("rewards.json", [](json& j) { j["DefaultReward"] = "jackpot"; });
         },
         "rewards.json: DefaultReward: unknown reward \"jackpot\""},
        {"repeated booster",
         [](BrokenData& d) {
             d.Edit("boosters.json", [](json& j) {
                 // Boosters are told apart by Localized_name, so copying that one field makes a
                 // repeat even though the rest differs.
                 j["boosters"][1]["Localized_name"] = j["boosters"][0]["Localized_name"];
             });
         },
         "boosters.json: boosters[1].Localized_name: repeated booster"},
        {"composite naming an unknown event",
         [](BrokenData& d) {
             d.Edit("audio_events.json",
                    [](json& j) { j["audioEvents"][7]["Entries"][0]["Event"] = "sfx_nope"; });
         },
         "audio_events.json: audioEvents[7].Entries[0].Event: unknown audio event \"sfx_nope\""},
        {"volume range upside down",
         [](BrokenData& d) {
             d.Edit("audio_events.json", [](json& j) {
                 // The pair is read as minimum then maximum, so 0.9 before 0.1 is refused rather
                 // than swapped.
                 j["audioEvents"][0]["volume"] = json::array({0.9, 0.1});
             });
         },
         "audio_events.json: audioEvents[0].volume: minimum above maximum"},
        {"shake vibrato as text",
         [](BrokenData& d) {
             d.Edit("shake_presets.json", [](json& j) { j["shakePresets"][0]["vibrato"] = "ten"; });
         },
         "shake_presets.json: shakePresets[0].vibrato: expected an integer, found a text"},
        {"spread naming an unknown template",
         [](BrokenData& d) {
             d.Edit("bullet_templates.json", [](json& j) {
                 // Templates may refer to other templates, so the name is checked inside the
                 // modifier as well as in the guns.
                 j["bulletTemplates"][4]["modifiers"][0]["BulletTemplate"] = "bullet_nope";
             });
         },
         "bullet_templates.json: bulletTemplates[4].modifiers[0].BulletTemplate: unknown bullet "
         "template \"bullet_nope\""},
        {"unknown bullet modifier",
         [](BrokenData& d) {
             d.Edit("bullet_templates.json",
                    [](json& j) { j["bulletTemplates"][5]["modifiers"][0]["type"] = "Homing"; });
         },
         "bullet_templates.json: bulletTemplates[5].modifiers[0].type: unknown type \"Homing\""},
        {"unknown powerup of a character",
         [](BrokenData& d) {
             d.Edit("characters.json",
                    [](json& j) { j["characters"][1]["powerup2"]["action"] = "powerup_nuke"; });
         },
         "characters.json: characters[1].powerup2.action: unknown powerup action "
         "\"powerup_nuke\""},
        {"alternative wave outside the pattern",
         [](BrokenData& d) {
             d.Edit("spawn_patterns.json",
                    [](json& j) { j["patterns"][1]["alternativeEnemyWaves"][2] = 10; });
         },
         "spawn_patterns.json: patterns[1].alternativeEnemyWaves[2]: no wave 10 in this pattern"},
        {"challenge target with min above max",
         [](BrokenData& d) {
             d.Edit("spawn_patterns.json",
                    [](json& j) { j["challengePatterns"][0]["targets"][0]["min"] = 30; });
         },
         "spawn_patterns.json: challengePatterns[0].targets[0]: needs 0 <= min <= max"},
        {"repeated product id",
         [](BrokenData& d) {
             d.Edit("store.json", [](json& j) {
                 // The message quotes the code copied from entry 0 but points at entry 2, where
                 // the repeat is met.
                 j["OrbPurchases"][2]["GoogleCode"] = j["OrbPurchases"][0]["GoogleCode"];
             });
         },
         "store.json: OrbPurchases[2].GoogleCode: repeated product id \"orbs_pack_small\""},
        {"unknown purchase action",
         [](BrokenData& d) {
             d.Edit("store.json",
                    [](json& j) { j["InAppPurchases"][0]["Action"]["type"] = "FreeCoins"; });
         },
         "store.json: InAppPurchases[0].Action.type: unknown type \"FreeCoins\""},
        {"remote value without its default",
         [](BrokenData& d) {
             // Removes only the default and keeps the field, so the error is placed at
             // StartingCoins. The last case of the table removes the field itself, and the error
             // moves to the top level.
             d.Edit("game_config.json", [](json& j) { j["StartingCoins"].erase("default"); });
         },
         "game_config.json: StartingCoins: missing field \"default\""},
        {"challenge mode naming a regular pattern",
         [](BrokenData& d) {
             d.Edit("game_config.json",
                    [](json& j) { j["ChallengesModeConfig"]["SpawnPattern"] = "stage_first"; });
         },
         "game_config.json: ChallengesModeConfig.SpawnPattern: unknown challenge spawn pattern "
         "\"stage_first\""},
        {"endless pattern of empty turns",
         [](BrokenData& d) {
             // Null waves pass the checks of spawn_patterns.json. The error comes from
             // game_config.json, because needing an enemy is a rule of the endless mode that names
             // the pattern.
             d.Edit("spawn_patterns.json", [](json& j) {
                 for (auto& p : j["patterns"])
                     if (p["name"] == "endless")
                         for (auto& w : p["waves"])
                             w = nullptr;
             });
         },
         "game_config.json: EndlessModeConfig.SpawnPattern: spawn pattern \"endless\" has no "
         "wave with an enemy"},
        {"endless pattern of waves that place nothing",
         [](BrokenData& d) {
             d.Edit("spawn_patterns.json", [](json& j) {
                 // Holds six entries, since a fixed wave of another length is rejected with a
                 // message of its own before the endless check.
                 const json fixed = {{"type", "FixedEnemyWave"},
                                     {"Enemies", json::array({"", nullptr, "", "", "", ""})}};
                 // A certain draw with a count of 0: a complete wave description that still yields
                 // no enemy.
                 const json none = {{"type", "EnemyWave"},
                                    {"enemy", "enemy_normal"},
                                    {"enemyCount", json::array({{{"chance", 1.0}, {"count", 0}}})}};
                 // Even positions get the zero-count wave and odd ones the fixed wave, so the
                 // endless check has to see through both kinds.
                 for (auto& p : j["patterns"])
                     if (p["name"] == "endless")
                         for (std::size_t i = 0; i < p["waves"].size(); ++i)
                             p["waves"][i] = i % 2 ? fixed : none;
             });
         },
         "game_config.json: EndlessModeConfig.SpawnPattern: spawn pattern \"endless\" has no "
         "wave with an enemy"},
        {"missing required field",
         [](BrokenData& d) {
             d.Edit("game_config.json", [](json& j) { j.erase("StartingCoins"); });
         },
         "game_config.json: (top level): missing field \"StartingCoins\""},
    };
    for (const BrokenCase& c : cases) {
        BrokenData data;
        c.breakIt(data);
        std::string error = data.LoadError();
        // Searches anywhere in the text, so the loader may put more words before or after the
        // expected part.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << "\n  got: " << error;
    }
}

// Every file of the folder is read, each by its own name in every message.
TEST(DesignerData, ANumberTooLargeToHoldIsNamedByFileAndField) {
    BrokenData d;
    // A double ends near 1.8e308, so the json type cannot carry 1e400. A marker text goes in first
    // and is swapped in the raw file below.
    d.Edit("guns.json", [](json& j) { j["guns"][1]["firingSpeed"] = "BIG"; });
    std::string text;
    {
        std::ifstream in(fs::path(d.Folder()) / "guns.json");
        std::stringstream read;
        read << in.rdbuf();
        text = read.str();
    }
    const std::string quoted = "\"BIG\"";
    // Fatal, because replace() with npos as its position would throw.
    ASSERT_NE(text.find(quoted), std::string::npos);
    // The quotes are replaced along with the marker, leaving a bare number in the file instead of
    // a text.
    text.replace(text.find(quoted), quoted.size(), "1e400");
    d.Write("guns.json", text);
    const std::string error = d.LoadError();
    // rfind with position 0 can match only at the start, so this requires the error to begin with
    // the file name.
    EXPECT_EQ(error.rfind("guns.json: guns[1].firingSpeed: number out of range", 0), 0u) << error;
}

// The file from the report: nlohmann's out_of_range once escaped the loader unnamed.
TEST(DesignerData, ANumberTooLargeInAnyFileIsNamedWithItsFileAndField) {
    for (const std::string& file : DesignerDataFiles()) {
        BrokenData d;
        // The field "a" belongs to no file, yet the range error is expected: it has to be reported
        // before the fields are checked against the known ones.
        d.Write(file, R"({"a": 1e400})");
        const std::string error = d.LoadError();
        EXPECT_EQ(error.rfind(file + ": a: number out of range", 0), 0u) << error;
    }
}

TEST(DesignerData, EveryFileIsReadAndNamedInItsMessages) {
    // The two iterators come from separate calls, so DesignerDataFiles has to return a reference
    // to one lasting container.
    std::set<std::string> listed(DesignerDataFiles().begin(), DesignerDataFiles().end());
    std::set<std::string> shipped;
    for (const auto& entry : fs::directory_iterator(kDataDir)) {
        if (entry.path().extension() == ".json")
            shipped.insert(entry.path().filename().string());
    }
    // Works in both directions: a JSON file added to the folder but not to the list fails, and so
    // does a listed name with no file.
    EXPECT_EQ(listed, shipped);

    for (const std::string& file : DesignerDataFiles()) {
        {
            BrokenData data;
            data.Remove(file);
            EXPECT_EQ(data.LoadError().rfind(file + ": cannot open the file", 0), 0u) << file;
        }
        {
            BrokenData data;
            // Valid JSON of the wrong shape, so the error comes from the top-level type check and
            // not from the parser.
            data.Write(file, "[]");
            EXPECT_EQ(data.LoadError(), file + ": (top level): expected an object, found a list")
                << file;
        }
        {
            BrokenData data;
            data.Edit(file, [](json& j) { j["unexpected"] = 1; });
            // Compares the whole message, so the stray field has to be the first thing reported in
            // an otherwise intact file.
            EXPECT_EQ(data.LoadError(), file + ": unexpected: unknown field") << file;
        }
    }
}

}  // namespace
}  // namespace Ombrel::Model
