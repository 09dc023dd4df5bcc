// cloud_json.cpp -- the cloud copy through nlohmann::ordered_json (members stay in order).
#include "save/cloud/cloud_json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>

#include "save/cloud/iso_date_time.h"

namespace Ombrel::Model::SaveFile {

namespace {

using Json = nlohmann::ordered_json;

// JSON has no NaN or infinities: they are written as these texts (as Json.NET writes them when
// asked for strings), so every float the local file holds survives the cloud copy.
constexpr std::string_view kNaN = "NaN";
constexpr std::string_view kInfinity = "Infinity";
constexpr std::string_view kNegativeInfinity = "-Infinity";

// A float as the shortest decimal that reads back to it ("0.1", not 0.10000000149011612).
Json FloatJson(float f) {
    // Both tests must come before the decimal conversion, whose result would not be a JSON number
    // for these values.
    if (std::isnan(f))
        return Json(kNaN);
    if (std::isinf(f))
        return Json(f > 0 ? kInfinity : kNegativeInfinity);
    // The shortest form of a float needs far fewer than 32 characters, which leaves room for the
    // terminator strtod relies on.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    *end = '\0';
    // Parsing the short text gives the double nearest to it, and the library prints that double in
    // its short form again. Passing `f` directly would widen it and print the long digits.
    return Json(std::strtod(buf, nullptr));
}
// An absent string is written as null, not left out, and NullableText reads it back as absent.
Json StringJson(const std::optional<std::string>& s) {
    return s ? Json(*s) : Json(nullptr);
}
// The nested braces make an object with one member, the shape Observable reads.
Json ObservableJson(const Util::Observable<int>& o) {
    return Json{{"Value", o.Value()}};
}

// Members are written in the order they are assigned here. ReadProgress refuses names it doesn't
// know, so a member added here also needs a place in its list and a branch in its chain, or the
// copy can't be read back.
Json ProgressJson(const GameProgress& p, JsonForm form) {
    Json j = Json::object();
    j["levelCurrentTry"] = p.levelCurrentTry;
    j["selectedGunId"] = StringJson(p.selectedGunId);
    j["coins"] = p.coins;
    j["currentStage"] = p.currentStage;
    j["wallLevel"] = p.wallLevel;
    j["disableAds"] = p.disableAds;
    j["Orbs"] = ObservableJson(p.Orbs);
    j["Coins"] = ObservableJson(p.Coins);
    j["boosterModifiers"] = Json{{"PowerMultiplier", FloatJson(p.boosterModifiers.PowerMultiplier)},
                                 {"ExtraShots", p.boosterModifiers.ExtraShots},
                                 {"GoldMultiplier", FloatJson(p.boosterModifiers.GoldMultiplier)},
                                 {"LaserSight", p.boosterModifiers.LaserSight}};
    // Just the support form carries the active boosters; ReadProgress refuses the member in
    // another form.
    if (form == JsonForm::Support) {
        // Started as an object so that an empty map is written as {} and not as null. The maps
        // below are started the same way.
        Json active = Json::object();
        for (const auto& [key, id] : p.ActiveBoosterIds()) {
            active[key] = Json{{"TimeOfActivation", FormatIso8601(id.TimeOfActivation)},
                               {"BoosterName", StringJson(id.BoosterName)}};
        }
        j["activeBoosters"] = std::move(active);
    }
    j["bulletsLevel"] = p.bulletsLevel;
    j["selectedCharacterId"] = StringJson(p.selectedCharacterId);
    j["lastDayPlay"] = FormatIso8601(p.lastDayPlay);
    j["consecutiveDaysPlayed"] = p.consecutiveDaysPlayed;
    // Stored as its number, so a mode without a name here still survives writing and reading.
    j["currentGameMode"] = static_cast<std::int32_t>(p.currentGameMode);
    j["availableGunUnlocks"] = p.availableGunUnlocks;
    j["availableBulletUpgrades"] = p.availableBulletUpgrades;
    j["maxChallengeStage"] = p.maxChallengeStage;
    j["lastChallengeStage"] = p.lastChallengeStage;
    Json weapons = Json::object();
    for (const auto& [key, w] : p.weaponProgress) {
        weapons[key] = Json{{"Unlocked", w.Unlocked},
                            {"HasBeenUsed", w.HasBeenUsed},
                            {"powerLevel", w.powerLevel},
                            {"extraShots", w.extraShots},
                            {"level", w.level}};
    }
    j["weaponProgress"] = std::move(weapons);
    const TutorialProgress& t = p.tutorialProgress;
    j["tutorialProgress"] =
        Json{{"BasicGameplay", t.BasicGameplay},     {"LoseCondition", t.LoseCondition},
             {"FasterBalls", t.FasterBalls},         {"SpendMoney", t.SpendMoney},
             {"UpgradeWeapon", t.UpgradeWeapon},     {"PlayAgain", t.PlayAgain},
             {"UpgradeWall", t.UpgradeWall},         {"UseRocketBackup", t.UseRocketBackup},
             {"UseBomberBackup", t.UseBomberBackup}, {"Shield", t.Shield}};
    Json characters = Json::object();
    for (const auto& [key, c] : p.characterProgress) {
        characters[key] = Json{{"Unlocked", c.Unlocked}, {"HasBeenUsed", c.HasBeenUsed}};
    }
    j["characterProgress"] = std::move(characters);
    return j;
}

// ---- reading ----

struct Refused {
    // Path and reason together, such as "$.gameProgress.coins: expected an integer". FromSaveJson
    // returns it as the error.
    std::string message;
};
// Throwing ends the whole read at the first mistake. It never returns, so the readers below can
// use a value right after its check.
[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw Refused{path + ": " + what};
}

const Json& ExpectObject(const Json& j, const std::string& path) {
    if (!j.is_object())
        Fail(path, "expected an object");
    return j;
}

// Calls `member(name, value)` for each member, refusing names that are not in `known`.
template <typename F>
void Members(const Json& j, const std::string& path, std::initializer_list<std::string_view> known,
             F member) {
    // An empty object passes without one call to `member`. Absent names are not reported, and the
    // caller's values stay as they were.
    ExpectObject(j, path);
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool found = false;
        for (auto k : known)
            found = found || k == it.key();
        // Many callbacks end in a plain else and count on this refusal. A name added to `known`
        // needs a branch of its own, or its value lands in the last field.
        if (!found)
            Fail(path, "unknown member '" + it.key() + "'");
        // The path grows with each level, so a nested error names the whole way from the root.
        member(it.key(), it.value(), path + "." + it.key());
    }
}

// Takes whole numbers that fit 32 bits and refuses the rest, without rounding or clamping.
std::int32_t Int(const Json& j, const std::string& path) {
    // The parser holds a whole number without a minus sign as unsigned 64-bit. It is compared
    // before it is narrowed, so 4294967296 is refused instead of wrapping to 0.
    if (j.is_number_unsigned()) {
        if (j.get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            Fail(path, "integer out of range");
        }
        return static_cast<std::int32_t>(j.get<std::uint64_t>());
    }
    // Negative whole numbers get past this test. The parser holds 5.0 and 1e3 as floating point,
    // so both are refused although their values are whole.
    if (!j.is_number_integer())
        Fail(path, "expected an integer");
    auto v = j.get<std::int64_t>();
    // -2147483648 is still taken; -2147483649 is not.
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max()) {
        Fail(path, "integer out of range");
    }
    return static_cast<std::int32_t>(v);
}
// A float member; null (what an older writer made of NaN and infinities) keeps `out` as it is.
void Float(const Json& j, const std::string& path, float& out) {
    if (j.is_null())
        return;
    // Exactly the three texts FloatJson writes, case included. A number in quotes, such as "1.5",
    // is refused.
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == kNaN)
            out = std::numeric_limits<float>::quiet_NaN();
        else if (s == kInfinity)
            out = std::numeric_limits<float>::infinity();
        else if (s == kNegativeInfinity)
            out = -std::numeric_limits<float>::infinity();
        else
            Fail(path, "expected a number");
        return;
    }
    if (!j.is_number())
        Fail(path, "expected a number");
    // Anything that rounds to a finite float is taken (the largest float prints as 3.4028235e+38).
    constexpr double kLargestRoundingToFloat = 3.4028235677973362e38;
    double d = j.get<double>();
    // Tested on the double, before the cast. 3.5e38 is refused, and so is the bound itself, which
    // would round up to infinity.
    if (!std::isfinite(d) || std::fabs(d) >= kLargestRoundingToFloat)
        Fail(path, "number out of range");
    out = static_cast<float>(d);
}
// No conversion: 0, 1 and "true" are all refused.
bool Bool(const Json& j, const std::string& path) {
    if (!j.is_boolean())
        Fail(path, "expected true or false");
    return j.get<bool>();
}
// Strings have no length limit of their own: the local file takes any, and the document's size
// bounds them.
std::string Text(const Json& j, const std::string& path) {
    if (!j.is_string())
        Fail(path, "expected a string");
    return j.get_ref<const std::string&>();
}
// Null means no string at all, while "" stays an empty string.
std::optional<std::string> NullableText(const Json& j, const std::string& path) {
    if (j.is_null())
        return std::nullopt;
    return Text(j, path);
}
// Null is refused here, since Text takes strings alone. A document without a time has to leave the
// member out.
DateTime Time(const Json& j, const std::string& path) {
    auto t = ParseIso8601(Text(j, path));
    if (!t)
        Fail(path, "expected an ISO 8601 date-time");
    return *t;
}
// {"Value": n}; null reads as missing.
bool Observable(const Json& j, const std::string& path, Util::Observable<int>& out) {
    if (j.is_null())
        return false;
    Members(j, path, {"Value"}, [&](const std::string&, const Json& v, const std::string& p) {
        out = Util::Observable<int>(Int(v, p));
    });
    // Also true for {}: the member counts as present and `out` keeps the value it had.
    return true;
}

