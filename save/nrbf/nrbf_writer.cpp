// nrbf_writer.cpp -- writes the save graph the way BinaryFormatter lays it out: header, the game
// library, the root, then every referenced object breadth-first with one id counter; value types
// (the mode, the tutorial flags, the dictionary pairs) inline; repeated classes as ClassWithId;
// equal strings written once and referenced after.
#include <bit>
#include <cstring>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "save/nrbf/nrbf_schema.h"
#include "save/nrbf/save_codec.h"

namespace Ombrel::Model::SaveFile {

namespace {

using namespace Nrbf;

// Carries the number itself rather than a pointer, since it is taken from the result of Value()
// and is written only later, when the queue reaches it.
struct ObservableRef {
    std::int32_t value;
};
// An empty tag: its type alone makes std::visit pick the Write overload for the comparer.
struct ComparerRef {};
// A dictionary's value with its key (the kept members of a weapon or character go by it).
template <typename V>
struct EntryRef {
    // Points into the save being encoded and is read only when the queue reaches the entry, so the
    // save has to stay unchanged until Run returns.
    const V* value;
    const std::string* key;
};
// Has the same fields as DictRef but is a type of its own, because the type selects the record:
// DictRef leads to the dictionary object, PairsRef to the array of its pairs.
template <typename V>
struct PairsRef {
    const StringMap<V>* map;
    const DictionarySpec* spec;
};
template <typename V>
struct DictRef {
    const StringMap<V>* map;
    const DictionarySpec* spec;
};

using Pending =
    std::variant<const GameProgress*, const GamePrefs*, const Stats*, ObservableRef,
                 const BoosterModifiers*, const TimedBoosterId*, EntryRef<WeaponProgress>,
                 EntryRef<CharacterProgress>, ComparerRef, DictRef<TimedBoosterId>,
                 DictRef<WeaponProgress>, DictRef<CharacterProgress>, DictRef<std::int32_t>,
                 PairsRef<TimedBoosterId>, PairsRef<WeaponProgress>, PairsRef<CharacterProgress>,
                 PairsRef<std::int32_t>>;

// Objects are written in two steps. Ref issues an id, writes a reference to it and queues the
// object; the loop in Run later calls the Write overload for the queued type, which may queue
// more. A writer serves one Run only, since the ids, the known strings and the class list carry
// over and the buffer is moved out at the end.
class Writer {
public:
    explicit Writer(const PersistentData& save) : _save(save), _schema(SaveSchema()) {}

    std::vector<std::uint8_t> Run() {
        _out.reserve(8192);
        // Groups the kept members by record and preserves their order within each. This has to
        // happen before the first header, because Kept hands out references into this map and
        // nothing may change it afterwards.
        for (const KeptMember& k : _save.kept)
            _kept[k.record].push_back(k);
        // Ids follow the order of these calls: the root gets 1, the library 2, then gameProgress
        // 3, preferences 4 and stats 5.
        const std::int32_t rootId = _nextId++;
        U8(RecordType::SerializedStreamHeader);
        I32(rootId);
        I32(kHeaderId);
        I32(kMajorVersion);
        I32(kMinorVersion);
        _libraryId = _nextId++;
        U8(RecordType::BinaryLibrary);
        I32(_libraryId);
        Lps(kGameLibrary);

        const KeptMembers& rootKept = Kept("");
        ClassHeader(_schema.persistentData, rootId, _schema.persistentData.members.size(),
                    rootKept);
        U64(_save.lastSavedTime.ToBinaryRaw());
        Ref(&_save.gameProgress);
        Ref(&_save.preferences);
        Ref(&_save.stats);
        // Kept values follow the known ones, as ClassHeader lists their names last.
        KeptValues(rootKept);

        // Write may append to the queue while this loop runs, so it ends only when the last object
        // has queued nothing further. Taking from the front and adding at the back gives the
        // breadth-first order.
        while (!_queue.empty()) {
            // The entry is copied out, because pop_front destroys the element and Write still
            // needs it.
            auto [id, item] = _queue.front();
            _queue.pop_front();
            std::visit([&, id = id](const auto& v) { Write(id, v); }, item);
        }
        U8(RecordType::MessageEnd);
        // `_out` is a member, so a plain return would copy it.
        return std::move(_out);
    }

private:
    // ---- bytes ----
    void U8(RecordType t) { _out.push_back(static_cast<std::uint8_t>(t)); }
    void U8(std::uint8_t b) { _out.push_back(b); }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    // Shifts put the low byte first whatever the byte order of the host. Signed values arrive
    // through a cast to unsigned, so -7 comes out as F9 FF FF FF.
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            _out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void U64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i)
            _out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    // Keeps the bit pattern instead of converting the number: 1.0f gives 00 00 80 3F.
    void F32(float f) { U32(std::bit_cast<std::uint32_t>(f)); }
    void Bool(bool b) { _out.push_back(b ? 1 : 0); }
    // The byte length goes first, seven bits at a time from the low end, with the top bit set
    // while more follow. 300 gives AC 02: 300 & 0x7F is 0x2C, plus 0x80, then 300 >> 7 is 2. The
    // do-while makes an empty string still write one 0 byte.
    void Lps(std::string_view s) {
        auto n = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            if (n != 0)
                b |= 0x80;
            _out.push_back(b);
        } while (n != 0);
        _out.insert(_out.end(), s.begin(), s.end());
    }

