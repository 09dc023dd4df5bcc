// nrbf_hostile_test.cpp -- broken and hostile save files are refused with an error that names
// the fault, never a crash, and the variations the runtime reads are read too (this suite also
// runs under the sanitizer build).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string_view>

#include "save/nrbf/save_codec.h"
#include "tests/save/support/save_cases.h"
#include "tests/save/support/warnings.h"

namespace {

using namespace Ombrel::Model::SaveFile;
using Bytes = std::vector<std::uint8_t>;

// Checks how the save decoder copes with damaged input and with unusual input that it should still
// read. The tests start from the encoded rich case, change bytes in a copy and pass the result to
// DecodeSave, which must give either data or an error text. Find and ClassRecord locate the place
// to change by its byte pattern, and PutI32 or Replace patches it. The fixed offsets follow the
// record layout and the contents of the rich case, so a change to either can move them. The
// hostile table expects a certain error, while the variant table expects the progress, a certain
// warning and a stable second round trip.
Bytes Rich() {
    return EncodeSave(*SaveTest::RichCase());
}

// Returns the first match at or after from, which must not be larger than the buffer. A missing
// pattern throws, so a mutation whose target has gone fails the test instead of patching some
// other place.
std::size_t Find(const Bytes& b, std::string_view needle, std::size_t from = 0) {
    auto it = std::search(b.begin() + static_cast<std::ptrdiff_t>(from), b.end(), needle.begin(),
                          needle.end());
    if (it == b.end())
        throw std::runtime_error("pattern not in file: " + std::string(needle));
    return static_cast<std::size_t>(it - b.begin());
}
// Writes the number little-endian, lowest byte first: 9999 is 0x270F and becomes 0F 27 00 00. The
// cast to unsigned makes negative values shift predictably, so -4 becomes FC FF FF FF. Nothing
// checks the range, so four bytes must exist at the offset.
void PutI32(Bytes& b, std::size_t at, std::int32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
}
std::int32_t GetI32(const Bytes& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(b[at + i]) << (8 * i);
    return static_cast<std::int32_t>(v);
}
// Changes the first match only. The sizes must agree because the length prefix and all later
// offsets stay as they are. A failed ASSERT leaves just this function, not the test that called
// it.
void Replace(Bytes& b, std::string_view from, std::string_view to) {
    ASSERT_EQ(from.size(), to.size());
    std::size_t at = Find(b, from);
    std::memcpy(b.data() + at, to.data(), to.size());
}
// Offset just past the class record of `className` (its member list), found by the member
// names that follow the name.
std::size_t ClassRecord(const Bytes& b, std::string_view className, std::string_view firstMember) {
    // A class name also occurs inside the type information of other classes. A hit counts only if
    // a four-byte member count follows it and then the length and text of firstMember. Find ends
    // the loop by throwing when no hit is left.
    std::string pattern(className);
    std::size_t at = 0;
    for (;;) {
        at = Find(b, pattern, at);
        std::size_t names = at + className.size() + 4;
        if (names + 1 + firstMember.size() <= b.size() && b[names] == firstMember.size() &&
            std::memcmp(b.data() + names + 1, firstMember.data(), firstMember.size()) == 0) {
            // The result is the offset of the record type byte, so callers add 6 to reach the
            // class name. This holds for names shorter than 128 bytes, whose length takes one
            // byte.
            return at - 1 - 4 - 1;  // record type, object id, name length
        }
        ++at;
    }
}

struct HostileCase {
    const char* name;
    std::function<void(Bytes&)> mutate;
    const char* expected;  // part of the error
};

TEST(SaveHostileFiles, TruncationAtEveryByteIsRefused) {
    const Bytes good = Rich();
    ASSERT_TRUE(DecodeSave(good).data);
    // Covers each proper prefix, from the empty file to one that lacks only the final end record
    // byte.
    for (std::size_t n = 0; n < good.size(); ++n) {
        DecodedSave d = DecodeSave(std::span(good.data(), n));
        ASSERT_FALSE(d.data) << "accepted a file cut at byte " << n;
        ASSERT_FALSE(d.error.empty());
    }
}

TEST(SaveHostileFiles, TableOfBrokenFilesIsRefused) {
    // In the header, the record type is at byte 0, the root id at 1, the header id at 5, the major
    // version at 9 and the minor version at 13. The first cases patch these offsets directly.
    const std::vector<HostileCase> cases = {
        {"empty", [](Bytes& b) { b.clear(); }, "file ends inside a record"},
        {"wrong header record", [](Bytes& b) { b[0] = 0x07; }, "header is missing"},
        {"wrong stream version", [](Bytes& b) { PutI32(b, 9, 2); },
         "unsupported stream version 2.0"},
        {"negative minor version", [](Bytes& b) { PutI32(b, 13, -1); },
         "unsupported stream version 1.-1"},
        {"no progress", [](Bytes& b) { Replace(b, "\x0cgameProgress", "\x0cgameProgresz"); },
         "required member 'gameProgress' is missing"},
        {"comparer of another kind",
         [](Bytes& b) {
             // The comparer's own record (its name also appears in the members' types).
             const std::string_view name =
                 "System.Collections.Generic.GenericEqualityComparer`1[[System.String";
             std::size_t at = Find(b, name);
             // The record type sits seven bytes before the name: one type byte, four id bytes and
             // two length bytes. Hits without 0x04 there are mentions in type information and are
             // skipped.
             while (b[at - 7] != 0x04)  // SystemClassWithMembersAndTypes, id, 2-byte length
                 at = Find(b, name, at + 1);
             std::memcpy(b.data() + at + name.size() - 6, "Object", 6);
         },
         "where a string comparer belongs"},
        {"text file",
         [](Bytes& b) {
             b.assign({'{', '"', 'a', '"', '}'});
         },
         "header is missing"},
        {"huge string length",
         [](Bytes& b) {
             // The name has 14 characters, so its length is the single byte before it. That byte
             // becomes the five-byte prefix FF FF FF FF 07, seven bits per byte, which decodes to
             // 2147483647.
             std::size_t at = Find(b, "Submachine Gun") - 1;
             b[at] = 0xFF;
             b.insert(b.begin() + static_cast<std::ptrdiff_t>(at) + 1, {0xFF, 0xFF, 0xFF, 0x07});
         },
         "runs past the end of the file"},
        {"overlong length prefix",
         [](Bytes& b) {
             // Builds the six-byte prefix 80 80 80 80 80 01. A 32-bit length needs five bytes at
             // most, so the fifth may not announce another one.
             std::size_t at = Find(b, "Submachine Gun") - 1;
             b[at] = 0x80;
             b.insert(b.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                      {0x80, 0x80, 0x80, 0x80, 0x01});
         },
         "malformed length"},
        {"huge member count",
         [](Bytes& b) {
             std::size_t at = ClassRecord(b, "Ombrel.Model.SaveFile.GamePrefs", "SFXVolume");
             // The member count follows the 6 bytes before the class name and the 31 bytes of the
             // name itself.
             PutI32(b, at + 6 + 31, 0x7FFFFFFF);
         },
         "member count 2147483647 is larger than the rest of the file"},
        {"negative member count",
         [](Bytes& b) {
             std::size_t at = ClassRecord(b, "Ombrel.Model.SaveFile.GamePrefs", "SFXVolume");
             PutI32(b, at + 6 + 31, -4);
         },
         "negative member count"},
        {"huge array length",
         [](Bytes& b) {
             std::size_t at =
                 Find(b, std::string_view("\x07", 1), Find(b, "GenericEqualityComparer") + 100);
             // The byte 0x07 can turn up in any data, so the loop looks for a whole array header:
             // record type, four id bytes, array kind 0 at +5 and rank 1 at +6. The length then
             // stands at +10.
             while (!(b[at] == 0x07 && b[at + 5] == 0 && GetI32(b, at + 6) == 1))
                 ++at;
             PutI32(b, at + 10, 0x40000000);
         },
         "array length 1073741824 is larger than the rest of the file"},
        {"dangling reference",
         [](Bytes& b) {
             std::size_t at =
                 ClassRecord(b, "Ombrel.Model.SaveFile.PersistentData", "lastSavedTime");
             // The bytes 09 03 00 00 00 are a reference to object 3, the progress. The id starts
             // one byte after the record type.
             std::size_t ref = Find(b, std::string_view("\x09\x03\x00\x00\x00", 5), at);
             PutI32(b, ref + 1, 9999);
         },
         "reference to object 9999, which is not in the file"},
        {"reference cycle",
         [](Bytes& b) {
             std::size_t at =
                 ClassRecord(b, "Ombrel.Model.SaveFile.PersistentData", "lastSavedTime");
             std::size_t ref = Find(b, std::string_view("\x09\x03\x00\x00\x00", 5), at);
             PutI32(b, ref + 1, 1);  // gameProgress -> the root itself
         },
         "reference cycle through object 1"},
        {"object used twice",
         [](Bytes& b) {
             std::size_t at =
                 ClassRecord(b, "Ombrel.Model.SaveFile.PersistentData", "lastSavedTime");
             // Object 4 is the preferences. Pointing this reference at object 3 makes two members
             // share one progress object.
             std::size_t ref = Find(b, std::string_view("\x09\x04\x00\x00\x00", 5), at);
             PutI32(b, ref + 1, 3);  // preferences -> the progress object again
         },
         "referenced more than once"},
        {"unknown record type",
         [](Bytes& b) {
             // The last byte of the file is the end record, so the new record goes just before it,
             // where the reader still expects records. 0x15 is 21.
             b.insert(b.end() - 1, {0x15, 0, 0, 0, 0});
         },
         "record type 21 is not allowed"},
        {"boxed primitive record",
         [](Bytes& b) {
             b.insert(b.end() - 1, {0x08, 0x08, 1, 0, 0, 0});
         },
         "record type 8 is not allowed"},
        {"unknown class name",
         [](Bytes& b) {
             std::size_t at = ClassRecord(b, "Ombrel.Model.SaveFile.GamePrefs", "SFXVolume") + 6;
             // The replacement is also 31 characters long, so the length byte stays right and only
             // the name can be refused.
             std::memcpy(b.data() + at, "System.Diagnostics.ProcessXXXXX", 31);
         },
         "unexpected class 'System.Diagnostics.ProcessXXXXX'"},
        {"duplicate member",
         [](Bytes& b) {
             std::size_t at = Find(b, "\x0bMusicVolume");
             // The new name with its length byte takes 10 bytes where the old one took 12. The two
             // left over are erased so that the type bytes still follow directly.
             std::memcpy(b.data() + at, "\x09SFXVolume", 10);
             b.erase(b.begin() + static_cast<std::ptrdiff_t>(at) + 10,
                     b.begin() + static_cast<std::ptrdiff_t>(at) + 12);
         },
         "member 'SFXVolume' appears twice in class Ombrel.Model.SaveFile.GamePrefs"},
        {"member with the wrong type",
         [](Bytes& b) {
             std::size_t at = ClassRecord(b, "Ombrel.Model.SaveFile.GamePrefs", "SFXVolume");
             // Skips the record start (6), the class name (31), the member count (4) and the two
             // member names with their length bytes (10 and 12). Two kind bytes come next, then
             // one primitive type per member. Int32 is as wide as the float, so the rest of the
             // file still lines up and only the type is wrong.
             std::size_t types = at + 6 + 31 + 4 + 10 + 12;
             b[types + 2] = 8;  // SFXVolume as Int32
         },
         "member 'SFXVolume' of class Ombrel.Model.SaveFile.GamePrefs has the wrong type"},
        {"wrong library",
         [](Bytes& b) {
             Replace(b, "Assembly-CSharp, Version=0.0.0.0", "Assembly-Hacker, Version=0.0.0.0");
         },
         "not the game's"},
        {"dictionary with HashSize 0 and entries",
         [](Bytes& b) {
             std::size_t at = Find(b,
                                   "WeaponProgress, Assembly-CSharp, Version=0.0.0.0, "
                                   "Culture=neutral, PublicKeyToken=null]][]");
             at += std::strlen(
                 "WeaponProgress, Assembly-CSharp, Version=0.0.0.0, Culture=neutral, "
                 "PublicKeyToken=null]][]");
             ASSERT_EQ(b[at + 4], 0x09);  // Version, then the comparer reference, then HashSize
             // HashSize is at +9, after the four-byte Version and the five-byte comparer
             // reference. The array of four entries is left alone, so the two contradict each
             // other.
             PutI32(b, at + 9, 0);
         },
         "has HashSize 0 but holds 4 entries"},
        {"date-time out of range",
         [](Bytes& b) {
             std::size_t at =
                 ClassRecord(b, "Ombrel.Model.SaveFile.PersistentData", "lastSavedTime");
             // The eight bytes of lastSavedTime stand right before the reference to the progress.
             // Setting the upper half to 0x3FFFFFFF leaves the two kind bits at 0 and gives about
             // 4.6e18 ticks, above the DateTime maximum of about 3.16e18.
             std::size_t value = Find(b, std::string_view("\x09\x03\x00\x00\x00", 5), at) - 8;
             PutI32(b, value + 4, 0x3FFFFFFF);
         },
         "date-time out of range"},
        {"one long string named from many places",
         [](Bytes& b) {
             PersistentData save;
             // With 2000 boosters naming it, the 100000 characters would grow to 200 million if
             // each reference made its own copy.
             const std::string name(100000, 'n');  // written once, referenced by each booster
             for (int i = 0; i < 2000; ++i) {
                 SaveRecordAccess::ActiveBoosters(save.gameProgress)
                     .Add("b" + std::to_string(i), TimedBoosterId({}, name));
             }
             b = EncodeSave(save);
         },
         "strings repeated far beyond the size of the file"},
        {"oversized input", [](Bytes& b) { b.resize(kMaxSaveBytes + 1); }, "larger than any save"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh copy, so no damage carries over to the next one.
        Bytes bytes = Rich();
        c.mutate(bytes);
        DecodedSave d = DecodeSave(bytes);
        EXPECT_FALSE(d.data);
        EXPECT_NE(d.error.find(c.expected), std::string::npos) << "error was: " << d.error;
        if (std::string_view(c.name) != "oversized input") {  // refused before parsing
            EXPECT_NE(d.error.find("(at byte"), std::string::npos) << d.error;
        }
    }
}

TEST(SaveHostileFiles, EveryFlippedByteIsReadOrRefusedCleanly) {
    // Not every change is detectable (a flipped coin count is a valid save), but none may crash.
    const Bytes good = Rich();
    for (std::size_t i = 0; i < good.size(); i += 3) {
        Bytes b = good;
        // XOR with a nonzero value changes the byte whatever it held: 0x09 becomes 0xAC, for
        // example.
        b[i] ^= 0xA5;
        DecodedSave d = DecodeSave(b);
        EXPECT_TRUE(d.data || !d.error.empty());
    }
}

TEST(SaveHostileFiles, RandomDamageIsReadOrRefusedCleanly) {
    // Seeded edits of several kinds at once: overwrites, insertions, cuts and copied chunks
    // (which repeat records and ids).
    const Bytes good = Rich();
    // The standard fixes the output of mt19937 for a given seed, so a failing round number can be
    // reproduced.
    std::mt19937 random(20261222);
    for (int round = 0; round < 2000; ++round) {
        Bytes b = good;
        const int edits = 1 + static_cast<int>(random() % 6);
        // The cuts may empty the buffer, and the remainder by its size would then divide by zero.
        for (int e = 0; e < edits && !b.empty(); ++e) {
            const std::size_t at = random() % b.size();
            // Limits the span to what is left after the offset: with 100 bytes and offset 95 it is
            // 1 to 5.
            const std::size_t span = 1 + random() % std::min<std::size_t>(64, b.size() - at);
            const auto where = b.begin() + static_cast<std::ptrdiff_t>(at);
            switch (random() % 4) {
                case 0:
                    b[at] = static_cast<std::uint8_t>(random());
                    break;
                case 1:
                    b.insert(where, static_cast<std::uint8_t>(random()));
                    break;
                case 2:
                    b.erase(where, where + static_cast<std::ptrdiff_t>(span));
                    break;
                default: {
                    // The chunk is copied out first, because inserting a vector's own range into
                    // itself is not allowed.
                    Bytes chunk(where, where + static_cast<std::ptrdiff_t>(span));
                    const std::size_t to = random() % b.size();
                    b.insert(b.begin() + static_cast<std::ptrdiff_t>(to), chunk.begin(),
                             chunk.end());
                }
            }
        }
        DecodedSave d = DecodeSave(b);
        ASSERT_TRUE(d.data || !d.error.empty()) << "round " << round;
    }
}

// ---------------------------------------------------------------------------------------------
// What the runtime reads, we read: the player's progress comes through.

struct VariantCase {
    const char* name;
    std::function<void(Bytes&)> mutate;
    // Runs after the checks shared by all variants. A failed ASSERT in here ends only this
    // function, and the loop goes on.
    std::function<void(const PersistentData&)> check;
    const char* warning;  // part of a warning, or "" for none
};

TEST(SaveRuntimeVariants, TableOfVariantsReadsWithTheProgress) {
    const std::vector<VariantCase> cases = {
        {"header minor version 1", [](Bytes& b) { PutI32(b, 13, 1); }, [](const PersistentData&) {},
         ""},
        {"bytes after the end record",
         [](Bytes& b) {
             b.insert(b.end(), {0x0B, 0, 0, 0, 0});
         },
         [](const PersistentData&) {}, "5 bytes after the end record ignored"},
        {"Boolean byte 7",
         [](Bytes& b) {
             std::size_t at = ClassRecord(b, "Ombrel.Model.SaveFile.CharacterProgress", "Unlocked");
             // Skips the record start (6), the class name (39), the member count (4), two member
             // names (9 and 12), two kind bytes, two primitive types and the library id (4). The
             // first value is Unlocked, the second HasBeenUsed.
             std::size_t values = at + 6 + 39 + 4 + 9 + 12 + 2 + 2 + 4;
             ASSERT_EQ(b[values + 1], 1);  // Dash: unlocked, used
             // Any nonzero byte must read as true.
             b[values + 1] = 7;
         },
         [](const PersistentData& d) {
             EXPECT_TRUE(d.gameProgress.characterProgress.Find("Dash")->HasBeenUsed);
         },
         ""},
        {"game mode 99",
         [](Bytes& b) {
             // After the member name come one kind byte, one primitive type and the four-byte
             // library id, then the number itself.
             std::size_t at = Find(b, "\x07value__") + 8 + 2 + 4;
             ASSERT_EQ(GetI32(b, at), 2);
             PutI32(b, at, 99);
         },
         [](const PersistentData& d) {
             EXPECT_EQ(static_cast<int>(d.gameProgress.currentGameMode), 99);
         },
         ""},
        {"renamed member", [](Bytes& b) { Replace(b, "\x0apowerLevel", "\x0apowerLevez"); },
         [](const PersistentData& d) {
             EXPECT_EQ(d.gameProgress.weaponProgress.Find("Laser 🔫")->powerLevel, 0);
             EXPECT_EQ(d.gameProgress.weaponProgress.Find("Laser 🔫")->extraShots, 3);
             // The weapons share one class record, so a single renamed member affects all four of
             // them. Each one's old value is kept under the unknown name.
             ASSERT_EQ(d.kept.size(), 4u);
             EXPECT_EQ(d.kept[3].record, "weaponProgress/Laser 🔫");
             EXPECT_EQ(d.kept[3].name, "powerLevez");
             EXPECT_EQ(d.kept[3].bits, 15u);
         },
         "member 'powerLevel' is missing from class Ombrel.Model.SaveFile.WeaponProgress"},
        {"missing member",
         [](Bytes& b) {
             // Drop MusicVolume from the preferences record: its name, type, type info and value.
             std::size_t at = ClassRecord(b, "Ombrel.Model.SaveFile.GamePrefs", "SFXVolume");
             std::size_t count = at + 6 + 31;
             PutI32(b, count, 1);
             // The erasures run from front to back, and each offset is worked out for the file as
             // the earlier ones left it.
             std::size_t music = count + 4 + 10;
             b.erase(b.begin() + static_cast<std::ptrdiff_t>(music),
                     b.begin() + static_cast<std::ptrdiff_t>(music) + 12);
             std::size_t types = music;  // 00 00 0B 0B -> 00 0B
             b.erase(b.begin() + static_cast<std::ptrdiff_t>(types) + 1);
             b.erase(b.begin() + static_cast<std::ptrdiff_t>(types) + 2);
             std::size_t values = types + 2 + 4;
             b.erase(b.begin() + static_cast<std::ptrdiff_t>(values) + 4,
                     b.begin() + static_cast<std::ptrdiff_t>(values) + 8);
         },
         [](const PersistentData& d) {
             EXPECT_EQ(d.preferences.SFXVolume, 0.0f);
             EXPECT_EQ(d.preferences.MusicVolume, 1.0f);  // the new record's value
         },
         "member 'MusicVolume' is missing"},
        {"weapon without a value",
         [](Bytes& b) {
             // (Find compares bytes with chars: an ASCII pattern, then the rest of the key.)
             std::size_t at = Find(b, "Escopeta ") + std::strlen("Escopeta ção");
             ASSERT_EQ(b[at], 0x09);
             // Turns the five-byte reference into the one-byte null record, so the four id bytes
             // must go too.
             b[at] = 0x0A;
             b.erase(b.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                     b.begin() + static_cast<std::ptrdiff_t>(at) + 5);
         },
         [](const PersistentData& d) {
             EXPECT_EQ(d.gameProgress.weaponProgress.Find("Escopeta ção"), nullptr);
             EXPECT_EQ(d.gameProgress.weaponProgress.size(), 3u);
             EXPECT_EQ(d.gameProgress.weaponProgress.Find("ロケット")->powerLevel, 10);
         },
         "has no value and is dropped"},
    };
    const auto expected = SaveTest::RichCase();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = Rich();
        c.mutate(bytes);
        DecodedSave d = DecodeSave(bytes);
        ASSERT_TRUE(d.data) << d.error;
        EXPECT_EQ(d.data->gameProgress.currentStage, 42);
        EXPECT_EQ(d.data->gameProgress.Coins.Value(), expected->gameProgress.Coins.Value());
        EXPECT_EQ(d.data->gameProgress.ActiveBoosterIds(),
                  expected->gameProgress.ActiveBoosterIds());
        c.check(*d.data);
        EXPECT_TRUE(SaveTest::WarnsOf(d.warnings, c.warning));
        // Written back, it reads the same (a kept member included).
        DecodedSave again = DecodeSave(EncodeSave(*d.data));
        ASSERT_TRUE(again.data) << again.error;
        EXPECT_EQ(again.data->kept, d.data->kept);
        // Comparing the encoded bytes also catches differences in fields that the checks above do
        // not name.
        EXPECT_EQ(EncodeSave(*again.data), EncodeSave(*d.data));
    }
}

}  // namespace