// For objects whose names are data, such as weapon ids, so no name is refused as unknown. It just
// adds to `out`; callers empty the map first, or entries already there would be reported as
// appearing twice.
template <typename V, typename F>
void Dictionary(const Json& j, const std::string& path, StringMap<V>& out, F readValue) {
    ExpectObject(j, path);
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Each entry starts from a fresh value, so members absent from one entry keep their
        // defaults and take nothing from the entry before.
        V value{};
        readValue(it.value(), path + "[" + it.key() + "]", value);
        if (!out.Add(it.key(), std::move(value)))
            Fail(path, "key '" + it.key() + "' appears twice");
    }
}

// Reads over what `p` already holds, so an absent member keeps its value there. The order of
// members in the document doesn't matter: the steps that depend on several of them wait until the
// loop is done.
void ReadProgress(const Json& j, const std::string& path, GameProgress& p, JsonForm form) {
    // Absent counts as missing as much as null does: a document from before Coins existed has
    // only the old coins.
    GameProgress::MissingMembers missing{!j.contains("Orbs"), !j.contains("Coins"),
                                         !j.contains("boosterModifiers")};
    // The same names ProgressJson writes. A branch below is never reached for a name that isn't
    // listed here.
    auto members = {"levelCurrentTry",
                    "selectedGunId",
                    "coins",
                    "currentStage",
                    "wallLevel",
                    "disableAds",
                    "Orbs",
                    "Coins",
                    "boosterModifiers",
                    "activeBoosters",
                    "bulletsLevel",
                    "selectedCharacterId",
                    "lastDayPlay",
                    "consecutiveDaysPlayed",
                    "currentGameMode",
                    "availableGunUnlocks",
                    "availableBulletUpgrades",
                    "maxChallengeStage",
                    "lastChallengeStage",
                    "weaponProgress",
                    "tutorialProgress",
                    "characterProgress"};
    // The `contains` calls above come before this check; on a value that isn't an object they just
    // answer false.
    ExpectObject(j, path);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = it.value();
        const std::string at = path + "." + k;
        bool known = false;
        for (std::string_view m : members)
            known = known || m == k;
        // activeBoosters is in the list for the support form. In another form it is refused like
        // an unknown name, not skipped.
        if (!known || (k == "activeBoosters" && form != JsonForm::Support))
            Fail(path, "unknown member '" + k + "'");
        if (k == "levelCurrentTry")
            p.levelCurrentTry = Int(v, at);
        else if (k == "selectedGunId")
            p.selectedGunId = NullableText(v, at);
        else if (k == "coins")
            p.coins = Int(v, at);
        else if (k == "currentStage")
            p.currentStage = Int(v, at);
        else if (k == "wallLevel")
            p.wallLevel = Int(v, at);
        else if (k == "disableAds")
            p.disableAds = Bool(v, at);
        else if (k == "Orbs")
            missing.Orbs = !Observable(v, at, p.Orbs);
        else if (k == "Coins")
            missing.Coins = !Observable(v, at, p.Coins);
        else if (k == "boosterModifiers") {
            // Null is flagged as missing and the modifiers stay untouched, while {} counts as
            // present. This matches how Orbs and Coins are read.
            if (v.is_null()) {
                missing.boosterModifiers = true;
                continue;
            }
            auto& m = p.boosterModifiers;
            Members(v, at, {"PowerMultiplier", "ExtraShots", "GoldMultiplier", "LaserSight"},
                    [&](const std::string& name, const Json& x, const std::string& xp) {
                        if (name == "PowerMultiplier")
                            Float(x, xp, m.PowerMultiplier);
                        else if (name == "ExtraShots")
                            m.ExtraShots = Int(x, xp);
                        else if (name == "GoldMultiplier")
                            Float(x, xp, m.GoldMultiplier);
                        else
                            m.LaserSight = Bool(x, xp);
                    });
        } else if (k == "activeBoosters") {
            auto& active = SaveRecordAccess::ActiveBoosters(p);
            // Emptied before the null test, so null leaves no active boosters.
            active = {};
            if (v.is_null())
                continue;
            Dictionary<TimedBoosterId>(
                v, at, active, [](const Json& e, const std::string& ep, TimedBoosterId& out) {
                    Members(e, ep, {"TimeOfActivation", "BoosterName"},
                            [&](const std::string& name, const Json& x, const std::string& xp) {
                                if (name == "TimeOfActivation")
                                    out.TimeOfActivation = Time(x, xp);
                                else
                                    out.BoosterName = NullableText(x, xp);
                            });
                });
        } else if (k == "bulletsLevel")
            p.bulletsLevel = Int(v, at);
        else if (k == "selectedCharacterId")
            p.selectedCharacterId = NullableText(v, at);
        else if (k == "lastDayPlay")
            p.lastDayPlay = Time(v, at);
        else if (k == "consecutiveDaysPlayed")
            p.consecutiveDaysPlayed = Int(v, at);
        else if (k == "currentGameMode")
            p.currentGameMode = static_cast<GameMode>(Int(v, at));  // a newer mode: kept as is
        else if (k == "availableGunUnlocks")
            p.availableGunUnlocks = Int(v, at);
        else if (k == "availableBulletUpgrades")
            p.availableBulletUpgrades = Int(v, at);
        else if (k == "maxChallengeStage")
            p.maxChallengeStage = Int(v, at);
        else if (k == "lastChallengeStage")
            p.lastChallengeStage = Int(v, at);
        else if (k == "weaponProgress") {
            // Null is not accepted here, unlike for characterProgress: it reaches Dictionary,
            // which expects an object.
            p.weaponProgress = {};
            Dictionary<WeaponProgress>(
                v, at, p.weaponProgress,
                [](const Json& e, const std::string& ep, WeaponProgress& w) {
                    // A weapon may leave out some of these; those fields keep the defaults of a
                    // new WeaponProgress.
                    Members(e, ep, {"Unlocked", "HasBeenUsed", "powerLevel", "extraShots", "level"},
                            [&](const std::string& name, const Json& x, const std::string& xp) {
                                if (name == "Unlocked")
                                    w.Unlocked = Bool(x, xp);
                                else if (name == "HasBeenUsed")
                                    w.HasBeenUsed = Bool(x, xp);
                                else if (name == "powerLevel")
                                    w.powerLevel = Int(x, xp);
                                else if (name == "extraShots")
                                    w.extraShots = Int(x, xp);
                                else
                                    w.level = Int(x, xp);
                            });
                    // Runs once all of the weapon's members are in, so it sees the full record
                    // whatever their order in the document.
                    w.Migrate();
                });
        } else if (k == "tutorialProgress") {
            TutorialProgress& t = p.tutorialProgress;
            // Flags the document leaves out keep the value they have in `p`.
            Members(v, at,
                    {"BasicGameplay", "LoseCondition", "FasterBalls", "SpendMoney", "UpgradeWeapon",
                     "PlayAgain", "UpgradeWall", "UseRocketBackup", "UseBomberBackup", "Shield"},
                    [&](const std::string& name, const Json& x, const std::string& xp) {
                        // Read before the name is looked at, because all of these members are
                        // booleans.
                        bool b = Bool(x, xp);
                        if (name == "BasicGameplay")
                            t.BasicGameplay = b;
                        else if (name == "LoseCondition")
                            t.LoseCondition = b;
                        else if (name == "FasterBalls")
                            t.FasterBalls = b;
                        else if (name == "SpendMoney")
                            t.SpendMoney = b;
                        else if (name == "UpgradeWeapon")
                            t.UpgradeWeapon = b;
                        else if (name == "PlayAgain")
                            t.PlayAgain = b;
                        else if (name == "UpgradeWall")
                            t.UpgradeWall = b;
                        else if (name == "UseRocketBackup")
                            t.UseRocketBackup = b;
                        else if (name == "UseBomberBackup")
                            t.UseBomberBackup = b;
                        else
                            t.Shield = b;
                    });
        } else if (k == "characterProgress") {
            // Emptied before the null test: null gives no characters, while an absent member keeps
            // those `p` came with.
            p.characterProgress = {};
            if (v.is_null())
                continue;
            Dictionary<CharacterProgress>(
                v, at, p.characterProgress,
                [](const Json& e, const std::string& ep, CharacterProgress& c) {
                    Members(e, ep, {"Unlocked", "HasBeenUsed"},
                            [&](const std::string& name, const Json& x, const std::string& xp) {
                                if (name == "Unlocked")
                                    c.Unlocked = Bool(x, xp);
                                else
                                    c.HasBeenUsed = Bool(x, xp);
                            });
                    // After both members are read, for the same reason as with the weapons.
                    c.Migrate();
                });
        }
    }
    // The modifiers are the effect of the active boosters. Without their record (the cloud copy
    // never has it) nothing would ever expire them, so a booster running when the copy was made
    // would last for ever: the restored progress starts with no booster in effect.
    if (!j.contains("activeBoosters"))
        p.boosterModifiers = BoosterModifiers{};
    // Must stay last, when the members are in and the modifiers settled. A document with the old
    // "coins" alone arrives with all three flags set, so Migrate can tell a missing Coins from one
    // that was saved as 0.
    p.Migrate(missing);
}

}  // namespace

