// layer_check_test.cpp -- the layer table and the include rule, on small tables and trees.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tools/layer-check/include_check.h"
#include "tools/layer-check/layer_table.h"

namespace LayerCheck {
namespace {

namespace fs = std::filesystem;

// Tests the layer table parser, the judgement of a single include and the walk over a source tree.
// A folder may include what is listed below it, but not what is above it or beside it on the same
// line; "only" narrows that to the named folders and "through" extends a suite's reach upwards.
// Judge turns one include into its violation text, while the tree tests write small files to disk
// and collect what CheckTree reports.
constexpr const char* kTable = R"(
# highest first
app
app/shell
screens  monetisation
model    only engine/core
engine
tests/screens  through app/shell
)";

// A table that fails to parse is reported with its error and replaced by an empty one, so the
// caller goes on without reading an empty optional.
LayerTable Table() {
    ParseResult parsed = ParseLayerTable(kTable, "layers.txt");
    EXPECT_TRUE(parsed.table) << parsed.error;
    return parsed.table.value_or(LayerTable{});
}

// "" when the include is allowed, else the violation's text.
std::string Judge(const char* file, const char* target) {
    // The 7 is an arbitrary line number; it returns in the expected texts as ":7:".
    const std::optional<Violation> v = CheckInclude(Table(), file, 7, target);
    return v ? v->ToString() : "";
}

// The longest listed folder decides. app/shell/entry.cpp belongs to app/shell and not to app, so
// app/root.h lies above it and is refused, while the opposite include is allowed.
TEST(LayerCheck, JudgesEachIncludeByTheTable) {
    struct Case {
        const char* file;
        const char* target;
        const char* expected;
    };
    const Case cases[] = {
        {"screens/a/x.cpp", "screens/b/y.h", ""},  // inside one folder
        {"screens/x.cpp", "model/rules.h", ""},
        {"screens/x.cpp", "engine/scene/scene.h", ""},
        {"model/rules.cpp", "screens/x.h", "model/rules.cpp:7: model may not include screens"},
        {"screens/x.cpp", "monetisation/ads.h",
         "screens/x.cpp:7: screens may not include monetisation"},
        {"model/rules.cpp", "engine/core/math.h", ""},
        {"model/rules.cpp", "engine/scene/routine.h",
         "model/rules.cpp:7: model may not include engine/scene"},
        {"app/shell/entry.cpp", "app/root.h",
         "app/shell/entry.cpp:7: app/shell may not include app"},
        {"app/root.cpp", "app/shell/entry.h", ""},
        {"model/rules.cpp", "tests/model/fake.h", "model/rules.cpp:7: model may not include tests"},
        {"model/rules.cpp", "box2d/box2d.h", ""},                    // not the tree's: not judged
        {"tests/model/rules_test.cpp", "engine/scene/scene.h", ""},  // suites ignore "only"
        {"tests/model/rules_test.cpp", "tests/model/fake.h", ""},
        {"tests/model/rules_test.cpp", "screens/x.h",
         "tests/model/rules_test.cpp:7: tests/model may not include screens"},
        {"tests/model/rules_test.cpp", "tests/screens/fixture.h",
         "tests/model/rules_test.cpp:7: tests/model may not include screens"},
        {"tests/screens/a/x_test.cpp", "app/shell/entry.h", ""},  // its reach
        {"tests/screens/a/x_test.cpp", "app/root.h",
         "tests/screens/a/x_test.cpp:7: tests/screens may not include app"},
        {"bench/model/b.cpp", "screens/x.h",
         "bench/model/b.cpp:7: bench/model may not include screens"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Judge(c.file, c.target), c.expected) << c.file << " -> " << c.target;
}

TEST(LayerCheck, RefusesATableItCannotTrust) {
    // An error starts with the name passed in and the line counted from 1; the repeated model
    // stands on the third line, hence t:3.
    EXPECT_EQ(ParseLayerTable("model\nengine\nmodel\n", "t").error,
              "t:3: \"model\" is listed twice");
    EXPECT_EQ(ParseLayerTable("model only\n", "t").error,
              "t:1: \"only\" needs at least one folder after it");
    EXPECT_EQ(ParseLayerTable("model\ntests/model through app\n", "t").error,
              "t:2: \"app\" is not a listed folder");
    // A trailing slash is refused too; only the lack of a table is checked here, not the wording.
    EXPECT_FALSE(ParseLayerTable("model/\n", "t").table);
}

// A source tree on disk for one test. Create it inside a test body, because current_test_info() is
// null when no test is running; the test's name in the path keeps the tree tests out of each
// other's folders.
struct TempTree {
    fs::path root =
        fs::temp_directory_path() /
        ("layer_check_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a run that ended before its destructor may have left, since stray files would be
    // checked as well.
    TempTree() { fs::remove_all(root); }
    ~TempTree() { fs::remove_all(root); }
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }
};

TEST(LayerCheck, FindsTheOneBadIncludeOfATree) {
    TempTree tree;
    tree.Write("model/rules.h", "// rules\n#pragma once\n#include \"engine/core/math.h\"\n");
    // Only the third line is at fault. The first stays within model, <vector> is not a file of the
    // tree, and the spaces around # must not hide the include of screens.
    tree.Write("model/waves.cpp",
               "#include \"model/rules.h\"\n#include <vector>\n  #  include \"screens/menu.h\"\n");
    tree.Write("screens/menu.h", "#include \"model/rules.h\"\n#include \"engine/scene/scene.h\"\n");
    tree.Write("screens/notes.txt", "#include \"app/x.h\"\n");  // not a source file
    std::vector<std::string> found;
    for (const Violation& v : CheckTree(tree.root, Table()))
        found.push_back(v.ToString());
    // Paths are reported relative to the root, with the line of the include.
    EXPECT_EQ(found, std::vector<std::string>{"model/waves.cpp:3: model may not include screens"});
}

TEST(LayerCheck, ResolvesAQuotedNameBesideItsFileFirst) {
    TempTree tree;
    // tests/model/fake.h is found beside the test, so it is a suite file of the model: allowed.
    tree.Write("tests/model/fake.h", "#pragma once\n");
    tree.Write("tests/model/rules_test.cpp", "#include \"fake.h\"\n#include \"app/x.h\"\n");
    std::vector<std::string> found;
    for (const Violation& v : CheckTree(tree.root, Table()))
        found.push_back(v.ToString());
    EXPECT_EQ(found, std::vector<std::string>{
                         "tests/model/rules_test.cpp:2: tests/model may not include app"});
}

}  // namespace
}  // namespace LayerCheck
