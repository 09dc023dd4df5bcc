// save_tool_test.cpp -- savetool's dump and write: both file kinds in, a save file out that reads
// back the same, and clear errors for what it cannot use.
#include <gtest/gtest.h>

#include <fstream>

#include "save/cloud/cloud_json.h"
#include "save/nrbf/save_codec.h"
#include "save_tool.h"
#include "tests/save/support/file_bytes.h"
#include "tests/save/support/save_cases.h"
#include "tests/save/support/save_dump.h"
#include "tests/save/support/temp_folder.h"

namespace {

using namespace Ombrel::Model::SaveFile;

// Runs SaveTool on files in a temporary folder: Dump turns a binary save or a cloud document into
// support-form JSON, and Write turns such JSON into a save. Good inputs come from EncodeSave and
// ToSaveJson, and a written save is decoded again and compared with its source. Text is written in
// binary mode so that the bytes, including the zeros of the truncated save, reach the disk
// unchanged.
void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

TEST(SaveTool, DumpsSaveFilesAndCloudDocumentsWithActiveBoosters) {
    SaveTest::TempFolder folder;
    auto rich = SaveTest::RichCase();
    // The support form carries activeBoosters; the default form written to cloud.json below does
    // not.
    const std::string expected = ToSaveJson(*rich, JsonForm::Support);
    SaveTest::WriteBytes(folder / "gamesave.save", EncodeSave(*rich));
    WriteText(folder / "cloud.json", ToSaveJson(*rich));

    SaveTool::DumpResult fromFile = SaveTool::Dump(folder / "gamesave.save");
    ASSERT_EQ(fromFile.error, "");
    EXPECT_EQ(fromFile.json, expected);
    EXPECT_NE(fromFile.json.find("\"activeBoosters\":{\"BOOSTER_GOLD\""), std::string::npos);

    // The cloud copy has no boosters to show, and otherwise the same members.
    SaveTool::DumpResult fromCloud = SaveTool::Dump(folder / "cloud.json");
    ASSERT_EQ(fromCloud.error, "");
    EXPECT_NE(fromCloud.json.find("\"activeBoosters\":{}"), std::string::npos);
    // The dump of a cloud copy must itself parse as support-form JSON, empty boosters included.
    EXPECT_EQ(FromSaveJson(fromCloud.json, JsonForm::Support).error, "");
}

TEST(SaveTool, WritesASaveThatReadsBackFieldByField) {
    SaveTest::TempFolder folder;
    for (const auto& [name, save] : SaveTest::AllCases()) {
        SCOPED_TRACE(name);
        WriteText(folder / "in.json", ToSaveJson(*save, JsonForm::Support));
        // nullopt means success. From the second case on, out.save already exists, so Write has to
        // replace it.
        ASSERT_EQ(SaveTool::Write(folder / "in.json", folder / "out.save"), std::nullopt);
        DecodedSave back = DecodeSave(SaveTest::ReadBytes(folder / "out.save"));
        ASSERT_TRUE(back.data) << back.error;
        // Compared as text dumps, so a failure shows which fields differ.
        EXPECT_EQ(SaveTest::Dump(*back.data), SaveTest::Dump(*save));
    }
}

TEST(SaveTool, BadInputIsRefusedWithTheFileAndTheFault) {
    SaveTest::TempFolder folder;
    // The length is given because the literal begins with a zero byte; without it the string would
    // come out empty.
    WriteText(folder / "cut.save", std::string("\0\x01\0\0\0", 5));
    WriteText(folder / "typo.json", R"({"gameProgress":{"wallLevel":"high"}})");
    WriteText(folder / "null.json", "null");
    // A valid document, so that the last check below can fail only on its output path.
    WriteText(folder / "good.json", ToSaveJson(PersistentData{}));
    struct Case {
        std::string dumpOf;
        std::string expected;
    };
    const std::vector<Case> dumps = {
        {"missing.save", "missing.save: no such file"},
        {"cut.save", "cut.save: not a readable save file: file ends inside a record"},
        {"typo.json",
         "typo.json: neither a save file nor a save document: "
         "$.gameProgress.wallLevel: expected an integer"},
        {"null.json", "null.json: neither a save file nor a save document: the document is null"},
    };
    for (const auto& c : dumps) {
        SCOPED_TRACE(c.dumpOf);
        SaveTool::DumpResult r = SaveTool::Dump(folder / c.dumpOf);
        EXPECT_EQ(r.json, "");
        // Searched for as a part, so the message may carry more around the file name and the
        // fault.
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
    }
    // Write takes only JSON, so its messages lack Dump's "neither a save file" part. For cut.save
    // just the file name is checked, not the parser's wording.
    const std::vector<std::pair<std::string, std::string>> writes = {
        {"typo.json", "typo.json: $.gameProgress.wallLevel: expected an integer"},
        {"null.json", "null.json: the document is null"},
        {"cut.save", "cut.save: "},
    };
    for (const auto& [in, expected] : writes) {
        SCOPED_TRACE(in);
        auto error = SaveTool::Write(folder / in, folder / "out.save");
        ASSERT_TRUE(error);
        EXPECT_NE(error->find(expected), std::string::npos) << *error;
        // Refused input must leave no output behind; nothing else in this test creates out.save.
        EXPECT_FALSE(std::filesystem::exists(folder / "out.save"));
    }
    auto error = SaveTool::Write(folder / "good.json", folder / "no/such/folder/out.save");
    ASSERT_TRUE(error);
    // The input was fine, so the error has to name the output file.
    EXPECT_NE(error->find("out.save"), std::string::npos) << *error;
}

}  // namespace