    // ---- records ----
    // A class record: the full member list the first time a class (with this many members)
    // appears, a ClassWithId pointing back to it afterwards. A record with members kept from a
    // newer game always gets its own list, with those members after the known ones.
    void ClassHeader(const ClassSpec& spec, std::int32_t id, std::size_t memberCount,
                     const KeptMembers& kept = {}) {
        // A record with kept members neither looks in the list nor enters it. Otherwise a later
        // plain record could point back to a layout with extra members and its values would be
        // read out of step.
        if (kept.empty()) {
            for (const ClassWritten& c : _metadata) {
                // The count is part of the match because a dictionary appears with 3 or 4 members,
                // and each form needs its own full layout. Comparing addresses first spares most
                // string comparisons.
                if (c.memberCount == memberCount &&
                    (c.spec == &spec || c.spec->name == spec.name)) {
                    U8(RecordType::ClassWithId);
                    I32(id);
                    I32(c.id);
                    return;
                }
            }
            _metadata.push_back({&spec, memberCount, id});
        }
        U8(spec.system ? RecordType::SystemClassWithMembersAndTypes
                       : RecordType::ClassWithMembersAndTypes);
        I32(id);
        Lps(spec.name);
        I32(static_cast<std::int32_t>(memberCount + kept.size()));
        // The layout comes in columns, not member by member: all names, then all type codes, then
        // the details of those types that need any. Within each column the known members precede
        // the kept ones.
        for (std::size_t i = 0; i < memberCount; ++i)
            Lps(spec.members[i].name);
        for (const KeptMember& k : kept)
            Lps(k.name);
        for (std::size_t i = 0; i < memberCount; ++i)
            U8(static_cast<std::uint8_t>(spec.members[i].type));
        for (const KeptMember& k : kept)
            U8(k.kind == KeptMember::Kind::String ? BinaryType::String : BinaryType::Primitive);
        for (std::size_t i = 0; i < memberCount; ++i) {
            const MemberSpec& m = spec.members[i];
            switch (m.type) {
                case BinaryType::Primitive:
                    U8(static_cast<std::uint8_t>(m.primitive));
                    break;
                case BinaryType::SystemClass:
                    Lps(m.className);
                    break;
                case BinaryType::Class:
                    Lps(m.className);
                    I32(_libraryId);
                    break;
                // String members have no detail to add; the loop over kept members below skips
                // strings for the same reason.
                default:
                    break;
            }
        }
        for (const KeptMember& k : kept) {
            if (k.kind == KeptMember::Kind::Primitive)
                U8(k.primitiveType);
        }
        // Only the record type chosen above for game classes ends with a library id, so both tests
        // of spec.system have to agree.
        if (!spec.system)
            I32(_libraryId);
    }
    void U8(BinaryType t) { _out.push_back(static_cast<std::uint8_t>(t)); }

    // Returns a reference to a shared empty list when nothing was kept, and ClassHeader takes that
    // emptiness as leave to reuse an earlier layout.
    const KeptMembers& Kept(const std::string& record) const {
        static const KeptMembers kNone;
        if (_kept.empty())
            return kNone;
        auto found = _kept.find(record);
        return found == _kept.end() ? kNone : found->second;
    }

    // The values of the kept members, in the order ClassHeader listed them.
    void KeptValues(const KeptMembers& kept) {
        for (const KeptMember& k : kept) {
            if (k.kind == KeptMember::Kind::String) {
                String(k.text);
                continue;
            }
            // No length is written with the value, so the number of bytes has to fit the type code
            // ClassHeader gave for this member. `bits` is put out low byte first, like the other
            // numbers.
            const std::size_t size = PrimitiveSize(static_cast<PrimitiveType>(k.primitiveType));
            for (std::size_t b = 0; b < size; ++b)
                _out.push_back(static_cast<std::uint8_t>(k.bits >> (8 * b)));
        }
    }

