// nrbf_interop_test.cpp -- our save files against the C# runtime's BinaryFormatter (Mono), both
// ways, field by field. The peer is built from peer/*.cs at build time.
#include <gtest/gtest.h>

#include <map>

#include "save/nrbf/save_codec.h"
#include "tests/save/support/child_process.h"
#include "tests/save/support/file_bytes.h"
#include "tests/save/support/save_cases.h"
#include "tests/save/support/save_dump.h"
#include "tests/save/support/temp_folder.h"
#include "tests/save/support/warnings.h"

namespace {

using namespace Ombrel::Model::SaveFile;
using namespace SaveTest;

// "== name" sections of the peer's dump output, by file name.
[[maybe_unused]] std::map<std::string, std::string> Sections(const std::string& output) {
    // Text before the first heading is dropped. For example, "== a.save", "x", "y" gives the entry
    // a.save with "x" and "y", each ending in a newline.
    std::map<std::string, std::string> sections;
    std::string* current = nullptr;
    std::size_t at = 0;
    while (at < output.size()) {
        std::size_t end = output.find('\n', at);
        // The last line may lack a newline and then runs to the end of the output.
        if (end == std::string::npos)
            end = output.size();
        std::string line = output.substr(at, end - at);
        at = end + 1;
        if (line.rfind("== ", 0) == 0) {
            // The pointer stays valid while more sections are added, since a std::map does not
            // move its elements. A repeated heading continues its earlier section.
            current = &sections[line.substr(3)];
        } else if (current) {
            *current += line + "\n";
        }
    }
    return sections;
}

// Prepares all files and peer dumps once for the whole suite, since each peer call starts a
// separate process. The tests then only decode files from the shared folder and compare them with
// the stored dumps, so they do not depend on each other's order.
class SaveInterop : public ::testing::Test {
protected:
    // The order matters: the peer writes its files, the variants are decoded and written back, our
    // own cases are added, and only then is the folder listed for one dump of everything. An
    // ASSERT that fails here leaves _peerDumps null, which SetUp reports in each test.
    static void SetUpTestSuite() {
#ifdef BB_SAVE_PEER_CURRENT
        _folder = new TempFolder();
        const std::string dir = _folder->Path().string();
        ASSERT_EQ(RunProcess({BB_SAVE_MONO, BB_SAVE_PEER_CURRENT, "write", dir}).exitCode, 0);
        ASSERT_EQ(RunProcess({BB_SAVE_MONO, BB_SAVE_PEER_LEGACY, "write", dir}).exitCode, 0);
        ASSERT_EQ(RunProcess({BB_SAVE_MONO, BB_SAVE_PEER_CURRENT, "variants", dir}).exitCode, 0);
        // Each variant as we write it back, for the runtime to read.
        for (const auto& entry : std::filesystem::directory_iterator(_folder->Path())) {
            const std::string name = entry.path().filename().string();
            // Files are added to the folder while it is being listed, and the listing may or may
            // not show them. The prefix test skips the "back_" files either way.
            if (name.rfind("variant_", 0) != 0)
                continue;
            // A variant that cannot be decoded gets no "back_" file. The setup goes on, and the
            // test for that variant reports the error.
            DecodedSave decoded = DecodeSave(ReadBytes(entry.path()));
            if (decoded.data)
                WriteBytes(*_folder / ("back_" + name), EncodeSave(*decoded.data));
        }
        std::vector<std::string> dump = {BB_SAVE_MONO, BB_SAVE_PEER_CURRENT, "dump"};
        for (const auto& [name, save] : AllCases()) {
            WriteBytes(*_folder / ("ours_" + name + ".save"), EncodeSave(*save));
        }
        // A second listing is needed to pick up the files written since the first one.
        for (const auto& entry : std::filesystem::directory_iterator(_folder->Path())) {
            dump.push_back(entry.path().string());
        }
        ProcessResult result = RunProcess(dump);
        ASSERT_EQ(result.exitCode, 0) << result.output;
        _peerDumps = new std::map<std::string, std::string>(Sections(result.output));
#endif
    }
    // Also works after an incomplete setup, because deleting a null pointer does nothing.
    static void TearDownTestSuite() {
        delete _peerDumps;
        _peerDumps = nullptr;
        delete _folder;
        _folder = nullptr;
    }
    // Without the peer, the skip returns at once and the null check below is not reached.
    void SetUp() override {
#ifndef BB_SAVE_PEER_CURRENT
        GTEST_SKIP()
            << "mono and mcs were not found when the build was configured, so the C# peer "
               "was not built; install mono-devel (scripts/install-deps.sh) and reconfigure "
               "to run the interop tests";
#endif
        ASSERT_NE(_peerDumps, nullptr);
    }

