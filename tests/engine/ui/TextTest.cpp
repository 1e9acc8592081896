/*
 * Checks font metrics, the parsing of sprite tags and UTF-8, the layout of lines and the quads
 * drawn for a text. The parsing and layout tests call TextLayout directly, with settings that the
 * fixture prepares, while the drawing tests put a Text on a canvas, build the draw lists and look
 * at their commands and vertices. Expected positions come mostly from the font's own metrics or
 * from the width measured by a first build, not from fixed numbers. One layout object is built
 * repeatedly, each build replacing the lines and items of the one before.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "engine/ui/UiDrawListBuilder.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

// A set with a single opaque white sprite, so 0 is its only valid index. The tests choose width
// and height for their ratio, which decides how wide the sprite's box becomes in a line.
std::shared_ptr<SpriteSet> SetOf(const std::string& name, int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 255);
    return std::make_shared<SpriteSet>(name, std::vector{Sprite::FromPixels(name, width, height, pixels)});
}

class TextTest : public ui_test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        font = Font::LoadFile(ui_test::FontPath());
    }
    // The rectangle is given as its lower left corner and its size, so it runs from 0 to width and
    // from -500 up to 0. The settings hold a bare pointer to the font, which the fixture keeps
    // alive.
    TextLayoutSettings Settings(float width) {
        TextLayoutSettings settings;
        settings.font = font.get();
        settings.size = 50.0f;
        settings.rect = {{0, -500}, {width, 500}};
        return settings;
    }
    std::shared_ptr<Font> font;
};

TEST_F(TextTest, FontMetricsComeFromTheFile) {
    EXPECT_GT(font->Ascent(50), 0.0f);
    EXPECT_LT(font->Descent(50), 0.0f);
    // The descent is negative, so the subtraction adds the two heights. Their sum is the font
    // size, which other tests use as the height of a line: 50 here.
    EXPECT_NEAR(font->Ascent(50) - font->Descent(50), 50.0f, 1e-3f);
    EXPECT_GT(font->Advance('W', 50), font->Advance('i', 50));
    EXPECT_NEAR(font->Advance('W', 100), 2.0f * font->Advance('W', 50), 1e-3f);
    EXPECT_TRUE(font->HasGlyph('A'));
}

TEST_F(TextTest, UnreadableFontIsAClearError) {
    EXPECT_THROW(Font::LoadFile("/nonexistent/font.ttf"), std::runtime_error);
    EXPECT_THROW(Font::FromBytes({1, 2, 3, 4}, "junk"), std::runtime_error);
    EXPECT_THROW(Font::FromBytes({}, "empty"), std::runtime_error);
}

TEST_F(TextTest, SpriteTagParsing) {
    // The length counts the whole tag with both brackets but nothing after it: "<sprite=12>x"
    // gives 11, not 12.
    struct Case { const char* text; bool ok; int index; size_t length; };
    const Case cases[] = {{"<sprite=0>", true, 0, 10},  {"<sprite=12>x", true, 12, 11}, {"<sprite=>", false, 0, 0},
                          {"<sprite=-1>", false, 0, 0}, {"<sprite=1", false, 0, 0},     {"<sprite=a>", false, 0, 0},
                          {"<sprit=1>", false, 0, 0},   {"<sprite=1 >", false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int index = -1;
        size_t length = 0;
        EXPECT_EQ(TextLayout::ParseSpriteTag(c.text, 0, index, length), c.ok);
        // Index and length are compared only for a valid tag; what they hold after a refusal is
        // left open.
        if (c.ok) {
            EXPECT_EQ(index, c.index);
            EXPECT_EQ(length, c.length);
        }
    }
}

TEST_F(TextTest, Utf8DecodingWithBadBytes) {
    struct Case { std::string text; uint32_t codepoint; size_t length; };
    // A broken sequence gives the replacement character and uses up one byte, however many bytes
    // of it were there. So "\xE2\x82" has length 1, and in "\xC3(" the bracket is left to be
    // decoded as a character of its own.
    const Case cases[] = {{"A", 'A', 1}, {"\xC3\xA9", 0xE9, 2}, {"\xE2\x82\xAC", 0x20AC, 3}, {"\xF0\x9F\x98\x80", 0x1F600, 4},
                          {"\xC3", 0xFFFD, 1}, {"\xE2\x82", 0xFFFD, 1}, {"\xFF", 0xFFFD, 1}, {"\xC3(", 0xFFFD, 1}};
    for (const Case& c : cases) {
        size_t length = 0;
        EXPECT_EQ(TextLayout::DecodeUtf8(c.text, 0, length), c.codepoint) << c.text;
        EXPECT_EQ(length, c.length) << c.text;
    }
}

TEST_F(TextTest, InlineSpriteSitsBetweenTheGlyphs) {
    auto hearts = SetOf("hearts", 64, 64);
    TextLayout layout;
    TextLayoutSettings settings = Settings(2000);
    settings.spriteSet = hearts.get();
    layout.Build("+5<sprite=0>!", settings);
    // The four items are "+", "5", the sprite and "!": the tag counts as one item, not as ten
    // characters.
    ASSERT_EQ(layout.items.size(), 4u);
    const TextLayoutItem& sprite = layout.items[2];
    EXPECT_EQ(sprite.kind, TextLayoutItem::Kind::Sprite);
    EXPECT_EQ(sprite.spriteIndex, 0);
    // Each pen position is the previous one plus the previous advance, so the sprite takes part in
    // the line like a glyph.
    EXPECT_NEAR(sprite.pen.x, layout.items[1].pen.x + layout.items[1].advance, 1e-3f);
    EXPECT_NEAR(sprite.box.size.y, 50.0f, 1e-3f) << "as high as the line box";
    EXPECT_NEAR(sprite.box.size.x, 50.0f, 1e-3f) << "square sprite, square box";
    EXPECT_NEAR(layout.items[3].pen.x, sprite.pen.x + sprite.advance, 1e-3f);
}

TEST_F(TextTest, SwitchedSpriteSetChangesLayoutAndDrawing) {
    Canvas* canvas = MakeCanvas();
    auto* text = MakeRect(canvas->transform(), "Life", {0.5f, 0.5f}, {0, 0}, {1000, 200})->gameObject()->AddComponent<Text>();
    text->font = font;
    text->fontSize = 50;
    text->text = "-1 <sprite=0>";
    auto hearts = SetOf("hearts", 64, 64);
    auto stars = SetOf("stars", 128, 64);  // twice as wide
    text->SetSpriteSet(hearts);
    float heartWidth = text->layout().items.back().box.size.x;
    std::vector<UiDrawList> lists;
    UiDrawListBuilder::Build(lists);
    // Reads the lists by reference, so each call sees the latest build. Glyph commands use another
    // shader and are left out, which leaves the textures of inline sprites.
    auto spriteTextures = [&] {
        std::vector<const UiTexture*> found;
        for (const UiDrawCommand& command : lists.at(0).commands)
            if (command.shader == UiShader::Sprite) found.push_back(command.texture);
        return found;
    };
    EXPECT_EQ(spriteTextures(), std::vector<const UiTexture*>{hearts->sprites[0]->texture.get()});

    text->SetSpriteSet(stars);
    // The height of the box is fixed by the line, so the width follows the sprite's ratio: 64 × 64
    // gives 50 wide at size 50, and 128 × 64 gives 100.
    EXPECT_NEAR(text->layout().items.back().box.size.x, 2.0f * heartWidth, 1e-3f);
    UiDrawListBuilder::Build(lists);
    EXPECT_EQ(spriteTextures(), std::vector<const UiTexture*>{stars->sprites[0]->texture.get()});

    // A sprite index the set does not have keeps its room but draws nothing.
    text->text = "<sprite=7>";
    UiDrawListBuilder::Build(lists);
    EXPECT_TRUE(spriteTextures().empty());
    EXPECT_EQ(text->layout().items.size(), 1u);
}

TEST_F(TextTest, WrapsAtSpacesAndBreaksLongWords) {
    TextLayout layout;
    float wordWidth = 0.0f;
    layout.Build("TAP", Settings(5000));
    wordWidth = layout.preferredSize.x;
    float space = font->Advance(' ', 50);

    struct Case { const char* text; float width; size_t lines; };
    // The extra unit in the widths keeps rounding from deciding a break. Two words and a space fit
    // the second case, so its third word wraps; the third case has room for one word a line. An
    // empty text still has one line, and two newlines in a row leave an empty line between the
    // words.
    const Case cases[] = {
        {"TAP TAP TAP", 5000, 1},
        {"TAP TAP TAP", wordWidth * 2 + space + 1, 2},
        {"TAP TAP TAP", wordWidth + 1, 3},
        {"TAPTAPTAP", wordWidth + 1, 3},  // no space: broken anywhere
        {"TAP\nTAP", 5000, 2},
        {"TAP\n\nTAP", 5000, 3},
        {"", 100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" in " << c.width);
        layout.Build(c.text, Settings(c.width));
        EXPECT_EQ(layout.lines.size(), c.lines);
        for (const TextLine& line : layout.lines) EXPECT_LE(line.width, std::max(c.width, wordWidth) + 1e-3f);
    }
    // The same text at the same width took three lines above, so only the flag can account for the
    // single line.
    TextLayoutSettings noWrap = Settings(wordWidth + 1);
    noWrap.wrap = false;
    layout.Build("TAP TAP TAP", noWrap);
    EXPECT_EQ(layout.lines.size(), 1u);
}

TEST_F(TextTest, WrappedLineDropsTheSpaceAtTheBreak) {
    TextLayout layout;
    layout.Build("TAP", Settings(5000));
    float wordWidth = layout.preferredSize.x;
    layout.Build("TAP TAP", Settings(wordWidth + 1));
    ASSERT_EQ(layout.lines.size(), 2u);
    // Were the space at the break counted, one of the two lines would be wider than the word
    // alone.
    EXPECT_NEAR(layout.lines[0].width, wordWidth, 1e-2f);
    EXPECT_NEAR(layout.lines[1].width, wordWidth, 1e-2f);
    // Items 0 to 2 are the letters of the first word, so item 3 is the first one after them.
    EXPECT_NEAR(layout.items[3].pen.x, 0.0f, 1e-3f) << "second line starts at the left edge";
}

TEST_F(TextTest, AlignmentPlacesLinesInTheRectangle) {
    TextLayoutSettings settings = Settings(1000);
    settings.rect = {{-500, -100}, {1000, 200}};
    TextLayout layout;
    // Built once just to measure the text, as the expected positions below need its width.
    layout.Build("HI", settings);
    const float width = layout.preferredSize.x;
    const float ascent = font->Ascent(50), descent = font->Descent(50);
    struct Case { HorizontalAlignment h; VerticalAlignment v; float left; float baseline; };
    // The rectangle spans -500 to 500 across and -100 to 100 upwards. At the top the baseline lies
    // one ascent below 100; at the bottom it lies above -100, as the descent is negative. In the
    // middle the line box of 50 reaches from -25 to 25, so the baseline is 25 minus the ascent.
    const Case cases[] = {
        {HorizontalAlignment::Left, VerticalAlignment::Top, -500, 100 - ascent},
        {HorizontalAlignment::Center, VerticalAlignment::Middle, -width / 2, (ascent - descent) / 2 - ascent},
        {HorizontalAlignment::Right, VerticalAlignment::Bottom, 500 - width, -100 - descent},
    };
    for (const Case& c : cases) {
        settings.horizontal = c.h;
        settings.vertical = c.v;
        layout.Build("HI", settings);
        EXPECT_NEAR(layout.items[0].pen.x, c.left, 1e-3f);
        EXPECT_NEAR(layout.lines[0].baseline, c.baseline, 1e-3f);
    }
}

TEST_F(TextTest, TextDrawsOneDistanceFieldQuadPerVisibleGlyph) {
    Canvas* canvas = MakeCanvas();
    auto* text = MakeRect(canvas->transform(), "Title", {0.5f, 0.5f}, {0, 0}, {1000, 200})->gameObject()->AddComponent<Text>();
    text->font = font;
    text->text = "NICE STACK";
    text->color = Color::Hex(0xFFCC00);
    std::vector<UiDrawList> lists;
    UiDrawListBuilder::Build(lists);
    ASSERT_EQ(lists.size(), 1u);
    // Ten characters, but the space has no quad.
    EXPECT_EQ(lists[0].quadCount(), 9);
    // The glyphs share one shader and one atlas, so a single command draws them all.
    ASSERT_EQ(lists[0].commands.size(), 1u);
    EXPECT_EQ(lists[0].commands[0].shader, UiShader::DistanceField);
    EXPECT_EQ(lists[0].commands[0].texture, &font->atlas());
    EXPECT_EQ(font->atlas().channels, 1);
    // Glyph quads lie inside the text's rectangle on screen: 500 × 100 px about the centre.
    for (const UiVertex& vertex : lists[0].vertices) {
        // The centre of the 540 px wide window is 270, and 250 px to either side give 20 and 520.
        EXPECT_GT(vertex.position.x, 20.0f);
        EXPECT_LT(vertex.position.x, 520.0f);
        EXPECT_EQ(vertex.color, text->color);
    }
}

}  // namespace
