/*
 * Checks that TextCache draws a text request into an image once, returns that image while equal
 * requests keep coming, and drops images that go unused for too long. It also compares the images
 * with the line breaks and sizes that TextLayout computes. Get rasterises on a miss, and EndFrame
 * marks the passing of a frame, which eviction counts by. All tests are skipped when FontLibrary
 * cannot supply its font.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "host/render/text/FontLibrary.h"
#include "host/render/text/TextCache.h"
#include "host/render/text/TextLayout.h"

namespace mm::render {
namespace {

class TextCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!FontLibrary::Get().Ensure())
            GTEST_SKIP() << "no font for Noto Sans CJK SC (fonts-noto-cjk)";
    }
    static TextRequest Request(std::string text, int size = 32) {
        TextRequest r;
        r.text = std::move(text);
        r.pixelSize = size;
        return r;
    }
    // Counts the columns with at least one pixel of alpha above 128; the break keeps a column from
    // counting twice. Alpha is stored row by row, one value per pixel.
    static int InkedColumns(const TextImage& image) {
        int columns = 0;
        for (int x = 0; x < image.width; ++x)
            for (int y = 0; y < image.height; ++y)
                if (image.alpha[static_cast<std::size_t>(y) * image.width + x] > 128) {
                    ++columns;
                    break;
                }
        return columns;
    }
    TextCache cache;
};

TEST_F(TextCacheTest, TheSameTextTwiceIsRasterisedOnce) {
    const TextImage* first = cache.Get(Request("MiniMart 超市"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.rasterizations(), 1);
    for (int frame = 0; frame < 10; ++frame) {
        // Comparing pointers shows that the very same entry comes back, not an equal copy.
        EXPECT_EQ(cache.Get(Request("MiniMart 超市")), first);
        cache.EndFrame();
    }
    EXPECT_EQ(cache.rasterizations(), 1);
    EXPECT_EQ(cache.size(), 1u);
}

TEST_F(TextCacheTest, AnyChangeOfStringSizeStyleOrWrapIsANewImage) {
    const TextRequest base = Request("Price ¥12.50");
    cache.Get(base);
    // Each variant starts again from base and differs in one field only, so a field left out of
    // the comparison would show as a missing rasterisation: 1 + 4 = 5.
    TextRequest other = base;
    other.text = "Price ¥12.60";
    cache.Get(other);
    other = base;
    other.pixelSize = 40;
    cache.Get(other);
    other = base;
    other.style = ui::FontStyle::Bold;
    cache.Get(other);
    other = base;
    other.wrapEms = 3.0f;
    cache.Get(other);
    EXPECT_EQ(cache.rasterizations(), 5);
    cache.Get(base);
    EXPECT_EQ(cache.rasterizations(), 5);
    EXPECT_EQ(cache.Get(Request("")), nullptr);
}

TEST_F(TextCacheTest, EntriesNotDrawnForAWhileAreDroppedAndTheirTexturesReleased) {
    int released = 0;
    cache.SetReleaseHook([&released](TextImage&) { ++released; });
    cache.Get(Request("kept"));
    cache.Get(Request("dropped"));
    // Runs one frame more than EvictAfterFrames, so the text asked for only once passes the limit
    // while the other is renewed each frame.
    for (long f = 0; f <= TextCache::EvictAfterFrames; ++f) {
        cache.Get(Request("kept"));
        cache.EndFrame();
    }
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(released, 1);
    cache.Get(Request("dropped"));
    // One drawing each for the two texts, plus a second for the one that had been dropped.
    EXPECT_EQ(cache.rasterizations(), 3);
}

TEST_F(TextCacheTest, RastersChineseAndLatinGlyphsWithInk) {
    const TextImage* latin = cache.Get(Request("Hello", 32));
    const TextImage* chinese = cache.Get(Request("超市欢迎你", 32));
    ASSERT_TRUE(latin && chinese);
    EXPECT_GT(InkedColumns(*latin), 40);
    // Five full-width glyphs are about five ems wide; a missing glyph box would still be narrow per glyph.
    EXPECT_GT(chinese->width, 32 * 4);
    // Five glyphs of 32 pixels span about 160 columns; asking for more than 96 with ink leaves
    // room for the gaps between strokes.
    EXPECT_GT(InkedColumns(*chinese), 32 * 3);
    EXPECT_EQ(chinese->lineCount, 1);
}

TEST_F(TextCacheTest, WrapsAtSpacesOrBetweenCjkCharactersAndKeepsTheLineLimit) {
    TextRequest r = Request("one two three four", 32);
    // The wrap width is in ems, so it grows with the text size: 4.5 ems at 32 pixels are 144
    // pixels.
    r.wrapEms = 4.5f;
    const TextImage* words = cache.Get(r);
    ASSERT_NE(words, nullptr);
    EXPECT_GE(words->lineCount, 2);
    const TextLines lines = TextLayout::Break("one two three four", ui::FontStyle::Normal, 4.5f);
    for (const std::string& line : lines.lines) {
        EXPECT_NE(line.front(), ' ');
        EXPECT_NE(line.back(), ' ');
    }
    const TextLines cjk =
        TextLayout::Break("请把货物放到货架上，然后开门营业。", ui::FontStyle::Normal, 5.0f);
    EXPECT_GE(cjk.lines.size(), 3u);
    // Searching backwards from position 0 can match only at the very start, which makes rfind a
    // starts-with test.
    for (const std::string& line : cjk.lines)
        EXPECT_NE(line.rfind("，", 0), 0u) << "a line starts with a comma";
    // The wrap width stays, so the text still needs several lines; the limit alone cuts it to one,
    // and the cache must not answer with the earlier image.
    r.maxLines = 1;
    EXPECT_EQ(cache.Get(r)->lineCount, 1);
}

TEST_F(TextCacheTest, MeasureAgreesWithTheRasterisedLines) {
    const std::string text = "Open the shop and serve the customers who walk in";
    const float fontSize = 20.0f, wrap = 200.0f;
    const glm::vec2 size = TextLayout::Measure(text, fontSize, wrap, ui::FontStyle::Normal, 1.0f);
    TextRequest r = Request(text, 40);  // drawn at twice the size: the same breaks
    // 200 / 20 = 10 ems, which at 40 pixels is a wrap width of 400. Size and wrap double together,
    // so the lines break alike.
    r.wrapEms = wrap / fontSize;
    const TextImage* image = cache.Get(r);
    ASSERT_NE(image, nullptr);
    EXPECT_NEAR(size.y, static_cast<float>(image->lineCount) * fontSize * ui::Text::LineHeightPerEm, 1e-3f);
    EXPECT_LE(size.x, wrap + 0.5f);
    // The image is halved to get back to the measured scale, with four units of tolerance.
    EXPECT_NEAR(static_cast<float>(image->width) * 0.5f, size.x, 4.0f);
}

}  // namespace
}  // namespace mm::render
