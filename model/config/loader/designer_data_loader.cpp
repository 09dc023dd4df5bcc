// designer_data_loader.cpp -- reads the designer data folder into the game's plain structs.
//
// Files are read in a fixed order and may refer only to assets of the files before them (and,
// for audio events, bullet templates and waves, to others of their own file). Names are
// resolved here, once; the structs hold shared references, never names to look up later.
#include "model/config/loader/designer_data.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "engine/json/json_reader.h"

#include "model/gameplay/rewards/boosters.h"
#include "model/gameplay/rewards/level_rewards.h"

namespace Ombrel::Model {
namespace {

using namespace Gameplay;
using engine::json::JsonDocument;
using engine::json::JsonError;
using engine::json::JsonNode;
using engine::json::JsonObject;
namespace Powerups = Gameplay::PowerupsActions;
namespace Purchases = Controllers::Store::PurchaseActions;

// CheckStarters compares these names exactly with the loaded assets, so renaming one of them in
// the data needs the same change here.
constexpr const char* kStarterGun = "Submachine Gun";
constexpr const char* kStarterCharacters[] = {"Dash", "Kripp", "Trix"};
// Smallest wave count of a pattern that lists encounters. ReadPattern enforces it, and the text of
// its error spells the 4 out, so the two change together.
constexpr int kMinWavesWithEncounters = 4;

// ---------------------------------------------------------------------------------------------
// [SECTION] Named assets

template <typename T>
class Registry {
public:
    explicit Registry(std::string kind) : _kind(std::move(kind)) {}