    // A file the peer did not dump yields a text that matches no real dump, so the comparison
    // fails with a readable reason instead of an exception.
    static std::string PeerDump(const std::string& file) {
        auto found = _peerDumps->find(file);
        return found == _peerDumps->end() ? "(no dump)" : found->second;
    }
    static DecodedSave DecodeFile(const std::string& file) {
        return DecodeSave(ReadBytes(*_folder / file));
    }

    static inline TempFolder* _folder = nullptr;
    static inline std::map<std::string, std::string>* _peerDumps = nullptr;
};

TEST_F(SaveInterop, BinaryFormatterFilesReadFieldByField) {
    for (const auto& [name, expected] : AllCases()) {
        SCOPED_TRACE(name);
        // The peer names its files after its own cases, so those names must match the ones in
        // AllCases.
        DecodedSave decoded = DecodeFile(name + ".save");
        ASSERT_TRUE(decoded.data) << decoded.error;
        // Two comparisons: first with what the runtime reads from the same file, then with the
        // case as built in C++. Together they show whether the reader or the two case definitions
        // disagree.
        EXPECT_EQ(Dump(*decoded.data), PeerDump(name + ".save"));
        EXPECT_EQ(Dump(*decoded.data), Dump(*expected));
    }
}

TEST_F(SaveInterop, OurFilesReadInBinaryFormatterFieldByField) {
    for (const auto& [name, save] : AllCases()) {
        SCOPED_TRACE(name);
        // The other direction: the runtime reads the file we encoded, and its dump must match the
        // object we started from.
        EXPECT_EQ(PeerDump("ours_" + name + ".save"), Dump(*save));
    }
}

TEST_F(SaveInterop, LegacyRecordWithoutOptionalMembersIsRepaired) {
    DecodedSave decoded = DecodeFile("legacy.save");
    ASSERT_TRUE(decoded.data) << decoded.error;
    EXPECT_EQ(Dump(*decoded.data), PeerDump("legacy.save"));
    const GameProgress& p = decoded.data->gameProgress;
    EXPECT_EQ(p.Coins.Value(), 1234);
    // Members that the old record lacks take default values: no orbs, the character "Dash", empty
    // collections. The values it does hold, such as the 1234 coins, must come through unchanged.
    EXPECT_EQ(p.Orbs.Value(), 0);
    EXPECT_EQ(p.selectedCharacterId, "Dash");
    EXPECT_EQ(p.boosterModifiers, BoosterModifiers{});
    EXPECT_TRUE(p.characterProgress.empty());
    EXPECT_TRUE(p.ActiveBoosterIds().empty());
    ASSERT_NE(p.weaponProgress.Find("Shotgun"), nullptr);
    EXPECT_EQ(p.weaponProgress.Find("Shotgun")->level, 1);
    EXPECT_EQ(p.weaponProgress.Find("Shotgun")->extraShots, 2);
    EXPECT_TRUE(p.tutorialProgress.BasicGameplay);
    EXPECT_TRUE(p.tutorialProgress.SpendMoney);
    EXPECT_FALSE(p.tutorialProgress.Shield);
}

TEST_F(SaveInterop, DictionaryCountersSurviveOurRoundTrip) {
    // A dictionary that held an entry keeps its (empty) entry list and counters.
    DecodedSave decoded = DecodeFile("extremes.save");
    ASSERT_TRUE(decoded.data) << decoded.error;
    const auto& active = decoded.data->gameProgress.ActiveBoosterIds();
    EXPECT_TRUE(active.empty());
    // An empty dictionary can still carry state, so checking for emptiness alone would miss a lost
    // entry list or counter.
    EXPECT_TRUE(active.HasHeldEntry());
    EXPECT_EQ(active.Version(), 2);
    DecodedSave again = DecodeSave(EncodeSave(*decoded.data));
    ASSERT_TRUE(again.data) << again.error;
    EXPECT_EQ(again.data->gameProgress.ActiveBoosterIds().HashSize(), active.HashSize());
    EXPECT_EQ(again.data->gameProgress.ActiveBoosterIds().Version(), 2);
    // The flag belongs to each dictionary, so writing it for one must not set it on another.
    EXPECT_FALSE(again.data->gameProgress.characterProgress.HasHeldEntry());
}

// Files the runtime writes under other names and versions, or that other builds of the game
// write: the runtime reads every one with the player's progress, and so do we.
TEST_F(SaveInterop, RuntimeVariantsReadWithTheProgress) {
    struct Variant {
        const char* name;
        bool sameAsRich;      // holds exactly the rich case's data
        const char* warning;  // part of a warning we report, or "" for none
    };
    // The names must match the files that the peer's "variants" command writes, between "variant_"
    // and ".save".
    const Variant variants[] = {
        {"comparer_internal", true, ""},
        {"comparer_object", true, ""},
        {"comparer_ordinal", true, ""},
        {"mscorlib_2", true, ""},
        {"mscorlib_bare", true, ""},
        {"game_version", true, ""},
        {"game_token", true, ""},
        {"game_bare", true, ""},
        {"boolean_2", true, ""},
        {"minor_version_1", true, ""},
        {"trailing_bytes", true, "7 bytes after the end record ignored"},
        {"game_mode_99", false, ""},
        {"unknown_members", true, ""},
        {"renamed_member", false, "member 'extraShots' is missing"},
        {"null_weapon", false, "entry 'Broken Gun'"},
    };
    const std::string rich = Dump(*RichCase());
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        const std::string file = "variant_" + std::string(v.name) + ".save";
        DecodedSave decoded = DecodeFile(file);
        ASSERT_TRUE(decoded.data) << decoded.error;
        const PersistentData& save = *decoded.data;
        // Holds for each variant, also those that differ from the rich case: the runtime's own
        // reading is the measure.
        EXPECT_EQ(Dump(save), PeerDump(file));
        EXPECT_EQ(save.gameProgress.currentStage, 42);
        EXPECT_EQ(save.gameProgress.Coins.Value(), 123456);
        EXPECT_EQ(save.gameProgress.weaponProgress.Find("ロケット")->powerLevel, 10);
        // Where the variant changes only the form of the file, the data must also equal the rich
        // case in full.
        if (v.sameAsRich) {
            EXPECT_EQ(Dump(save), rich);
        }
        EXPECT_TRUE(SaveTest::WarnsOf(decoded.warnings, v.warning));
        // Written back by us, the runtime reads the same progress.
        EXPECT_EQ(PeerDump("back_" + file), Dump(save));
    }
}

