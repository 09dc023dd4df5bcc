// json_reader_test.cpp -- every refusal names the file and the field.
#include "engine/json/json_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace engine::json {
namespace {

// The message of the JsonError that reading `text` with `read` throws; empty if none.
template <typename Read>
std::string ErrorOf(const std::string& text, Read read) {
    // Parse sits inside the try because an out-of-range number is refused there, before read runs.
    // An exception of another type is not caught and fails the test.
    try {
        JsonDocument doc = JsonDocument::Parse(text, "guns.json");
        read(doc.Root());
    } catch (const JsonError& e) {
        return e.what();
    }
    return {};
}

// For texts that Parse itself must refuse. If Parse accepted one, ErrorOf would return an empty
// string and the prefix check would fail.
void Nothing(const JsonNode&) {}

TEST(JsonReader, BadTextIsNamedAtTheTopLevel) {
    std::string error = ErrorOf("{\"a\": ", Nothing);
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with". The
    // parser's own wording after the prefix is left open.
    EXPECT_EQ(error.rfind("guns.json: (top level): not valid JSON: ", 0), 0u) << error;
}

TEST(JsonReader, NumberTooLargeForADoubleNamesItsField) {
    // A double ends near 1.8e308, so 1e400 cannot be held. Indexes count from 0, which makes the
    // second gun guns[1].
    std::string error = ErrorOf(R"({"guns": [{"name": "A"}, {"damage": 1e400}]})", Nothing);
    EXPECT_EQ(error.rfind("guns.json: guns[1].damage: number out of range", 0), 0u) << error;
}

TEST(JsonReader, NumberTooLargeAtTheTopLevelIsStillAJsonError) {
    // With no enclosing field to name, the path falls back to (top level).
    std::string error = ErrorOf("-1e400", Nothing);
    EXPECT_EQ(error.rfind("guns.json: (top level): number out of range", 0), 0u) << error;
}

TEST(JsonReader, NumberTooLargeInANestedListNamesTheIndex) {
    std::string error = ErrorOf(R"({"wall": {"rows": [[1, 2], [3, 1e999]]}})", Nothing);
    EXPECT_EQ(error.rfind("guns.json: wall.rows[1][1]: number out of range", 0), 0u) << error;
}

TEST(JsonReader, TryParseRefusesAnOutOfRangeNumberWithoutThrowing) {
    std::string message;
    // Failure comes back as an empty optional, with the reason in message.
    EXPECT_FALSE(JsonDocument::TryParse(R"({"a": 1e400})", "x.json", &message).has_value());
    EXPECT_NE(message.find("1e400"), std::string::npos) << message;
}

TEST(JsonReader, WrongTypeNamesFileFieldAndBothTypes) {
    std::string error = ErrorOf(R"({"guns": [{"damage": "ten"}]})", [](const JsonNode& root) {
        JsonObject file(root);
        JsonObject gun(file.Field("guns").Array()[0]);
        // The node carries its own path from the root, so the error can name guns[0].damage
        // although only gun is in hand here.
        gun.Field("damage").Int();
    });
    EXPECT_EQ(error, "guns.json: guns[0].damage: expected an integer, found a text");
}

TEST(JsonReader, MissingFieldNamesTheObject) {
    std::string error = ErrorOf(R"({"guns": {"a": {}}})", [](const JsonNode& root) {
        JsonObject file(root);
        JsonObject guns(file.Field("guns"));
        JsonObject a(guns.Field("a"));
        // A missing field has no node of its own, so the error gives the path of the object that
        // lacks it, guns.a.
        a.Field("name");
    });
    EXPECT_EQ(error, "guns.json: guns.a: missing field \"name\"");
}

TEST(JsonReader, UnknownFieldIsRefusedAndCommentsAreNot) {
    std::string error =
        ErrorOf(R"({"_note": "kept", "name": "A", "nmae": "B"})", [](const JsonNode& root) {
            JsonObject gun(root);
            gun.Field("name");
            // Finish refuses fields that were never asked for through Field, so it must come after
            // the last read. "nmae" is caught this way, while "_note" passes because of its
            // leading underscore.
            gun.Finish();
        });
    EXPECT_EQ(error, "guns.json: nmae: unknown field");
}

TEST(JsonReader, IntegerBeyondThirtyTwoBitsIsOutOfRange) {
    // This is 2^32, one more than even an unsigned 32-bit integer holds; cut to 32 bits it would
    // silently become 0.
    std::string error = ErrorOf(R"({"count": 4294967296})", [](const JsonNode& root) {
        JsonObject(root).Field("count").Int();
    });
    EXPECT_EQ(error, "guns.json: count: integer out of range");
}

TEST(JsonReader, ValueApiReadsWithoutThrowing) {
    JsonDocument doc = JsonDocument::Parse(R"({"b": [1, 2.5, "x", true, null], "a": {}})", "f");
    JsonNode root = doc.Root();
    ASSERT_TRUE(root.IsObject());
    auto members = root.Members();
    ASSERT_EQ(members.size(), 2u);
    // Members come sorted by key, not in the order of the text, where b stands first.
    EXPECT_EQ(members[0].first, "a");
    EXPECT_EQ(members[1].second.Path(), "b");
    auto list = root.Find("b");
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->Size(), 5u);
    EXPECT_TRUE(list->At(0).IsInteger());
    EXPECT_EQ(list->At(0).AsInt64(), 1);
    EXPECT_TRUE(list->At(1).IsFloat());
    EXPECT_DOUBLE_EQ(list->At(1).AsDouble(), 2.5);
    EXPECT_EQ(list->At(2).AsString(), "x");
    EXPECT_TRUE(list->At(3).AsBool());
    EXPECT_TRUE(list->At(4).IsNull());
    EXPECT_EQ(list->At(4).Path(), "b[4]");
    EXPECT_FALSE(root.Find("c").has_value());
    // Looking up a name in a list finds nothing instead of throwing.
    EXPECT_FALSE(list->Find("a").has_value());
}

}  // namespace
}  // namespace engine::json
