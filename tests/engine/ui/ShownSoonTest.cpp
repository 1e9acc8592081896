// A part of the UI marked as shown soon hands the render system every picture below it, hidden or
// not, once each, and has the letters of its texts rasterised into their fonts' atlases a few at a time.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/ShownSoon.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

// The 16 bytes are 2 × 2 pixels of four channels, all opaque white. The tests tell pictures apart
// by the address of the texture, so equal pixels do no harm.
std::shared_ptr<Sprite> Plain(const std::string& name) { return Sprite::FromPixels(name, 2, 2, std::vector<uint8_t>(16, 255)); }

class ShownSoonTest : public ui_test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        font = Font::LoadFile(ui_test::FontPath());
        canvas = MakeCanvas();
        hud = MakeRect(canvas->transform(), "Hud", {0.5f, 0.5f}, {0, 0}, {400, 200})->gameObject();
    }
    Image* Panel(GameObject& parent, const std::string& name, std::shared_ptr<Sprite> sprite) {
        Image* image = MakePanel(parent.transform, name, {0.5f, 0.5f}, {0, 0}, {40, 40});
        image->sprite = std::move(sprite);
        return image;
    }
    Text* Caption(const std::string& value) {
        Text* text = MakeRect(hud->transform, "Caption", {0.5f, 0.5f}, {0, 0}, {300, 80})->gameObject()->AddComponent<Text>();
        text->font = font;
        text->text = value;
        return text;
    }
    // Sorted by address, so that comparisons ignore the order of gathering. A picture handed over
    // twice stays in the list twice and still fails an equality check.
    static std::vector<const UiTexture*> Gathered() {
        std::vector<const UiTexture*> pictures;
        ShownSoon::GatherPictures(pictures);
        std::sort(pictures.begin(), pictures.end());
        return pictures;
    }
    // Asking for a glyph the atlas lacks adds it and changes the version, so an unchanged version
    // means that the letters were all there already. The question itself fills the gaps: after a
    // false answer the same letters answer true. Use ASCII letters, as each char is cast straight
    // to a codepoint.
    bool Rasterised(const std::string& letters) {
        const uint64_t before = font->atlas().version;
        for (char letter : letters) font->Glyph(static_cast<uint32_t>(letter));
        return font->atlas().version == before;
    }

    std::shared_ptr<Font> font;
    Canvas* canvas = nullptr;
    GameObject* hud = nullptr;
};

TEST_F(ShownSoonTest, EveryPictureBelowAHiddenPartIsGatheredOnce) {
    const auto frame = Plain("frame"), heart = Plain("heart"), star = Plain("star"), elsewhere = Plain("elsewhere");
    Panel(*hud, "Frame", frame);
    Image* hidden = Panel(*hud, "Heart", heart);
    // Sits below the hidden image and shows the frame again, so this one child covers both nesting
    // under a hidden object and a repeated picture.
    Panel(*hidden->gameObject(), "SameFrame", frame);
    hidden->gameObject()->SetActive(false);
    Caption("0/0");
    hud->AddComponent<ShownSoon>()->swapped.push_back(star);
    hud->SetActive(false);
    Panel(*canvas->gameObject(), "NotShownSoon", elsewhere);

    std::vector<const UiTexture*> expected{frame->texture.get(), heart->texture.get(), &font->atlas(), star->texture.get()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Gathered(), expected) << "the frame once though two images show it, the caption's atlas, the swapped star; "
                                       "not the picture elsewhere";
}

TEST_F(ShownSoonTest, TheLettersOfItsTextsAndItsOwnAreRasterisedAFewAtATime) {
    Caption("lv")->allCaps = true;
    Caption("<sprite=0> Q");
    hud->AddComponent<ShownSoon>()->letters = "97";
    hud->SetActive(false);
    struct Step {
        int most;
        bool left;
        const char* rasterisedAfter;
    };
    // In capitals where the text is drawn so, not the tag's letters nor the space; the part's own
    // letters in the font of its texts.
    const Step steps[] = {{2, true, "LV"}, {2, true, "LV97"}, {2, false, "LV97Q"}};
    // The steps must run in this order, since each call goes on where the last one stopped. L, V,
    // 9, 7 and Q go in as 2 + 2 + 1, and the result turns false on the call that takes the last
    // letter.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.rasterisedAfter);
        // Has to come before the check below, which would itself add the letters that are missing.
        EXPECT_EQ(ShownSoon::RasteriseLetters(step.most), step.left);
        EXPECT_TRUE(Rasterised(step.rasterisedAfter));
    }
    EXPECT_FALSE(Rasterised("s")) << "the sprite tag's letters are not drawn";
    EXPECT_FALSE(ShownSoon::RasteriseLetters(2)) << "nothing is left";
}

TEST_F(ShownSoonTest, ADisabledMarkReadiesNothing) {
    Panel(*hud, "Frame", Plain("frame"));
    Caption("x");
    hud->AddComponent<ShownSoon>()->SetEnabled(false);
    EXPECT_TRUE(Gathered().empty());
    EXPECT_FALSE(ShownSoon::RasteriseLetters(4));
    // Still missing from the atlas, so the call above did not rasterise it.
    EXPECT_FALSE(Rasterised("x"));
}

}  // namespace