    // The id is promised before the object exists in the stream, and the queue entry is what makes
    // good on it. Objects are not recognized as already queued: a second Ref to the same one would
    // write it twice, which is why the shared comparer has its own method.
    void Ref(Pending item) {
        std::int32_t id = _nextId++;
        U8(RecordType::MemberReference);
        I32(id);
        _queue.emplace_back(id, item);
    }

    // A missing string becomes a null record, while an empty one is written as a real string of
    // length 0, so the two stay distinct.
    void String(const std::optional<std::string>& s) {
        if (!s) {
            U8(RecordType::ObjectNull);
            return;
        }
        String(std::string_view(*s));
    }
    // Strings draw on the same id counter as objects. The first use writes the text with a new id,
    // and each later equal string writes only a reference to that id.
    void String(std::string_view s) {
        auto found = _strings.find(s);
        if (found != _strings.end()) {
            U8(RecordType::MemberReference);
            I32(found->second);
            return;
        }
        std::int32_t id = _nextId++;
        _strings.emplace(std::string(s), id);
        U8(RecordType::BinaryObjectString);
        I32(id);
        Lps(s);
    }

    // All dictionaries share one comparer object. 0 can mean "not queued yet" because ids start at
    // 1.
    void Comparer() {
        if (_comparerId != 0) {
            U8(RecordType::MemberReference);
            I32(_comparerId);
            return;
        }
        // Read before the call, since Ref takes this very number and then moves the counter on.
        _comparerId = _nextId;
        Ref(ComparerRef{});
    }

    // ---- objects ----
    void Write(std::int32_t id, const GameProgress* p) {
        const auto& s = _schema;
        const KeptMembers& kept = Kept("gameProgress");
        ClassHeader(s.gameProgress, id, s.gameProgress.members.size(), kept);
        I32(p->levelCurrentTry);
        String(p->selectedGunId);
        I32(p->coins);
        I32(p->currentStage);
        I32(p->wallLevel);
        Bool(p->disableAds);
        Ref(ObservableRef{p->Orbs.Value()});
        Ref(ObservableRef{p->Coins.Value()});
        Ref(&p->boosterModifiers);
        Ref(DictRef<TimedBoosterId>{&p->ActiveBoosterIds(), &s.timedBoosters});
        I32(p->bulletsLevel);
        String(p->selectedCharacterId);
        U64(p->lastDayPlay.ToBinaryRaw());
        I32(p->consecutiveDaysPlayed);
        // An enum is a value type, so its record stands right here instead of a reference. Such
        // inline records get a negative id from the common counter: with `_nextId` at 20 the id is
        // -20 and the next object gets 21.
        ClassHeader(s.gameMode, -(_nextId++), 1);
        I32(static_cast<std::int32_t>(p->currentGameMode));
        I32(p->availableGunUnlocks);
        I32(p->availableBulletUpgrades);
        I32(p->maxChallengeStage);
        I32(p->lastChallengeStage);
        Ref(DictRef<WeaponProgress>{&p->weaponProgress, &s.weapons});
        const TutorialProgress& t = p->tutorialProgress;
        ClassHeader(s.tutorialProgress, -(_nextId++), s.tutorialProgress.members.size());
        // Same order as the tutorialProgress list in the schema. All of these are booleans, so a
        // swap would still give a readable stream, only with the wrong flags set.
        for (bool flag :
             {t.BasicGameplay, t.LoseCondition, t.FasterBalls, t.SpendMoney, t.UpgradeWeapon,
              t.PlayAgain, t.UpgradeWall, t.UseRocketBackup, t.UseBomberBackup, t.Shield}) {
            Bool(flag);
        }
        Ref(DictRef<CharacterProgress>{&p->characterProgress, &s.characters});
        KeptValues(kept);
    }
    void Write(std::int32_t id, const GamePrefs* p) {
        const KeptMembers& kept = Kept("preferences");
        // The literal count has to equal the number of values written below it; the same goes for
        // the other Write methods that pass a number. A member added to the schema alone would
        // stay out of the header.
        ClassHeader(_schema.gamePrefs, id, 2, kept);
        F32(p->SFXVolume);
        F32(p->MusicVolume);
        KeptValues(kept);
    }
    void Write(std::int32_t id, const Stats* p) {
        ClassHeader(_schema.stats, id, 1);
        Ref(DictRef<std::int32_t>{&p->stats, &_schema.ints});
    }
    void Write(std::int32_t id, ObservableRef o) {
        ClassHeader(_schema.observableInt, id, 1);
        I32(o.value);
    }
    void Write(std::int32_t id, const BoosterModifiers* m) {
        ClassHeader(_schema.boosterModifiers, id, 4);
        F32(m->PowerMultiplier);
        I32(m->ExtraShots);
        F32(m->GoldMultiplier);
        Bool(m->LaserSight);
    }
    void Write(std::int32_t id, const TimedBoosterId* b) {
        ClassHeader(_schema.timedBoosterId, id, 2);
        U64(b->TimeOfActivation.ToBinaryRaw());
        String(b->BoosterName);
    }
    void Write(std::int32_t id, EntryRef<WeaponProgress> entry) {
        const WeaponProgress* w = entry.value;
        // Kept members belong to one weapon, not to the class: the entry with key "a" looks under
        // "weaponProgress/a". Weapons that have some get a full header, while the rest share one
        // layout.
        const KeptMembers& kept = Kept("weaponProgress/" + *entry.key);
        ClassHeader(_schema.weaponProgress, id, 5, kept);
        Bool(w->Unlocked);
        Bool(w->HasBeenUsed);
        I32(w->powerLevel);
        I32(w->extraShots);
        I32(w->level);
        KeptValues(kept);
    }
    void Write(std::int32_t id, EntryRef<CharacterProgress> entry) {
        const CharacterProgress* c = entry.value;
        const KeptMembers& kept = Kept("characterProgress/" + *entry.key);
        ClassHeader(_schema.characterProgress, id, 2, kept);
        Bool(c->Unlocked);
        Bool(c->HasBeenUsed);
        KeptValues(kept);
    }
    void Write(std::int32_t id, ComparerRef) { ClassHeader(_schema.comparer, id, 0); }

