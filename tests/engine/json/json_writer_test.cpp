// json_writer_test.cpp -- key order, nesting and bad text in the written form.
#include "engine/json/json_writer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace engine::json {
namespace {

// Checks the text JsonWriter produces: keys sorted by default or kept in call order with
// AsWritten, other writers nested as objects, and output indented or on one line.
TEST(JsonWriter, SortedWriterOrdersKeysAndIndents) {
    JsonWriter inner;
    inner.SetNumber("z", 0.5);
    JsonWriter doc;
    doc.SetString("b", "x");
    doc.SetInt("a", 3);
    doc.SetObject("c", inner);
    EXPECT_EQ(doc.Dump(2), "{\n  \"a\": 3,\n  \"b\": \"x\",\n  \"c\": {\n    \"z\": 0.5\n  }\n}");
}

TEST(JsonWriter, AsWrittenWriterKeepsTheOrderOnOneLine) {
    JsonWriter doc(JsonWriter::KeyOrder::AsWritten);
    doc.SetString("time", "t");
    doc.SetBool("name", false);
    doc.SetObject("parameters", JsonWriter(JsonWriter::KeyOrder::AsWritten));
    EXPECT_EQ(doc.Dump(), R"({"time":"t","name":false,"parameters":{}})");
}

TEST(JsonWriter, BadUtf8IsReplacedOnlyWhenAsked) {
    JsonWriter doc;
    doc.SetString("a", "\xff");
    // The -1 keeps the output on one line; true swaps the bad byte for U+FFFD, which is EF BF BD
    // in UTF-8.
    EXPECT_EQ(doc.Dump(-1, true), "{\"a\":\"\xef\xbf\xbd\"}");
    // The byte FF never occurs in valid UTF-8, so a plain Dump throws.
    EXPECT_THROW(doc.Dump(), std::exception);
}

}  // namespace
}  // namespace engine::json
