// raster_size_test.cpp -- declared sizes read from headers, and the cap on what is rasterised.
#include "engine/render/raster_size.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/render/image.h"
#include "engine/render/image_cache.h"

namespace engine {
namespace {

// Checks how image sizes are read from SVG and PNG headers and limited before anything is
// rasterised or decoded. The first three tests feed literals to the header readers and the size
// chooser, so they touch no files. The HugeArt fixture then writes real files to a temporary
// folder and loads them through ImageCache and Image::Load. A refusal shows in two ways there: a
// null image, and a log message naming the file, which is why each LogCapture is created before
// the load whose message it must hold.
TEST(RasterSize, ReadsTheSvgRootsDeclaredSize) {
    struct Case {
        const char* text;
        double width;  // 0: no size
        double height;
    };
    // Both 72pt and 1in come to 96, at 96 pixels and 72 points per inch. A percentage gives no
    // pixels, so the viewBox supplies 40 x 50; its first two numbers are an origin and are not
    // added to the size. The commented-out svg must be skipped, and 1e400 does not fit in a
    // double.
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="220" height="120" viewBox="0 0 22 12">)",
         220, 120},
        {R"(<?xml version="1.0"?><!-- <svg width="9"> --><svg height='30px' width='10'/>)", 10, 30},
        {R"(<svg width="72pt" height="1in">)", 96, 96},
        {R"(<svg width="100%" height="100%" viewBox="0,0 40 50">)", 40, 50},
        {R"(<svg viewBox=" 5 5 300 2961440">)", 300, 2961440},
        {R"(<svg width="1e400" height="5">)", 0, 0},
        {R"(<svg width="-5" height="5">)", 0, 0},
        {R"(<svg>)", 0, 0},
        {R"(<svgx width="5" height="5">)", 0, 0},
        {R"(<rect width="5" height="5"/>)", 0, 0},
        {R"(<svg width="5" height="5)", 0, 0},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        std::optional<DeclaredSize> size = SvgDeclaredSize(c.text);
        if (c.width == 0) {
            EXPECT_FALSE(size.has_value()) << c.text;
            continue;
        }
        // An ASSERT, because the lines below dereference the optional.
        ASSERT_TRUE(size.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(size->width, c.width) << c.text;
        EXPECT_DOUBLE_EQ(size->height, c.height) << c.text;
    }
}

TEST(RasterSize, KeepsTheAspectAndRefusesWhatNoDisplayCanUse) {
    struct Case {
        DeclaredSize declared;
        // Zero leaves a side open: asking 220 x 120 for width 110 gives 120 * 110 / 220 = 60. When
        // both sides are given they are used as they are, even if 50 x 50 breaks the aspect.
        int width, height;
        int wantWidth, wantHeight;  // 0: refused
    };
    // The 4096 and 4097 rows pin the largest accepted side from both directions. The limit applies
    // to the result, not just the request: 1 x 2961440 at width 100 would be 296144000 high.
    const Case cases[] = {
        {{220, 120}, 0, 0, 220, 120},
        {{220, 120}, 110, 0, 110, 60},
        {{220, 120}, 0, 60, 110, 60},
        {{1440, 2960}, 0, 0, 1440, 2960},
        {{220, 120}, 50, 50, 50, 50},
        {{300, 2961440}, 0, 0, 0, 0},    // the file's own size
        {{1, 2961440}, 100, 0, 0, 0},    // a sane width, an absurd aspect
        {{200000, 200000}, 0, 0, 0, 0},  // 170 GB of pixels
        {{4096, 4096}, 0, 0, 4096, 4096},
        {{4097, 10}, 0, 0, 0, 0},
        {{0, 10}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        RasterSize size = ChooseRasterSize(c.declared, c.width, c.height);
        std::string shown =
            std::to_string(c.declared.width) + "x" + std::to_string(c.declared.height);
        if (c.wantWidth == 0) {
            EXPECT_FALSE(size.error.empty()) << shown;
            continue;
        }
        EXPECT_TRUE(size.error.empty()) << shown << ": " << size.error;
        EXPECT_EQ(size.width, c.wantWidth) << shown;
        EXPECT_EQ(size.height, c.wantHeight) << shown;
    }
}

TEST(RasterSize, PngHeaderGivesItsSize) {
    // Eight signature bytes, the chunk length 13 and the name IHDR come first, then two big-endian
    // 32-bit numbers: 00 01 00 00 is 65536 and 00 00 00 03 is 3.
    const std::uint8_t header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13,
                                   'I',  'H', 'D', 'R', 0,    1,    0,    0,    0, 0, 0, 3};
    std::optional<DeclaredSize> size = PngDeclaredSize(header);
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->width, 65536);
    EXPECT_EQ(size->height, 3);
    // Twenty bytes end right after the width, so the height is missing and no size may be
    // returned.
    EXPECT_FALSE(PngDeclaredSize(std::span(header).first(20)).has_value());
}