    // Takes the JSON node of the name, not just its text, so that a failure can point at the
    // field. An empty name is refused before the map is touched, and emplace never overwrites, so
    // a repeated name is an error rather than a silent replacement.
    void Add(const JsonNode& nameNode, std::shared_ptr<T> item) {
        std::string name = nameNode.String();
        if (name.empty())
            nameNode.Fail("a " + _kind + " needs a name");
        if (!_items.emplace(name, item).second)
            nameNode.Fail("repeated " + _kind + " name \"" + name + "\"");
        // The map already holds its own reference, so the parameter can be moved into the list.
        _order.push_back(std::move(item));
    }
    // The match is exact, including case. The result shares the registered object instead of
    // copying it, so whatever is filled in later, such as the entries of a composite audio event,
    // is seen by everyone who resolved the name earlier.
    std::shared_ptr<T> Resolve(const JsonNode& node) const {
        std::string name = node.String();
        auto it = _items.find(name);
        if (it == _items.end())
            node.Fail("unknown " + _kind + " \"" + name + "\"");
        return it->second;
    }
    // Null for an absent field, an empty text or null.
    std::shared_ptr<T> ResolveOptional(const std::optional<JsonNode>& node) const {
        if (!node || node->IsNull())
            return nullptr;
        // The type is tested first because String() is meant for text nodes only; a number or an
        // object falls through to Resolve and is reported there.
        if (node->IsString() && node->String().empty())
            return nullptr;
        // Optional covers only a missing reference: a name that is written but unknown still stops
        // the load.
        return Resolve(*node);
    }
    // Copies from the order list, not from the map, which would give the assets sorted by name.
    // The copied pointers keep the assets alive after the registry is gone.
    std::vector<Asset<T>> All() const { return {_order.begin(), _order.end()}; }

private:
    std::string _kind;
    // Serves the lookups by name; _order holds the same objects in the order in which they were
    // added, and Add keeps the two in step.
    std::map<std::string, std::shared_ptr<T>> _items;
    std::vector<std::shared_ptr<T>> _order;
};

// One registry for each kind of asset, so a gun and an enemy may share a name without a clash. The
// text given to each is the word used for the kind in error messages. LoadFolder owns the single
// instance, and each loader adds to it or resolves from it.
struct Registries {
    Registry<AudioEvent> audio{"audio event"};
    Registry<ShakePreset> shakes{"shake preset"};
    Registry<BulletTemplate> bullets{"bullet template"};
    Registry<Gun> guns{"gun"};
    Registry<Powerups::PowerupAction> powerups{"powerup action"};
    Registry<Character> characters{"character"};
    Registry<Enemy> enemies{"enemy"};
    Registry<EnemyWaveParent> waves{"wave"};
    Registry<EnemySpawnPattern> patterns{"spawn pattern"};
    Registry<ChallengesEnemySpawnPattern> challengePatterns{"challenge spawn pattern"};
};

// ---------------------------------------------------------------------------------------------
// [SECTION] Small values

// A remote value is a plain number (designer value only) or {"key": ..., "default": ...}.
template <typename Value, typename Read>
std::pair<std::string, Value> ReadRemote(const JsonNode& node, Read read) {
    // Both forms pass through the same reader, so 5 and {"key": "some_key", "default": 5} give the
    // same designer value and get the same type check. The plain form comes back with an empty
    // key.
    if (!node.IsObject())
        return {std::string{}, read(node)};
    JsonObject obj(node);
    std::string key = obj.String("key");
    Value def = read(obj.Field("default"));
    obj.Finish();
    return {key, def};
}

RemoteInt ReadRemoteInt(const JsonNode& node) {
    auto [key, def] = ReadRemote<std::int32_t>(node, [](const JsonNode& n) { return n.Int(); });
    return RemoteInt(key, def);
}
RemoteFloat ReadRemoteFloat(const JsonNode& node) {
    auto [key, def] = ReadRemote<float>(node, [](const JsonNode& n) { return n.Float(); });
    return RemoteFloat(key, def);
}
RemoteString ReadRemoteString(const JsonNode& node) {
    auto [key, def] = ReadRemote<std::string>(node, [](const JsonNode& n) { return n.String(); });
    return RemoteString(key, def);
}

// For a remote value that may be left out: def then becomes a fixed value. When the field is
// present it takes either of the forms ReadRemote knows.
RemoteFloat RemoteFloatField(JsonObject& obj, const std::string& key, float def) {
    auto n = obj.Optional(key);
    return n ? ReadRemoteFloat(*n) : RemoteFloat::Fixed(def);
}
// Remote values the game cannot do without have no default in code.
RemoteInt RequiredRemoteInt(JsonObject& obj, const std::string& key) {
    return ReadRemoteInt(obj.Field(key));
}
RemoteFloat RequiredRemoteFloat(JsonObject& obj, const std::string& key) {
    return ReadRemoteFloat(obj.Field(key));
}

// Exactly two numbers, and equal ends are allowed: [0.9, 1.1] and [1, 1] pass, while [1.1, 0.9] is
// refused.
FloatRange ReadRange(const JsonNode& node) {
    auto items = node.Array();
    if (items.size() != 2)
        node.Fail("expected [minimum, maximum]");
    FloatRange r{items[0].Float(), items[1].Float()};
    if (r.min > r.max)
        node.Fail("minimum above maximum");
    return r;
}

// Returns -1 for a character that is not a hex digit; ReadColor tests for that before it combines
// two digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
engine::Color ReadColor(const JsonNode& node) {
    std::string text = node.String();
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        node.Fail("expected a colour \"#RRGGBB\"");
    // Alpha starts at 255, so a colour written with six digits is fully opaque.
    std::uint8_t channel[4] = {0, 0, 0, 255};
    // Runs three times for a text of 7 characters and four times for 9, which is why the length
    // was checked first. For "#FF8000" the pairs give 15 * 16 + 15 = 255, 8 * 16 + 0 = 128 and 0,
    // with alpha left at 255.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int hi = HexDigit(text[1 + i * 2]);
        int lo = HexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0)
            node.Fail("expected a colour \"#RRGGBB\"");
        channel[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return engine::Color::FromBytes(channel[0], channel[1], channel[2], channel[3]);
}

std::string TypeOf(JsonObject& obj) {
    return obj.Field("type").String();
}

// Asks for the "type" field again so that the error names that field. Being [[noreturn]], it lets
// readers that return a value end on this call without a return statement after it.
[[noreturn]] void UnknownType(JsonObject& obj, const std::string& type,
                              const std::string& allowed) {
    obj.Field("type").Fail("unknown type \"" + type + "\" (one of " + allowed + ")");
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Files

class FileSet {
public:
    explicit FileSet(std::filesystem::path folder) : _folder(std::move(folder)) {}

    // The top-level object of one file.
    JsonObject& Open(const std::string& file) {
        // Opened in binary mode so the parser gets the bytes as they are in the file, with no
        // line-end translation. A file that cannot be opened throws DesignerDataError directly,
        // because there is no JSON node yet to fail on.
        std::ifstream in(_folder / file, std::ios::binary);
        if (!in)
            throw DesignerDataError(file + ": cannot open the file (looked in " + _folder.string() +
                                    ")");
        std::stringstream text;
        text << in.rdbuf();
        _documents.push_back(std::make_unique<JsonDocument>(JsonDocument::Parse(text.str(), file)));
        // The object reads from the document stored just before it, so both are kept for the
        // lifetime of the FileSet. LoadFolder relies on this when it hands the guns and characters
        // objects to CheckStarters after their loaders have run.
        _objects.push_back(std::make_unique<JsonObject>(_documents.back()->Root()));
        return *_objects.back();
    }

private:
    std::filesystem::path _folder;
    // Held through unique_ptr so that a document keeps its address when the vector grows; the
    // objects in _objects and the references given out by Open stay valid while more files are
    // opened. Declared before _objects, the documents are also destroyed after them.
    std::vector<std::unique_ptr<JsonDocument>> _documents;
    std::vector<std::unique_ptr<JsonObject>> _objects;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] Audio, shakes, bullets

void LoadAudioEvents(JsonObject& file, Registries& r) {
    // A composite event whose entries still have to be resolved, kept with the JSON node they are
    // read from. The event itself is already in the registry, so other composites can find it
    // while its own list is still empty.
    struct PendingComposite {
        std::shared_ptr<CompositeAudioEvent> event;
        JsonNode entries;
    };
    std::vector<PendingComposite> composites;
    // First pass: every event is created and registered, but composite events get no entries yet.
    // Volume and pitch keep the defaults of SimpleAudioEvent when they are absent.
    for (const JsonNode& node : file.Field("audioEvents").Array()) {
        JsonObject obj(node);
        std::string type = TypeOf(obj);
        if (type == "SimpleAudioEvent") {
            auto e = std::make_shared<SimpleAudioEvent>();
            e->name = obj.Field("name").String();
            e->clips = obj.Strings("clips");
            if (auto v = obj.Optional("volume"))
                e->volume = ReadRange(*v);
            if (auto p = obj.Optional("pitch"))
                e->pitch = ReadRange(*p);
            r.audio.Add(obj.Field("name"), e);
        } else if (type == "CompositeAudioEvent") {
            auto e = std::make_shared<CompositeAudioEvent>();
            e->name = obj.Field("name").String();
            r.audio.Add(obj.Field("name"), e);
            // The Entries node is fetched here, before Finish is called on the object, and only
            // its content waits for the second pass.
            composites.push_back({e, obj.Field("Entries")});
        } else {
            UnknownType(obj, type, "SimpleAudioEvent, CompositeAudioEvent");
        }
        obj.Finish();
    }
    // Entries may name events further down the file.
    for (auto& pending : composites) {
        for (const JsonNode& entryNode : pending.entries.Array()) {
            JsonObject entry(entryNode);
            auto event = r.audio.Resolve(entry.Field("Event"));
            // Compares object identity, not names. Only the direct case is tested here: an event
            // listed among its own entries. An entry without a Weight gets 1, so entries that all
            // leave it out weigh the same.
            if (event == pending.event)
                entry.Field("Event").Fail("a composite event cannot contain itself");
            pending.event->Entries.push_back({event, entry.Float("Weight", 1.0f)});
            entry.Finish();
        }
    }
}

// Each optional field is given the struct's own current value as its default, so the defaults are
// kept in ShakePreset alone and not repeated here.
void LoadShakePresets(JsonObject& file, Registries& r) {
    for (const JsonNode& node : file.Field("shakePresets").Array()) {
        JsonObject obj(node);
        auto s = std::make_shared<ShakePreset>();
        s->name = obj.Field("name").String();
        s->duration = obj.Float("duration", s->duration);
        s->strength = obj.Float("strength", s->strength);
        s->vibrato = obj.Int("vibrato", s->vibrato);
        s->randomness = obj.Float("randomness", s->randomness);
        s->fadeOut = obj.Bool("fadeOut", s->fadeOut);
        r.shakes.Add(obj.Field("name"), s);
        obj.Finish();
    }
}

// Builds one modifier from its type and leaves the call to Finish to LoadBulletTemplates. A new
// kind needs its own branch and its name in the list passed to UnknownType.
std::shared_ptr<BulletModifier> ReadBulletModifier(
    JsonObject& obj, std::vector<std::pair<SpreadBulletsModifier*, JsonNode>>& spreads) {
    std::string type = TypeOf(obj);
    if (type == "Backstab") {
        auto m = std::make_shared<BackstabModifier>();
        m->ExtraDamageMultiplier = RequiredRemoteFloat(obj, "ExtraDamageMultiplier");
        return m;
    }
    if (type == "PoisonBullets") {
        auto m = std::make_shared<PoisonBulletsModifier>();
        m->PoisonDamageMultiplier = RequiredRemoteFloat(obj, "PoisonDamageMultiplier");
        m->PoisonGfxTemplate = obj.String("PoisonGfxTemplate");
        return m;
    }
    if (type == "RaiseDamageOnBounce") {
        auto m = std::make_shared<RaiseDamageOnBounceModifier>();
        m->DamageIncreasePerBounce = RequiredRemoteInt(obj, "DamageIncreasePerBounce");
        return m;
    }
    if (type == "SniperBullet") {
        auto m = std::make_shared<SniperBulletModifier>();
        m->PierceDamageMultiplier = obj.Float("PierceDamageMultiplier", 1.0f);
        return m;
    }
    if (type == "SpreadBullets") {
        auto m = std::make_shared<SpreadBulletsModifier>();
        // The named template may stand further down the file, so the link is only noted. The bare
        // pointer stays good because the modifier is on the heap and the template being read takes
        // shared ownership of it right after the return.
        spreads.emplace_back(m.get(), obj.Field("BulletTemplate"));
        return m;
    }
    UnknownType(obj, type,
                "Backstab, PoisonBullets, RaiseDamageOnBounce, SniperBullet, SpreadBullets");
}

void LoadBulletTemplates(JsonObject& file, Registries& r) {
    // Collects the spread modifiers of the whole file; their templates are resolved only after the
    // last template has been registered.
    std::vector<std::pair<SpreadBulletsModifier*, JsonNode>> spreads;
    for (const JsonNode& node : file.Field("bulletTemplates").Array()) {
        JsonObject obj(node);
        auto t = std::make_shared<BulletTemplate>();
        t->name = obj.Field("name").String();
        t->sprite = obj.String("sprite");
        t->glowSprite = obj.String("glowSprite");
        t->radius = obj.Float("radius", t->radius);
        // Zero is refused along with negative values. The check uses the value after the default
        // has been applied.
        if (t->radius <= 0.0f)
            obj.Field("radius").Fail("must be above 0");
        t->disableDamage = obj.Bool("disableDamage", false);
        if (auto mods = obj.Optional("modifiers")) {
            for (const JsonNode& modNode : mods->Array()) {
                JsonObject mod(modNode);
                t->modifiers.push_back(ReadBulletModifier(mod, spreads));
                mod.Finish();
            }
        }
        r.bullets.Add(obj.Field("name"), t);
        obj.Finish();
    }
    // Runs after the main loop so that each name in the file is known by now. By this point the
    // registry owns all the templates, and through them the modifiers that the bare pointers refer
    // to.
    for (auto& [modifier, node] : spreads)
        modifier->BulletTemplate = r.bullets.Resolve(node);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Guns, powerups, characters, enemies, wall

void LoadGuns(JsonObject& file, Registries& r) {
    // Sounds and the shake are optional and end up null when not given, whereas shot counts, the
    // bullet list and each bullet's template must be present. Audio events, shakes and bullet
    // templates therefore have to be loaded before the guns.
    for (const JsonNode& node : file.Field("guns").Array()) {
        JsonObject obj(node);
        auto g = std::make_shared<Gun>();
        g->name = obj.Field("name").String();
        g->localizableName = obj.String("localizableName");
        g->localizableDescription = obj.String("localizableDescription");
        g->weaponTemplate = obj.String("weaponTemplate");
        g->muzzleVfx = obj.String("muzzleVfx");
        g->uiTemplate = obj.String("uiTemplate");
        g->icon = obj.String("icon");
        g->characterSprite = obj.String("characterSprite");
        g->powerSprite = obj.String("powerSprite");
        g->inGameSpriteOn = obj.String("inGameSpriteOn");
        g->inGameSpriteOff = obj.String("inGameSpriteOff");
        g->aimSfx = r.audio.ResolveOptional(obj.Optional("aimSfx"));
        g->shootSfx = r.audio.ResolveOptional(obj.Optional("shootSfx"));
        g->bulletBounceSfx = r.audio.ResolveOptional(obj.Optional("bulletBounceSfx"));
        g->shootShake = r.shakes.ResolveOptional(obj.Optional("shootShake"));
        g->baseShots = RequiredRemoteInt(obj, "baseShots");
        g->maxShots = RequiredRemoteInt(obj, "maxShots");
        // Compares the designer defaults only, since a remote value is not known while the folder
        // is read. Equal counts are fine: 5 and 5 pass, a base of 5 with a maximum of 4 is
        // refused.
        if (g->maxShots.DefaultValue() < g->baseShots.DefaultValue()) {
            obj.Field("maxShots").Fail("must not be below baseShots");
        }
        g->firingSpeed = obj.Float("firingSpeed", g->firingSpeed);
        // Zero is accepted here; only negative speeds are refused.
        if (g->firingSpeed < 0.0f)
            obj.Field("firingSpeed").Fail("must not be negative");
        g->bulletCostModifier = obj.Float("bulletCostModifier", g->bulletCostModifier);
        g->extraCoins = obj.Int("extraCoins", 0);
        g->coinsMultiplier = obj.Float("coinsMultiplier", 1.0f);
        for (const JsonNode& bulletNode : obj.Field("bullets").Array()) {
            JsonObject b(bulletNode);
            Gun::Bullet bullet;
            bullet.bulletTemplate = r.bullets.Resolve(b.Field("bulletTemplate"));
            bullet.BasePower = RequiredRemoteInt(b, "BasePower");
            bullet.PowerMultiplier = RequiredRemoteInt(b, "PowerMultiplier");
            bullet.speed = b.Float("speed", bullet.speed);
            bullet.angleOffset = b.Float("angleOffset", 0.0f);
            bullet.indicatorWidth = b.Float("indicatorWidth", bullet.indicatorWidth);
            bullet.indicatorMaxDistance =
                b.Float("indicatorMaxDistance", bullet.indicatorMaxDistance);
            bullet.indicatorTexture = b.String("indicatorTexture");
            bullet.indicatorTileSize = b.Float("indicatorTileSize", 1.0f);
            g->bullets.push_back(std::move(bullet));
            b.Finish();
        }
        // Checked after the loop, so an empty list is reported on the "bullets" field of this gun,
        // before the gun gets into the registry.
        if (g->bullets.empty())
            obj.Field("bullets").Fail("a gun needs at least one bullet");
        r.guns.Add(obj.Field("name"), g);
        obj.Finish();
    }
}

// Each branch fills a concrete action and stores it in the shared base pointer; the name, common
// to all kinds, is set once after the branches. UnknownType does not return, so action is never
// null at that point.
void LoadPowerups(JsonObject& file, Registries& r) {
    for (const JsonNode& node : file.Field("powerups").Array()) {
        JsonObject obj(node);
        std::string type = TypeOf(obj);
        std::shared_ptr<Powerups::PowerupAction> action;
        if (type == "BlobPowerup") {
            auto a = std::make_shared<Powerups::BlobPowerup>();
            a->PoisonDamageMultiplier =
                obj.Float("PoisonDamageMultiplier", a->PoisonDamageMultiplier);
            a->PoisonDamageMultiplierBoss =
                obj.Float("PoisonDamageMultiplierBoss", a->PoisonDamageMultiplierBoss);
            a->BlobProjectileTemplate = obj.String("BlobProjectileTemplate");
            a->BlobTemplate = obj.String("BlobTemplate");
            action = a;
        } else if (type == "BomberPowerup") {
            auto a = std::make_shared<Powerups::BomberPowerup>();
            a->BomberTemplate = obj.String("BomberTemplate");
            a->BombExplosionTemplate = obj.String("BombExplosionTemplate");
            action = a;
        } else if (type == "FreezePowerup") {
            auto a = std::make_shared<Powerups::FreezePowerup>();
            a->FreezeTemplate = obj.String("FreezeTemplate");
            a->FreezeBossTemplate = obj.String("FreezeBossTemplate");
            a->FreezeBreeze = obj.String("FreezeBreeze");
            a->FreezePercentage = obj.Float("FreezePercentage", a->FreezePercentage);
            // A share written as a fraction: 0.25 is accepted and 25 is refused. Both ends, 0 and
            // 1, are allowed.
            if (a->FreezePercentage < 0.0f || a->FreezePercentage > 1.0f) {
                obj.Field("FreezePercentage").Fail("must be between 0 and 1");
            }
            a->DamageMultiplier = obj.Float("DamageMultiplier", a->DamageMultiplier);
            action = a;
        } else if (type == "MineFieldPowerup") {
            auto a = std::make_shared<Powerups::MineFieldPowerup>();
            a->MineTemplate = obj.String("MineTemplate");
            action = a;
        } else if (type == "RobotLasersPowerup") {
            auto a = std::make_shared<Powerups::RobotLasersPowerup>();
            a->LasersTemplate = obj.String("LasersTemplate");
            action = a;
        } else if (type == "RocketsPowerup") {
            auto a = std::make_shared<Powerups::RocketsPowerup>();
            a->RocketTemplate = obj.String("RocketTemplate");
            action = a;
        } else {
            UnknownType(
                obj, type,
                "BlobPowerup, BomberPowerup, FreezePowerup, MineFieldPowerup, RobotLasersPowerup, "
                "RocketsPowerup");
        }
        action->name = obj.Field("name").String();
        r.powerups.Add(obj.Field("name"), action);
        obj.Finish();
    }
}

// The sprite may be left out, but the action must name a powerup that is already registered, so
// powerups.json is read before characters.json.
Character::Powerup ReadPowerupSlot(const JsonNode& node, Registries& r) {
    JsonObject obj(node);
    Character::Powerup p;
    p.sprite = obj.String("sprite");
    p.action = r.powerups.Resolve(obj.Field("action"));
    obj.Finish();
    return p;
}

void LoadCharacters(JsonObject& file, Registries& r) {
    for (const JsonNode& node : file.Field("characters").Array()) {
        JsonObject obj(node);
        auto c = std::make_shared<Character>();
        c->name = obj.Field("name").String();
        c->localizableName = obj.String("localizableName");
        c->localizableDescription = obj.String("localizableDescription");
        c->uiTemplate = obj.String("uiTemplate");
        c->ingameTemplate = obj.String("ingameTemplate");
        c->gameBackground = obj.String("gameBackground");
        c->menuBackground = obj.String("menuBackground");
        // Both slots are required. They may name the same powerup, in which case they share one
        // action object.
        c->powerup1 = ReadPowerupSlot(obj.Field("powerup1"), r);
        c->powerup2 = ReadPowerupSlot(obj.Field("powerup2"), r);
        c->messageDanger = obj.String("messageDanger");
        c->messageLinesCleared = obj.String("messageLinesCleared");
        c->messageBossArrived = obj.String("messageBossArrived");
        r.characters.Add(obj.Field("name"), c);
        obj.Finish();
    }
}

void LoadEnemies(JsonObject& file, Registries& r) {
    for (const JsonNode& node : file.Field("enemies").Array()) {
        JsonObject obj(node);
        auto e = std::make_shared<Enemy>();
        e->name = obj.Field("name").String();
        // Explosion templates may be an empty list, but at least one graphic template is demanded.
        // Sounds and shakes are null when not given.
        e->templates = obj.Strings("templates");
        if (e->templates.empty())
            obj.Field("templates").Fail("an enemy needs at least one graphic template");
        e->explosionTemplates = obj.Strings("explosionTemplates");
        e->damageSfx = r.audio.ResolveOptional(obj.Optional("damageSfx"));
        e->laughSfx = r.audio.ResolveOptional(obj.Optional("laughSfx"));
        e->deathSfx = r.audio.ResolveOptional(obj.Optional("deathSfx"));
        e->goldSfx = r.audio.ResolveOptional(obj.Optional("goldSfx"));
        e->moveShake = r.shakes.ResolveOptional(obj.Optional("moveShake"));
        e->hitShake = r.shakes.ResolveOptional(obj.Optional("hitShake"));
        e->deathShake = r.shakes.ResolveOptional(obj.Optional("deathShake"));
        e->baseHealth = RequiredRemoteInt(obj, "baseHealth");
        e->stageMultiplier = RequiredRemoteFloat(obj, "stageMultiplier");
        e->goldReward = RequiredRemoteInt(obj, "goldReward");
        e->width = obj.Int("width", 1);
        e->height = obj.Int("height", 1);
        // The range is 1 to BOARD_COLUMNS - 1, so an enemy as wide as the whole board is refused.
        // The 5 in the message is that limit written out; a change of BOARD_COLUMNS has to touch
        // the text as well.
        if (e->width < 1 || e->width > BOARD_COLUMNS - 1)
            obj.Field("width").Fail("must be 1 to 5 cells");
        if (e->height < 1)
            obj.Field("height").Fail("must be at least 1 cell");
        e->damageStrength = obj.Int("damageStrength", 1);
        e->colorOffset = obj.Int("colorOffset", 0);
        r.enemies.Add(obj.Field("name"), e);
        obj.Finish();
    }
}

// The wall is a single object without a name, so it goes straight into the configuration instead
// of a registry. Costs and health are plain integers here, not remote values, and fall back to the
// defaults of Wall.
void LoadWall(JsonObject& file, Registries& r, GameConfig& config) {
    JsonObject obj(file.Field("wall"));
    auto w = std::make_shared<Wall>();
    w->damageSfx = r.audio.ResolveOptional(obj.Optional("damageSfx"));
    w->deathSfx = r.audio.ResolveOptional(obj.Optional("deathSfx"));
    w->moveSfx = r.audio.ResolveOptional(obj.Optional("moveSfx"));
    w->hitShake = r.shakes.ResolveOptional(obj.Optional("hitShake"));
    w->upgradeBaseCost = obj.Int("upgradeBaseCost", w->upgradeBaseCost);
    w->upgradeMultiplier = obj.Int("upgradeMultiplier", w->upgradeMultiplier);
    w->healthBase = obj.Int("healthBase", w->healthBase);
    w->healthMultiplier = obj.Int("healthMultiplier", w->healthMultiplier);
    // Tests the value after the default has been applied, so at least 1 holds for healthBase
    // whether or not the file sets it.
    if (w->healthBase < 1)
        obj.Field("healthBase").Fail("the wall needs at least 1 hit point");
    obj.Finish();
    config.Wall = w;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Waves and spawn patterns

EnemySpawn ReadCell(const JsonNode& node, Registries& r) {
    // A cell has three spellings: null or an empty text for no enemy, a text for a plain enemy,
    // and an object when the Shielded or Exploding flags are needed. In the object form Type may
    // be left out too, which gives a cell without an enemy.
    if (node.IsNull())
        return {};
    if (node.IsString())
        return node.String().empty() ? EnemySpawn{} : EnemySpawn{r.enemies.Resolve(node)};
    JsonObject obj(node);
    EnemySpawn cell;
    cell.Type = r.enemies.ResolveOptional(obj.Optional("Type"));
    cell.Shielded = obj.Bool("Shielded", false);
    cell.Exploding = obj.Bool("Exploding", false);
    obj.Finish();
    return cell;
}

// Shared by named and inline waves, so it sets no name and does not call Finish; the callers do
// both as their form needs. Both fields of an EnemyWave are optional, and without them it has no
// enemy and an empty list of counts.
std::shared_ptr<EnemyWaveParent> ReadWave(JsonObject& obj, Registries& r) {
    std::string type = TypeOf(obj);
    if (type == "EnemyWave") {
        auto w = std::make_shared<EnemyWave>();
        w->enemy = r.enemies.ResolveOptional(obj.Optional("enemy"));
        if (auto counts = obj.Optional("enemyCount")) {
            float total = 0.0f;
            for (const JsonNode& c : counts->Array()) {
                JsonObject chance(c);
                Chance entry{chance.Field("chance").Float(), chance.Field("count").Int()};
                if (entry.chance < 0.0f)
                    chance.Field("chance").Fail("must not be negative");
                if (entry.count < 0)
                    chance.Field("count").Fail("must not be negative");
                total += entry.chance;
                w->enemyCount.push_back(entry);
                chance.Finish();
            }
            // The small margin absorbs the rounding of float sums: ten chances of 0.1 add up to
            // slightly more than 1 in single precision and must still pass, while 0.6 and 0.5 are
            // refused. A total below 1 is accepted.
            if (total > 1.0001f)
                counts->Fail("chances add up to more than 1");
        }
        return w;
    }
    if (type == "FixedEnemyWave") {
        auto w = std::make_shared<FixedEnemyWave>();
        auto cellsNode = obj.Field("Enemies");
        auto cells = cellsNode.Array();
        // Must come before the loop, which writes Enemies by index and takes its bound from the
        // file's list. The 6 in the message stands for BOARD_COLUMNS and has to follow it.
        if (cells.size() != BOARD_COLUMNS)
            cellsNode.Fail("a fixed wave has exactly 6 cells");
        for (std::size_t i = 0; i < cells.size(); ++i)
            w->Enemies[i] = ReadCell(cells[i], r);
        return w;
    }
    UnknownType(obj, type, "EnemyWave, FixedEnemyWave");
}

// A wave entry: null (an empty turn), a named wave, or a wave written inline.
Asset<EnemyWaveParent> ReadWaveEntry(const JsonNode& node, Registries& r) {
    // A null entry keeps its place in the list, so the indices of the waves after it do not shift.
    if (node.IsNull())
        return nullptr;
    if (node.IsString())
        return r.waves.Resolve(node);
    // An inline wave is not registered, so no other pattern can refer to it, and it gets no name
    // here. A named wave is shared by every pattern that lists it.
    JsonObject obj(node);
    auto wave = ReadWave(obj, r);
    obj.Finish();
    return wave;
}

std::shared_ptr<EnemySpawnPattern> ReadPattern(JsonObject& obj, Registries& r) {
    auto p = std::make_shared<EnemySpawnPattern>();
    p->name = obj.Field("name").String();
    // The waves are read before everything else that depends on WaveCount(), namely the checks on
    // the alternative indices and on the encounters below.
    for (const JsonNode& w : obj.Field("waves").Array())
        p->waves.push_back(ReadWaveEntry(w, r));
    p->alternativeEnemy = r.enemies.ResolveOptional(obj.Optional("alternativeEnemy"));
    if (auto alt = obj.Optional("alternativeEnemyWaves")) {
        for (const JsonNode& i : alt->Array()) {
            int index = i.Int();
            // Indices count from 0: a pattern of five waves accepts 0 to 4. A repeated index is
            // not refused.
            if (index < 0 || index >= p->WaveCount())
                i.Fail("no wave " + std::to_string(index) + " in this pattern");
            p->alternativeEnemyWaves.push_back(index);
        }
        // alternativeEnemy was resolved above and is null when absent, so a list of waves without
        // an enemy to put there is caught here. The reverse, an enemy with no waves listed, is
        // accepted.
        if (!p->alternativeEnemyWaves.empty() && !p->alternativeEnemy) {
            alt->Fail("alternative waves need an alternativeEnemy");
        }
    }
    p->alternativeChanceBase = obj.Float("alternativeChanceBase", 0.0f);
    p->alternativeChanceMultiplier = obj.Float("alternativeChanceMultiplier", 0.0f);
    // These chances and limits all default to 0. Only the exploding chance can be given a remote
    // key; the other values are plain numbers.
    p->shieldedEnemyChance = obj.Float("shieldedEnemyChance", 0.0f);
    p->maxShieldedPerWave = obj.Int("maxShieldedPerWave", 0);
    p->explodingEnemyChance = RemoteFloatField(obj, "explodingEnemyChance", 0.0f);
    p->maxExplodingPerWave = obj.Int("maxExplodingPerWave", 0);
    if (auto enc = obj.Optional("encounters")) {
        for (const JsonNode& e : enc->Array()) {
            JsonObject encounter(e);
            p->encounters.push_back({r.enemies.Resolve(encounter.Field("enemy")),
                                     RequiredRemoteFloat(encounter, "stageProbability")});
            encounter.Finish();
        }
        // The limit applies only when the list has entries: a pattern of three waves with an empty
        // encounters list is accepted, the same pattern with one encounter is refused.
        if (!p->encounters.empty() && p->WaveCount() < kMinWavesWithEncounters) {
            enc->Fail("a pattern with encounters needs at least 4 waves (it has " +
                      std::to_string(p->WaveCount()) + ")");
        }
    }
    return p;
}

// Endless rows wrap around for ever: a pattern without one enemy would advance without end.
bool HasAWaveWithAnEnemy(const EnemySpawnPattern& p) {
    // Looks at the waves alone; alternativeEnemy and encounters do not count. A null entry, an
    // empty turn, makes both casts give null and is passed over.
    for (const Asset<EnemyWaveParent>& w : p.waves) {
        if (const auto* fixed = dynamic_cast<const FixedEnemyWave*>(w.get())) {
            for (const EnemySpawn& cell : fixed->Enemies)
                if (cell.Type)
                    return true;
        } else if (const auto* random = dynamic_cast<const EnemyWave*>(w.get());
                   random && random->enemy) {
            if (random->enemy->width > 1)
                return true;  // a boss stands whatever the counts say
            // One entry with both a chance and a count above 0 is enough. An enemy whose entries
            // are all like {chance 1, count 0} or {chance 0, count 3} does not make the wave
            // count.
            for (const Chance& c : random->enemyCount)
                if (c.chance > 0.0f && c.count > 0)
                    return true;
        }
    }
    return false;
}

void LoadSpawnPatterns(JsonObject& file, Registries& r) {
    // Named waves come first because the patterns refer to them, and they are optional since a
    // pattern can write all its waves inline. The order of the three lists inside the file does
    // not matter, only the order of reading here.
    if (auto waves = file.Optional("waves")) {
        for (const JsonNode& node : waves->Array()) {
            JsonObject obj(node);
            auto wave = ReadWave(obj, r);
            // ReadWave leaves the name out, so it is set here for waves that can be referred to.
            wave->name = obj.Field("name").String();
            r.waves.Add(obj.Field("name"), wave);
            obj.Finish();
        }
    }
    for (const JsonNode& node : file.Field("patterns").Array()) {
        JsonObject obj(node);
        auto p = ReadPattern(obj, r);
        r.patterns.Add(obj.Field("name"), p);
        obj.Finish();
    }
    // Challenge patterns go into a registry of their own, so they may reuse the name of an
    // ordinary pattern, and ChallengesModeConfig can name only one of these.
    if (auto challenges = file.Optional("challengePatterns")) {
        for (const JsonNode& node : challenges->Array()) {
            JsonObject obj(node);
            auto p = std::make_shared<ChallengesEnemySpawnPattern>();
            p->name = obj.Field("name").String();
            for (const JsonNode& t : obj.Field("targets").Array()) {
                JsonObject target(t);
                ChallengesEnemySpawnPattern::EnemyChance chance;
                chance.enemy = r.enemies.Resolve(target.Field("enemy"));
                chance.stageIncreaseMultiplier = target.Float("stageIncreaseMultiplier", 0.0f);
                chance.min = target.Field("min").Int();
                chance.max = target.Field("max").Int();
                // min and max may be equal, and both may be 0: [0, 0] and [2, 5] pass, [3, 2] and
                // [-1, 4] do not. The failure is raised on the whole target because either field
                // may be the wrong one.
                if (chance.min < 0 || chance.max < chance.min)
                    target.Fail("needs 0 <= min <= max");
                p->targets.push_back(chance);
                target.Finish();
            }
            r.challengePatterns.Add(obj.Field("name"), p);
            obj.Finish();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Boosters and rewards

void LoadBoosters(JsonObject& file, GameConfig& config) {
    // Holds the Localized_name values seen so far. That field, not the optional name, is what must
    // be unique among boosters, and it may not be empty.
    std::set<std::string> names;
    for (const JsonNode& node : file.Field("boosters").Array()) {
        JsonObject obj(node);
        std::string type = TypeOf(obj);
        std::shared_ptr<Booster> booster;
        if (type == "GoldBooster") {
            auto b = std::make_shared<GoldBooster>();
            b->Multiplier = RequiredRemoteFloat(obj, "Multiplier");
            booster = b;
        } else if (type == "PowerBooster") {
            auto b = std::make_shared<PowerBooster>();
            b->Multiplier = RequiredRemoteFloat(obj, "Multiplier");
            booster = b;
        } else if (type == "ShotsBooster") {
            auto b = std::make_shared<ShotsBooster>();
            b->ExtraShots = RequiredRemoteInt(obj, "ExtraShots");
            booster = b;
        } else if (type == "SightBooster") {
            booster = std::make_shared<SightBooster>();
        } else if (type == "OrbsBooster") {
            auto b = std::make_shared<OrbsBooster>();
            b->Orbs = obj.Field("Orbs").Int();
            booster = b;
        } else {
            // As this call does not return, booster is set when the common fields below are
            // written through it.
            UnknownType(obj, type,
                        "GoldBooster, PowerBooster, ShotsBooster, SightBooster, OrbsBooster");
        }
        booster->name = obj.String("name");
        booster->Localized_name = obj.Field("Localized_name").String();
        if (booster->Localized_name.empty())
            obj.Field("Localized_name").Fail("a booster needs a name term");
        if (!names.insert(booster->Localized_name).second) {
            obj.Field("Localized_name")
                .Fail("repeated booster \"" + booster->Localized_name + "\"");
        }
        booster->Localizable_description = obj.String("Localizable_description");
        booster->DurationInMinutes = RequiredRemoteFloat(obj, "DurationInMinutes");
        booster->BoosterIcon = obj.String("BoosterIcon");
        // Boosters go directly into the configuration in file order, with no registry, because
        // nothing else in the data folder refers to them by name.
        config.Boosters.push_back(booster);
        obj.Finish();
    }
}

// Gun and character rewards resolve their names in the shared registries, so guns.json and
// characters.json must be loaded by now. The random gun and bullet upgrade kinds carry no fields
// of their own beyond the common ones.
std::shared_ptr<Rewards::Reward> ReadReward(JsonObject& obj, Registries& r) {
    std::string type = TypeOf(obj);
    std::shared_ptr<Rewards::Reward> reward;
    if (type == "CoinReward") {
        auto c = std::make_shared<Rewards::CoinReward>();
        c->CoinAmmount = RequiredRemoteInt(obj, "CoinAmmount");
        reward = c;
    } else if (type == "GunReward") {
        auto g = std::make_shared<Rewards::GunReward>();
        g->gun = r.guns.Resolve(obj.Field("gun"));
        reward = g;
    } else if (type == "CharacterReward") {
        auto c = std::make_shared<Rewards::CharacterReward>();
        c->character = r.characters.Resolve(obj.Field("character"));
        reward = c;
    } else if (type == "RandomGunReward") {
        reward = std::make_shared<Rewards::RandomGunReward>();
    } else if (type == "BulletUpgradeReward") {
        reward = std::make_shared<Rewards::BulletUpgradeReward>();
    } else {
        UnknownType(obj, type,
                    "CoinReward, GunReward, CharacterReward, RandomGunReward, BulletUpgradeReward");
    }
    reward->name = obj.Field("name").String();
    reward->icon = obj.String("icon");
    reward->message = obj.String("message");
    return reward;
}

void LoadRewards(JsonObject& file, Registries& r, GameConfig& config) {
    auto rewards = std::make_shared<LevelRewards>();
    // Local to this call, as rewards are referred to only inside rewards.json. The reward objects
    // outlive it through the shared pointers copied by All() and Resolve().
    Registry<Rewards::Reward> catalogue("reward");
    for (const JsonNode& node : file.Field("AvailableRewards").Array()) {
        JsonObject obj(node);
        auto reward = ReadReward(obj, r);
        catalogue.Add(obj.Field("name"), reward);
        obj.Finish();
    }
    rewards->AvailableRewards = catalogue.All();
    // Has to follow the loop above: the default must be one of the rewards in the catalogue.
    rewards->DefaultReward = catalogue.Resolve(file.Field("DefaultReward"));
    // Stored as a remote text and not checked here, so a wrong reward name inside it does not stop
    // the load.
    rewards->RewardsList = ReadRemoteString(file.Field("RewardsList"));
    // This list names guns, not rewards from the catalogue, and wraps each gun in a ShotReward.
    // Order and repeats are kept as written.
    for (const JsonNode& gun : file.Field("Rewards").Array())
        rewards->Rewards.push_back(ShotReward{r.guns.Resolve(gun)});
    config.Rewards = rewards;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Store

std::shared_ptr<Purchases::IPurchaseAction> ReadPurchaseAction(const JsonNode& node) {
    JsonObject obj(node);
    std::string type = TypeOf(obj);
    std::shared_ptr<Purchases::IPurchaseAction> action;
    if (type == "BuyOrbs") {
        auto a = std::make_shared<Purchases::BuyOrbs>();
        a->OrbsAmount = obj.Field("OrbsAmount").Int();
        action = a;
    } else if (type == "DisableAds") {
        action = std::make_shared<Purchases::DisableAds>();
    } else if (type == "ExchangeOrbs") {
        auto a = std::make_shared<Purchases::ExchangeOrbs>();
        a->CoinsAmount = obj.Field("CoinsAmount").Int();
        a->OrbsAmount = obj.Field("OrbsAmount").Int();
        if (a->OrbsAmount < 0 || a->CoinsAmount < 0)
            obj.Fail("amounts must not be negative");
        action = a;
    } else {
        UnknownType(obj, type, "BuyOrbs, DisableAds, ExchangeOrbs");
    }
    obj.Finish();
    return action;
}

std::vector<Asset<Iap>> ReadOffers(const JsonNode& list) {
    std::vector<Asset<Iap>> offers;
    // The set belongs to one call, so product ids must be unique within a list; LoadStore calls
    // this once for each list, and the same id in both is not refused.
    std::set<std::string> codes;
    for (const JsonNode& node : list.Array()) {
        JsonObject obj(node);
        auto iap = std::make_shared<Iap>();
        iap->name = obj.String("name");
        // The cost is required even for products the store prices itself, as it is the fallback
        // price.
        iap->cost = obj.Field("cost").Float();
        iap->GoogleCode = obj.Field("GoogleCode").String();
        if (iap->GoogleCode.empty())
            obj.Field("GoogleCode").Fail("an offer needs a product id");
        if (!codes.insert(iap->GoogleCode).second) {
            obj.Field("GoogleCode").Fail("repeated product id \"" + iap->GoogleCode + "\"");
        }
        iap->Icon = obj.String("Icon");
        iap->RewardCurrencyIcon = obj.String("RewardCurrencyIcon");
        iap->CostCurrencyIcon = obj.String("CostCurrencyIcon");
        iap->Action = ReadPurchaseAction(obj.Field("Action"));
        offers.push_back(iap);
        obj.Finish();
    }
    return offers;
}

void LoadStore(JsonObject& file, GameConfig& config) {
    config.InAppPurchases = ReadOffers(file.Field("InAppPurchases"));
    config.OrbPurchases = ReadOffers(file.Field("OrbPurchases"));
}

// ---------------------------------------------------------------------------------------------
// [SECTION] The configuration asset

void LoadInGameSettings(const JsonNode& node, Registries& r, InGameSettings& s) {
    JsonObject obj(node);
    s.MaxRevivesInGame = RequiredRemoteInt(obj, "MaxRevivesInGame");
    s.WallHealthAfterRevive = RequiredRemoteInt(obj, "WallHealthAfterRevive");
    s.BackupRocketsAvailableAfterStage = RequiredRemoteInt(obj, "BackupRocketsAvailableAfterStage");
    s.BackupBomberAvailableAfterStage = RequiredRemoteInt(obj, "BackupBomberAvailableAfterStage");
    s.CycleGraphicsEveryNStages = RequiredRemoteInt(obj, "CycleGraphicsEveryNStages");
    // Tests the designer default; a value that arrives remotely later does not pass through here.
    if (s.CycleGraphicsEveryNStages.DefaultValue() < 1)
        obj.Field("CycleGraphicsEveryNStages").Fail("must be at least 1");
    s.BackupOrbCost = RequiredRemoteInt(obj, "BackupOrbCost");
    s.RocketUsesPerStage = RequiredRemoteInt(obj, "RocketUsesPerStage");
    s.BomberUsesPerStage = RequiredRemoteInt(obj, "BomberUsesPerStage");
    s.MaxAdsForBackupPerStage = RequiredRemoteInt(obj, "MaxAdsForBackupPerStage");
    s.VictorySlowMotionTimeScale = obj.Field("VictorySlowMotionTimeScale").Float();

    // The node is kept in a variable so that an empty table can be reported on the table itself.
    // FindSpawnPattern throws on an empty table, so this check moves that failure to load time.
    JsonNode table = obj.Field("SpawnPatterns");
    auto entries = table.Array();
    if (entries.empty())
        table.Fail("must hold at least one entry");
    for (const JsonNode& e : entries) {
        JsonObject entry(e);
        Ombrel::Gameplay::WaveAndSpawnPattern row;
        row.waveNumber = entry.Field("waveNumber").Int();
        row.pattern = r.patterns.Resolve(entry.Field("pattern"));
        // Strictly ascending: 1, 10, 20 passes and 1, 10, 10 does not. FindSpawnPattern takes the
        // span from one waveNumber up to the next, so a repeated number would give an entry that
        // no stage falls into. The first row has nothing to be compared with and may start at any
        // number.
        if (!s.SpawnPatterns.empty() && row.waveNumber <= s.SpawnPatterns.back().waveNumber) {
            entry.Field("waveNumber")
                .Fail("entries must be in ascending waveNumber (" + std::to_string(row.waveNumber) +
                      " after " + std::to_string(s.SpawnPatterns.back().waveNumber) + ")");
        }
        s.SpawnPatterns.push_back(row);
        entry.Finish();
    }
    obj.Finish();
}

// Each field is read with Field instead of Optional, so no wait or term key has a fallback in code
// and a new field must be added to the data as well.
void LoadTutorials(const JsonNode& node, TutorialsConfig& t) {
    JsonObject obj(node);
    t.WaitBeforeShowingDestroyBulletsTip = obj.Field("WaitBeforeShowingDestroyBulletsTip").Float();
    t.WaitBeforeShowingSpendMoney = obj.Field("WaitBeforeShowingSpendMoney").Float();
    t.FirstAppOpeningPopup1 = obj.Field("FirstAppOpeningPopup1").String();
    t.FirstAppOpeningPopup2 = obj.Field("FirstAppOpeningPopup2").String();
    t.FirstAppOpeningPopup3 = obj.Field("FirstAppOpeningPopup3").String();
    t.LoseCondition = obj.Field("LoseCondition").String();
    t.FasterBalls = obj.Field("FasterBalls").String();
    t.UpgradeScreenPopup1 = obj.Field("UpgradeScreenPopup1").String();
    t.UpgradeScreenPopup2 = obj.Field("UpgradeScreenPopup2").String();
    t.UpgradeScreenPopup3 = obj.Field("UpgradeScreenPopup3").String();
    t.HEALTH_UPGRADE = obj.Field("HEALTH_UPGRADE").String();
    obj.Finish();
}

void LoadAdConfig(const JsonNode& node, AdConfig& a) {
    JsonObject obj(node);
    a.MatchEndRevive = obj.Field("MatchEndRevive").String();
    a.DoubleReward = obj.Field("DoubleReward").String();
    a.BoosterWheel = obj.Field("BoosterWheel").String();
    a.CallBackup = obj.Field("CallBackup").String();
    a.NumberOfStagesBeforeInterstitial = RequiredRemoteInt(obj, "NumberOfStagesBeforeInterstitial");
    obj.Finish();
}

void LoadDailyRewards(const JsonNode& node, DailyRewardConfig& d) {
    JsonObject obj(node);
    d.Day1Gold = RequiredRemoteInt(obj, "Day1Gold");
    d.Day2Gold = RequiredRemoteInt(obj, "Day2Gold");
    d.Day3Gold = RequiredRemoteInt(obj, "Day3Gold");
    d.Day4Gold = RequiredRemoteInt(obj, "Day4Gold");
    d.Day5Gold = RequiredRemoteInt(obj, "Day5Gold");
    obj.Finish();
}

void LoadEmergency(const JsonNode& node, EmergencyModeConfig& e) {
    JsonObject obj(node);
    e.MinTimeToWait = RequiredRemoteFloat(obj, "MinTimeToWait");
    e.MaxTimeToWait = RequiredRemoteFloat(obj, "MaxTimeToWait");
    // Guards the order of the two defaults; equal times are allowed. As with the other checks on
    // DefaultValue(), it says nothing about values set remotely.
    if (e.MaxTimeToWait.DefaultValue() < e.MinTimeToWait.DefaultValue()) {
        obj.Field("MaxTimeToWait").Fail("must not be below MinTimeToWait");
    }
    e.TimeInEmergencyMode = RequiredRemoteFloat(obj, "TimeInEmergencyMode");
    e.CooldownTime = RequiredRemoteFloat(obj, "CooldownTime");
    e.GoldMultiplier = RequiredRemoteFloat(obj, "GoldMultiplier");
    obj.Finish();
}

void LoadDisplay(const JsonNode& node, DisplayConfig& d) {
    JsonObject obj(node);
    {
        // The inner block limits the nested object to its own fields, and Finish is called on it
        // before the outer object goes on.
        JsonObject bullets(obj.Field("BulletsDisplayConfig"));
        d.BulletsDisplayConfig.BulletMaterials = bullets.Strings("BulletMaterials");
        d.BulletsDisplayConfig.BulletGfxMaterials = bullets.Strings("BulletGfxMaterials");
        if (d.BulletsDisplayConfig.BulletMaterials.empty()) {
            bullets.Field("BulletMaterials").Fail("needs at least one material");
        }
        if (d.BulletsDisplayConfig.BulletGfxMaterials.empty()) {
            bullets.Field("BulletGfxMaterials").Fail("needs at least one material");
        }
        bullets.Finish();
    }
    JsonNode cycle = obj.Field("EnemyColorCycle");
    for (const JsonNode& c : cycle.Array())
        d.EnemyColorCycle.push_back(ReadColor(c));
    // Reported on the cycle node, since an empty list has no element to point at. Each colour was
    // already checked by ReadColor.
    if (d.EnemyColorCycle.empty())
        cycle.Fail("needs at least one colour");
    obj.Finish();
}

// Works on the root object of game_config.json and leaves Finish to LoadFolder. It resolves spawn
// patterns and challenge patterns by name, which is why this file comes after spawn_patterns.json.
void LoadGameConfig(JsonObject& obj, Registries& r, GameConfig& c) {
    c.ExperimentName = ReadRemoteString(obj.Field("ExperimentName"));
    c.ExperimentVariant = ReadRemoteString(obj.Field("ExperimentVariant"));
    c.RewardedAdsBonusMultiplier = RequiredRemoteInt(obj, "RewardedAdsBonusMultiplier");
    c.StartingCoins = RequiredRemoteInt(obj, "StartingCoins");
    c.StartingOrbs = RequiredRemoteInt(obj, "StartingOrbs");
    c.OrbsEarnedPerStage = RequiredRemoteInt(obj, "OrbsEarnedPerStage");
    c.BoostersFrequencyInHours = RequiredRemoteInt(obj, "BoostersFrequencyInHours");
    c.BulletsUpgradeBaseCost = RequiredRemoteInt(obj, "BulletsUpgradeBaseCost");
    c.BulletsUpgradeMultiplier = RequiredRemoteFloat(obj, "BulletsUpgradeMultiplier");
    c.UnlockRandomWeaponBaseCost = RequiredRemoteInt(obj, "UnlockRandomWeaponBaseCost");
    c.UnlockRandomWeaponMultiplier = RequiredRemoteFloat(obj, "UnlockRandomWeaponMultiplier");
    c.RouletteAvailableAfterStage = RequiredRemoteInt(obj, "RouletteAvailableAfterStage");
    c.TutorialsEnabled = obj.Field("TutorialsEnabled").Bool();
    LoadAdConfig(obj.Field("AdConfig"), c.AdConfig);
    LoadTutorials(obj.Field("TutorialsConfig"), c.TutorialsConfig);
    LoadInGameSettings(obj.Field("InGameSettings"), r, c.InGameSettings);
    LoadDailyRewards(obj.Field("DailyRewardConfig"), c.DailyRewardConfig);
    LoadEmergency(obj.Field("EmergencyModeConfig"), c.EmergencyModeConfig);
    {
        JsonObject challenges(obj.Field("ChallengesModeConfig"));
        c.ChallengesModeConfig.SpawnPattern =
            r.challengePatterns.Resolve(challenges.Field("SpawnPattern"));
        c.ChallengesModeConfig.AvailableAfterStage =
            RequiredRemoteInt(challenges, "AvailableAfterStage");
        c.ChallengesModeConfig.ShotCount = RequiredRemoteInt(challenges, "ShotCount");
        challenges.Finish();
    }
    {
        JsonObject endless(obj.Field("EndlessModeConfig"));
        // Kept as a node because it is used twice, first for the lookup and then to report a
        // pattern that exists but does not suit endless mode.
        const JsonNode patternNode = endless.Field("SpawnPattern");
        c.EndlessModeConfig.SpawnPattern = r.patterns.Resolve(patternNode);
        // Only the pattern chosen for endless mode is held to this rule; a pattern used elsewhere
        // may consist of empty turns. Resolve has already failed on an unknown name, so the
        // pointer is not null here.
        if (!HasAWaveWithAnEnemy(*c.EndlessModeConfig.SpawnPattern))
            patternNode.Fail("spawn pattern \"" + c.EndlessModeConfig.SpawnPattern->name +
                             "\" has no wave with an enemy; endless mode needs at least one");
        c.EndlessModeConfig.AvailableAfterStage = RequiredRemoteInt(endless, "AvailableAfterStage");
        endless.Finish();
    }
    LoadDisplay(obj.Field("DisplayConfig"), c.DisplayConfig);
}

// Reads the lists in the configuration, not the registries, so LoadFolder must fill Guns and
// Characters before the call. The two file objects serve only to attach the error to the right
// file and list.
void CheckStarters(JsonObject& gunsFile, JsonObject& charactersFile, const GameConfig& c) {
    auto hasName = [](const auto& list, const std::string& name) {
        return std::any_of(list.begin(), list.end(),
                           [&](const auto& a) { return a->name == name; });
    };
    if (!hasName(c.Guns, kStarterGun))
        gunsFile.Field("guns").Fail(std::string("the starter gun \"") + kStarterGun +
                                    "\" is missing");
    for (const char* name : kStarterCharacters) {
        if (!hasName(c.Characters, name)) {
            charactersFile.Field("characters")
                .Fail(std::string("the character \"") + name + "\" is missing");
        }
    }
}

}  // namespace

const std::vector<std::string>& DesignerDataFiles() {
    // Built on the first call and kept, so the returned reference stays valid for the rest of the
    // run. LoadFolder names its files itself and does not walk this list: a file that is added,
    // removed or moved needs a change in both places.
    static const std::vector<std::string> files = {
        "audio_events.json",   "shake_presets.json", "bullet_templates.json", "guns.json",
        "powerups.json",       "characters.json",    "enemies.json",          "wall.json",
        "spawn_patterns.json", "boosters.json",      "rewards.json",          "store.json",
        "game_config.json",    "profanity.json",
    };
    return files;
}

namespace {

// Runs the loaders one after another, and the order carries meaning: each loader resolves names
// against registries that earlier files have filled. Guns need sounds, shakes and bullet
// templates, characters need powerups, patterns need enemies, and rewards need guns and
// characters. The JSON objects live only as long as this call; the result holds plain structs and
// shared assets.
DesignerData LoadFolder(const std::filesystem::path& folder) {
    FileSet files(folder);
    Registries r;
    DesignerData data;
    // Refers into data, so what the loaders write to c is already part of the result that is
    // returned.
    GameConfig& c = data.config;

    auto& audio = files.Open("audio_events.json");
    LoadAudioEvents(audio, r);
    audio.Finish();
    auto& shakes = files.Open("shake_presets.json");
    LoadShakePresets(shakes, r);
    shakes.Finish();
    auto& bullets = files.Open("bullet_templates.json");
    LoadBulletTemplates(bullets, r);
    bullets.Finish();
    auto& guns = files.Open("guns.json");
    LoadGuns(guns, r);
    guns.Finish();
    auto& powerups = files.Open("powerups.json");
    LoadPowerups(powerups, r);
    powerups.Finish();
    auto& characters = files.Open("characters.json");
    LoadCharacters(characters, r);
    characters.Finish();
    // Copied out here because CheckStarters reads these lists next. A missing starter thus stops
    // the load before the enemies and later files are opened.
    c.Guns = r.guns.All();
    c.Characters = r.characters.All();
    CheckStarters(guns, characters, c);
    auto& enemies = files.Open("enemies.json");
    LoadEnemies(enemies, r);
    enemies.Finish();
    auto& wall = files.Open("wall.json");
    LoadWall(wall, r, c);
    wall.Finish();
    auto& patterns = files.Open("spawn_patterns.json");
    LoadSpawnPatterns(patterns, r);
    patterns.Finish();
    auto& boosters = files.Open("boosters.json");
    LoadBoosters(boosters, c);
    boosters.Finish();
    auto& rewards = files.Open("rewards.json");
    LoadRewards(rewards, r, c);
    rewards.Finish();
    auto& store = files.Open("store.json");
    LoadStore(store, c);
    store.Finish();
    auto& config = files.Open("game_config.json");
    LoadGameConfig(config, r, c);
    config.Finish();
    auto& words = files.Open("profanity.json");
    // The words of both languages end up in one list, English first. Another language needs its
    // key added here as well as in the file.
    for (const char* language : {"en", "pt-BR"})
        for (std::string& word : words.Strings(language))
            data.profanity.push_back(std::move(word));
    words.Finish();

    // Copied at the end, when the registries are complete. Guns and characters are already in the
    // configuration, while waves and challenge patterns get no list of their own and are reached
    // through what refers to them.
    data.audioEvents = r.audio.All();
    data.shakePresets = r.shakes.All();
    data.bulletTemplates = r.bullets.All();
    data.enemies = r.enemies.All();
    data.powerups = r.powerups.All();
    data.spawnPatterns = r.patterns.All();
    return data;
}

}  // namespace

DesignerData LoadDesignerData(const std::filesystem::path& folder) {
    // Gives callers a single exception type: a JSON error is rethrown with its message unchanged,
    // and the DesignerDataError that Open throws for a missing file passes through as it is.
    try {
        return LoadFolder(folder);
    } catch (const JsonError& e) {
        throw DesignerDataError(e.what());
    }
}

}  // namespace Ombrel::Model