TEST_F(SaveInterop, UnknownModeIsKeptAsItsNumber) {
    DecodedSave decoded = DecodeFile("variant_game_mode_99.save");
    ASSERT_TRUE(decoded.data) << decoded.error;
    EXPECT_EQ(static_cast<int>(decoded.data->gameProgress.currentGameMode), 99);
    // The stored number stays 99, so saving does not lose it, while code that asks for the
    // effective mode gets Regular.
    EXPECT_EQ(EffectiveGameMode(decoded.data->gameProgress.currentGameMode), GameMode::Regular);
}

TEST_F(SaveInterop, MembersOfANewerGameSurviveOurRoundTrip) {
    DecodedSave decoded = DecodeFile("variant_unknown_members.save");
    ASSERT_TRUE(decoded.data) << decoded.error;
    const KeptMembers& kept = decoded.data->kept;
    ASSERT_EQ(kept.size(), 16u);  // four weapons, four new members each
    // Entries are grouped by weapon in order: 0 to 3 belong to the first and 4 to 7 to the second,
    // so index 4 is the second weapon's first new member.
    EXPECT_EQ(kept[4].record, "weaponProgress/Escopeta ção");
    EXPECT_EQ(kept[4].name, "rarity");
    EXPECT_EQ(kept[4].bits, 8u);
    EXPECT_EQ(kept[5].text, "skin of 5");
    // This is the same save after one pass through our decoder and encoder, as written during the
    // suite setup.
    DecodedSave back = DecodeFile("back_variant_unknown_members.save");
    ASSERT_TRUE(back.data) << back.error;
    EXPECT_EQ(back.data->kept, kept);
    // Kept members are no reason for a warning when the file is read again.
    EXPECT_TRUE(back.warnings.empty());
}

}  // namespace