    template <typename V>
    void Write(std::int32_t id, DictRef<V> d) {
        // One answer decides both the member count in the header and whether the fourth value
        // follows, so the two cannot disagree.
        const bool pairs = d.map->HasHeldEntry();
        ClassHeader(d.spec->dictionary, id, pairs ? 4 : 3);
        I32(d.map->Version());
        Comparer();
        I32(d.map->HashSize());
        if (pairs)
            Ref(PairsRef<V>{d.map, d.spec});
    }

    template <typename V>
    void Write(std::int32_t id, PairsRef<V> p) {
        U8(RecordType::BinaryArray);
        I32(id);
        U8(static_cast<std::uint8_t>(BinaryArrayType::Single));
        // The rank, followed by the one length that a single-dimension array needs.
        I32(1);
        I32(static_cast<std::int32_t>(p.map->size()));
        // The element type is a runtime class, so its name follows without a library id.
        U8(static_cast<std::uint8_t>(BinaryType::SystemClass));
        Lps(p.spec->pair.name);
        for (const auto& [key, value] : *p.map) {
            // Pairs are structs and stand inline with negative ids. The first one of a dictionary
            // type writes the full layout, and the others point back to it through ClassHeader.
            ClassHeader(p.spec->pair, -(_nextId++), 2);
            // A key equal to a string already written, such as the selected gun's id, becomes a
            // reference.
            String(std::string_view(key));
            // Has to agree with the "value" member declared in Build: Primitive for the integer
            // dictionary, a game class for the other three, which therefore get a reference here
            // and their object later.
            if constexpr (std::is_same_v<V, std::int32_t>) {
                I32(value);
            } else if constexpr (std::is_same_v<V, TimedBoosterId>) {
                // The address is used after this loop has ended, so iteration has to yield the
                // entries stored in the map, not temporaries.
                Ref(&value);
            } else {
                Ref(EntryRef<V>{&value, &key});
            }
        }
    }

    const PersistentData& _save;
    const Schema& _schema;
    std::vector<std::uint8_t> _out;
    std::int32_t _nextId = 1;
    std::int32_t _libraryId = 0;
    std::int32_t _comparerId = 0;
    std::deque<std::pair<std::int32_t, Pending>> _queue;
    // The class records written so far (a save has about a dozen).
    struct ClassWritten {
        const ClassSpec* spec;
        std::size_t memberCount;
        // May be negative, when the first record of the class stood inline; later records repeat
        // it as it is.
        std::int32_t id;
    };
    std::vector<ClassWritten> _metadata;
    std::unordered_map<std::string, KeptMembers> _kept;  // by record
    // Together with std::equal_to<> this lets String look up a string_view without building a
    // std::string. It relies on the standard's rule that a string and a view of the same text hash
    // alike.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_map<std::string, std::int32_t, Hash, std::equal_to<>> _strings;
};

}  // namespace

std::vector<std::uint8_t> EncodeSave(const PersistentData& save) {
    // A fresh Writer for each call starts the ids at 1 and leaves no strings or class layouts from
    // an earlier save.
    return Writer(save).Run();
}

}  // namespace Ombrel::Model::SaveFile