class HugeArt : public ::testing::Test {
protected:
    void SetUp() override {
        // The seed is the same for all tests of a run; the test's name is what keeps their folders
        // apart.
        folder =
            std::filesystem::temp_directory_path() /
            ("bb-huge-art-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // Binary mode matters for the PNG bytes, since text mode may rewrite line ends. The stream is
    // a temporary, so the file is flushed and closed before the path is returned.
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    }
    std::filesystem::path folder;
};

// Before the cap this asked SDL for the whole surface and drew into it.
TEST_F(HugeArt, AnSvgDeclaringAHugeSizeIsRefusedNamingTheFile) {
    Write("tall.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="2961440">)"
                      R"(<rect width="300" height="2961440" fill="#f00"/></svg>)");
    Write("wide.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200000 200000">)"
                      R"(<rect width="10" height="10"/></svg>)");
    Write("fine.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">)"
                      R"(<rect width="20" height="10" fill="#f00"/></svg>)");
    ImageCache cache(folder);
    LogCapture log;
    EXPECT_EQ(cache.Get("tall.svg"), nullptr);
    EXPECT_TRUE(
        log.HasPart("tall.svg': its size 300 x 2961440 px is larger than the largest image"));
    EXPECT_EQ(cache.Get("wide.svg", 0, 0), nullptr);
    EXPECT_TRUE(log.HasPart("wide.svg': its size 200000 x 200000 px"));
    // The file just refused at its own size is accepted at width 100, so an earlier refusal must
    // not be remembered for other sizes. Its square viewBox makes the height 100 too.
    ImagePtr shrunk = cache.Get("wide.svg", 100, 0);
    ASSERT_NE(shrunk, nullptr);
    EXPECT_NEAR(shrunk->Height(), 100, 1);  // SDL rounds the scaled side up
    ImagePtr fine = cache.Get("fine.svg");
    ASSERT_NE(fine, nullptr);
    EXPECT_EQ(fine->Width(), 20);
    EXPECT_EQ(fine->Height(), 10);
    ImagePtr half = cache.Get("fine.svg", 0, 5);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->Width(), 10);
}

TEST_F(HugeArt, APngDeclaringAHugeSizeIsRefusedBeforeDecoding) {
    ImagePtr small = Image::Create(3, 2, Color::White());
    ASSERT_TRUE(small->SavePng(folder / "small.png"));
    std::string bytes;
    {
        std::ifstream in(folder / "small.png", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Width 0x00100000: over a million pixels a row.
    bytes[17] = 0x10;
    // Bytes 16 to 19 hold the width, so 00 00 00 03 has become 00 10 00 03, or 1048576 + 3 =
    // 1048579. The header's checksum no longer matches either, so a message about the size shows
    // that the size is checked first.
    Write("huge.png", bytes);
    LogCapture log;
    EXPECT_EQ(Image::Load(folder / "huge.png"), nullptr);
    EXPECT_TRUE(log.HasPart("huge.png': its size 1048579 x 2 px")) << log.Lines().back().text;
    ImagePtr back = Image::Load(folder / "small.png");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Width(), 3);
}

TEST_F(HugeArt, OtherFilesAreRefusedWithTheirName) {
    Write("notes.txt", "hello");
    LogCapture log;
    EXPECT_EQ(Image::Load(folder / "notes.txt"), nullptr);
    EXPECT_TRUE(log.HasPart("notes.txt': not a PNG or an SVG"));
    EXPECT_EQ(Image::Load(folder / "missing.png"), nullptr);
    EXPECT_TRUE(log.HasPart("missing.png': cannot open the file"));
}

}  // namespace
}  // namespace engine