// `form` changes the progress part alone. The four top-level names are the ones FromSaveJson
// accepts.
std::string ToSaveJson(const PersistentData& save, JsonForm form) {
    Json j = Json::object();
    j["lastSavedTime"] = FormatIso8601(save.lastSavedTime);
    j["gameProgress"] = ProgressJson(save.gameProgress, form);
    j["preferences"] = Json{{"SFXVolume", FloatJson(save.preferences.SFXVolume)},
                            {"MusicVolume", FloatJson(save.preferences.MusicVolume)}};
    Json stats = Json::object();
    for (const auto& [key, value] : save.stats.stats)
        stats[key] = value;
    j["stats"] = Json{{"stats", std::move(stats)}};
    // Written on one line, with non-ASCII text left unescaped. Bytes that aren't valid UTF-8 come
    // out as the replacement character; with the default handler dump would throw on them.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Returns either `data` or `error`. The document null is neither a save nor a mistake and returns
// with both left as they started.
JsonReadResult FromSaveJson(std::string_view text, JsonForm form) {
    JsonReadResult result;
    // Tested before parsing, so an oversized text costs no parsing time or memory.
    if (text.size() > kMaxSaveJsonBytes) {
        result.error =
            "document of " + std::to_string(text.size()) + " bytes is larger than any save";
        return result;
    }
    // The last argument turns exceptions off: bad syntax comes back as a discarded value, tested
    // next.
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        result.error = "not valid JSON";
        return result;
    }
    if (j.is_null())
        return result;
    try {
        // Filled apart from the result and handed over after the last member, so a refusal halfway
        // returns an error and no half-read save.
        auto save = std::make_unique<PersistentData>();
        // "$" stands for the document's root in error paths. All four members may be absent.
        Members(j, "$", {"lastSavedTime", "gameProgress", "preferences", "stats"},
                [&](const std::string& name, const Json& v, const std::string& path) {
                    if (name == "lastSavedTime") {
                        save->lastSavedTime = Time(v, path);
                    } else if (name == "gameProgress") {
                        ReadProgress(v, path, save->gameProgress, form);
                    } else if (name == "preferences") {
                        Members(v, path, {"SFXVolume", "MusicVolume"},
                                [&](const std::string& n, const Json& x, const std::string& xp) {
                                    // Null leaves that volume at its default, as Float does for
                                    // the modifiers.
                                    Float(x, xp,
                                          n == "SFXVolume" ? save->preferences.SFXVolume
                                                           : save->preferences.MusicVolume);
                                });
                    } else {
                        // The statistics sit one level deeper, as {"stats": {"stats": {...}}}, so
                        // an error in an entry reads "$.stats.stats[key]".
                        Members(v, path, {"stats"},
                                [&](const std::string&, const Json& x, const std::string& xp) {
                                    // Emptied first, so the counters are those of the document and
                                    // nothing else. A "stats" object without the inner member
                                    // leaves them alone.
                                    save->stats.stats = {};
                                    Dictionary<std::int32_t>(
                                        x, xp, save->stats.stats,
                                        [](const Json& e, const std::string& ep,
                                           std::int32_t& out) { out = Int(e, ep); });
                                });
                    }
                });
        // A document without gameProgress still gets the repaired new record.
        result.data = std::move(save);
    } catch (const Refused& refused) {
        // The readers above report a mistake through Refused; an exception of another type would
        // pass on to the caller.
        result.error = refused.message;
    }
    return result;
}

}  // namespace Ombrel::Model::SaveFile
